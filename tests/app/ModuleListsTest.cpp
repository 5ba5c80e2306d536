// Every plug-in module of the app folder offers exactly the class lists the programs expect of it,
// and each list names only plug-in classes registered once the module is loaded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PluginEnvironment.h"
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
    std::vector<void*> handles;
    for (const auto& m : modules) {
        SCOPED_TRACE(m.module);
        void* handle = TarnOpenModule(AppPluginPath(m.module).c_str());
        ASSERT_NE(handle, nullptr) << TarnModuleError();
        handles.push_back(handle);
        for (const auto& [function, offered] : {std::pair{kProjectorPluginListFunction, m.projector},
                                                std::pair{kAuthoringPluginListFunction, m.authoring}}) {
            SCOPED_TRACE(function);
            const auto list = reinterpret_cast<PluginListFunction>(TarnModuleSymbol(handle, function));
            ASSERT_EQ(list != nullptr, offered);
            if (!list) continue;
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
    for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle) TarnCloseModule(*handle);
}
