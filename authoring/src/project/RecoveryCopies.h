// The recovery copies of modified projects: where they are kept, what each one names as its
// original, which of them a starting program may offer, and setting a damaged one aside. A copy is
// an ordinary project container with one more element naming the project it was taken from; while
// a program keeps a copy it holds a lock beside it, so that no other program offers it meanwhile.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

#include "TarnExport.h"

// The element of a recovery copy that names its original project (empty for an untitled one).
inline constexpr const char* kRecoveryOriginElement = "@@RECOVERY_OF@";

// $XDG_STATE_HOME/solvane/recovery, or ~/.local/state/solvane/recovery without that variable.
TARN_EXPORT QString RecoveryFolder();
// The copy a project at `projectPath` is kept in: one per project, named after it. An untitled
// project (empty path) gets a name of its own for this program and moment.
TARN_EXPORT QString RecoveryCopyPathFor(const QString& projectPath);
// Whether `path` is a copy in the recovery folder (a project opened from it is untitled).
TARN_EXPORT bool IsRecoveryCopy(const QString& path);

struct RecoveryCandidate {
    QString copyPath;
    QString originalPath;  // empty for an untitled project
    QDateTime written;
    bool damaged = false;  // the copy cannot be read as a container naming its original
};
// The copies no running program holds whose original is missing or older than the copy, oldest
// first. Copies older than their project are left where they are.
TARN_EXPORT std::vector<RecoveryCandidate> FindRecoveryCopies();
// Moves a damaged copy into the folder's "damaged" sub-folder, never over another one; answers its
// new path, or the old one when it could not be moved.
TARN_EXPORT QString KeepDamagedCopyAside(const QString& copyPath);
// Removes a copy and its lock file.
TARN_EXPORT void RemoveRecoveryCopy(const QString& copyPath);

// The lock a program holds beside a copy it keeps (an advisory lock the system drops when the
// program ends, however it ends).
class TARN_EXPORT RecoveryLock {
  public:
    RecoveryLock() = default;
    ~RecoveryLock();
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;

    // False when another program holds the copy's lock (or it cannot be made).
    bool Acquire(const QString& copyPath);
    void Release();
    bool IsHeld() const { return m_descriptor >= 0; }
    const QString& GetCopyPath() const { return m_copyPath; }

  private:
    int m_descriptor = -1;
    QString m_copyPath;
};
