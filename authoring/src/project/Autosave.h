// Autosave: while the project is modified, a recovery copy of it is written every two minutes (the
// setting "AutosaveSeconds") and whenever the program loses the focus, into the recovery folder
// (project/RecoveryCopies.h), never over the author's own file. The copy is taken on the interface
// thread from the cast list's and the time line's own records and written on a thread of its own,
// as a save writes: a complete container renamed into place. A save, a project let go and a clean
// exit remove it; a program that ends through exit() (its X server gone) or is killed leaves it. At start the copies
// left by a program that ended otherwise are offered back.
#pragma once

#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "PluginInterfaces.h"
#include "ProjectRecovery.h"
#include "SharedObjects.h"
#include "project/RecoveryCopies.h"

class QObject;
class QTimer;

inline constexpr const char* kAutosaveSecondsKey = "AutosaveSeconds";
inline constexpr double kDefaultAutosaveSeconds = 120;

// The answers to "Recover unsaved changes to NAME from TIME?".
enum class RecoveryAnswer { kRecover, kDiscard, kLater };
using RecoveryQuestion = std::function<RecoveryAnswer(const QString& question)>;

class TARN_EXPORT Autosave : public virtual StaticInstancePlugin,
                             public virtual SharedObject,
                             public virtual ProjectRecovery {
    TARN_SINGLE_INSTANCE_CLASS(Autosave)
  public:
    Autosave();
    ~Autosave() override;

    // The module's autosave while it is initialised, else null.
    static Autosave* Get();

    // Starts the timer and watches the focus.
    void Initialise() override;
    // Waits for the copy being written; a program that ends cleanly (its event loop quit) then
    // removes the copy, one that ends otherwise keeps it.
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    String GetSharedObjectName() override { return kProjectRecoveryName; }

    bool OfferRecovery() override;

    // The edit history's news: a modified project has changed since its last copy; a project no
    // longer modified (saved, replaced, or edited back) needs its copy no more.
    void ProjectStateChanged(bool modified);
    // Takes a copy now when the project is modified and changed since the last one, and hands it
    // to the writing thread; false when there was nothing to take or a copy is still being written.
    bool TakeCopy();
    // Waits until every copy handed over is written or removed.
    void WaitForWrites();
    // The copy kept of the open project; empty when none.
    QString GetCopyPath() const { return m_copyPath; }

    // Puts `question` in the place of the message box (tests answer it); empty puts the box back.
    static void SetRecoveryQuestion(RecoveryQuestion question);

  private:
    // Opens the copy as the project: modified, shown under its original's name; false when the
    // copy could not be opened (it is then set aside and reported).
    bool Recover(const RecoveryCandidate& candidate);
    void DropCopy();
    // Appends a line to the test seam's log (see the program's SOLVANE_TEST_SEAM), when there is one.
    void LogToSeam(const QString& line) const;

    std::unique_ptr<QObject> m_context;  // the timer's and the focus watch's connections
    QTimer* m_timer = nullptr;
    QThreadPool m_writer;
    std::atomic<int> m_pendingWrites{0};
    QString m_copyPath;
    QString m_originalPath;
    RecoveryLock m_lock;
    // Changes of the modified project, counted; the copy on disk holds m_copiedGeneration.
    uint64_t m_generation = 0;
    uint64_t m_copiedGeneration = 0;
    bool m_adopting = false;
    bool m_endingCleanly = false;
    QString m_seamLog;
};
