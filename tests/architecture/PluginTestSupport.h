// What the plug-in manager tests share: the path of a test module, whether a module is loaded, and
// a fixture that ends every test with an application's shut-down, so no module outlives its test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PluginManager.h"
#include "RecordingDebugger.h"
#include "SharedObjects.h"

inline std::string ModulePath(const char* name)
{
    return std::string(TEST_MODULE_DIR) + "/" + name + ".so";
}

inline bool IsModuleLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

inline const RTTIClass* ClassNamed(const char* name)
{
    return RTTIClass::FindClass(name);
}

// Runs the rest of a scope in another current folder.
class ScopedCurrentFolder {
  public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }

  private:
    std::filesystem::path m_previous;
};

class PluginManagerTest : public ::testing::Test {
  protected:
    void TearDown() override
    {
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    // Forgets what was recorded so far, so a test can look at one step alone.
    void ForgetRecorded()
    {
        m_debugger->m_prints.clear();
        m_debugger->m_notices.clear();
        m_debugger->m_errors.clear();
    }
    const std::vector<std::string>& Prints() const { return m_debugger.Prints(); }
    const std::vector<std::string>& Notices() const { return m_debugger.Notices(); }
    const std::vector<std::string>& Errors() const { return m_debugger.Errors(); }

    ScopedRecordingDebugger m_debugger;
};

using Lines = std::vector<std::string>;
