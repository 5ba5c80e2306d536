// EditHistory: the author's edits as steps that Edit > Undo takes back and Edit > Redo does again,
// and whether the project differs from what was last opened, begun or saved. Each step is the
// project's state before and after one edit, kept through the instances' own records, so plug-in
// classes need nothing of their own for it; the states share what an edit did not change
// (HistoryState), so that a step costs what its edit changed, whatever the project's size. The history is a
// part of the project without an element in the file: the project resets and loads it with the
// other parts, so New and Open clear it whoever calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "CastMember.h"
#include "HistoryState.h"
#include "PluginInterfaces.h"

class TARN_EXPORT EditHistory : public virtual StaticInstancePlugin, public virtual OwnsFile {
    TARN_SINGLE_INSTANCE_CLASS(EditHistory)
  public:
    // The oldest steps are dropped beyond either bound.
    static constexpr int kMaxSteps = 100;
    static constexpr size_t kMaxRecordBytes = size_t(64) << 20;

    // The module's history while it is initialised, else null.
    static EditHistory* Get();

    // Starts from the project as it is.
    void Initialise() override;
    void Uninitialise() override;
    Array<String> GetDependencies() override;

    // New and Open: the project as loaded is the start of a new history, not modified.
    bool LoadFromProject(Pointer<QVFile> project) override;
    // Writes nothing: the history is not saved.
    bool SaveToProject(Pointer<MultiFile> newContainer, Pointer<MultiFile> oldContainer,
                       const String& projectPath) override;
    void ResetContents() override;
    Array<String> GetLoadDependencies() override;

    // One completed edit named `name` ("Move Instance"): the steps undone before it are dropped.
    // An edit that carries on the last step's non-zero `series` (the same value typed on) replaces
    // that step's result instead of making a step of its own, so that Undo takes the whole typing
    // back; Undo, Redo, a save or any other edit in between ends the series' step.
    // An edit during a test run is not recorded: the run's end puts back the state before it.
    // `edited`, when given, names every instance whose own record the edit may have changed
    // (instances added, removed or moved between tracks are found without it): only those are
    // written again. Without it every instance is written and compared.
    void RecordStep(const char* name, uint64_t series = 0, const std::vector<Instance*>* edited = nullptr);
    // The key of a new series of edits that make one step; never 0 and never given twice.
    static uint64_t NewSeries();
    // Undo and Redo are offered when there is a step and no test run is under way.
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step Undo or Redo would take; empty when there is none.
    String GetUndoName() const;
    String GetRedoName() const;
    // Puts the project back as it was before / after the step, holding the scene lock. A state that
    // cannot be put back is reported and the history cleared; the project then counts as modified.
    bool Undo();
    bool Redo();

    // The project as it is now is the start of the history and not modified.
    void Clear();
    // The project as it is now is the saved one.
    void MarkSaved();
    // The project as it is now differs from any saved one (it was recovered from a copy).
    void MarkUnsaved();
    // True when the project differs from the one last opened, begun or saved.
    bool IsModified() const;

    int GetStepCount() const { return static_cast<int>(m_names.size()); }
    int GetPosition() const { return m_position; }
    // The bytes the history's states hold: the first whole, each later one what it does not share
    // with the state it was taken after.
    size_t GetRecordBytes() const { return m_recordBytes; }

  private:
    bool MoveTo(int position, const char* verb);
    void DropOldestStep();
    // Tells the main window the project's name and whether it is modified.
    void ShowModifiedState() const;

    // m_states[i] is the project after step i (m_states[0] the start); m_names[i] names step i + 1;
    // m_bytes[i] the bytes m_states[i] counts for in m_recordBytes.
    std::deque<std::shared_ptr<const HistoryState>> m_states;
    std::deque<String> m_names;
    std::deque<size_t> m_bytes;
    // The project's instances as they stand in m_current, the state it is in.
    HistoryState::LiveTracks m_live;
    std::shared_ptr<const HistoryState> m_current;
    int m_position = 0;
    // The state that was saved; -1 when it is no longer in the history.
    int m_savedPosition = 0;
    size_t m_recordBytes = 0;
    // The series the last step was recorded in and may still be carried on; 0 for none.
    uint64_t m_lastSeries = 0;
};
