// The registry of open document windows. It owns nothing: a frame is in it from its constructor to
// its destructor.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "MDIChildWnd.h"
#include "OGLFrame.h"
#include "OGLWnd.h"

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

// Paints what is invalid in the window's top level now rather than at the next turn of the loop.
void PaintInvalidPartsNow(QWidget* window)
{
    if (window) QCoreApplication::sendPostedEvents(window->window(), QEvent::UpdateRequest);
}

void Refresh(MDIChildWnd* frame)
{
    QWidget* window = frame->GetFrameWindow();
    if (VirtualDC* picture = InterfaceOf<VirtualDC>(frame)) {
        picture->RedrawVirtualDC();
        PaintInvalidPartsNow(window);
    } else if (OGLFrame* glFrame = InterfaceOf<OGLFrame>(frame); glFrame && glFrame->GetView()) {
        glFrame->GetView()->repaint();
    } else if (window) {
        window->repaint();
    }
}

}  // namespace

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
    // A repaint may run code that closes windows: work from a copy and skip frames gone meanwhile.
    const std::vector<MDIChildWnd*> frames = Registry();
    for (MDIChildWnd* frame : frames) {
        if (!IsRegistered(frame)) continue;
        const Pointer<MDIChildWnd> hold = frame;
        Refresh(frame);
    }
}
