// Loads a viewer platform the way a viewer does: through a platform configuration naming one
// library of the app folder and one class for all three interfaces. The platform is released again
// at the end of scope. The library is named by its full path: under AddressSanitizer the loader
// does not search the app folder for a bare name.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RecordingDebugger.h"
#include "Tarn.h"

class ScopedPlatform {
  public:
    ScopedPlatform(const std::string& library, const std::string& cls)
    {
        static int counter = 0;
        m_file = std::filesystem::temp_directory_path() /
                 ("hostwin-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".cfg");
        const std::string entry = std::string(APP_DIR) + "/" + library + "," + cls;
        std::ofstream(m_file) << "Window=" << entry << "\nInput=" << entry << "\nTimer=" << entry << "\n";
        m_loaded = Tarn::LoadPlatform(m_file.c_str());
        if (!m_loaded) m_failure = TarnModuleError();
        for (const std::string& line : m_debugger.Prints()) m_failure += " " + line;
        for (const std::string& line : m_debugger.Errors()) m_failure += " " + line;
    }
    ~ScopedPlatform()
    {
        Tarn::CleanUp();
        std::filesystem::remove(m_file);
    }
    bool Loaded() const { return m_loaded; }
    // What went wrong when the platform could not be loaded, for the test's failure message.
    const std::string& Failure() const { return m_failure; }
    ScopedRecordingDebugger& Debugger() { return m_debugger; }

  private:
    ScopedRecordingDebugger m_debugger;  // set before the platform prints its first line
    std::filesystem::path m_file;
    bool m_loaded = false;
    std::string m_failure;
};
