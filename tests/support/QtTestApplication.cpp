// One QApplication for the whole test program, made before the first test and destroyed after the
// last, as a program does. Compiled into every test program that needs widgets (under an X server).
#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The X connection closes with the application and takes the OpenGL driver with it; what the
// driver keeps for the life of the process is then listed as leaked from an unknown module. Kept
// loaded, its allocations are known by their module and the leak suppressions apply.
void KeepGraphicsDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name &&
                (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libLLVM")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class QtApplicationEnvironment : public testing::Environment {
  public:
    void SetUp() override
    {
        // As in the program: every OpenGL view shares its objects with every other.
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_pApplication = new QApplication(m_argc, m_argv);
        // What the program keeps in its settings (recent projects, the last folder) goes to a
        // scratch folder of the test program, never to the user's own.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_settings.path());
        // So do the recovery copies of modified projects.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_settings.filePath("state")));
    }
    void TearDown() override
    {
        KeepGraphicsDriversLoaded();
        delete m_pApplication;
        m_pApplication = nullptr;
    }

  private:
    int m_argc = 1;
    char m_name[6] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_pApplication = nullptr;
    QTemporaryDir m_settings;
};

[[maybe_unused]] testing::Environment* const g_qtEnvironment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
