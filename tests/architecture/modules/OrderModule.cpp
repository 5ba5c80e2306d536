// A singleton with no dependency first, then one whose dependency comes later in the list.
#include "PluginModule.h"
#include "TracedPlugins.h"

// Only OrderNeeded's registration names this interface, so OrderLate's dependency can be met only
// by a class listed after OrderLate.
class OrderStore : public virtual BaseObject {
    TARN_INTERFACE(OrderStore)
};

class OrderFirst : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(OrderFirst)
};
class OrderLate : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(OrderLate)
    OrderLate() { m_dependencies.Add("OrderStore"); }
};
class OrderNeeded : public TracedSingleton, public virtual OrderStore {
    TARN_SINGLE_INSTANCE_CLASS(OrderNeeded)
};

TARN_REGISTER_SINGLE_INSTANCE_CLASS(OrderFirst, OrderFirst, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(OrderLate, OrderLate, StaticInstancePlugin, BasePlugin);
// The extra OrderStore argument puts the interface into OrderNeeded's registration alongside the
// plug-in names.
TARN_REGISTER_SINGLE_INSTANCE_CLASS(OrderNeeded, OrderNeeded, OrderStore, StaticInstancePlugin, BasePlugin);

SOLVANE_PROJECTOR_PLUGIN_LIST("OrderFirst\nOrderLate\nOrderNeeded\n")
