// Input events: windows that receive mouse and key events (InputEventSource) offer them to
// plug-in handlers (InputEventHandler) in order until one consumes them, or only to the handler
// that has captured the input.
#pragma once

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
