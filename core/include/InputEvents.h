// Input events: windows that receive mouse and key events (InputEventSource) offer them to
// plug-in handlers (InputEventHandler) in order until one consumes them, or only to the handler
// that has captured the input. Every window, in the authoring program and in the viewer, turns its
// platform's events into the platform codes of TarnPlatform.h and offers them through OfferMouseEvent
// and OfferKeyEvent.
#pragma once

#include "TarnArray.h"
#include "TarnClass.h"

class InputEventHandler;

class TARN_EXPORT InputEventSource : public virtual BaseObject {
    TARN_INTERFACE(InputEventSource)
  public:
    // Sends every event to `handler` alone until ReleaseInputCapture; the source keeps a reference.
    virtual void SetInputCapture(Pointer<InputEventHandler> handler) = 0;
    virtual void ReleaseInputCapture() = 0;
};

// Every event operation returns true to consume the event. x and y are client pixels (y
// downward), `key` a virtual-key code.
class TARN_EXPORT InputEventHandler : public virtual BaseObject {
    TARN_INTERFACE(InputEventHandler)
  public:
    virtual bool OnMouseMove(int x, int y, InputEventSource* source) = 0;
    virtual bool OnLButtonDown(int x, int y, InputEventSource* source) = 0;
    virtual bool OnLButtonUp(int x, int y, InputEventSource* source) = 0;
    virtual bool OnLButtonDblClk(int x, int y, InputEventSource* source) = 0;
    virtual bool OnRButtonDown(int x, int y, InputEventSource* source) = 0;
    virtual bool OnRButtonUp(int x, int y, InputEventSource* source) = 0;
    virtual bool OnRButtonDblClk(int x, int y, InputEventSource* source) = 0;
    virtual bool OnMButtonDown(int x, int y, InputEventSource* source) = 0;
    virtual bool OnMButtonUp(int x, int y, InputEventSource* source) = 0;
    virtual bool OnMButtonDblClk(int x, int y, InputEventSource* source) = 0;
    virtual bool OnKeyDown(int key, InputEventSource* source) = 0;
    virtual bool OnKeyUp(int key, InputEventSource* source) = 0;
    // Asked once when a window builds its handler list: true keeps this object for that window.
    virtual bool AttachToSource(InputEventSource* source) = 0;
};

// A handler that writes only what it handles: every event it does not name is left to the next
// handler. AttachToSource stays each handler's own choice.
class TARN_EXPORT BaseInputEventHandler : public virtual InputEventHandler {
  public:
    bool OnMouseMove(int, int, InputEventSource*) override { return false; }
    bool OnLButtonDown(int, int, InputEventSource*) override { return false; }
    bool OnLButtonUp(int, int, InputEventSource*) override { return false; }
    bool OnLButtonDblClk(int, int, InputEventSource*) override { return false; }
    bool OnRButtonDown(int, int, InputEventSource*) override { return false; }
    bool OnRButtonUp(int, int, InputEventSource*) override { return false; }
    bool OnRButtonDblClk(int, int, InputEventSource*) override { return false; }
    bool OnMButtonDown(int, int, InputEventSource*) override { return false; }
    bool OnMButtonUp(int, int, InputEventSource*) override { return false; }
    bool OnMButtonDblClk(int, int, InputEventSource*) override { return false; }
    bool OnKeyDown(int, InputEventSource*) override { return false; }
    bool OnKeyUp(int, InputEventSource*) override { return false; }
};

// Calls the operation of `handler` that a platform mouse event names (kLeftButtonDown ...
// kPointerMoved of TarnPlatform.h) with the event's client point; false for any other code.
TARN_EXPORT bool DeliverMouseEvent(InputEventHandler* handler, int event, int x, int y, InputEventSource* source);
// The same for a platform key event (kKeyPressed, kKeyReleased) with a virtual-key code.
TARN_EXPORT bool DeliverKeyEvent(InputEventHandler* handler, int event, int key, InputEventSource* source);

// Offers a platform mouse event of `source` to the capturing handler alone, else to `handlers` in
// turn until one takes it; true when it was taken. A handler that throws does not take the event
// loop down: the user sees why, and the event counts as taken.
TARN_EXPORT bool OfferMouseEvent(InputEventSource* source, const Pointer<InputEventHandler>& capture,
                                 const Array<Pointer<InputEventHandler>>& handlers, int event, int x, int y);
// The same for a platform key event.
TARN_EXPORT bool OfferKeyEvent(InputEventSource* source, const Pointer<InputEventHandler>& capture,
                               const Array<Pointer<InputEventHandler>>& handlers, int event, int key);
