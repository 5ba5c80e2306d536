// Every plug-in module of the app folder offers exactly the class lists the programs expect of it,
// and each list names only plug-in classes registered once the module is loaded.
#include <gtest/gtest.h>

#include <string>

#include "PluginEnvironment.h"
#include "PluginFolder.h"
#include "PluginModule.h"
#include "Tarn.h"
#include "TarnException.h"

namespace {

// Whether a class of that name is registered and answers BasePlugin.
bool IsRegisteredPlugin(const std::string& name)
{
    try {
        return RTTIClass::FindClass(name.c_str())->ImplementsInterface(BasePlugin::kInterfaceName);
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        return false;
    }
}

}  // namespace

TEST(ModuleLists, EachModuleOffersItsListsAndTheyNameRegisteredPlugins)
{
    const struct {
        const char* module;
        bool projector;  // offers GetProjectorPluginList
        bool authoring;  // offers GetAuthoringPluginList
    } modules[] = {
        // In load order: a module after the modules it links against.
        {"SolvaneCore.so", true, false},
        {"Atelier.so", false, true},
        {"Chime.so", true, false},
        {"Inkwell.so", true, true},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.module);
        // Left loaded until the program ends: what a module keeps for its life stays reachable.
        void* handle = TarnOpenModule(AppPluginPath(m.module).c_str());
        ASSERT_NE(handle, nullptr) << TarnModuleError();
        const struct {
            int flag;
            const char* function;
            bool offered;
        } lists[] = {{kProjectorPluginList, kProjectorPluginListFunction, m.projector},
                     {kAuthoringPluginList, kAuthoringPluginListFunction, m.authoring}};
        for (const auto& l : lists) {
            SCOPED_TRACE(l.function);
            // Judged from the module's own symbols: the loader would also answer the list of a
            // module it links against.
            ASSERT_EQ(MayOfferPluginList(AppPluginPath(m.module).c_str(), l.flag), l.offered);
            if (!l.offered) continue;
            const auto list = reinterpret_cast<PluginListFunction>(TarnModuleSymbol(handle, l.function));
            ASSERT_NE(list, nullptr);
            const std::string text = list();
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');  // a last name without its line feed would be ignored
            for (std::string::size_type start = 0, end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                const std::string name = text.substr(start, end - start);
                EXPECT_TRUE(IsRegisteredPlugin(name)) << name;
            }
        }
    }
}
