/*
 * Tests the offscreen platform, loaded through a temporary configuration that names it for window,
 * input and timer. The fixture takes the window and input from the loaded platform, reaches the
 * host's own controls through the window object, and installs a recording input listener before
 * any test posts input. Tests read back painted frames with GetFrameSize and CopyFrame, set the
 * clock by hand, and post key and mouse events that take effect on the next ProcessMessages. One
 * test reads the app folder's shipped configuration instead of loading a platform.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ConfigReader.h"
#include "ContextGuard.h"
#include "Listeners.h"
#include "OffscreenHost.h"
#include "PlatformConfig.h"

namespace {

using Events = std::vector<std::string>;

class OffscreenHostTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_platform.Loaded()) << m_platform.Failure();
        m_window = Tarn::GetWindow();
        m_input = Tarn::GetInput();
        // The host's controls for frames, time and posted input come from the same object as the
        // window.
        m_host = InterfaceOf<OffscreenHost>(m_window.Get());
        ASSERT_TRUE(m_host);
        m_input->SetInputListener(m_keys.Get());
    }

    std::vector<uint8_t> Frame()
    {
        int width = 0, height = 0;
        m_host->GetFrameSize(&width, &height);
        // Four bytes a pixel; the size_t cast keeps width times height from being multiplied as
        // int.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        // EXPECT rather than ASSERT, since the helper returns a value; a failed copy leaves the
        // buffer zeroed.
        EXPECT_TRUE(m_host->CopyFrame(pixels.data(), pixels.size()));
        return pixels;
    }

    ScopedPlatform m_platform{"libHostwinOffscreen.so", "COffscreenHost"};
    Pointer<Window> m_window;
    Pointer<Input> m_input;
    OffscreenHost* m_host = nullptr;
    Pointer<RecordingInputListener> m_keys = new RecordingInputListener;
};

TEST_F(OffscreenHostTest, OneObjectAnswersAllThreeInterfaces)
{
    // The same pointer from all three interfaces shows that one object serves window, input and
    // timer.
    const void* self = m_window->FindInterface("COffscreenHost");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(m_input->FindInterface("COffscreenHost"), self);
    EXPECT_EQ(Tarn::GetTimer()->FindInterface("COffscreenHost"), self);
    EXPECT_EQ(m_window->FindInterface("Something"), nullptr);
}

TEST_F(OffscreenHostTest, KeepsThePixelsOfTheLastFrameAtTheChosenSize)
{
    Pointer<TwoColourPainter> painter = new TwoColourPainter;
    m_window->SetWindowListener(painter.Get());
    uint8_t pixel[4];
    EXPECT_FALSE(m_host->CopyFrame(pixel, sizeof pixel));  // nothing painted yet

    ASSERT_TRUE(m_window->Create("batch"));
    EXPECT_EQ(painter->m_inits, 1);
    // Move takes two corners: 74 − 10 = 64 wide and 52 − 20 = 32 high, the size OnSize reports
    // after the 200x200 of Create.
    ASSERT_TRUE(m_window->Move(10, 20, 74, 52));
    EXPECT_EQ(painter->m_sizes, (Events{"200x200", "64x32"}));
    EXPECT_EQ(painter->m_paints, 1);

    int width = 0, height = 0;
    m_host->GetFrameSize(&width, &height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    // Four bytes cannot hold 64 × 32 × 4 = 8192.
    EXPECT_FALSE(m_host->CopyFrame(pixel, sizeof pixel));  // too small a buffer
    const std::vector<uint8_t> frame = Frame();
    // The first pixel is red, the painter's top half, so the copied frame starts at the top row;
    // the last pixel is blue.
    const uint8_t* topLeft = &frame[0];
    const uint8_t* bottomRight = &frame[frame.size() - 4];
    EXPECT_EQ(std::vector<int>(topLeft, topLeft + 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<int>(bottomRight, bottomRight + 4), (std::vector<int>{0, 0, 255, 255}));

    // Without a listener the frame is painted black.
    m_window->SetWindowListener(nullptr);
    m_window->Redraw();
    const std::vector<uint8_t> black = Frame();
    // Every colour byte is 0 and every fourth byte, the alpha, is 255.
    for (size_t i = 0; i < black.size(); ++i) ASSERT_EQ(black[i], i % 4 == 3 ? 255 : 0) << i;
}

TEST_F(OffscreenHostTest, OneThreadAtATimeHoldsTheContext)
{
    ASSERT_TRUE(m_window->Create("threads"));
    ExpectContextGuarded(m_window.Get());
}

TEST_F(OffscreenHostTest, TheClockCanBeSetAndWrapsLikeTheSystemTickCount)
{
    Pointer<Timer> timer = Tarn::GetTimer();
    const uint32_t before = timer->GetTime();
    EXPECT_LE(before, timer->GetTime());  // the system's clock until one is set

    m_host->SetTime(0xFFFFFFFFu - 5);
    EXPECT_EQ(timer->GetTime(), 0xFFFFFFFFu - 5);
    // 0xFFFFFFFA plus 11 passes 2^32 and wraps to 5, as a 32-bit tick count does.
    m_host->AdvanceTime(11);
    EXPECT_EQ(timer->GetTime(), 5u);
}

TEST_F(OffscreenHostTest, PostedInputBehavesLikeAKeyboardAndMouse)
{
    ASSERT_TRUE(m_window->Create("input"));
    EXPECT_FALSE(m_input->IsKeyDown('A'));
    // Three presses of a held key yield a single "key 1 65" in the events checked below, while
    // IsKeyDown stays true.
    for (int i = 0; i < 3; ++i) m_host->PostKey(kKeyPressed, 'A');  // the keyboard repeats a held key
    EXPECT_TRUE(m_window->ProcessMessages());
    EXPECT_TRUE(m_input->IsKeyDown('A'));
    m_host->PostKey(kKeyReleased, 'A');
    m_host->PostMouse(kLeftButtonDown, 5, -3);
    m_host->PostMouse(kRightButtonDown, 6, 7);
    EXPECT_TRUE(m_window->ProcessMessages());
    EXPECT_FALSE(m_input->IsKeyDown('A'));
    EXPECT_TRUE(m_input->IsLeftButtonDown());
    EXPECT_TRUE(m_input->IsRightButtonDown());
    m_host->PostMouse(kLeftButtonUp, 5, 5);
    m_host->PostMouse(kLeftDoubleClick, 5, 5);  // a double click leaves the state alone
    // An x of 70000 is reported as 4464, which is 70000 − 65536: the coordinate keeps 16 bits.
    m_host->PostMouse(kPointerMoved, 70000, 8);
    m_host->PostMouse(11, 1, 1);  // not an event code: dropped
    EXPECT_TRUE(m_window->ProcessMessages());
    EXPECT_FALSE(m_input->IsLeftButtonDown());
    EXPECT_EQ(m_keys->m_events, (Events{"key 1 65", "key 2 65", "mouse 1 5 -3", "mouse 3 6 7", "mouse 2 5 5",
                                        "mouse 7 5 5", "mouse 10 4464 8"}));

    // Escape ends the program: the context goes, the listener still hears the key.
    m_keys->m_events.clear();
    m_host->PostKey(kKeyPressed, 27);
    // Escape makes ProcessMessages return false and drops the render context, yet Destroy
    // afterwards still succeeds.
    EXPECT_FALSE(m_window->ProcessMessages());
    EXPECT_EQ(m_window->GetRenderContext(), nullptr);
    EXPECT_EQ(m_keys->m_events, (Events{"key 1 27"}));
    EXPECT_TRUE(m_window->Destroy());
}

TEST_F(OffscreenHostTest, CursorCentreAndDestroyWithoutWindow)
{
    EXPECT_TRUE(m_window->Destroy());  // before Create: nothing to destroy
    EXPECT_TRUE(m_window->ProcessMessages());
    ASSERT_TRUE(m_window->Create("cursor"));
    // A 201 × 201 window at (100, 50): only x and y both −1 ask for the centre, 100 + 201/2 = 200
    // and 50 + 201/2 = 150; a single −1 is left as given.
    ASSERT_TRUE(m_window->Move(100, 50, 301, 251));
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {{-1, -1, 200, 150}, {-1, 7, -1, 7}, {30, 40, 30, 40}};
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        m_input->SetCursorPosition(&x, &y);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

// The viewer's configuration in the app folder names the windowed platform for all three keys.
TEST(PlatformConfiguration, TheAppFolderNamesHostwin)
{
    // Reads the shipped platform.cfg, not a temporary one, so no platform is loaded for this test.
    ConfigReader reader(String((std::string(APP_DIR) + "/platform.cfg").c_str()));
    for (const char* key : {"Window", "Input", "Timer"}) {
        String value;
        EXPECT_TRUE(reader.ReadKey(key, value)) << key;
        EXPECT_STREQ(value, "libHostwin.so,CHostwin") << key;
    }
}

}  // namespace
