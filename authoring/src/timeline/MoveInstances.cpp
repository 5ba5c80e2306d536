// MoveInstances: the time line's pointer gestures. A click selects the bar under the pointer (or,
// on an empty cell, moves the player there); Ctrl+click adds a bar or a key frame of a selected bar
// to the selection or takes it out, Shift+click selects the bars between the primary and the one
// clicked, and a drag from an empty cell draws a rubber band that selects every bar it touches.
// Dragging a bar moves it with every other selected bar, dragging its first or last cell moves
// that end, dragging a key frame's marker moves the key frame within its neighbours.
// A double click opens the property editor on the selected key frame or instance.
#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "AllowsKeyFrames.h"
#include "TimeLineHandler.h"
#include "TimeLineSelection.h"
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
    enum Mode { kIdle = 0, kMoveKeyFrame = 1, kBand = 2, kMoveBar = -1, kMoveStart = -2, kMoveStop = -3 };

    // A click with Ctrl or Shift held: changes the selection only.
    void ClickWithModifier(TimeLineFrame* window, const Pointer<Instance>& instance, int frame, bool range);
    void DragBar(TimeLineFrame* window, int row, int frame);
    // Moves every selected bar by the same frames and tracks, or none of them.
    bool DragSelection(int64_t frames, int tracks);
    void DragKeyFrame(int frame);
    void DragBand(TimeLineFrame* window, int row, int frame);

    int m_mode = kIdle;
    int m_row = 0;
    int64_t m_grabOffset = 0;  // frames from the bar's start to the grabbed cell
    Pointer<Instance> m_instance;
    Pointer<KeyFrame> m_keyFrame;
    bool m_changed = false;   // whether the drag moved anything, so that it counts as an edit
    bool m_moved = false;     // whether the pointer left the cell it was pressed in
    bool m_bandAdds = false;  // a rubber band drawn with Ctrl or Shift adds to the selection
    int m_pressFrame = 0;
    int m_pressRow = 0;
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
    m_moved = false;
    m_pressFrame = frame;
    m_pressRow = row;
    const Pointer<Instance> instance = InstanceAt(timeLine, row, frame);
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const bool adding = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    if (instance && adding) {
        ClickWithModifier(window, instance, frame, !(modifiers & Qt::ControlModifier));
        return false;
    }
    window->SetSelectedKeyFrame(nullptr);
    if (!instance) {
        if (!adding) TimeLineSelection::Clear();
        player->SetFrame(frame);
        m_mode = kBand;
        m_bandAdds = adding;
        window->CaptureMouse();
        source->SetInputCapture(this);
        return false;
    }
    // A press on a bar of a selection keeps the others, so that a drag moves them all.
    if (!TimeLineSelection::Contains(instance))
        TimeLineSelection::SelectOnly(instance);
    else if (timeLine->GetSelectedInstance() != instance)
        TimeLineSelection::Set(TimeLineSelection::Instances(), instance);
    TimeLineSelection::SetKeyFrames({});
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
            TimeLineSelection::SetKeyFrames({keyFrame});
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
    if (m_mode == kIdle || !window || !window->HitTest(x, y, row, frame)) return false;
    if (row != m_pressRow || frame != m_pressFrame) m_moved = true;
    if (m_mode == kBand) {
        DragBand(window, row, frame);
        return false;
    }
    if (!m_instance) return false;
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
    if (m_mode == kMoveBar && TimeLineSelection::Instances().size() > 1) {
        if (!DragSelection(newStart - start, newRow - m_row)) return;
        m_row = newRow;
        m_changed = true;
        window->SetSelection(static_cast<int>(newStart), newRow, static_cast<int>(newStop), newRow);
        window->RedrawVirtualDC();
        return;
    }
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

bool MoveInstances::DragSelection(int64_t frames, int tracks)
{
    const Pointer<TimeLine> timeLine = GetTimeLine();
    if (!timeLine) return false;
    const std::vector<PlacedInstance> placed = TimeLineSelection::Placed();
    std::unordered_set<Instance*> moving;
    for (const PlacedInstance& one : placed) moving.insert(one.instance.Get());
    // Every bar is tried first: the move is refused as a whole when any of them would leave the
    // grid or land on a bar that is not moved with it.
    for (const PlacedInstance& one : placed) {
        const int64_t start = one.instance->GetFrameStart() + frames;
        const int64_t stop = one.instance->GetFrameStop() + frames;
        const int64_t track = int64_t(one.track) + tracks;
        if (start < 1 || stop > TimeLineFrame::kLastFrame || track < 1 || track > TimeLineFrame::kLastRow) return false;
        const Array<Pointer<Instance>>& there =
            timeLine->GetInstances(static_cast<int>(track), static_cast<int>(start), static_cast<int>(stop));
        for (int i = 0; i < there.GetSize(); ++i) {
            if (there[i] && !moving.count(there[i].Get())) return false;
        }
    }
    for (const PlacedInstance& one : placed) {
        timeLine->MoveInstance(one.instance, one.track + tracks,
                               static_cast<int>(one.instance->GetFrameStart() + frames),
                               static_cast<int>(one.instance->GetFrameStop() + frames), one.track);
    }
    return true;
}

void MoveInstances::DragBand(TimeLineFrame* window, int row, int frame)
{
    if (!m_moved) return;
    window->SetSelection(std::min(frame, m_pressFrame), std::min(row, m_pressRow), std::max(frame, m_pressFrame),
                         std::max(row, m_pressRow));
    window->RedrawVirtualDC();
}

void MoveInstances::ClickWithModifier(TimeLineFrame* window, const Pointer<Instance>& instance, int frame, bool range)
{
    if (range) {
        TimeLineSelection::SelectRange(instance);
        UpdateAllMDIChildWindows();
        return;
    }
    // Ctrl on the marker of a selected bar's key frame adds or takes out that key frame.
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance.Get());
    const int64_t number = int64_t(frame) - instance->GetFrameStart() + 1;
    const Pointer<KeyFrame> keyFrame = frames && number > 1 && number < INT32_MAX && frame != instance->GetFrameStop()
                                           ? KeyFrameNumbered(frames, static_cast<int>(number))
                                           : Pointer<KeyFrame>();
    if (keyFrame && TimeLineSelection::Contains(instance)) {
        std::vector<Pointer<KeyFrame>> keyFrames = TimeLineSelection::KeyFrames();
        const Pointer<KeyFrame> primary = window->GetSelectedKeyFrame();
        // The key frame selected alone so far counts as part of the selection it grows.
        if (primary && std::find(keyFrames.begin(), keyFrames.end(), primary) == keyFrames.end())
            keyFrames.push_back(primary);
        const auto found = std::find(keyFrames.begin(), keyFrames.end(), keyFrame);
        if (found != keyFrames.end())
            keyFrames.erase(found);
        else
            keyFrames.push_back(keyFrame);
        TimeLineSelection::SetKeyFrames(keyFrames);
        window->SetSelectedKeyFrame(keyFrames.empty() ? Pointer<KeyFrame>() : keyFrames.back());
    } else {
        TimeLineSelection::Toggle(instance);
    }
    UpdateAllMDIChildWindows();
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
    if (m_mode == kBand && m_moved && window) {
        // What the band last showed is what it selects.
        int fromFrame = 0, fromRow = 0, toFrame = 0, toRow = 0;
        window->GetSelection(fromFrame, fromRow, toFrame, toRow);
        TimeLineSelection::SelectInRectangle(fromFrame, fromRow, toFrame, toRow, m_bandAdds);
    }
    if ((m_mode < 0 || m_mode == kBand) && window) window->ClearSelection();
    // A click without a drag on a bar of a selection selects that bar alone.
    if (m_mode == kMoveBar && !m_moved && TimeLineSelection::Instances().size() > 1)
        TimeLineSelection::SelectOnly(m_instance);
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
    if (mode == kMoveBar) {
        // Every bar of a selection moved with this one.
        const std::vector<Pointer<Instance>> moved = TimeLineSelection::Instances();
        std::vector<Instance*> edited = {instance.Get()};
        for (const Pointer<Instance>& one : moved) {
            if (one != instance) Reevaluate(one);
            edited.push_back(one.Get());
        }
        if (moved.size() > 1) {
            NotifyInstancesEdited("Move Instances", edited);
            return false;
        }
    }
    NotifyInstancesEdited(mode == kMoveKeyFrame ? "Move Key Frame"
                          : mode == kMoveBar    ? "Move Instance"
                                                : "Resize Instance",
                          {instance.Get()});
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
