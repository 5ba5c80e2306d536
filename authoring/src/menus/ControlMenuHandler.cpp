#include "ControlMenuHandler.h"

#include "MenuRegistration.h"
#include "Player.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "VirtualKeys.h"
#include "project/TestRun.h"
#include "timeline/TimeLineSelection.h"
#include "timeline/TimeLineWindow.h"
#include "windows/MDIChildWnd.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ControlMenuHandler, MenuHandler, ControlMenuHandler, StaticInstancePlugin,
                                    BasePlugin);

namespace {

constexpr const char* kControlMenu = "&Control\n*";
constexpr uint8_t kPlainKey = kAccelVirtualKey | kAccelNoInvert;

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
        case kRewind:
            state->Enable(true);
            state->SetCheck(false);
            break;
        default:
            break;
    }
}

void ControlMenuHandler::Uninitialise()
{
    DiscardTestRun();
}

void ControlMenuHandler::OnMenuItem(int itemId)
{
    const Pointer<PlayerTimer> timer = GetTimer();
    switch (itemId) {
        case kPlay:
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
                BeginTestRun();
                timer->Start();
            }
            break;
        }
        default:
            break;
    }
}
