// The registry of open document windows. It owns nothing: a frame is in it from its constructor to
// its destructor.
#include <QWidget>

#include <algorithm>
#include <vector>

#include "MDIChildWnd.h"

namespace {

std::vector<MDIChildWnd*>& Registry()
{
    static std::vector<MDIChildWnd*> frames;
    return frames;
}

bool IsRegistered(MDIChildWnd* frame)
{
    const std::vector<MDIChildWnd*>& frames = Registry();
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// Invalidates the frame's picture. Nothing is painted here: Qt paints every invalid window once on
// its next paint pass, and flushes the main window once for all of them, however many changes came
// before it (a player tick that jumps changes the frame twice, and every view shares one flush).
void Refresh(MDIChildWnd* frame)
{
    if (VirtualDC* picture = InterfaceOf<VirtualDC>(frame)) {
        picture->RedrawVirtualDC();
    } else {
        frame->Refresh();
    }
}

}  // namespace

void MDIChildWnd::Refresh()
{
    if (QWidget* window = GetFrameWindow()) window->update();
}

void RegisterMDIChildWindow(MDIChildWnd* frame)
{
    if (frame) Registry().push_back(frame);
}

void UnregisterMDIChildWindow(MDIChildWnd* frame)
{
    std::vector<MDIChildWnd*>& frames = Registry();
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
}

void UpdateAllMDIChildWindows()
{
    // A redraw may run code that closes windows: work from a copy and skip frames gone meanwhile.
    const std::vector<MDIChildWnd*> frames = Registry();
    for (MDIChildWnd* frame : frames) {
        if (!IsRegistered(frame)) continue;
        const Pointer<MDIChildWnd> hold = frame;
        Refresh(frame);
    }
}
