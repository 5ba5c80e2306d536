// P depends on a name that Q and then R answer, and Q's own dependency is missing. The authoring
// list has P first, the projector list has P last; each family has names of its own.
#include "PluginModule.h"
#include "TracedPlugins.h"

// For a prefix F, declares an empty interface FStore and a singleton FP that depends on it. It
// also declares two singletons, FQ and FR, whose registrations name FStore; FQ in addition depends
// on FMissing, which no class registers. The dependency strings are built with #F, so Early and
// Late each depend only on their own Store and Missing, and the two families never answer for each
// other.
#define FALLBACK_FAMILY(F)                                                                       \
    class F##Store : public virtual BaseObject {                                                 \
        TARN_INTERFACE(F##Store)                                                                 \
    };                                                                                           \
    class F##P : public TracedSingleton {                                                        \
        TARN_SINGLE_INSTANCE_CLASS(F##P)                                                         \
        F##P() { m_dependencies.Add(#F "Store"); }                                               \
    };                                                                                           \
    class F##Q : public TracedSingleton, public virtual F##Store {                               \
        TARN_SINGLE_INSTANCE_CLASS(F##Q)                                                         \
        F##Q() { m_dependencies.Add(#F "Missing"); }                                             \
    };                                                                                           \
    class F##R : public TracedSingleton, public virtual F##Store {                               \
        TARN_SINGLE_INSTANCE_CLASS(F##R)                                                         \
    };                                                                                           \
    TARN_REGISTER_SINGLE_INSTANCE_CLASS(F##P, F##P, StaticInstancePlugin, BasePlugin);           \
    TARN_REGISTER_SINGLE_INSTANCE_CLASS(F##Q, F##Q, F##Store, StaticInstancePlugin, BasePlugin); \
    TARN_REGISTER_SINGLE_INSTANCE_CLASS(F##R, F##R, F##Store, StaticInstancePlugin, BasePlugin);

// Early is named only by the authoring list and Late only by the projector list, so loading the
// module under one list leaves the other family unlisted.
FALLBACK_FAMILY(Early)
FALLBACK_FAMILY(Late)

SOLVANE_AUTHORING_PLUGIN_LIST("EarlyP\nEarlyQ\nEarlyR\n")
SOLVANE_PROJECTOR_PLUGIN_LIST("LateQ\nLateR\nLateP\n")
