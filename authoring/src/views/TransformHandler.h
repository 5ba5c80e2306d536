// The common body of the orthographic views' drag handlers: they attach to the front, side and
// top views only, track the held buttons and the pointer's last position, hold the view's input
// and the mouse for the whole drag, and turn a pointer movement into a change in world units.
#pragma once

#include <array>
#include <cstdint>

#include "InputEvents.h"
#include "PluginInterfaces.h"

class QWidget;

class TransformHandler : public virtual BasePlugin, public virtual BaseInputEventHandler {
  public:
    // Which of the orthographic views a handler works in.
    enum class ViewKind { kNone, kFront, kSide, kTop };
    // The buttons field: bit 0 the left button, bit 1 the right.
    static constexpr uint32_t kLeftButton = 1;
    static constexpr uint32_t kRightButton = 2;

    bool OnLButtonDown(int x, int y, InputEventSource* source) override
    {
        return ButtonDown(kLeftButton, x, y, source);
    }
    bool OnLButtonUp(int, int, InputEventSource* source) override { return ButtonUp(kLeftButton, source); }
    bool OnRButtonDown(int x, int y, InputEventSource* source) override
    {
        return ButtonDown(kRightButton, x, y, source);
    }
    bool OnRButtonUp(int, int, InputEventSource* source) override { return ButtonUp(kRightButton, source); }
    // Accepts exactly the classes "FrontView", "SideView" and "TopView".
    bool AttachToSource(InputEventSource* source) override { return KindOf(source) != ViewKind::kNone; }

    static ViewKind KindOf(InputEventSource* source);
    // The world-space change of a pointer movement of (dx, dy) pixels at s pixels per unit, on the
    // plane the view shows, so that what is moved follows the pointer (screen y grows downward).
    static std::array<double, 3> PlaneChange(ViewKind view, double dx, double dy, double s);
    // Pixels per world unit at the view's zoom.
    static double PixelsPerUnit(InputEventSource* source);

  protected:
    // The mode of a move: 1 left only, 2 right only, 3 both.
    int DragMode() const { return static_cast<int>(m_buttons & (kLeftButton | kRightButton)); }
    // Whether the press may start (or join) a drag here: the handler's own pick rule.
    virtual bool AcceptPress(int x, int y, InputEventSource* source) = 0;
    // Called when the last held button is released.
    virtual void DragEnded() {}
    static bool IsPlaying();
    static void Capture(InputEventSource* source);
    static void Release(InputEventSource* source);

    uint32_t m_buttons = 0;
    int m_lastX = 0;
    int m_lastY = 0;

  private:
    bool ButtonDown(uint32_t bit, int x, int y, InputEventSource* source);
    bool ButtonUp(uint32_t bit, InputEventSource* source);
};
