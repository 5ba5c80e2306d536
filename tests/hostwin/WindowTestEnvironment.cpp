// Process-wide set-up of the window tests, so that the leak check at exit reports only the memory
// of this system. A display connection of our own keeps Mesa's GLX driver loaded for the whole run:
// the driver's memory is released with the process, not each time the platform closes its display
// and the driver is unloaded. D-Bus, which SDL starts for input methods, keeps a read buffer that
// nothing frees when there is no session bus (as under Xvfb).
#include <gtest/gtest.h>

#include <GL/glx.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

Display* g_display = nullptr;  // open until the process ends

class WindowTestEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        g_display = XOpenDisplay(nullptr);
        ASSERT_NE(g_display, nullptr) << "no X display";
        int count = 0;
        if (GLXFBConfig* configs = glXGetFBConfigs(g_display, DefaultScreen(g_display), &count)) XFree(configs);
    }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment);

}  // namespace
