// Recovery copies with the real core and authoring plug-ins: a modified project is copied on the
// timer and when the program loses the focus, never over the author's file, and a save removes the
// copy; at start a copy left behind is offered, and Recover brings the project back to the byte,
// modified and untitled under its original's name; Discard, Later, a damaged copy, a copy older
// than its project and one another program keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "AtelierSettings.h"
#include "AuthoringPlugins.h"
#include "Player.h"
#include "Project.h"
#include "menus/FileMenuHandler.h"
#include "menus/InsertMenuHandler.h"
#include "project/Autosave.h"
#include "project/EditHistory.h"
#include "project/RecoveryCopies.h"
#include "windows/SaveQuestion.h"

namespace {

AuthoringPlugins* g_plugins = nullptr;

template <class T>
Pointer<T> Handler(const char* className)
{
    return static_cast<T*>(RTTIClass::FindClass(className)->CreateObject(T::kInterfaceName));
}

Pointer<Project> GetProject()
{
    return GetSharedInterface<Project>(kProjectName);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

String Encoded(const QString& path)
{
    return QFile::encodeName(path).constData();
}

class AutosaveTest : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The timer's copies come quickly here; the program's default is two minutes.
        QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kAutosaveSecondsKey, 0.2);
        g_plugins = new AuthoringPlugins;
    }
    static void TearDownTestSuite()
    {
        delete g_plugins;
        g_plugins = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(g_plugins->m_active);
        ASSERT_TRUE(m_folder.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder.filePath("state")));
        Autosave::SetRecoveryQuestion([this](const QString& question) {
            m_questions.push_back(question.toStdString());
            return m_answer;
        });
        SetSaveQuestion([](const QString&) { return SaveAnswer::kDiscard; });
        m_insert = Handler<InsertMenuHandler>("InsertMenuHandler");
        m_file = Handler<FileMenuHandler>("FileMenuHandler");
        NewProject();
    }
    void TearDown() override
    {
        m_dialogs.stop();
        NewProject();
        Autosave::Get()->WaitForWrites();
        Autosave::SetRecoveryQuestion(nullptr);
        SetSaveQuestion(nullptr);
    }

    static void NewProject()
    {
        GetProject()->NewProject();
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
    }
    QString Path(const char* name) const { return m_folder.filePath(name); }
    // The project as a saved container holds it, byte for byte; the project then has that path.
    QByteArray Contents()
    {
        const QString saved = Path(("contents-" + std::to_string(m_saves++) + ".slv").c_str());
        EXPECT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), Encoded(saved)));
        return ReadFile(saved);
    }
    // An author's project on disk, opened, with one light inserted since.
    QString OpenModifiedProject(const char* name)
    {
        EXPECT_TRUE(m_insert->AddLight());
        const QString path = Path(name);
        EXPECT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), Encoded(path)));
        EXPECT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), Encoded(path)));
        EXPECT_TRUE(m_insert->AddLight());
        EXPECT_TRUE(EditHistory::Get()->IsModified());
        return path;
    }
    // A copy as a program that ended without saving leaves it: ours, let go of by this program.
    QString LeaveCopyBehind(const char* name)
    {
        Autosave& autosave = *Autosave::Get();
        // The timer may have taken it already.
        autosave.TakeCopy();
        autosave.WaitForWrites();
        const QString left = QDir(RecoveryFolder()).filePath(name);
        EXPECT_TRUE(QFile::copy(autosave.GetCopyPath(), left));
        return left;
    }
    void AnswerFileDialog(const QString& path)
    {
        QObject::connect(&m_dialogs, &QTimer::timeout, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_dialogs.start(10);
    }

    QTemporaryDir m_folder;
    int m_saves = 0;
    Pointer<InsertMenuHandler> m_insert;
    Pointer<FileMenuHandler> m_file;
    RecoveryAnswer m_answer = RecoveryAnswer::kLater;
    std::vector<std::string> m_questions;
    QTimer m_dialogs;
};

TEST_F(AutosaveTest, AModifiedProjectIsCopiedOnTheTimerAndAtFocusLossNeverOverItsFileAndASaveRemovesTheCopy)
{
    const QString project = OpenModifiedProject("author.slv");
    const QByteArray authored = ReadFile(project);
    Autosave& autosave = *Autosave::Get();

    // The timer's copy, in the recovery folder, named after the project.
    QTRY_VERIFY_WITH_TIMEOUT(!autosave.GetCopyPath().isEmpty() && QFile::exists(autosave.GetCopyPath()), 5000);
    autosave.WaitForWrites();
    const QString copy = autosave.GetCopyPath();
    EXPECT_TRUE(IsRecoveryCopy(copy));
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("author-")) << copy.toStdString();
    EXPECT_EQ(ReadFile(project), authored);
    autosave.TakeCopy();
    autosave.WaitForWrites();
    EXPECT_FALSE(autosave.TakeCopy()) << "nothing changed since the last copy";

    // Losing the focus copies the project as it is now.
    ASSERT_TRUE(m_insert->AddLight());
    const QByteArray copyBefore = ReadFile(copy);
    // As the toolkit says it when another program's window takes the focus.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    autosave.WaitForWrites();
    EXPECT_NE(ReadFile(copy), copyBefore);
    EXPECT_EQ(ReadFile(project), authored);

    // File > Save writes the author's file and removes the copy.
    m_file->OnMenuItem(FileMenuHandler::kSave);
    autosave.WaitForWrites();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_NE(ReadFile(project), authored);
    EXPECT_TRUE(autosave.GetCopyPath().isEmpty());
}

TEST_F(AutosaveTest, RecoverOpensTheCopyToTheByteModifiedAndUntitledUnderItsOriginalsName)
{
    const QString project = OpenModifiedProject("film.slv");
    const QByteArray authored = ReadFile(project);
    const QString left = LeaveCopyBehind("film-left.slv");
    const QByteArray edited = Contents();
    NewProject();
    Autosave::Get()->WaitForWrites();
    ASSERT_TRUE(QFile::exists(left));

    m_answer = RecoveryAnswer::kRecover;
    ASSERT_TRUE(Autosave::Get()->OfferRecovery());
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(m_questions[0]).startsWith("Recover unsaved changes to film.slv from "))
        << m_questions[0];
    EXPECT_EQ(QString::fromStdString(m_questions[0]).right(1), "?");
    EXPECT_EQ(ProjectDisplayName(), "film.slv");
    EXPECT_TRUE(EditHistory::Get()->IsModified());

    // Save asks for a name: the copy is never saved over, nor the original without asking.
    const QString named = Path("film-recovered.slv");
    AnswerFileDialog(named);
    m_file->OnMenuItem(FileMenuHandler::kSave);
    Autosave::Get()->WaitForWrites();
    EXPECT_EQ(QFile::decodeName(GetProject()->GetProjectPath().c_str()), named);
    EXPECT_FALSE(EditHistory::Get()->IsModified());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(ReadFile(project), authored);
    EXPECT_EQ(ReadFile(named), edited);
}

TEST_F(AutosaveTest, DiscardRemovesTheCopyLaterKeepsIt)
{
    OpenModifiedProject("film.slv");
    const QString left = LeaveCopyBehind("film-left.slv");
    NewProject();
    Autosave::Get()->WaitForWrites();

    m_answer = RecoveryAnswer::kLater;
    EXPECT_FALSE(Autosave::Get()->OfferRecovery());
    EXPECT_TRUE(QFile::exists(left));
    EXPECT_FALSE(EditHistory::Get()->IsModified());
    m_answer = RecoveryAnswer::kDiscard;
    EXPECT_FALSE(Autosave::Get()->OfferRecovery());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(m_questions.size(), 2u);
    EXPECT_FALSE(Autosave::Get()->OfferRecovery());
    EXPECT_EQ(m_questions.size(), 2u);
}

TEST_F(AutosaveTest, CopiesNotOfferedADamagedOneSetAsideAnOlderOneAndOneAnotherProgramKeeps)
{
    const QString project = OpenModifiedProject("film.slv");
    const QString older = LeaveCopyBehind("film-older.slv");
    const QString kept = LeaveCopyBehind("film-kept.slv");
    NewProject();
    Autosave::Get()->WaitForWrites();
    // The author saved the project after the copy was taken.
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    RecoveryLock otherProgram;
    ASSERT_TRUE(otherProgram.Acquire(kept));
    const QString damaged = QDir(RecoveryFolder()).filePath("cut-short.slv");
    const QByteArray cutShort = ReadFile(project).left(40);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cutShort);
    }

    m_answer = RecoveryAnswer::kRecover;
    EXPECT_FALSE(Autosave::Get()->OfferRecovery());
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(damaged));
    EXPECT_EQ(ReadFile(QDir(RecoveryFolder()).filePath("damaged/cut-short.slv")), cutShort);
}

}  // namespace
