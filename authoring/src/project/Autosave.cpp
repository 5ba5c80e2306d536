/*
 * Keeps a recovery copy of the modified project and offers leftover copies back at start. A timer
 * and loss of focus call TakeCopy. TakeCopy serialises the cast list, time line and plug-in
 * dependencies into byte records on the interface thread. It then hands them to a one-thread pool,
 * where WriteJob assembles a ".part" container and renames it over the copy. ProjectStateChanged
 * counts edits in m_generation, and TakeCopy compares that count with m_copiedGeneration. DropCopy
 * queues removal on the same pool, so it runs after any write in flight. OfferRecovery and Recover
 * reopen a candidate copy under a RecoveryLock.
 */
#include "Autosave.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "AtelierSettings.h"
#include "AtelierWindow.h"
#include "CastMember.h"
#include "DiskFile.h"
#include "FieldIO.h"
#include "MemoryStream.h"
#include "MultiFile.h"
#include "Persistent.h"
#include "Player.h"
#include "PluginManager.h"
#include "Project.h"
#include "SceneLock.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TimeLine.h"
#include "project/EditHistory.h"
#include "project/TestRun.h"
#include "windows/SaveQuestion.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(Autosave, Autosave, StaticInstancePlugin, BasePlugin, SharedObject,
                                    ProjectRecovery);

namespace {

// Set by Initialise, cleared by Uninitialise, and read through Autosave::Get.
Autosave* g_autosave = nullptr;

// The elements of a project container, as the project's own parts name them.
constexpr const char* kCastListElement = "@@CAST_LIST@";
constexpr const char* kTimeLineElement = "@@TIME_LINE@";
constexpr const char* kDependencyElement = "@@PLUGIN_DEPENDENCIES@";
// The program's test seam (see its README): a file to log copies and offers to.
constexpr const char* kSeamVariable = "SOLVANE_TEST_SEAM";

// One question shared by all callers and replaced by SetRecoveryQuestion; while it is empty,
// OfferRecovery falls back to the message box.
RecoveryQuestion& RecoveryQuestionInUse()
{
    static RecoveryQuestion question;
    return question;
}

RecoveryAnswer AskInMessageBox(const QString& question)
{
    QMessageBox box(QMessageBox::Question, kMainWindowTitle, question, QMessageBox::NoButton, GetMainWindow());
    // Plain text, so a file name that looks like markup is shown as it is.
    box.setTextFormat(Qt::PlainText);
    QPushButton* recover = box.addButton("Recover", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton("Later", QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    // Escape or closing the box counts as Later, and so does any other outcome below.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover) return RecoveryAnswer::kRecover;
    if (box.clickedButton() == discard) return RecoveryAnswer::kDiscard;
    return RecoveryAnswer::kLater;
}

QString ShownName(const QString& originalPath)
{
    // An empty path gives "Untitled"; "/projects/demo.prj" gives "demo.prj".
    return originalPath.isEmpty() ? QString("Untitled") : QFileInfo(originalPath).fileName();
}

String EncodedName(const QString& path)
{
    // The path in the file system's local encoding, as the String-based file classes take it.
    return QFile::encodeName(path).constData();
}

std::vector<unsigned char> RecordBytes(const std::function<void(Pointer<QVFile>)>& write)
{
    // Serialises into memory, so the records can be taken now and written later by the writing
    // thread.
    const Pointer<MemoryStream> stream = new MemoryStream;
    stream->OpenFile("", "wb");
    write(Pointer<QVFile>(stream.Get()));
    stream->CloseFile();
    return stream->GetBytes();
}

// What a copy holds, taken on the interface thread: the records as bytes, and where each member's
// data is read from by the writing thread.
struct CopyJob {
    // The copy's path in local encoding.
    String copyPath;
    std::vector<unsigned char> origin, castList, timeLine, dependencies;
    struct MemberData {
        String source;   // a file on disk, or an element of `project` when it begins with "@"
        String element;  // "@" and the member's name
    };
    std::vector<MemberData> members;
    // The project's own container, opened as the copy was taken: a save that replaces it
    // meanwhile leaves this one readable.
    Pointer<MultiFile> project;
    // Non-empty when the seam is active, which makes WriteJob log the digest of each complete
    // copy.
    QString seamLog;
};

// The copy of the project as it is now; false when a member's data cannot be reached.
bool TakeJob(CopyJob& job, const QString& originalPath)
{
    const SceneGuard scene;
    // The original's path goes first, so a recovered copy can name the file it came from.
    job.origin = RecordBytes([&](Pointer<QVFile> file) { WriteString(file, EncodedName(originalPath)); });
    std::vector<const RTTIClass*> classes;
    // Collects each class once, in first-seen order, and ignores null classes.
    auto uses = [&](const RTTIClass* cls) {
        if (cls && std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
    };
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    const Pointer<Persistent> timeLineRecord = InterfaceOf<Persistent>(timeLine);
    // A false return leaves m_copiedGeneration untouched, so the next tick tries again.
    if (!castList || !timeLineRecord) return false;
    std::vector<Pointer<CastMember>> members;
    const Array<Pointer<CastMember>>& all = castList->GetCastMembers();
    for (int i = 0; i < all.GetSize(); ++i) {
        // Null members are skipped, so the count written below matches the entries that follow it.
        if (all[i]) members.push_back(all[i]);
    }
    // Writes the count, then each member's class name and element name, such as "@Chair" for a
    // member named Chair. The same pass fills job.members in that order.
    job.castList = RecordBytes([&](Pointer<QVFile> file) {
        WriteInt32(file, static_cast<int32_t>(members.size()));
        for (const Pointer<CastMember>& member : members) {
            uses(member->GetClass());
            const String element = String("@") + member->GetShortName();
            WriteString(file, member->GetClass()->GetName());
            WriteString(file, element);
            job.members.push_back({member->GetFilePath(), element});
        }
    });
    job.timeLine = RecordBytes([&](Pointer<QVFile> file) { timeLineRecord->WriteToFile(file); });
    const Array<Pointer<Instance>>& instances = timeLine->GetInstances(0, 0, -1);
    for (int i = 0; i < instances.GetSize(); ++i) {
        if (instances[i]) uses(instances[i]->GetClass());
    }
    // Writes the count, then a class name and its plug-in module name for each distinct class of
    // the members and instances.
    job.dependencies = RecordBytes([&](Pointer<QVFile> file) {
        WriteInt32(file, static_cast<int32_t>(classes.size()));
        for (const RTTIClass* cls : classes) {
            WriteString(file, cls->GetName());
            WriteString(file, GetPluginManager().GetPluginModuleName(cls));
        }
    });
    bool inProject = false;
    // Members whose data lives in the project container need that container opened now, while the
    // project file is the one that was read.
    for (const CopyJob::MemberData& member : job.members) inProject |= member.source[0] == '@';
    if (inProject) {
        const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
        job.project = new MultiFile;
        if (!project || !job.project->OpenMultiFile(nullptr, project->GetProjectPath())) return false;
    }
    return true;
}

// Appends `line` to the seam's log.
void AppendLine(const QString& log, const QString& line)
{
    QFile file(log);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write((line + "\n").toUtf8());
}

// Writes the copy beside its place and renames it there once it is complete and on the disk. Runs
// on the writing thread: it touches nothing but the job.
bool WriteJob(const CopyJob& job, String& problem)
{
    // The copy is built beside its final place, for example "x.rec.part" for "x.rec". A leftover
    // from an earlier failed write is removed first.
    const String temporaryPath = job.copyPath + ".part";
    std::remove(temporaryPath);
    if (!MultiFile::CreateEmptyMultiFile(temporaryPath)) {
        problem = String("cannot create ") + temporaryPath;
        return false;
    }
    bool written = false;
    {
        // Scoped so the container is closed and released before the file is hashed and renamed.
        const Pointer<MultiFile> copy = new MultiFile;
        if (!copy->OpenMultiFile(nullptr, temporaryPath)) {
            std::remove(temporaryPath);
            problem = String("cannot open ") + temporaryPath;
            return false;
        }
        // Made durable by the last rename below, as a save does.
        copy->SetDurableReplacement(false);
        auto record = [&](const std::vector<unsigned char>& bytes, const char* element) {
            return copy->InsertFile(Pointer<QVFile>(new MemoryStream(bytes)), "", element);
        };
        try {
            // The elements go in this order: origin, cast list, each member's data, time line,
            // dependencies, then the commit. The && chain stops at the first failing step.
            written = copy->BeginInsertions() && record(job.origin, kRecoveryOriginElement) &&
                      record(job.castList, kCastListElement);
            for (const CopyJob::MemberData& member : job.members) {
                if (!written) break;
                // An "@" source is an element of the opened project container; any other source is
                // read from a file on disk.
                const Pointer<QVFile> source =
                    member.source[0] == '@' ? Pointer<QVFile>(job.project.Get()) : Pointer<QVFile>(new DiskFile);
                written = copy->InsertFile(source, member.source, member.element);
                // Only a member's failure fills `problem`; other failing steps leave it as it was.
                if (!written) problem = String("cannot read the data of ") + member.element;
            }
            written = written && record(job.timeLine, kTimeLineElement) &&
                      record(job.dependencies, kDependencyElement) && copy->CommitInsertions();
        } catch (Exception* e) {
            const ExceptionGuard guard(e);
            // A thrown Exception's description becomes the problem, and the guard is built before
            // it is read.
            problem = e->GetDescription();
            written = false;
        }
        // A failing close fails the write even when every insertion succeeded.
        written &= copy->CloseMultiFile();
    }
    if (written && !job.seamLog.isEmpty()) {
        QFile complete(QFile::decodeName(temporaryPath.c_str()));
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // The seam logs the SHA-256 of the complete file before the rename. A file that cannot be
        // opened logs the digest of no data.
        if (complete.open(QIODevice::ReadOnly)) digest.addData(&complete);
        AppendLine(job.seamLog, "copy " + QString::fromLatin1(digest.result().toHex()));
    }
    // Until this rename succeeds, any earlier copy at copyPath stays whole.
    if (written) written = DiskFile::ReplaceFile(temporaryPath, job.copyPath);
    if (!written) std::remove(temporaryPath);
    return written;
}

}  // namespace

Autosave::Autosave()
{
    // One thread runs the jobs in the order they were started, which DropCopy and Uninitialise
    // rely on.
    m_writer.setMaxThreadCount(1);
}

Autosave::~Autosave()
{
    m_writer.waitForDone();
}

Autosave* Autosave::Get()
{
    return g_autosave;
}

void Autosave::Initialise()
{
    g_autosave = this;
    // Read once; a non-empty value makes offers go to the log instead of a question and makes
    // copies log their digest.
    m_seamLog = qEnvironmentVariable(kSeamVariable);
    // Resetting this object in Uninitialise deletes the timer and ends both connections.
    m_context = std::make_unique<QObject>();
    m_timer = new QTimer(m_context.get());
    const double seconds = QSettings(kSettingsOrganisation, kSettingsApplication)
                               .value(kAutosaveSecondsKey, kDefaultAutosaveSeconds)
                               .toDouble();
    // The setting is bounded to 0.01..86400 seconds and turned into milliseconds. The default 120
    // gives 120000 ms, and 0 or a non-numeric value gives 10 ms.
    m_timer->setInterval(static_cast<int>(qBound(0.01, seconds, 86400.0) * 1000));
    QObject::connect(m_timer, &QTimer::timeout, m_context.get(), [this] { TakeCopy(); });
    m_timer->start();
    if (qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_context.get(),
                         [this](Qt::ApplicationState state) {
                             // Any state other than active, whether inactive, hidden or suspended,
                             // takes a copy.
                             if (state != Qt::ApplicationActive) TakeCopy();
                         });
        // The event loop ended as asked: a program ended otherwise (its X server gone) keeps the copy.
        QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, m_context.get(), [this] { m_endingCleanly = true; });
    }
}

void Autosave::Uninitialise()
{
    // Stops the timer and focus watch first, so no new copy starts while waiting.
    m_context.reset();
    m_timer = nullptr;
    m_writer.waitForDone();
    // The first wait finishes a write in flight, DropCopy queues the removal, and the second wait
    // lets that removal finish before returning.
    if (m_endingCleanly) DropCopy();
    m_writer.waitForDone();
    // Cleared only when it still points to this instance.
    if (g_autosave == this) g_autosave = nullptr;
}

Array<String> Autosave::GetDependencies()
{
    Array<String> names;
    names.Add("EditHistory");
    names.Add(Project::kInterfaceName);
    return names;
}

void Autosave::ProjectStateChanged(bool modified)
{
    // While Recover opens a copy, the state changes caused by opening are ignored, so they neither
    // drop the copy nor count as edits.
    if (m_adopting) return;
    if (modified) {
        // Every edit moves the generation away from the copied one. For example, with both at 5,
        // an edit makes 6 and the next tick copies.
        ++m_generation;
        return;
    }
    DropCopy();
}

bool Autosave::TakeCopy()
{
    const EditHistory* history = EditHistory::Get();
    // Takes nothing without a history, without modifications, or without a change since the last
    // copy.
    if (!history || !history->IsModified() || m_generation == m_copiedGeneration) return false;
    // A test run changes the project only until it ends; the project as authored is what counts.
    if (IsTestRunUnderWay() || m_pendingWrites > 0) return false;
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    if (!project) return false;
    const QString projectPath = QFile::decodeName(project->GetProjectPath().c_str());
    // The copy's path is chosen once and kept until DropCopy clears it.
    if (m_copyPath.isEmpty()) {
        m_originalPath = projectPath;
        m_copyPath = RecoveryCopyPathFor(projectPath);
        // Another program keeps a copy of this very project: this one keeps its own beside it.
        if (!m_lock.Acquire(m_copyPath)) m_copyPath = RecoveryCopyPathFor(QString());
        // Reached only when the first Acquire failed. If the second path cannot be locked either,
        // nothing is kept and a later tick tries again.
        if (!m_lock.IsHeld() && !m_lock.Acquire(m_copyPath)) {
            m_copyPath.clear();
            return false;
        }
    }
    // Shared so the job stays alive inside the task on the writing thread.
    auto job = std::make_shared<CopyJob>();
    job->copyPath = EncodedName(m_copyPath);
    job->seamLog = m_seamLog;
    if (!TakeJob(*job, m_originalPath)) return false;
    // Marked as copied as soon as the job is handed over, before it is written.
    m_copiedGeneration = m_generation;
    // Counted before the task starts, so TakeCopy refuses new copies until the task has counted
    // down.
    ++m_pendingWrites;
    m_writer.start([this, job] {
        String problem;
        if (!WriteJob(*job, problem)) {
            const QString text = QString("Unable to write the recovery copy %1: %2")
                                     .arg(QFile::decodeName(job->copyPath.c_str()), QString::fromUtf8(problem.c_str()));
            // Told on the interface thread, through the trace: the author's work is unharmed.
            QMetaObject::invokeMethod(qApp, [text] {
                if (const CTPointer<Debugger> debugger = Tarn::GetDebugger())
                    debugger->Print("%s\n", text.toUtf8().constData());
            });
        }
        // Atomic, because the writing thread lowers the count while the interface thread reads it
        // in TakeCopy.
        --m_pendingWrites;
    });
    return true;
}

void Autosave::WaitForWrites()
{
    m_writer.waitForDone();
}

void Autosave::DropCopy()
{
    if (m_copyPath.isEmpty()) return;
    // Copied by value, because m_copyPath is cleared before the queued removal runs.
    const QString copyPath = m_copyPath;
    // After any copy still being written, so that none is left behind.
    m_writer.start([copyPath] { RemoveRecoveryCopy(copyPath); });
    m_lock.Release();
    m_copyPath.clear();
    m_originalPath.clear();
    // The current changes count as handled, so no copy is taken until the next edit.
    m_copiedGeneration = m_generation;
    SetProjectShownAs(QString(), QString());
}

bool Autosave::OfferRecovery()
{
    // Goes through the candidates one by one and stops at the first one recovered.
    for (const RecoveryCandidate& candidate : FindRecoveryCopies()) {
        const QString name = ShownName(candidate.originalPath);
        if (candidate.damaged) {
            // A damaged copy is set aside and reported, never offered.
            const QString aside = KeepDamagedCopyAside(candidate.copyPath);
            Tarn::GetDebugger()->ErrorOut(
                "The recovery copy of %s from %s is damaged and cannot be opened. It is kept in %s.\n",
                name.toUtf8().constData(),
                QLocale().toString(candidate.written, QLocale::ShortFormat).toUtf8().constData(),
                QFile::encodeName(aside).constData());
            continue;
        }
        const QString question = QString("Recover unsaved changes to %1 from %2?")
                                     .arg(name, QLocale().toString(candidate.written, QLocale::ShortFormat));
        RecoveryAnswer answer = RecoveryAnswer::kRecover;
        // With the seam active, no question is asked: the offer is logged and the answer stays
        // Recover.
        if (!m_seamLog.isEmpty()) {
            LogToSeam("offer " + question);
        } else {
            const RecoveryQuestion& ask = RecoveryQuestionInUse();
            answer = ask ? ask(question) : AskInMessageBox(question);
        }
        switch (answer) {
            case RecoveryAnswer::kRecover:
                // A failed recovery goes on to the next candidate.
                if (Recover(candidate)) return true;
                break;
            case RecoveryAnswer::kDiscard:
                RemoveRecoveryCopy(candidate.copyPath);
                break;
            // The copy is left in place, so it is offered again at the next start.
            case RecoveryAnswer::kLater:
                break;
        }
    }
    return false;
}

bool Autosave::Recover(const RecoveryCandidate& candidate)
{
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    EditHistory* history = EditHistory::Get();
    if (!project || !history) return false;
    // The project's copy is this program's from now on; one another program took meanwhile is left.
    DropCopy();
    if (!m_lock.Acquire(candidate.copyPath)) return false;
    // Brackets the open so ProjectStateChanged ignores what the open reports.
    m_adopting = true;
    const bool opened = project->OpenProject(Pointer<QVFile>(), EncodedName(candidate.copyPath));
    m_adopting = false;
    if (!opened) {
        // The lock is released before the copy is moved aside, so the file is not left locked.
        m_lock.Release();
        const QString aside = KeepDamagedCopyAside(candidate.copyPath);
        Tarn::GetDebugger()->ErrorOut("The recovery copy of %s is damaged and cannot be opened. It is kept in %s.\n",
                                      ShownName(candidate.originalPath).toUtf8().constData(),
                                      QFile::encodeName(aside).constData());
        return false;
    }
    // From here on, autosaves write over the recovered file itself.
    m_copyPath = candidate.copyPath;
    m_originalPath = candidate.originalPath;
    SetProjectShownAs(candidate.copyPath, ShownName(candidate.originalPath));
    // The recovered project counts as unsaved, so it must be saved to reach the original.
    history->MarkUnsaved();
    // The copy on disk is the project as it is now.
    m_copiedGeneration = m_generation;
    // Shows the first frame of the recovered project when a player is there.
    if (const Pointer<Player> player = GetSharedInterface<Player>(kPlayerName)) player->SetFrame(1);
    return true;
}

void Autosave::SetRecoveryQuestion(RecoveryQuestion question)
{
    // Moves the question into the shared slot; an empty function makes OfferRecovery show the
    // message box again.
    RecoveryQuestionInUse() = std::move(question);
}

void Autosave::LogToSeam(const QString& line) const
{
    // Does nothing without a seam log.
    if (!m_seamLog.isEmpty()) AppendLine(m_seamLog, line);
}
