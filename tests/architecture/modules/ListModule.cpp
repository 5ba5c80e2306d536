// Lists with an unregistered name, an empty line, a class that is no plug-in and a last name
// without its line feed.
#include "PluginModule.h"
#include "TracedPlugins.h"

class ListAuthoring : public TracedPart {
    TARN_CLASS(ListAuthoring)
};
class ListPart : public TracedPart {
    TARN_CLASS(ListPart)
};
class ListTail : public TracedPart {
    TARN_CLASS(ListTail)
};
class ListSingleton : public TracedSingleton {
    TARN_SINGLE_INSTANCE_CLASS(ListSingleton)
};
class ListNotAPlugin : public TracedObject {
    TARN_CLASS(ListNotAPlugin)
};

TARN_REGISTER_CLASS(ListAuthoring, ListAuthoring, BasePlugin);
TARN_REGISTER_CLASS(ListPart, ListPart, BasePlugin);
TARN_REGISTER_CLASS(ListTail, ListTail, BasePlugin);
TARN_REGISTER_SINGLE_INSTANCE_CLASS(ListSingleton, ListSingleton, StaticInstancePlugin, BasePlugin);
TARN_REGISTER_CLASS(ListNotAPlugin, ListNotAPlugin);

SOLVANE_AUTHORING_PLUGIN_LIST("ListAuthoring\n")
SOLVANE_PROJECTOR_PLUGIN_LIST("ListSingleton\nNoSuchClass\n\nListNotAPlugin\nListPart\nListTail")

static ModuleUnloadReport g_report{"ListModule"};
