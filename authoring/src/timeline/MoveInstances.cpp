// MoveInstances: the time line's pointer gestures. A click selects the bar under the pointer (or,
// on an empty cell, moves the player there); dragging a bar moves it, dragging its first or last
// cell moves that end, dragging a key frame's marker moves the key frame within its neighbours.
// A double click opens the property editor on the selected key frame or instance.
#include <QGuiApplication>

#include <cstdint>

#include "AllowsKeyFrames.h"
#include "TimeLineHandler.h"
#include "editors/PropertyEditing.h"
#include "project/ProjectEdits.h"

class MoveInstances : public TimeLineHandler {
    TARN_CLASS(MoveInstances)
  public:
    bool OnLButtonDown(int x, int y, InputEventSource* source) override;
    bool OnMouseMove(int x, int y, InputEventSource* source) override;
    bool OnLButtonUp(int x, int y, InputEventSource* source) override;
    bool OnLButtonDblClk(int x, int y, InputEventSource* source) override;

  private:
    enum Mode { kIdle = 0, kMoveKeyFrame = 1, kMoveBar = -1, kMoveStart = -2, kMoveStop = -3 };

    void DragBar(TimeLineFrame* window, int row, int frame);
    void DragKeyFrame(int frame);

    int m_mode = kIdle;
    int m_row = 0;
    int64_t m_grabOffset = 0;  // frames from the bar's start to the grabbed cell
    Pointer<Instance> m_instance;
    Pointer<KeyFrame> m_keyFrame;
    bool m_changed = false;  // whether the drag moved anything, so that it counts as an edit
};

TARN_REGISTER_CLASS(MoveInstances, BasePlugin, MoveInstances, InputEventHandler);

namespace {

// The key frame of `frames` with exactly `number`, or null.
Pointer<KeyFrame> KeyFrameNumbered(AllowsKeyFrames* frames, int number)
{
    Pointer<KeyFrame> keyFrame = frames->GetKeyFrameAtOrAfter(number);
    return keyFrame && keyFrame->GetFrameNo() == number ? keyFrame : Pointer<KeyFrame>();
}

}  // namespace

bool MoveInstances::OnLButtonDown(int x, int y, InputEventSource* source)
{
    TimeLineFrame* window = WindowOf(source);
    const Pointer<TimeLine> timeLine = GetTimeLine();
    const Pointer<Player> player = GetPlayer();
    int row = 0;
    int frame = 0;
    if (!window || !timeLine || !player || IsPlaying() || !window->HitTest(x, y, row, frame)) return false;
    m_row = row;
    const Pointer<Instance> instance = InstanceAt(timeLine, row, frame);
    window->SetSelectedKeyFrame(nullptr);
    if (!instance) {
        timeLine->SetSelectedInstance(nullptr);
        player->SetFrame(frame);
        return false;
    }
    if (timeLine->GetSelectedInstance() != instance) timeLine->SetSelectedInstance(instance);
    const int start = instance->GetFrameStart();
    const int stop = instance->GetFrameStop();
    m_instance = instance;
    m_grabOffset = int64_t(frame) - start;
    m_changed = false;
    if (start == stop) {
        m_mode = kMoveBar;
    } else if (frame == start) {
        m_mode = kMoveStart;
    } else if (frame == stop) {
        m_mode = kMoveStop;
    } else {
        m_mode = kMoveBar;
        AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get());
        const Pointer<KeyFrame> keyFrame = frames && m_grabOffset < INT32_MAX
                                               ? KeyFrameNumbered(frames, static_cast<int>(m_grabOffset + 1))
                                               : Pointer<KeyFrame>();
        if (keyFrame) {
            m_keyFrame = keyFrame;
            window->SetSelectedKeyFrame(keyFrame);
            player->SetFrame(frame);
            m_mode = kMoveKeyFrame;
        }
    }
    if (m_mode < 0) window->SetSelection(start, row, stop, row);
    window->CaptureMouse();
    source->SetInputCapture(this);
    UpdateAllMDIChildWindows();
    return false;
}

bool MoveInstances::OnMouseMove(int x, int y, InputEventSource* source)
{
    TimeLineFrame* window = WindowOf(source);
    int row = 0;
    int frame = 0;
    if (m_mode == kIdle || !window || !m_instance || !window->HitTest(x, y, row, frame)) return false;
    if (m_mode == kMoveKeyFrame)
        DragKeyFrame(frame);
    else
        DragBar(window, row, frame);
    return false;
}

void MoveInstances::DragBar(TimeLineFrame* window, int row, int frame)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return;
    const int64_t start = m_instance->GetFrameStart();
    const int64_t stop = m_instance->GetFrameStop();
    int64_t newStart = start;
    int64_t newStop = stop;
    int newRow = m_row;
    if (m_mode == kMoveBar) {
        newStart = frame - m_grabOffset;
        newStop = newStart + (stop - start);
        newRow = row;
    } else if (m_mode == kMoveStart) {
        if (frame >= stop) return;
        newStart = frame;
    } else if (m_mode == kMoveStop) {
        if (frame <= start) return;
        newStop = frame;
    }
    if (newStart == start && newStop == stop && newRow == m_row) return;
    // Frames count from 1: a bar never leaves the grid on the left, nor goes past its last row or
    // frame.
    if (newStart < 1 || newStop > TimeLineFrame::kLastFrame || newRow > TimeLineFrame::kLastRow) return;
    // Refused silently over another bar: the bar stays where it was last accepted.
    const Array<Pointer<Instance>>& there =
        timeLine->GetInstances(newRow, static_cast<int>(newStart), static_cast<int>(newStop));
    for (int i = 0; i < there.GetSize(); ++i) {
        if (there[i] && there[i] != m_instance) return;
    }
    timeLine->MoveInstance(m_instance, newRow, static_cast<int>(newStart), static_cast<int>(newStop), m_row);
    m_row = newRow;
    m_changed = true;
    window->SetSelection(static_cast<int>(newStart), newRow, static_cast<int>(newStop), newRow);
    window->RedrawVirtualDC();
}

void MoveInstances::DragKeyFrame(int frame)
{
    const int64_t start = m_instance->GetFrameStart();
    const int64_t stop = m_instance->GetFrameStop();
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(m_instance.Get());
    if (!frames || !m_keyFrame || frame <= start || frame >= stop) return;
    const int number = m_keyFrame->GetFrameNo();
    const int newNumber = static_cast<int>(frame - start + 1);
    if (newNumber == number) return;
    // The key frame stays between its neighbours, so the list stays in order: it never reaches
    // nor passes the number of the key frame before or after it.
    const Pointer<KeyFrame> next = frames->GetKeyFrameAtOrAfter(number + 1);
    if (newNumber > number && next && newNumber >= next->GetFrameNo()) return;
    if (newNumber < number) {
        const Pointer<KeyFrame> inRange = frames->GetKeyFrameAtOrAfter(newNumber);
        if (inRange && inRange != m_keyFrame) return;
    }
    m_keyFrame->SetFrameNo(newNumber);
    m_changed = true;
    if (const Pointer<Player> player = GetPlayer()) player->SetFrame(frame);
}

bool MoveInstances::OnLButtonUp(int, int, InputEventSource* source)
{
    if (m_mode == kIdle) return false;
    TimeLineFrame* window = WindowOf(source);
    if (m_mode < 0 && window) window->ClearSelection();
    if (window) window->ReleaseMouse();
    source->ReleaseInputCapture();
    const bool changed = m_changed;
    const int mode = m_mode;
    const Pointer<Instance> instance = m_instance;
    m_mode = kIdle;
    m_instance = nullptr;
    m_keyFrame = nullptr;
    m_changed = false;
    if (!changed) {
        UpdateAllMDIChildWindows();
        return false;
    }
    // The instance's life and animation follow its new frames at once.
    Reevaluate(instance);
    NotifyProjectEdited(mode == kMoveKeyFrame ? "Move Key Frame"
                        : mode == kMoveBar    ? "Move Instance"
                                              : "Resize Instance");
    return false;
}

bool MoveInstances::OnLButtonDblClk(int, int, InputEventSource* source)
{
    // With Shift held a double click adds a key frame, which is not this handler's.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) return false;
    TimeLineFrame* window = WindowOf(source);
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!window || !timeLine) return true;
    const Pointer<Instance> instance = timeLine->GetSelectedInstance();
    const Pointer<KeyFrame> keyFrame = window->GetSelectedKeyFrame();
    Pointer<HasProperties> target;
    if (keyFrame)
        target = keyFrame.Get();
    else if (instance)
        target = instance.Get();
    // The editor records every value and script it stores as an edit of its own; what is left
    // here is to animate the instance anew from a changed key frame and show it.
    if (target) EditProperties(target);
    Reevaluate(instance);
    UpdateAllMDIChildWindows();
    return true;
}
