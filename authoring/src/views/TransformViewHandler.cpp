// TransformViewHandler: a drag that starts on empty space in an orthographic view pans the view
// (left button) so that the scene follows the pointer, or zooms it (right button, moving up zooms
// in). It clears the time line's selected instance: clicking beside everything selects nothing.
#include <cmath>

#include "SceneView.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "TransformHandler.h"
#include "windows/MDIChildWnd.h"

class TransformViewHandler : public TransformHandler {
    TARN_CLASS(TransformViewHandler)
  public:
    bool OnMouseMove(int x, int y, InputEventSource* source) override;

  protected:
    bool AcceptPress(int x, int y, InputEventSource* source) override;
};

TARN_REGISTER_CLASS(TransformViewHandler, BasePlugin, TransformViewHandler, InputEventHandler);

namespace {

// Zoom per pixel of a vertical drag.
constexpr double kZoomPerPixel = 0.01;

}  // namespace

bool TransformViewHandler::AcceptPress(int x, int y, InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    if (!view || view->GetInstanceAt(x, y)) return false;
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName))
        timeLine->SetSelectedInstance(nullptr);
    return true;
}

bool TransformViewHandler::OnMouseMove(int x, int y, InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    const int mode = DragMode();
    if (m_buttons == 0 || !view || mode == 3) return false;
    const double dx = double(x) - m_lastX;
    const double dy = double(y) - m_lastY;
    if (mode == 1) {
        // At zoom 0 a pixel is no distance: the pan stays until the view is zoomed in again.
        const double s = PixelsPerUnit(source);
        if (std::isfinite(s) && s > 0.0) {
            const std::array<double, 3> change = PlaneChange(KindOf(source), dx, dy, s);
            Float3 t = view->GetViewTranslation();
            for (int i = 0; i < 3; ++i) {
                const double moved = double(t[i]) + change[i];
                if (std::isfinite(float(moved))) t[i] = float(moved);
            }
            view->SetViewTranslation(t);
        }
    } else {
        const double zoom = double(view->GetViewScale()[0]) + kZoomPerPixel * (double(m_lastY) - y);
        view->SetViewScale(Float3(float(std::max(zoom, 0.0)), 0.0f, 0.0f));
    }
    UpdateAllMDIChildWindows();
    m_lastX = x;
    m_lastY = y;
    return true;
}
