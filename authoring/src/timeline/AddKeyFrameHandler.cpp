// AddKeyFrameHandler: a double click with Shift held on a bar's inner cell adds a key frame there.
// It is asked before MoveInstances, which leaves a Shift double click alone.
#include <QGuiApplication>

#include <cstdint>

#include "AllowsKeyFrames.h"
#include "TimeLineHandler.h"
#include "project/ProjectEdits.h"

class AddKeyFrameHandler : public TimeLineHandler {
    TARN_CLASS(AddKeyFrameHandler)
  public:
    bool OnLButtonDblClk(int x, int y, InputEventSource* source) override;
};

TARN_REGISTER_CLASS(AddKeyFrameHandler, BasePlugin, AddKeyFrameHandler, InputEventHandler);

bool AddKeyFrameHandler::OnLButtonDblClk(int x, int y, InputEventSource* source)
{
    if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) || IsPlaying()) return false;
    TimeLineFrame* window = WindowOf(source);
    const Pointer<TimeLine> timeLine = GetTimeLine();
    const Pointer<Player> player = GetPlayer();
    int row = 0;
    int frame = 0;
    if (!window || !timeLine || !player || !window->HitTest(x, y, row, frame)) return false;
    const Pointer<Instance> instance = InstanceAt(timeLine, row, frame);
    if (!instance) return false;
    const int start = instance->GetFrameStart();
    const int stop = instance->GetFrameStop();
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get());
    // The first and last frames are the instance's own values, never a key frame's.
    if (frame == start || frame == stop || !frames) return false;
    const int64_t number = int64_t(frame) - start + 1;
    if (number < 1 || number > INT32_MAX) return false;
    const Pointer<KeyFrame> existing = frames->GetKeyFrameAtOrAfter(static_cast<int>(number));
    if (existing && existing->GetFrameNo() == number) return false;
    const Pointer<KeyFrame> keyFrame = frames->AddKeyFrame(static_cast<int>(number));
    if (!keyFrame) return false;
    window->SetSelectedKeyFrame(keyFrame);
    player->SetFrame(frame);
    NotifyInstancesEdited("Add Key Frame", {instance.Get()});
    return true;
}
