#include "EditHistory.h"

#include <QMainWindow>

#include <atomic>

#include "AtelierWindow.h"
#include "Autosave.h"
#include "Tarn.h"
#include "TestRun.h"
#include "TimeLine.h"
#include "windows/SaveQuestion.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(EditHistory, EditHistory, StaticInstancePlugin, BasePlugin, OwnsFile);

namespace {

EditHistory* g_history = nullptr;

}  // namespace

EditHistory* EditHistory::Get()
{
    return g_history;
}

void EditHistory::Initialise()
{
    g_history = this;
    Clear();
}

void EditHistory::Uninitialise()
{
    if (g_history == this) g_history = nullptr;
    m_states.clear();
    m_names.clear();
    m_bytes.clear();
    m_live.clear();
    m_current = nullptr;
    m_recordBytes = 0;
}

Array<String> EditHistory::GetDependencies()
{
    Array<String> names;
    names.Add(CastList::kInterfaceName);
    names.Add(TimeLine::kInterfaceName);
    return names;
}

bool EditHistory::LoadFromProject(Pointer<QVFile>)
{
    Clear();
    // The project learns its new path only once every part has loaded.
    if (QMainWindow* window = GetMainWindow())
        QMetaObject::invokeMethod(
            window,
            [] {
                if (g_history) g_history->ShowModifiedState();
            },
            Qt::QueuedConnection);
    return true;
}

bool EditHistory::SaveToProject(Pointer<MultiFile>, Pointer<MultiFile>, const String&)
{
    return true;
}

void EditHistory::ResetContents()
{
    Clear();
}

Array<String> EditHistory::GetLoadDependencies()
{
    Array<String> names;
    names.Add(CastList::kInterfaceName);
    names.Add(TimeLine::kInterfaceName);
    return names;
}

void EditHistory::Clear()
{
    m_states.clear();
    m_names.clear();
    m_bytes.clear();
    m_current = HistoryState::Take(m_live);
    m_states.push_back(m_current);
    m_bytes.push_back(m_current->GetRecordBytes());
    m_recordBytes = m_bytes.back();
    m_position = 0;
    m_savedPosition = 0;
    m_lastSeries = 0;
    ShowModifiedState();
}

uint64_t EditHistory::NewSeries()
{
    static std::atomic<uint64_t> s_last{0};
    return ++s_last;
}

void EditHistory::RecordStep(const char* name, uint64_t series, const std::vector<Instance*>* edited)
{
    if (IsTestRunUnderWay()) return;
    const bool carriesOn = series != 0 && series == m_lastSeries && m_position > 0 && m_position == GetStepCount() &&
                           m_savedPosition != m_position;
    m_lastSeries = series;
    // The series' step is taken back, to be recorded again below with the result as it is now.
    if (carriesOn) --m_position;
    // A new edit after Undo makes the steps undone unreachable.
    while (GetStepCount() > m_position) {
        m_recordBytes -= m_bytes.back();
        m_states.pop_back();
        m_names.pop_back();
        m_bytes.pop_back();
    }
    if (m_savedPosition > m_position) m_savedPosition = -1;
    m_current = HistoryState::TakeAfter(*m_current, m_live, edited);
    m_states.push_back(m_current);
    m_names.push_back(name ? name : "");
    m_bytes.push_back(m_current->GetAddedBytes());
    m_recordBytes += m_bytes.back();
    ++m_position;
    while (GetStepCount() > 1 && (GetStepCount() > kMaxSteps || m_recordBytes > kMaxRecordBytes)) DropOldestStep();
    ShowModifiedState();
}

void EditHistory::DropOldestStep()
{
    m_recordBytes -= m_bytes.front();
    m_states.pop_front();
    m_names.pop_front();
    m_bytes.pop_front();
    // The new first state holds alone what it shared with the one dropped.
    m_recordBytes += m_states.front()->GetRecordBytes() - m_bytes.front();
    m_bytes.front() = m_states.front()->GetRecordBytes();
    --m_position;
    // The saved state may have been the one dropped.
    m_savedPosition = m_savedPosition > 0 ? m_savedPosition - 1 : -1;
}

bool EditHistory::CanUndo() const
{
    return m_position > 0 && !IsTestRunUnderWay();
}

bool EditHistory::CanRedo() const
{
    return m_position < GetStepCount() && !IsTestRunUnderWay();
}

String EditHistory::GetUndoName() const
{
    return m_position > 0 ? m_names[m_position - 1] : String();
}

String EditHistory::GetRedoName() const
{
    return m_position < GetStepCount() ? m_names[m_position] : String();
}

bool EditHistory::Undo()
{
    return CanUndo() && MoveTo(m_position - 1, "undo");
}

bool EditHistory::Redo()
{
    return CanRedo() && MoveTo(m_position + 1, "redo");
}

bool EditHistory::MoveTo(int position, const char* verb)
{
    const String step = position < m_position ? GetUndoName() : GetRedoName();
    // The state stays alive even if the history is cleared below.
    const std::shared_ptr<const HistoryState> state = m_states[position];
    m_lastSeries = 0;
    if (state->RestoreOver(*m_current, m_live)) {
        m_current = state;
        m_position = position;
        ShowModifiedState();
        return true;
    }
    // What is there now is neither state: it is kept as the start of a new history, and asking
    // before it is replaced is all that can still protect the author's work.
    Tarn::GetDebugger()->ErrorOut("Unable to %s %s: the edit history is cleared.\n", verb, step.c_str());
    Clear();
    m_savedPosition = -1;
    ShowModifiedState();
    return false;
}

void EditHistory::MarkSaved()
{
    m_savedPosition = m_position;
    m_lastSeries = 0;
    ShowModifiedState();
}

void EditHistory::MarkUnsaved()
{
    m_savedPosition = -1;
    m_lastSeries = 0;
    ShowModifiedState();
}

bool EditHistory::IsModified() const
{
    return m_position != m_savedPosition;
}

void EditHistory::ShowModifiedState() const
{
    ShowProjectState(ProjectDisplayName(), IsModified());
    if (Autosave* autosave = Autosave::Get()) autosave->ProjectStateChanged(IsModified());
}
