// The one set of loaded plug-ins every test of this program shares.
#include "InkwellPlugins.h"

namespace {
testing::Environment* const g_plugins = testing::AddGlobalTestEnvironment(new InkwellPlugins);
}  // namespace
