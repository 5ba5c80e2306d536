// KeyFrameEasingHandler: a right click on a key frame's marker selects the key frame and opens its
// context menu, with the easing presets and "Bézier…", which opens the easing dialog. Each change
// is one edit.
#include <QMenu>
#include <QPointer>

#include <cstdint>

#include "AllowsKeyFrames.h"
#include "SceneLock.h"
#include "TimeLineHandler.h"
#include "editors/EasingDialog.h"
#include "project/ProjectEdits.h"

class KeyFrameEasingHandler : public TimeLineHandler {
    TARN_CLASS(KeyFrameEasingHandler)
  public:
    bool OnRButtonDown(int x, int y, InputEventSource* source) override;

  private:
    static void ChangeEasing(TimeLineFrame* window, Instance* instance, KeyFrame* keyFrame, const EasingCurve& curve);
};

TARN_REGISTER_CLASS(KeyFrameEasingHandler, BasePlugin, KeyFrameEasingHandler, InputEventHandler);

namespace {

bool SameCurve(const EasingCurve& a, const EasingCurve& b)
{
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

bool KeyFrameEasingHandler::OnRButtonDown(int x, int y, InputEventSource* source)
{
    if (IsPlaying()) return false;
    TimeLineFrame* window = WindowOf(source);
    const Pointer<TimeLine> timeLine = GetTimeLine();
    int row = 0;
    int frame = 0;
    if (!window || !timeLine || !window->HitTest(x, y, row, frame)) return false;
    const Pointer<Instance> instance = InstanceAt(timeLine, row, frame);
    AllowsKeyFrames* frames = instance ? InterfaceOf<AllowsKeyFrames>(instance.Get()) : nullptr;
    if (!frames) return false;
    const int64_t number = int64_t(frame) - instance->GetFrameStart() + 1;
    if (number < 1 || number > INT32_MAX) return false;
    const Pointer<KeyFrame> keyFrame = frames->GetKeyFrameAtOrAfter(static_cast<int>(number));
    // Only a marker has this menu; the stop frame shows the bar's end, not a marker.
    if (!keyFrame || keyFrame->GetFrameNo() != number || frame == instance->GetFrameStop()) return false;
    // As a left click on a marker does, the key frame is selected with its instance.
    if (timeLine->GetSelectedInstance() != instance) timeLine->SetSelectedInstance(instance);
    window->SetSelectedKeyFrame(keyFrame);
    window->RedrawVirtualDC();

    // The menu pops up and the handler returns: a nested event loop here would run inside the
    // window's own dispatch of this click. What is chosen is done when it is chosen, if the window
    // is still there.
    auto* menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<TimeLineFrame> guarded(window);
    const EasingKind current = keyFrame->GetEasing().kind;
    for (EasingKind kind :
         {EasingKind::kLinear, EasingKind::kHold, EasingKind::kEaseIn, EasingKind::kEaseOut, EasingKind::kEaseInOut}) {
        QAction* action = menu->addAction(EasingTitle(kind));
        action->setCheckable(true);
        action->setChecked(current == kind);
        QObject::connect(action, &QAction::triggered, menu, [guarded, instance, keyFrame, kind] {
            if (guarded) ChangeEasing(guarded, instance, keyFrame, EasingPreset(kind));
        });
    }
    menu->addSeparator();
    QAction* bezier = menu->addAction(EasingTitle(EasingKind::kBezier) + QString::fromUtf8("\u2026"));
    bezier->setCheckable(true);
    bezier->setChecked(current == EasingKind::kBezier);
    QObject::connect(bezier, &QAction::triggered, menu, [guarded, instance, keyFrame] {
        if (!guarded) return;
        // Held by a guarded pointer: closing the window would take its dialog with it.
        const QPointer<EasingDialog> dialog = new EasingDialog(guarded, keyFrame->GetEasing());
        const bool accepted = dialog->exec() == QDialog::Accepted;
        if (!dialog) return;
        const EasingCurve curve = dialog->GetEditor()->GetCurve();
        delete dialog.data();
        if (accepted && guarded) ChangeEasing(guarded, instance, keyFrame, curve);
    });
    menu->popup(window->GetClientArea()->mapToGlobal(QPoint(x, y)));
    return true;
}

void KeyFrameEasingHandler::ChangeEasing(TimeLineFrame* window, Instance* instance, KeyFrame* keyFrame,
                                         const EasingCurve& curve)
{
    if (SameCurve(keyFrame->GetEasing(), curve)) return;
    bool stored = false;
    {
        // The picking thread draws the scene this curve moves.
        SceneGuard scene;
        stored = StoreEasing(keyFrame, curve);
        if (stored) Reevaluate(instance);
    }
    if (!stored) return;
    window->RedrawVirtualDC();
    NotifyInstancesEdited("Key Frame Easing", {instance});
}
