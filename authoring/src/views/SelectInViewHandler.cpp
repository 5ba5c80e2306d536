// SelectInViewHandler: a click on an object in any scene view selects its instance on the time
// line, so that an author picks in the view what they see; Ctrl+click adds the instance to the
// selection or takes it out. In the orthographic views a plain click is left to the transform
// drag, which selects what it grabs; nothing is selected while the project plays, when clicks
// belong to the project's mouse scripts.
#include <QGuiApplication>

#include "InputEvents.h"
#include "Player.h"
#include "PluginInterfaces.h"
#include "SceneView.h"
#include "SharedObjects.h"
#include "timeline/TimeLineSelection.h"
#include "windows/MDIChildWnd.h"

class SelectInViewHandler : public virtual BasePlugin, public virtual BaseInputEventHandler {
    TARN_CLASS(SelectInViewHandler)
  public:
    bool AttachToSource(InputEventSource* source) override { return InterfaceOf<SceneView>(source) != nullptr; }
    bool OnLButtonDown(int x, int y, InputEventSource* source) override;
};

TARN_REGISTER_CLASS(SelectInViewHandler, BasePlugin, SelectInViewHandler, InputEventHandler);

bool SelectInViewHandler::OnLButtonDown(int x, int y, InputEventSource* source)
{
    SceneView* view = InterfaceOf<SceneView>(source);
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    if (!view || (timer && timer->IsRunning())) return false;
    const bool adding = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (!adding && !view->ShowsPlayerView()) return false;
    const Pointer<Instance> instance = view->GetInstanceAt(x, y);
    if (!instance) return false;
    if (adding)
        TimeLineSelection::Toggle(instance);
    else
        TimeLineSelection::SelectOnly(instance);
    UpdateAllMDIChildWindows();
    // A Ctrl+click only selects; a plain click in the camera view may still be the start of
    // another handler's gesture.
    return adding;
}
