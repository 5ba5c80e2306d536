// TransformObjectHandler: dragging an instance in an orthographic view moves it (left button),
// rotates it (right button) or scales it (both). When the time line window's selected key frame
// belongs to the instance, the key frame is edited instead, and a move or rotation takes the same
// amount back from the next key frame so that the animation after it stays where it was.
#include <cfloat>
#include <cmath>

#include "AllowsKeyFrames.h"
#include "Player.h"
#include "PropertyText.h"
#include "SceneView.h"
#include "SharedObjects.h"
#include "TimeLine.h"
#include "TransformHandler.h"
#include "project/ProjectEdits.h"
#include "timeline/TimeLineWindow.h"
#include "windows/MDIChildWnd.h"

class TransformObjectHandler : public TransformHandler {
    TARN_CLASS(TransformObjectHandler)
  public:
    bool OnMouseMove(int x, int y, InputEventSource* source) override;

  protected:
    bool AcceptPress(int x, int y, InputEventSource* source) override;
    void DragEnded() override;

  private:
    bool m_keyFrameMode = false;
    int m_changedMode = 0;  // the last mode that changed anything in this drag, 0 for none
};

TARN_REGISTER_CLASS(TransformObjectHandler, BasePlugin, TransformObjectHandler, InputEventHandler);

namespace {

const char* const kGroups[3][3] = {
    {"TranslateX", "TranslateY", "TranslateZ"},
    {"RotationX", "RotationY", "RotationZ"},
    {"ScaleX", "ScaleY", "ScaleZ"},
};

// Degrees per pixel of a rotation and scale per pixel of a scaling.
constexpr double kDegreesPerPixel = 1.0;
constexpr double kScalePerPixel = 0.04;

// The change of the mode's property group for a pointer movement in `view`.
std::array<double, 3> GroupChange(int mode, TransformHandler::ViewKind view, double dx, double dy, double s)
{
    using ViewKind = TransformHandler::ViewKind;
    if (mode == 1) return TransformHandler::PlaneChange(view, dx, dy, s);
    if (mode == 2) {
        const double rx = kDegreesPerPixel * dx;
        const double ry = kDegreesPerPixel * dy;
        switch (view) {
            case ViewKind::kFront:
                return {ry, rx, 0.0};
            case ViewKind::kSide:
                return {0.0, rx, -ry};
            case ViewKind::kTop:
                return {ry, 0.0, -rx};
            case ViewKind::kNone:
                break;
        }
    } else {
        const double sx = kScalePerPixel * dx;
        const double sy = kScalePerPixel * dy;
        switch (view) {
            case ViewKind::kFront:
                return {sx, -sy, 0.0};
            case ViewKind::kSide:
                return {0.0, -sy, sx};
            case ViewKind::kTop:
                return {sx, 0.0, -sy};
            case ViewKind::kNone:
                break;
        }
    }
    return {0.0, 0.0, 0.0};
}

// A stored value stays within what a property can hold, however far the pointer went.
double Bounded(double value)
{
    return value > FLT_MAX ? FLT_MAX : value < -FLT_MAX ? -FLT_MAX : value;
}

// Adds `sign` × `change` to the three properties `names` of `holder`, written back as "%f"; a
// property the holder lacks stays as it is.
void AddToGroup(HasProperties* holder, const char* const names[3], const std::array<double, 3>& change, double sign)
{
    for (int i = 0; i < 3; ++i) {
        String text;
        holder->GetPropertyValue(names[i], text);
        const double value = Bounded(ParseReal(text.c_str()) + sign * change[i]);
        holder->SetPropertyValue(names[i], RealText(value));
    }
}

}  // namespace

bool TransformObjectHandler::AcceptPress(int x, int y, InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!view || !timeLine) return false;
    const Pointer<Instance> instance = view->GetInstanceAt(x, y);
    if (!instance) return false;
    timeLine->SetSelectedInstance(instance);
    m_keyFrameMode = false;
    if (AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get())) {
        const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName);
        const Pointer<KeyFrame> keyFrame = window ? window->GetSelectedKeyFrame() : Pointer<KeyFrame>();
        m_keyFrameMode = keyFrame && frames->GetKeyFrameAtOrAfter(keyFrame->GetFrameNo()) == keyFrame;
    }
    return true;
}

bool TransformObjectHandler::OnMouseMove(int x, int y, InputEventSource* source)
{
    if (m_buttons == 0) return false;
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Instance> instance = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    if (!instance) return false;
    const int mode = DragMode();
    const double s = PixelsPerUnit(source);
    // At zoom 0 a pixel is no distance: a move would divide by zero.
    const bool measurable = mode != 1 || (std::isfinite(s) && s > 0.0);
    const double dx = double(x) - m_lastX;
    const double dy = double(y) - m_lastY;
    if (measurable && (dx != 0.0 || dy != 0.0)) {
        HasProperties* target = instance.Get();
        Pointer<KeyFrame> keyFrame;
        Pointer<KeyFrame> next;
        if (m_keyFrameMode) {
            const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName);
            keyFrame = window ? window->GetSelectedKeyFrame() : Pointer<KeyFrame>();
            AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get());
            if (!keyFrame || !frames) return false;
            target = keyFrame.Get();
            if (keyFrame->GetFrameNo() < INT32_MAX) next = frames->GetKeyFrameAtOrAfter(keyFrame->GetFrameNo() + 1);
        }
        const std::array<double, 3> change = GroupChange(mode, KindOf(source), dx, dy, s);
        const char* const* names = kGroups[mode - 1];
        AddToGroup(target, names, change, 1.0);
        // Key-frame values add up along the animation: what the edited key frame gained, the next
        // one gives back, so that everything from the next key frame on stays in place. A scale
        // is meant to carry on.
        if (next && mode != 3) AddToGroup(next.Get(), names, change, -1.0);
        m_changedMode = mode;
        if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
            instance->PlayerFrameChange(player->GetCurrentFrame(), player->GetCurrentFrame());
        UpdateAllMDIChildWindows();
    }
    m_lastX = x;
    m_lastY = y;
    return true;
}

void TransformObjectHandler::DragEnded()
{
    const int mode = m_changedMode;
    m_changedMode = 0;
    if (mode == 0) return;
    NotifyProjectEdited(mode == 1 ? "Move Instance" : mode == 2 ? "Rotate Instance" : "Scale Instance");
}
