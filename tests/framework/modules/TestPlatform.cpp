// A scripted platform for framework tests: its clock returns programmed readings and its window
// reports a programmed number of message rounds before it says quit.
#include <cstdint>
#include <vector>

#include "TarnClass.h"
#include "TarnPlatform.h"

namespace {
// Clock readings set by TestPlatformScript. g_nextReading indexes the reading GetTime returns
// next.
std::vector<uint32_t> g_readings;
size_t g_nextReading = 0;
// The number of remaining ProcessMessages calls that return true.
int g_roundsLeft = 0;
int g_redraws = 0;
}  // namespace

class TestPlatform : public virtual Window, public virtual Input, public virtual Timer {
    TARN_CLASS(TestPlatform)
  public:
    bool Create(const String&) override { return true; }
    bool Destroy() override { return true; }
    bool Show() override { return true; }
    void Redraw() override { ++g_redraws; }
    bool SetFullScreen() override { return true; }
    bool Move(int, int, int, int) override { return true; }
    // Post-decrement: with rounds = 2 the calls return true, true, then false, and the counter
    // keeps falling below zero after that.
    bool ProcessMessages() override { return g_roundsLeft-- > 0; }
    void SetWindowListener(Pointer<WindowListener>) override {}
    void* GetWindowHandle() override { return nullptr; }
    void* GetDeviceContext() override { return nullptr; }
    void* GetRenderContext() override { return nullptr; }
    void MakeCurrent() override {}
    void ReleaseCurrent() override {}
    bool IsKeyDown(int) override { return false; }
    bool IsLeftButtonDown() override { return false; }
    bool IsRightButtonDown() override { return false; }
    void SetInputListener(Pointer<InputListener>) override {}
    void SetCursorPosition(int*, int*) override {}
    uint32_t GetTime() override
    {
        // With no script the clock reads 0. Otherwise it steps through the list and then keeps
        // returning the last reading.
        const uint32_t reading = g_readings.empty() ? 0 : g_readings[g_nextReading];
        if (g_nextReading + 1 < g_readings.size()) ++g_nextReading;
        return reading;
    }
};

// One object is registered under all three platform names, so the loader gets the same instance
// for Window, Input and Timer.
TARN_REGISTER_PLATFORM_CLASS(TestPlatform, TestPlatform, Window, Input, Timer);

// A class that can be a window but nothing else.
class WindowOnly : public virtual BaseObject {
    // WindowOnly derives only from BaseObject, so it has none of the platform interfaces.
    TARN_CLASS(WindowOnly)
};

TARN_REGISTER_CLASS(WindowOnly, WindowOnly);

// Resets every piece of scripted state: the readings restart from the first and the redraw count
// returns to zero. count must not exceed the length of readings.
extern "C" TARN_EXPORT void TestPlatformScript(const uint32_t* readings, int count, int rounds)
{
    g_readings.assign(readings, readings + count);
    g_nextReading = 0;
    g_roundsLeft = rounds;
    g_redraws = 0;
}

extern "C" TARN_EXPORT int TestPlatformRedraws()
{
    // The number of redraws since the last script call.
    return g_redraws;
}
