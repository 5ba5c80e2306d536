#include "PluginTestSupport.h"
#include "modules/TestObjectNames.h"

namespace {

class Shutdown : public PluginManagerTest {};

}  // namespace

TEST_F(Shutdown, RedirectorsSeeEveryListedClassAndEveryObjectGoesBeforeItsModule)
{
    const std::string path = ModulePath("ShutdownModule");
    ASSERT_TRUE(GetPluginManager().LoadPluginFile(path.c_str(), kProjectorPluginList));
    GetPluginManager().InitialiseStaticPlugins();
    EXPECT_EQ(std::vector(Prints().end() - 5, Prints().end()),
              (Lines{
                  "Initialising static instance plugin ShutdownUser...\n",
                  "Initialise ShutdownHub\n",
                  "Initialise ShutdownUser\n",
                  "Hub found\n",
                  "Initialising static instance plugin ShutdownHub...\n",
              }));
    EXPECT_FALSE(GetSharedInterface<RedirectInterfaces>(kShutdownHubName).IsNull());

    // Every call shows every class of the module lists again; the unlisted class never.
    const Lines redirected = {
        "Redirecting to ShutdownHub...\n",
        "Redirect ShutdownUser\n",
        "Redirect ShutdownHub\n",
        "Redirect ShutdownPart\n",
    };
    for (int call = 0; call < 2; ++call) {
        ForgetRecorded();
        GetPluginManager().ProcessRedirectInterfaces();
        EXPECT_EQ(Prints(), redirected);
    }

    // The application's shut-down. The hub still holds two parts it created on request and the
    // user holds the hub until they are uninitialised.
    ForgetRecorded();
    GetSharedObjects().ClearPool();
    GetPluginManager().UnloadAllPlugins();
    EXPECT_EQ(Prints(), (Lines{
                            "Uninitialise ShutdownUser\n",
                            "Uninitialise ShutdownHub\n",
                            "ShutdownModule unloaded with 0 objects alive\n",
                        }));
    EXPECT_FALSE(IsModuleLoaded(path));
    EXPECT_TRUE(Errors().empty());
}
