/*
 * Tests the CHostwin platform from libHostwin.so, which is built on SDL2. The tests cover window
 * creation, the GL context guard, full screen, keyboard and mouse translation, pointer centring
 * and painting. Each test loads the platform through ScopedPlatform, takes its Window and Input,
 * and routes input to a RecordingInputListener whose event strings are compared. Events are
 * injected with SDL_PushEvent, addressed to the window's id, and Pump runs ProcessMessages to
 * deliver them. One check clicks through xdotool against the X server.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ContextGuard.h"
#include "Listeners.h"
#include "PlatformConfig.h"
#include "ScreenPixels.h"

namespace {

using Events = std::vector<std::string>;

class CHostwinTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Stops here when the library or class failed to load, and reports the reason.
        ASSERT_TRUE(m_platform.Loaded()) << m_platform.Failure();
        m_window = Tarn::GetWindow();
        m_input = Tarn::GetInput();
        // The listener is attached before any test creates a window, so every event after creation
        // is recorded.
        m_input->SetInputListener(m_listener.Get());
    }

    SDL_Window* Handle() { return static_cast<SDL_Window*>(m_window->GetWindowHandle()); }

    // Places the window with its origin at (100, 50), which the coordinate checks below rely on.
    // The events clear after the first pump, so startup input is not counted.
    void CreateShown()
    {
        ASSERT_TRUE(m_window->Create("Hostwin test"));
        ASSERT_TRUE(m_window->Move(100, 50, 300, 250));
        ASSERT_TRUE(m_window->Show());
        Pump();
        m_listener->m_events.clear();
    }

    // Runs the message loop for a while; false as soon as ProcessMessages says quit.
    bool Pump(int milliseconds = 150)
    {
        // Calls ProcessMessages every 5 ms until the time runs out, so events pushed before the
        // call are delivered inside it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!m_window->ProcessMessages()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The scancode is derived from the keycode. repeat = 1 marks an auto-repeat press.
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(Handle());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    // clicks counts clicks in a run, so 2 marks the second click of a double click.
    void PushButton(Uint32 type, Uint8 button, Uint8 clicks, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(Handle());
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // Each fixture loads the class CHostwin from libHostwin.so.
    ScopedPlatform m_platform{"libHostwin.so", "CHostwin"};
    Pointer<Window> m_window;
    Pointer<Input> m_input;
    Pointer<RecordingInputListener> m_listener = new RecordingInputListener;
};

TEST_F(CHostwinTest, CreateMakesAHiddenWindowWithContextAndGlyphLists)
{
    EXPECT_TRUE(m_window->Destroy());  // before Create: there is nothing to destroy
    Pointer<TwoColourPainter> painter = new TwoColourPainter;
    m_window->SetWindowListener(painter.Get());
    auto& debugger = m_platform.Debugger();
    // The prints are counted first, so only the lines Create adds are compared.
    const size_t before = debugger.Prints().size();

    ASSERT_TRUE(m_window->Create("Hostwin test"));
    const Events lines(debugger.Prints().begin() + before, debugger.Prints().end());
    EXPECT_EQ(lines, (Events{"Initing WNDCLASS\n", "Registering WNDCLASS\n", "Initialising Input Data\n",
                             "Calling CreateWindowEx...\n", "Setting pixel format\n", "Creating OpenGL context...\n",
                             "m_hWnd not NULL\n"}));
    // Create leaves the window hidden. The painter sees one init and a size of 200x200, and no key
    // reads as down.
    EXPECT_TRUE(SDL_GetWindowFlags(Handle()) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(painter->m_inits, 1);
    EXPECT_EQ(painter->m_sizes, (Events{"200x200"}));
    for (int key = 0; key < 256; ++key) EXPECT_FALSE(m_input->IsKeyDown(key));

    m_window->MakeCurrent();
    // The glyph list for 'A' exists at 1000 + 'A' once the context is current.
    EXPECT_TRUE(glIsList(1000 + 'A'));
    m_window->ReleaseCurrent();

    EXPECT_TRUE(m_window->Destroy());
    EXPECT_EQ(m_window->GetWindowHandle(), nullptr);
    EXPECT_EQ(debugger.Prints().back(), "Posting quit message.\n");
    // Destroy posted quit, so the next Pump returns false. A second Destroy still succeeds.
    EXPECT_FALSE(Pump());
    EXPECT_TRUE(m_window->Destroy());
}

TEST_F(CHostwinTest, OneThreadAtATimeHoldsTheContext)
{
    CreateShown();
    ExpectContextGuarded(m_window.Get());
}

TEST_F(CHostwinTest, SetFullScreenCoversTheScreen)
{
    Pointer<TwoColourPainter> painter = new TwoColourPainter;
    m_window->SetWindowListener(painter.Get());
    CreateShown();
    ASSERT_TRUE(m_window->SetFullScreen());
    SDL_Rect screen;
    // The window should sit at the display's origin with the display's size. The painter should
    // get that size, and the bottom-right pixel should show painting rather than black.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_TRUE(Pump());
    int x = -1, y = -1, width = 0, height = 0;
    SDL_GetWindowPosition(Handle(), &x, &y);
    SDL_GetWindowSize(Handle(), &width, &height);
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({0, 0, screen.w, screen.h}));
    EXPECT_EQ(painter->m_sizes.back(), std::to_string(screen.w) + "x" + std::to_string(screen.h));
    EXPECT_EQ(ShownPixel(Handle(), screen.w - 1, screen.h - 1), (std::vector<int>{0, 0, 255}));
}

TEST_F(CHostwinTest, AHeldKeyIsPressedOnceAndReleasedOnce)
{
    CreateShown();
    PushKey(SDL_KEYDOWN, SDLK_a);
    // Three repeats between one press and one release still give one press event (1) and one
    // release (2), each with 65, the code of 'A'.
    for (int i = 0; i < 3; ++i) PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1);
    EXPECT_TRUE(Pump());
    EXPECT_TRUE(m_input->IsKeyDown('A'));
    PushKey(SDL_KEYUP, SDLK_a);
    EXPECT_TRUE(Pump());
    EXPECT_FALSE(m_input->IsKeyDown('A'));
    EXPECT_EQ(m_listener->m_events, (Events{"key 1 65", "key 2 65"}));
}

TEST_F(CHostwinTest, KeysArriveAsVirtualKeyCodes)
{
    CreateShown();
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        int code;  // 0: not reported
    } cases[] = {
        {SDLK_RETURN, KMOD_NONE, 0x0D}, {SDLK_DELETE, KMOD_NONE, 0x2E}, {SDLK_7, KMOD_NONE, '7'},
        {SDLK_F1, KMOD_NONE, 0x70},     {SDLK_LSHIFT, KMOD_NONE, 0x10}, {SDLK_LEFT, KMOD_NONE, 0x25},
        {SDLK_KP_4, KMOD_NUM, 0x64},    {SDLK_KP_4, KMOD_NONE, 0x25},   {SDLK_COMMA, KMOD_NONE, 0xBC},
        {SDLK_a, KMOD_LALT, 0},  // keys typed with Alt belong to the window system
    };
    for (const auto& c : cases) {
        m_listener->m_events.clear();
        PushKey(SDL_KEYDOWN, c.key, c.mod);
        PushKey(SDL_KEYUP, c.key, c.mod);
        // Events are cleared before each case and pumped briefly, so each case is compared on its
        // own.
        EXPECT_TRUE(Pump(30));
        const Events want =
            c.code ? Events{"key 1 " + std::to_string(c.code), "key 2 " + std::to_string(c.code)} : Events{};
        EXPECT_EQ(m_listener->m_events, want) << SDL_GetKeyName(c.key);
    }
}

TEST_F(CHostwinTest, EscapeClosesTheWindowAndEndsTheLoop)
{
    CreateShown();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // Escape ends the loop and drops the handle. Only the press (27) is reported, and the key
    // still reads as down afterwards.
    EXPECT_FALSE(Pump());
    EXPECT_EQ(m_window->GetWindowHandle(), nullptr);
    EXPECT_EQ(m_listener->m_events, (Events{"key 1 27"}));
    EXPECT_TRUE(m_input->IsKeyDown(27));
}

TEST_F(CHostwinTest, CloseRequestsAreIgnored)
{
    CreateShown();
    // A quit event, a window close and Alt+F4 are all pushed. The window must still exist and be
    // shown afterwards.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Handle());
    SDL_PushEvent(&close);
    PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    EXPECT_TRUE(Pump());
    ASSERT_NE(Handle(), nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(Handle()) & SDL_WINDOW_HIDDEN);
}

TEST_F(CHostwinTest, MouseEventsCarryTheirCodesAndClientCoordinates)
{
    CreateShown();
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 6);
    EXPECT_TRUE(Pump(30));
    EXPECT_TRUE(m_input->IsLeftButtonDown());
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6);  // the second click of a pair
    EXPECT_TRUE(Pump(30));
    EXPECT_FALSE(m_input->IsLeftButtonDown());  // a double click leaves the state alone
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 5, 6);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 7, 8);
    EXPECT_TRUE(Pump(30));
    EXPECT_TRUE(m_input->IsRightButtonDown());
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 7, 8);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 7, 8);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 9, 10);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 9, 10);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 9, 10);
    EXPECT_TRUE(Pump(30));
    EXPECT_FALSE(m_input->IsRightButtonDown());
    // Codes: left down 1, up 2, double 7; right 3, 4, 8; middle 5, 6, 9. Each event carries the
    // client x and y it was pushed with.
    EXPECT_EQ(m_listener->m_events,
              (Events{"mouse 1 5 6", "mouse 2 5 6", "mouse 7 5 6", "mouse 2 5 6", "mouse 3 7 8", "mouse 4 7 8",
                      "mouse 8 7 8", "mouse 5 9 10", "mouse 6 9 10", "mouse 9 9 10"}));

    // A real click through the X server arrives in client coordinates of the window at (100, 50).
    m_listener->m_events.clear();
    // Needs xdotool and an X display. Screen point (130, 90) is (30, 40) inside a window at (100,
    // 50).
    ASSERT_EQ(std::system("xdotool mousemove 130 90 click 1"), 0);
    EXPECT_TRUE(Pump(300));
    // Moves (code 10) caused by the pointer travelling are dropped before comparing.
    std::erase_if(m_listener->m_events, [](const std::string& e) { return e.rfind("mouse 10 ", 0) == 0; });
    EXPECT_EQ(m_listener->m_events, (Events{"mouse 1 30 40", "mouse 2 30 40"}));
}

TEST_F(CHostwinTest, CentringThePointerSwallowsTheMoveItCauses)
{
    CreateShown();
    int x = -1, y = -1;
    // Both values at -1 ask for the centre, and the centre is written back into them.
    m_input->SetCursorPosition(&x, &y);
    EXPECT_EQ(x, 200);  // (100 + 300) / 2
    EXPECT_EQ(y, 150);  // (50 + 250) / 2
    EXPECT_TRUE(Pump());
    // The move that centring causes is not reported.
    EXPECT_EQ(m_listener->m_events, Events{});

    SDL_WarpMouseInWindow(Handle(), 10, 20);
    EXPECT_TRUE(Pump());
    // A warp to anywhere else is reported as a move (code 10) in client coordinates.
    EXPECT_EQ(m_listener->m_events, (Events{"mouse 10 10 20"}));

    x = -1, y = 7;  // only both at -1 mean the centre
    m_input->SetCursorPosition(&x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 7);
}

TEST_F(CHostwinTest, PaintsBlackWithoutAWindowListener)
{
    Pointer<TwoColourPainter> painter = new TwoColourPainter;
    m_window->SetWindowListener(painter.Get());
    CreateShown();
    // With the painter attached, the redraw shows the painter's colour.
    m_window->Redraw();
    EXPECT_EQ(ShownPixel(Handle(), 10, 10), (std::vector<int>{255, 0, 0}))
        << ::testing::PrintToString(painter->m_sizes);

    // Once the listener is removed, Redraw no longer calls the old painter, and both sampled
    // pixels are black.
    m_window->SetWindowListener(nullptr);
    const int paints = painter->m_paints;
    m_window->Redraw();
    EXPECT_EQ(painter->m_paints, paints);
    EXPECT_EQ(ShownPixel(Handle(), 10, 10), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ShownPixel(Handle(), 150, 190), (std::vector<int>{0, 0, 0}));
}

}  // namespace
