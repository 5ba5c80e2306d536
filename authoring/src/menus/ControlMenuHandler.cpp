/*
 * Registers the Control menu items with their key shortcuts and carries them out. UpdateMenuItem
 * enables and ticks the items from whether the shared "Player Timer" is running or a test run is
 * under way. OnMenuItem starts, stops or rewinds playing through the timer and the test run, or
 * moves the shared Player's frame through GoToFrame. Play begins a test run before starting the
 * timer, while Stop and Rewind end it. Shared objects are looked up anew on each call, so a
 * missing one makes an item do nothing.
 */
#include "ControlMenuHandler.h"

#include <QDialog>

#include <algorithm>

#include "AtelierWindow.h"
#include "FrameNumberDialog.h"
#include "MenuRegistration.h"
#include "Player.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "VirtualKeys.h"
#include "project/TestRun.h"
#include "timeline/TimeLineFrame.h"
#include "timeline/TimeLineSelection.h"
#include "timeline/TimeLineWindow.h"
#include "windows/MDIChildWnd.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ControlMenuHandler, MenuHandler, ControlMenuHandler, StaticInstancePlugin,
                                    BasePlugin);

namespace {

constexpr const char* kControlMenu = "&Control\n*";
// Plain keys carry no modifier flags. The accelerator manager matches modifiers exactly, so
// Shift+Enter does not play.
constexpr uint8_t kPlainKey = kAccelVirtualKey | kAccelNoInvert;
constexpr uint8_t kCtrlKey = kAccelVirtualKey | kAccelNoInvert | kAccelControl;

// The first record has no item id: it creates the Control popup at the Window menu's path. The
// records after it fill that popup through kControlMenu.
const MenuItemSpec kItems[] = {
    {.path = "&Window", .text = "&Control", .popUp = true},
    {.itemId = ControlMenuHandler::kPlay,
     .path = kControlMenu,
     .text = "&Play\tEnter",
     .prompt = "Start playing the project\nPlay (Enter)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkReturn},
    {.itemId = ControlMenuHandler::kStop,
     .path = kControlMenu,
     .text = "&Stop\tEsc",
     .prompt = "Stop the playing\nStop (Esc)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkEscape},
    {.path = kControlMenu, .separator = true},
    {.itemId = ControlMenuHandler::kRewind,
     .path = kControlMenu,
     .text = "&Rewind\tBackspace",
     .prompt = "Rewind to the beginning of the project\nRewind (Backspace)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkBack},
    {.itemId = ControlMenuHandler::kPlayOrStop,
     .path = kControlMenu,
     .text = "Play/Stop\tSpace",
     .prompt = "Start or stop playing the project\nPlay/Stop (Space)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkSpace},
    {.path = kControlMenu, .separator = true},
    {.itemId = ControlMenuHandler::kStepBack,
     .path = kControlMenu,
     .text = "Step &Back\t,",
     .prompt = "Go one frame back\nStep Back (,)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkComma},
    {.itemId = ControlMenuHandler::kStepForward,
     .path = kControlMenu,
     .text = "Step &Forward\t.",
     .prompt = "Go one frame forward\nStep Forward (.)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkPeriod},
    {.itemId = ControlMenuHandler::kFirstFrame,
     .path = kControlMenu,
     .text = "Go to F&irst Frame\tHome",
     .prompt = "Go to frame 1\nFirst Frame (Home)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkHome},
    {.itemId = ControlMenuHandler::kLastFrame,
     .path = kControlMenu,
     .text = "Go to &Last Frame\tEnd",
     .prompt = "Go to the last frame that holds an instance\nLast Frame (End)",
     .shortcutFlags = kPlainKey,
     .shortcutKey = kVkEnd},
    {.itemId = ControlMenuHandler::kGoToFrame,
     .path = kControlMenu,
     .text = "&Go to Frame\u2026\tCtrl+G",
     .prompt = "Go to the frame of a number\nGo to Frame (Ctrl+G)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'G'},
};

Pointer<PlayerTimer> GetTimer()
{
    return GetSharedInterface<PlayerTimer>(kPlayerTimerName);
}

// A key frame stays selected only while the project stands still: playing changes every frame.
void ClearSelectedKeyFrame()
{
    if (const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName))
        window->SetSelectedKeyFrame(nullptr);
}

// Moves the player to `frame` while it stands still, and has every window show it; the time line
// scrolls to it when it is out of sight.
void GoToFrame(int frame)
{
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    if (!player) return;
    ClearSelectedKeyFrame();
    // Out-of-range numbers are clamped: a typed negative number goes to frame 1, and a step
    // forward past TimeLineFrame::kLastFrame stays there.
    player->SetFrame(std::clamp(frame, 1, TimeLineFrame::kLastFrame));
    // The frame is read back from the player rather than taken from `frame`, so the time line
    // scrolls to the clamped frame the player actually took.
    if (TimeLineFrame* window = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName)))
        window->BringFrameIntoView(player->GetCurrentFrame());
    UpdateAllMDIChildWindows();
}

int CurrentFrame()
{
    const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName);
    // Without a player, frame 1 is assumed.
    return player ? player->GetCurrentFrame() : 1;
}

// The number the author types, or 0 when the dialog is cancelled.
int AskFrameNumber()
{
    FrameNumberDialog dialog(GetMainWindow(), "Go to Frame", "Please enter the frame number to go to.");
    return dialog.exec() == QDialog::Accepted ? dialog.GetFrameNumber() : 0;
}

// The transport items that move the player to another frame.
void MoveFrame(int itemId)
{
    switch (itemId) {
        case ControlMenuHandler::kStepBack:
            // Step Back from frame 1 stays at frame 1 rather than asking for frame 0.
            GoToFrame(std::max(CurrentFrame() - 1, 1));
            break;
        case ControlMenuHandler::kStepForward:
            GoToFrame(FrameAfter(CurrentFrame()));
            break;
        case ControlMenuHandler::kFirstFrame:
            GoToFrame(1);
            break;
        case ControlMenuHandler::kLastFrame:
            GoToFrame(TimeLineFrame::LastFrameHeld());
            break;
        case ControlMenuHandler::kGoToFrame:
            // A cancelled dialog gives 0, which this condition skips, so the frame stays where it
            // was.
            if (const int frame = AskFrameNumber()) GoToFrame(frame);
            break;
        default:
            break;
    }
}

}  // namespace

void ControlMenuHandler::Initialise()
{
    RegisterMenuItems(this, kItems);
}

Array<String> ControlMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add(MenuManager::kInterfaceName);
    names.Add(AcceleratorManager::kInterfaceName);
    names.Add(Player::kInterfaceName);
    return names;
}

void ControlMenuHandler::UpdateMenuItem(int itemId, Pointer<MenuItemState> state)
{
    if (!state) return;
    const Pointer<PlayerTimer> timer = GetTimer();
    // A missing timer counts as stopped.
    const bool running = timer && timer->IsRunning();
    switch (itemId) {
        case kPlay:
            state->Enable(!running);
            state->SetCheck(running);
            break;
        case kStop:
            // A run that a failing script paused can still be ended, back to the authored state.
            state->Enable(running || IsTestRunUnderWay());
            state->SetCheck(!running);
            break;
        // Rewind and Play/Stop stay enabled whether or not the project plays, because each handles
        // both cases when it runs.
        case kRewind:
        case kPlayOrStop:
            state->Enable(true);
            state->SetCheck(false);
            break;
        case kStepBack:
        case kStepForward:
        case kFirstFrame:
        case kLastFrame:
        case kGoToFrame:
            state->Enable(!running);
            state->SetCheck(false);
            break;
        default:
            break;
    }
}

void ControlMenuHandler::Uninitialise()
{
    // Any test run still under way is discarded when the handler is uninitialised.
    DiscardTestRun();
}

void ControlMenuHandler::OnMenuItem(int itemId)
{
    const Pointer<PlayerTimer> timer = GetTimer();
    switch (itemId) {
        case kPlay:
            // Play does nothing without a timer or while the timer already runs, so a second Enter
            // does not begin a second test run.
            if (!timer || timer->IsRunning()) break;
            // The authored state is kept before anything changes, tidying of the tracks included.
            BeginTestRun();
            if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName))
                timeLine->RemoveEmptyTracks();
            ClearSelectedKeyFrame();
            timer->Start();
            break;
        case kStop:
            // Esc with nothing playing lets the selection on the time line go.
            if (!(timer && timer->IsRunning()) && !IsTestRunUnderWay()) {
                ClearSelectedKeyFrame();
                TimeLineSelection::Clear();
                UpdateAllMDIChildWindows();
            }
            EndTestRun();
            break;
        case kRewind: {
            ClearSelectedKeyFrame();
            // Rewinding while playing plays on from frame 1, with the project as authored.
            const bool wasRunning = timer && timer->IsRunning();
            EndTestRun();
            if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) player->SetFrame(1);
            if (wasRunning) {
                // The new test run begins after the player is set to frame 1, so it starts from
                // the first frame.
                BeginTestRun();
                timer->Start();
            }
            break;
        }
        case kPlayOrStop:
            // Space re-enters OnMenuItem as Stop or Play, chosen by the timer alone, so the checks
            // of those two cases apply to it.
            OnMenuItem(timer && timer->IsRunning() ? kStop : kPlay);
            break;
        case kStepBack:
        case kStepForward:
        case kFirstFrame:
        case kLastFrame:
        case kGoToFrame:
            // The frame moves only while the project stands still: playing moves it by itself.
            if (!timer || !timer->IsRunning()) MoveFrame(itemId);
            break;
        default:
            break;
    }
}
