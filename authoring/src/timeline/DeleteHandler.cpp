// DeleteHandler: the Delete key removes the selected instances from the time line or, when key
// frames of them are selected, those key frames, folding each one's change into the next one so
// that the animation after it stays as it was.
#include "TimeLineCommands.h"
#include "TimeLineHandler.h"
#include "VirtualKeys.h"
#include "project/ProjectEdits.h"

class DeleteHandler : public TimeLineHandler {
    TARN_CLASS(DeleteHandler)
  public:
    bool OnKeyDown(int key, InputEventSource* source) override;
};

TARN_REGISTER_CLASS(DeleteHandler, BasePlugin, DeleteHandler, InputEventHandler);

bool DeleteHandler::OnKeyDown(int key, InputEventSource* source)
{
    if (key != kVkDelete) return false;
    TimeLineFrame* window = WindowOf(source);
    if (!window) return false;
    const char* step = DeleteSelection(window);
    if (!step) return false;
    NotifyProjectEdited(step);
    return true;
}
