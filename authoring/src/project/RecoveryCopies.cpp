/*
 * Places, names, finds, locks and removes recovery copies. A copy's lock is an flock on a ".lock"
 * file beside it. FindRecoveryCopies probes each copy with a short-lived RecoveryLock to skip
 * those another program holds. It then reads the copy's origin element through MultiFile and
 * passes over copies whose original is at least as new. A damaged copy is moved into the "damaged"
 * sub-folder, which IsRecoveryCopy and the search no longer see, and its lock file goes with the
 * move.
 */
#include "RecoveryCopies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "MultiFile.h"

namespace {

constexpr const char* kCopySuffix = ".slv";
constexpr const char* kLockSuffix = ".lock";

QString LockPathOf(const QString& copyPath)
{
    return copyPath + kLockSuffix;
}

// The original a copy names; false when the copy is no container or names none.
bool ReadOrigin(const QString& copyPath, QString& original)
{
    const Pointer<MultiFile> copy = new MultiFile;
    if (!copy->OpenMultiFile(nullptr, QFile::encodeName(copyPath).constData())) return false;
    // A container without the origin element counts as damaged, just as one that does not open.
    if (!copy->OpenFile(kRecoveryOriginElement, "rb")) return false;
    String text;
    ReadString(Pointer<QVFile>(copy.Get()), text);
    copy->CloseFile();
    // decodeName turns the stored bytes back into a path in the file system's encoding, the
    // inverse of the encodeName used for paths here.
    original = QFile::decodeName(text.c_str());
    return true;
}

// Whether a program holds the lock of the copy right now.
bool IsHeldElsewhere(const QString& copyPath)
{
    RecoveryLock probe;
    // A successful probe means no one else holds the lock, and the probe releases it when it goes
    // out of scope. Acquire fails either because the lock file cannot be opened, in which case it
    // may not exist, or because flock is refused, in which case the file does exist.
    if (probe.Acquire(copyPath)) return false;
    // A lock file that cannot even be made is no sign of another program.
    return QFileInfo::exists(LockPathOf(copyPath));
}

}  // namespace

QString RecoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The variable holds an absolute path; anything else is to be ignored.
    if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + "/.local/state";
    return state + "/solvane/recovery";
}

QString RecoveryCopyPathFor(const QString& projectPath)
{
    const QString folder = RecoveryFolder();
    if (projectPath.isEmpty()) {
        return QString("%1/untitled-%2-%3%4")
            .arg(folder)
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch())
            .arg(kCopySuffix);
    }
    // Two projects of the same name in different folders keep copies of their own.
    const QString absolute = QFileInfo(projectPath).absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QString("%1/%2-%3%4")
        .arg(folder, QFileInfo(absolute).completeBaseName(), QString::fromLatin1(key), kCopySuffix);
}

bool IsRecoveryCopy(const QString& path)
{
    // Only the folder that directly holds `path` is compared, so a copy already set aside in
    // "damaged" does not count.
    return !path.isEmpty() && QFileInfo(path).absolutePath() == QFileInfo(RecoveryFolder()).absoluteFilePath();
}

std::vector<RecoveryCandidate> FindRecoveryCopies()
{
    std::vector<RecoveryCandidate> candidates;
    const QDir folder(RecoveryFolder());
    const QFileInfoList copies =
        folder.entryInfoList({QString("*") + kCopySuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& copy : copies) {
        if (IsHeldElsewhere(copy.absoluteFilePath())) continue;
        RecoveryCandidate candidate;
        candidate.copyPath = copy.absoluteFilePath();
        candidate.written = copy.lastModified();
        candidate.damaged = !ReadOrigin(candidate.copyPath, candidate.originalPath);
        // Damaged and untitled copies are always offered. A copy is passed over when its original
        // exists and was modified at or after the copy's own time, as when the project was saved
        // after the copy was written.
        if (!candidate.damaged && !candidate.originalPath.isEmpty()) {
            const QFileInfo original(candidate.originalPath);
            if (original.exists() && original.lastModified() >= candidate.written) continue;
        }
        candidates.push_back(candidate);
    }
    return candidates;
}

QString KeepDamagedCopyAside(const QString& copyPath)
{
    const QFileInfo copy(copyPath);
    const QString aside = copy.absolutePath() + "/damaged";
    if (!QDir().mkpath(aside)) return copyPath;
    QString target = aside + "/" + copy.fileName();
    // When "x.slv" is taken, the loop tries "x-2.slv", then "x-3.slv", and so on, until a name is
    // free.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QString("%1/%2-%3%4").arg(aside, copy.completeBaseName()).arg(n).arg(kCopySuffix);
    if (!QFile::rename(copyPath, target)) return copyPath;
    // The lock file sits beside the old path, so it is removed only once the copy has actually
    // moved.
    QFile::remove(LockPathOf(copyPath));
    return target;
}

void RemoveRecoveryCopy(const QString& copyPath)
{
    QFile::remove(copyPath);
    QFile::remove(LockPathOf(copyPath));
}

RecoveryLock::~RecoveryLock()
{
    Release();
}

bool RecoveryLock::Acquire(const QString& copyPath)
{
    // Releasing first means acquiring for a new path drops the lock held on the previous one.
    Release();
    // The folder is made here so that the lock file can be created before the copy itself is ever
    // written.
    QDir().mkpath(QFileInfo(copyPath).absolutePath());
    // O_CLOEXEC keeps programs started from this one from inheriting the descriptor and so keeping
    // the flock alive after this program ends.
    const int descriptor =
        ::open(QFile::encodeName(LockPathOf(copyPath)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    // LOCK_NB makes a lock held elsewhere fail at once rather than wait.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_copyPath = copyPath;
    return true;
}

void RecoveryLock::Release()
{
    if (m_descriptor < 0) return;
    ::close(m_descriptor);
    m_descriptor = -1;
    m_copyPath.clear();
}
