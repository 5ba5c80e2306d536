// The document windows inside the main frame: the interfaces by which the one registry of open
// frames knows them, and the call that refreshes all of them after any change to the project as
// seen on screen (every edit, every frame change of the player).
#pragma once

#include "TarnClass.h"

class QWidget;

// A document window of the main frame; every registering frame answers it.
class TARN_EXPORT MDIChildWnd : public virtual BaseObject {
    TARN_INTERFACE(MDIChildWnd)
  public:
    // The frame's own window, for refreshes that need nothing more specific.
    virtual QWidget* GetFrameWindow() = 0;
    // Has the frame's picture painted again on the next paint pass; by default its whole window.
    virtual void Refresh();
};

// A document window that keeps its picture in an off-screen image; painting only copies it.
class TARN_EXPORT VirtualDC : public virtual BaseObject {
    TARN_INTERFACE(VirtualDC)
  public:
    // Redraws the off-screen image from the model and invalidates what it redrew.
    virtual void RedrawVirtualDC() = 0;
};

// Plain exports, so that plug-ins of any kind can find them by name.
extern "C" {
// Adds a frame; its constructor calls this.
TARN_EXPORT void RegisterMDIChildWindow(MDIChildWnd* frame);
// Removes every entry of the frame, keeping the order of the others; its destructor calls this.
TARN_EXPORT void UnregisterMDIChildWindow(MDIChildWnd* frame);
// Has every registered frame redrawn, in registration order: pictures kept off screen are redrawn
// at once, and each window is painted once on the next paint pass however often this was called.
TARN_EXPORT void UpdateAllMDIChildWindows();
}
