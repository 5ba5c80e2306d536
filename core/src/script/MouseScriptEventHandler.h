// MouseScriptEventHandler: runs the mouse scripts of instances in scene views during playback.
// Which instance lies under the pointer is found on a picking thread (one per process, shared by
// every view's handler), because a pick redraws the scene; the thread queues the instances the
// pointer left and entered, and the user-interface thread runs their scripts at the next pointer
// movement. A left-button press picks directly and runs "MouseDown".
#pragma once

#include "InputEvents.h"
#include "Instance.h"
#include "PluginInterfaces.h"

class TARN_EXPORT MouseScriptEventHandler : public virtual BasePlugin, public virtual BaseInputEventHandler {
    TARN_CLASS(MouseScriptEventHandler)
  public:
    // The handler whose AttachToSource started the picking thread stops it; any other handler
    // withdraws a pick still pending for its window, so the thread never reaches a closed window.
    ~MouseScriptEventHandler() override;

    // Runs the queued "MouseOut" then "MouseIn" scripts, then hands the position to the thread.
    bool OnMouseMove(int x, int y, InputEventSource* source) override;
    // Runs "MouseDown" of the instance under the pointer.
    bool OnLButtonDown(int x, int y, InputEventSource* source) override;
    // Accepts a scene view that shows the player's view (the authoring camera view, the standalone
    // viewer); the first accepted window starts the picking thread.
    bool AttachToSource(InputEventSource* source) override;

  private:
    // The picking thread's work; it maintains the starting handler's m_current.
    static void PickingLoop(MouseScriptEventHandler* owner);

    Pointer<Instance> m_current;  // under the pointer as last found; the picking thread's alone
    InputEventSource* m_source = nullptr;
};
