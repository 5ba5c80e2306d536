// One QApplication for the whole test program, made before the first test and destroyed after the
// last, as a program does. Compiled into every test program that needs widgets (under an X server).
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtApplicationEnvironment : public testing::Environment {
  public:
    void SetUp() override { m_pApplication = new QApplication(m_argc, m_argv); }
    void TearDown() override
    {
        delete m_pApplication;
        m_pApplication = nullptr;
    }

  private:
    int m_argc = 1;
    char m_name[6] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_pApplication = nullptr;
};

[[maybe_unused]] testing::Environment* const g_qtEnvironment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
