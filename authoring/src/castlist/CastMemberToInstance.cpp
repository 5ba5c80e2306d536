// CastMemberToInstance: the cast list window's drag. Pressing the button on a member selects it
// (in place of the time line's selection) and prepares a new instance of it; dragging over the time line window shows
// the eleven frames it would cover as that window's selection; releasing there puts the instance on the time line, and
// releasing anywhere else discards it.
#include <QApplication>
#include <QMdiArea>

#include <algorithm>

#include "CastListFrame.h"
#include "Player.h"
#include "PluginInterfaces.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TimeLine.h"
#include "module/AtelierInterfaces.h"
#include "project/ProjectEdits.h"
#include "timeline/TimeLineFrame.h"
#include "windows/MDIChildWnd.h"

class CastMemberToInstance : public virtual BasePlugin, public virtual BaseInputEventHandler {
    TARN_CLASS(CastMemberToInstance)
  public:
    // An instance covers the frame it is dropped on and this many on either side.
    static constexpr int kHalfLength = 5;

    bool OnMouseMove(int x, int y, InputEventSource* source) override;
    bool OnLButtonDown(int x, int y, InputEventSource* source) override;
    bool OnLButtonUp(int x, int y, InputEventSource* source) override;
    // Lives in cast list windows only.
    bool AttachToSource(InputEventSource* source) override { return InterfaceOf<CastListWindow>(source) != nullptr; }

  private:
    // Where a drag at the cast list's client point would drop, shown on the time line window.
    void TrackTarget(CastListFrame* castList, QPoint at);
    // A new instance of the first instance class that accepts `member`, with its default values.
    static Pointer<Instance> MakeInstance(Pointer<CastMember> member);

    bool m_dragging = false;
    bool m_overTarget = false;
    bool m_targetShown = false;  // whether the time line window showed a target during this drag
    int m_targetTrack = 0;
    int m_targetFrame = 0;
    Pointer<Instance> m_instance;
};

TARN_REGISTER_CLASS(CastMemberToInstance, BasePlugin, CastMemberToInstance, InputEventHandler);

namespace {

bool IsPlaying()
{
    const Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    return timer && timer->IsRunning();
}

// The time line window under a screen point, or null: the document window there must be titled
// exactly "Time Line".
TimeLineFrame* TimeLineAt(QPoint global)
{
    for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            if (sub->windowTitle() != TimeLineFrame::kTitle) return nullptr;
            return dynamic_cast<TimeLineFrame*>(sub);
        }
    }
    return nullptr;
}

}  // namespace

bool CastMemberToInstance::OnMouseMove(int x, int y, InputEventSource* source)
{
    CastListFrame* castList = InterfaceOf<CastListFrame>(source);
    if (!castList) return false;
    if (m_dragging) {
        TrackTarget(castList, QPoint(x, y));
        return true;
    }
    int index = 0;
    const Pointer<CastMember> member = castList->GetCastMemberAt(x, y, index);
    if (member != castList->GetHoverCastMember()) {
        castList->SetHoverCastMember(member);
        castList->RedrawVirtualDC();
    }
    return false;
}

Pointer<Instance> CastMemberToInstance::MakeInstance(Pointer<CastMember> member)
{
    AtelierInterfaces* lists = GetAtelierInterfaces();
    if (!lists) return nullptr;
    const Array<const RTTIClass*>& classes = lists->GetInstanceClasses();
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (!classes[i]) continue;
        Pointer<Instance> instance;
        try {
            instance = static_cast<Instance*>(classes[i]->CreateObject(Instance::kInterfaceName));
        } catch (Exception* e) {
            const ExceptionGuard guard(e);
            Tarn::GetDebugger()->Print("Instance class %s left out: %s\n", classes[i]->GetName().c_str(),
                                       e->GetDescription().c_str());
            continue;
        }
        if (instance && instance->AcceptsCastMember(member)) {
            instance->SetCastMember(member);
            instance->InitialiseProperties();
            return instance;
        }
    }
    return nullptr;
}

bool CastMemberToInstance::OnLButtonDown(int, int, InputEventSource* source)
{
    CastListFrame* castList = InterfaceOf<CastListFrame>(source);
    if (!castList || m_dragging || IsPlaying()) return false;
    const Pointer<CastMember> member = castList->GetHoverCastMember();
    if (!member) return false;
    castList->SetSelectedCastMember(member);
    // One selection at a time: the member pressed, no longer what the time line had selected.
    if (const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName))
        timeLine->SetSelectedInstance(nullptr);
    if (const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName))
        window->SetSelectedKeyFrame(nullptr);
    m_instance = MakeInstance(member);
    if (!m_instance) return false;
    castList->SetPressedCastMember(member);
    // Every window hears of the selected member: the inspector shows it.
    UpdateAllMDIChildWindows();
    source->SetInputCapture(this);
    castList->CaptureMouse();
    m_overTarget = false;
    m_targetShown = false;
    m_dragging = true;
    return true;
}

void CastMemberToInstance::TrackTarget(CastListFrame* castList, QPoint at)
{
    m_overTarget = false;
    const QPoint global = castList->GetClientArea()->mapToGlobal(at);
    TimeLineFrame* timeLine = TimeLineAt(global);
    if (!timeLine) return;
    if (QMdiArea* area = timeLine->mdiArea(); area && area->activeSubWindow() != timeLine) {
        area->setActiveSubWindow(timeLine);
        timeLine->raise();
    }
    const QPoint local = timeLine->GetClientArea()->mapFromGlobal(global);
    const Pointer<TimeLine> instances = GetSharedInterface<TimeLine>(kTimeLineName);
    int row = 0;
    int frame = 0;
    if (instances && timeLine->HitTest(local.x(), local.y(), row, frame)) {
        frame = std::max(frame, 1 + kHalfLength);
        // Never past the grid's last frame or row, where the bar could not be seen or moved.
        bool free = frame <= TimeLineFrame::kLastFrame - kHalfLength && row <= TimeLineFrame::kLastRow;
        if (free) {
            const Array<Pointer<Instance>>& there =
                instances->GetInstances(row, frame - kHalfLength, frame + kHalfLength);
            for (int i = 0; free && i < there.GetSize(); ++i) free = !there[i];
        }
        if (free) {
            m_overTarget = true;
            m_targetTrack = row;
            m_targetFrame = frame;
            timeLine->SetSelection(frame - kHalfLength, row, frame + kHalfLength, row);
            m_targetShown = true;
        } else {
            timeLine->ClearSelection();
        }
    } else {
        timeLine->ClearSelection();
    }
    timeLine->RedrawVirtualDC();
}

bool CastMemberToInstance::OnLButtonUp(int, int, InputEventSource* source)
{
    if (!m_dragging) return false;
    CastListFrame* castList = InterfaceOf<CastListFrame>(source);
    if (castList) {
        castList->SetHoverCastMember(nullptr);
        castList->SetPressedCastMember(nullptr);
        castList->RedrawVirtualDC();
    }
    source->ReleaseInputCapture();
    m_dragging = false;
    if (castList) castList->ReleaseMouse();
    // An instance that is not placed goes with the last reference to it.
    const Pointer<Instance> instance = m_instance;
    m_instance = nullptr;
    const bool drop = m_overTarget;
    m_overTarget = false;
    // The target the time line window showed goes, whether or not the member was dropped on it.
    const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName);
    if (window && (drop || m_targetShown)) {
        window->ClearSelection();
        if (!drop) {
            if (const Pointer<VirtualDC> picture = InterfaceOf<VirtualDC>(window.Get())) picture->RedrawVirtualDC();
        }
    }
    m_targetShown = false;
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    if (!drop || !instance || !timeLine) return true;
    timeLine->AddInstance(instance, m_targetTrack, m_targetFrame - kHalfLength, m_targetFrame + kHalfLength);
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName))
        instance->PlayerFrameChange(player->GetCurrentFrame(), player->GetCurrentFrame());
    NotifyProjectEdited("Add Instance");
    return true;
}
