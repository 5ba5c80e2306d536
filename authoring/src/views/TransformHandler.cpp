/*
 * Recognises the orthographic views by class name, turns pointer movement into world changes, and
 * keeps the press and release bookkeeping that the drag handlers share. The first accepted press
 * grabs the mouse and takes the view's input capture; both are let go only when the last held
 * button comes up, and then DragEnded runs.
 */
#include "TransformHandler.h"

#include <QWidget>

#include "Player.h"
#include "SceneView.h"
#include "SharedObjects.h"
#include "windows/MDIChildWnd.h"

TransformHandler::ViewKind TransformHandler::KindOf(InputEventSource* source)
{
    if (!source) return ViewKind::kNone;
    const String name = source->GetClass()->GetName();
    if (name == "FrontView") return ViewKind::kFront;
    if (name == "SideView") return ViewKind::kSide;
    if (name == "TopView") return ViewKind::kTop;
    return ViewKind::kNone;
}

std::array<double, 3> TransformHandler::PlaneChange(ViewKind view, double dx, double dy, double s)
{
    switch (view) {
        case ViewKind::kFront:
            // For example, the front view with dx 10, dy 5 and s 25 gives (0.4, -0.2, 0).
            return {dx / s, -dy / s, 0.0};
        case ViewKind::kSide:
            return {0.0, -dy / s, -dx / s};
        case ViewKind::kTop:
            return {dx / s, 0.0, dy / s};
        case ViewKind::kNone:
            break;
    }
    return {0.0, 0.0, 0.0};
}

double TransformHandler::PixelsPerUnit(InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    // 25 pixels per unit at zoom 1; zoom 2 gives 50.
    return view ? 25.0 * view->GetViewScale()[0] : 0.0;
}

bool TransformHandler::IsPlaying()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    return timer && timer->IsRunning();
}

void TransformHandler::Capture(InputEventSource* source)
{
    if (QWidget* widget = dynamic_cast<QWidget*>(source); widget && widget->isVisible()) widget->grabMouse();
}

void TransformHandler::Release(InputEventSource* source)
{
    QWidget* widget = dynamic_cast<QWidget*>(source);
    // Only this widget's own grab is released.
    if (widget && QWidget::mouseGrabber() == widget) widget->releaseMouse();
}

bool TransformHandler::ButtonDown(uint32_t bit, int x, int y, InputEventSource* source)
{
    if (IsPlaying() || !AcceptPress(x, y, source)) return false;
    Capture(source);
    m_buttons |= bit;
    source->SetInputCapture(this);
    m_lastX = x;
    m_lastY = y;
    UpdateAllMDIChildWindows();
    return true;
}

bool TransformHandler::ButtonUp(uint32_t bit, InputEventSource* source)
{
    // A release without a drag started by this handler is ignored.
    if (m_buttons == 0) return false;
    m_buttons &= ~bit;
    if (m_buttons != 0) return false;
    source->ReleaseInputCapture();
    Release(source);
    DragEnded();
    // The release is never reported as consumed, even when it ends the drag.
    return false;
}
