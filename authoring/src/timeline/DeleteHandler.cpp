// DeleteHandler: the Delete key removes the selected instance from the time line or, when a key
// frame of it is selected, that key frame, folding its change into the next one so that the
// animation after it stays as it was.
#include <cstdint>

#include "AllowsKeyFrames.h"
#include "TimeLineHandler.h"
#include "VirtualKeys.h"
#include "project/ProjectEdits.h"

class DeleteHandler : public TimeLineHandler {
    TARN_CLASS(DeleteHandler)
  public:
    bool OnKeyDown(int key, InputEventSource* source) override;

  private:
    static void DeleteKeyFrame(Instance* instance, KeyFrame* keyFrame, TimeLineFrame* window);
};

TARN_REGISTER_CLASS(DeleteHandler, BasePlugin, DeleteHandler, InputEventHandler);

bool DeleteHandler::OnKeyDown(int key, InputEventSource* source)
{
    if (key != kVkDelete) return false;
    TimeLineFrame* window = WindowOf(source);
    const Pointer<TimeLine> timeLine = GetTimeLine();
    const Pointer<Instance> instance = timeLine ? timeLine->GetSelectedInstance() : Pointer<Instance>();
    if (!window || !instance) return false;
    const Pointer<KeyFrame> keyFrame = window->GetSelectedKeyFrame();
    if (keyFrame && keyFrame->GetInstance() == instance.Get()) {
        DeleteKeyFrame(instance, keyFrame, window);
        NotifyProjectEdited("Delete Key Frame");
        return true;
    }
    window->SetSelectedKeyFrame(nullptr);
    timeLine->RemoveInstance(instance, 0);
    // A deleted instance is no longer there to be edited.
    timeLine->SetSelectedInstance(nullptr);
    NotifyProjectEdited("Delete Instance");
    return true;
}

void DeleteHandler::DeleteKeyFrame(Instance* instance, KeyFrame* keyFrame, TimeLineFrame* window)
{
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance);
    const int number = keyFrame->GetFrameNo();
    const Pointer<KeyFrame> next =
        frames && number < INT32_MAX ? frames->GetKeyFrameAtOrAfter(number + 1) : Pointer<KeyFrame>();
    if (next) {
        // What this key frame added is added by the next one instead.
        Array<Pointer<PropertyHolder>>& own = keyFrame->GetPropertyHolders();
        Array<Pointer<PropertyHolder>>& later = next->GetPropertyHolders();
        for (int i = 0; i < own.GetSize(); ++i) {
            auto* from = InterfaceOf<PropertyHolderForKeyFrame>(own[i]);
            if (!from) continue;
            for (int j = 0; j < later.GetSize(); ++j) {
                auto* into = InterfaceOf<PropertyHolderForKeyFrame>(later[j]);
                if (into && into->GetClass() == from->GetClass()) into->AddAccumulating(from);
            }
        }
    }
    window->SetSelectedKeyFrame(nullptr);
    if (frames) frames->RemoveKeyFrame(number);
    Reevaluate(instance);
}
