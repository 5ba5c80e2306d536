// ProjectSnapshot: the state of the project at one moment, taken through the cast list's and the
// time line's own records and put back on request. Playing in the authoring program keeps one so
// that a test run never changes what the author made; the edit history keeps one per step.
#pragma once

#include <vector>

#include "CastMember.h"

class TARN_EXPORT ProjectSnapshot {
  public:
    // The state of the shared "Cast List" and "Time Line" now.
    static ProjectSnapshot Take();

    // Puts the cast list and the time line back as they were taken (the instances are made anew
    // from their records; the selection follows its place), holding the scene lock so that no
    // pick draws a half-restored scene. The player then shows its current frame again, and every
    // document window is redrawn. False (and reported) when the time line's record did not load.
    bool Restore() const;

    // The bytes the snapshot holds of its own: the time line's record and the member list (the
    // members themselves are shared with the cast list and with other snapshots).
    size_t GetRecordBytes() const;

  private:
    // The members themselves: playing and editing instances leaves their data untouched, and a
    // removed member stays alive here until the snapshot is dropped.
    std::vector<Pointer<CastMember>> m_members;
    std::vector<unsigned char> m_timeLine;
    // The selected instance's place among all instances in track order; -1 when none.
    int m_selected = -1;
};
