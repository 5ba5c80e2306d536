// The Insert menu with the real engine: the import filter built from what member classes read,
// importing a model through the open dialog (and refusing what cannot be imported without
// touching the cast list), the frame-number dialog, and where frame scripts and lights go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppTestSupport.h"
#include "CastListWindow.h"
#include "MenuTestSupport.h"
#include "Player.h"
#include "PluginEnvironment.h"
#include "PluginManager.h"
#include "PropertyText.h"
#include "RecordingDebugger.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "import/ImportFilter.h"
#include "menus/FrameNumberDialog.h"
#include "menus/InsertMenuHandler.h"
#include "windows/FileDialogs.h"
#include "windows/MDIChildWnd.h"

namespace {

// A member class as far as the filter sees it: the file types it lists.
class ListingMember : public virtual CastMember {
  public:
    // Each entry is kept as given, a description and its pattern joined by a line feed; the filter
    // test includes an entry with no line feed to show that such an entry is dropped.
    explicit ListingMember(std::initializer_list<const char*> entries)
    {
        for (const char* entry : entries) m_entries.Add(entry);
    }
    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return String(); }
    String GetShortName() override { return String(); }
    Array<String> GetSupportedExtensions() override { return m_entries; }
    bool LoadFromFile() override { return false; }
    void DrawIcon(DrawingSurface&, const SurfaceRect&) override {}
    // Answers only to "CastMember" and returns null for any other name. The const_cast is there
    // because the lookup is const but hands out a pointer the caller may use to change the member.
    void* FindInterface(const char* name) const override
    {
        return !std::strcmp(name, "CastMember") ? static_cast<CastMember*>(const_cast<ListingMember*>(this)) : nullptr;
    }

  private:
    Array<String> m_entries;
};

// A member that lists nothing adds nothing, so a list holding only such members gives the same
// filter as an empty list.
TEST(ImportFilter, ListsEveryUsableTypeBeforeAllFiles)
{
    const Pointer<CastMember> models = new ListingMember({"Caligari Objects (*.cob)\n*.cob"});
    const Pointer<CastMember> sounds = new ListingMember({"Wave Audio Files (*.wav)\n*.wav"});
    const Pointer<CastMember> lights = new ListingMember({});
    const Pointer<CastMember> broken = new ListingMember({"No line feed (*.xyz)", "Pictures (*.png)\n*.png"});
    struct Case {
        std::vector<Pointer<CastMember>> members;
        const char* filter;
    };
    // Traced through the third case: "Supported Types" joins every usable pattern with "; " in
    // member order (*.cob; *.wav). Each entry then follows as description|pattern, and "All Files"
    // closes the filter with "||". In the last case the entry with no line feed is skipped and
    // only the png entry is used.
    const Case cases[] = {
        {{}, "All Files (*.*)|*.*||"},
        {{lights}, "All Files (*.*)|*.*||"},
        {{models, lights, sounds},
         "Supported Types|*.cob; *.wav|Caligari Objects (*.cob)|*.cob|Wave Audio Files (*.wav)|*.wav|"
         "All Files (*.*)|*.*||"},
        {{broken}, "Supported Types|*.png|Pictures (*.png)|*.png|All Files (*.*)|*.*||"},
    };
    for (const Case& c : cases) {
        // BuildImportFilter takes the engine's Array, so each case's vector is copied into one
        // first.
        Array<Pointer<CastMember>> members;
        for (const Pointer<CastMember>& member : c.members) members.Add(member);
        EXPECT_STREQ(BuildImportFilter(members), c.filter);
    }
    // What the open dialog shows of it.
    EXPECT_EQ(QtFileFilter(cases[2].filter),
              "Supported Types (*.cob *.wav);;Caligari Objects (*.cob);;"
              "Wave Audio Files (*.wav);;All Files (*)");
}

// Only the text after the last dot is compared, ignoring case. A dot in a folder name does not
// count, and a name with no dot never matches. A pattern holding several types separated by ";"
// matches a file of any of them.
TEST(ImportFilter, AFileIsOfATypeByItsLastExtensionInAnyLetterCase)
{
    struct Case {
        const char* pattern;
        const char* file;
        bool matches;
    };
    const Case cases[] = {
        {"*.cob", "/models/scene.cob", true},
        {"*.cob", "/models/SCENE.COB", true},
        {"*.wav", "/a.b/c.WaV", true},
        {"*.cob", "/models/scene.cob.bak", false},
        {"*.cob", "/models/cob", false},
        {"*.cob", "/models.cob/scene", false},
        {"*.cob", "/models/scene.co", false},
        {"*.glb;*.gltf;*.obj", "/models/duck.OBJ", true},
        {"*.glb;*.gltf;*.obj", "/models/box.gltf", true},
        {"*.glb;*.gltf;*.obj", "/models/box.gl", false},
        {"*.glb;*.gltf;*.obj", "/models/box.glb.bak", false},
    };
    // Streaming the file name makes a failing case say which path it was.
    for (const Case& c : cases) EXPECT_EQ(MatchesImportPattern(c.pattern, c.file), c.matches) << c.file;
}

// GetFrameNumber is checked even when OK is disabled, so the cases also pin down what the parse
// returns for rejected text.
TEST(FrameNumberDialog, OkIsEnabledOnlyForAFrameNumberOfAtLeastOne)
{
    FrameNumberDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Insert Frame Script");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("Please enter the frame number for the script.")) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains("Frame Number :")) << labels.join("|").toStdString();
    // A fresh dialog starts empty with OK disabled. OK is the default button, so Return accepts
    // only once a valid number is typed.
    EXPECT_TRUE(dialog.GetEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_TRUE(dialog.GetOkButton()->isDefault());

    struct Case {
        const char* typed;
        bool enabled;
        int number;
    };
    // Surrounding spaces and tabs are ignored. Leading digits are read and the rest is dropped, so
    // "7th" gives 7 and "1 2" gives 1. Zero and negatives keep their parsed value but leave OK
    // disabled. Text with no leading digit, or one too large to hold, gives 0.
    const Case cases[] = {
        {" 12 ", true, 12},        {"7th", true, 7}, {"+3", true, 3},  {"0", false, 0},  {"-3", false, -3},
        {"abc", false, 0},         {"", false, 0},   {"1 2", true, 1}, {"x5", false, 0}, {"\t42\t", true, 42},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty edit, so the typed text is not appended to the previous
        // one.
        dialog.GetEdit()->clear();
        // The text is typed key by key, so the edit changes as it would for an author and OK is
        // re-evaluated.
        QTest::keyClicks(dialog.GetEdit(), c.typed);
        EXPECT_EQ(dialog.GetOkButton()->isEnabled(), c.enabled) << '"' << c.typed << '"';
        EXPECT_EQ(dialog.GetFrameNumber(), c.number) << '"' << c.typed << '"';
    }
}

// The engine and the authoring module loaded as the program loads them, under a main window with
// the program's menus; every test starts from an empty project at frame 1.
class InsertMenu : public testing::Test {
  protected:
    // Runs once for the whole suite. The engine, modules and window are shared by every test, and
    // SetUp only resets their contents.
    static void SetUpTestSuite()
    {
        // With native dialogs off, the file dialog is a Qt widget that
        // QApplication::activeModalWidget can find and the polling timer can answer.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        s_window = new SkeletonWindow;
        s_window->show();
        UseDefaultDebugger();
        // The object library is found through the SOLVANE_APP_DIR environment variable, so the
        // suite needs that variable set.
        ASSERT_TRUE(Tarn::LoadLibrary((std::string(std::getenv("SOLVANE_APP_DIR")) + "/libQVObject.so").c_str()));
        // Both the authoring and projector plugin lists are loaded from the core and authoring
        // modules.
        LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so")},
                          kAuthoringPluginList | kProjectorPluginList);
    }
    static void TearDownTestSuite()
    {
        // The window goes first: its menus hold connections into the authoring module's code.
        delete s_window;
        // The shared pool is emptied before the plugins are unloaded, so the objects it holds are
        // released while the modules that made them are still loaded.
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
    }
    void SetUp() override
    {
        // Clearing the cast list and time line through their OwnsFile interface gives each test an
        // empty project.
        for (const char* owner : {"Cast List", "Time Line"}) GetSharedInterface<OwnsFile>(owner)->ResetContents();
        m_player = GetSharedInterface<Player>(kPlayerName);
        m_player->SetFrame(1);
        m_timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
        m_castList = GetSharedInterface<CastList>(kCastListName);
        // A new handler is made for every test through its registered class, so no state carries
        // over from one test to the next.
        m_handler = static_cast<InsertMenuHandler*>(
            RTTIClass::FindClass("InsertMenuHandler")->CreateObject(InsertMenuHandler::kInterfaceName));
    }

    // Answers the next file dialog with `path` (cancels it for an empty one) and keeps the filters
    // it offered. A dialog that does not take the answer is cancelled, and the test fails.
    void AnswerFileDialog(const QString& path)
    {
        // Dropping the previous lambda leaves one pending answer. Clearing m_answered lets the
        // first dialog that appears be answered.
        m_dialogs.disconnect();
        m_answered = nullptr;
        // The dialog runs its own modal loop inside OnMenuItem, so the test can only reach it from
        // a timer that fires inside that loop.
        QObject::connect(&m_dialogs, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // No file dialog is open yet on this tick; the timer tries again.
            if (!dialog) return;
            // Seeing the same dialog on a later tick means the selection did not close it.
            // Rejecting it ends the modal loop so the test fails instead of hanging.
            if (dialog == m_answered) {
                ADD_FAILURE() << "the dialog did not take " << path.toStdString();
                dialog->reject();
                return;
            }
            m_answered = dialog;
            // The filters are recorded before answering, so a cancelled dialog still shows what it
            // offered.
            m_offered = dialog->nameFilters();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        // The timer keeps running after it answers. A later file dialog opened without a new call
        // would be answered again with the same path.
        m_dialogs.start(10);
    }

    // An empty slot counts as "", so gaps in the cast list still show in the size that is
    // compared.
    std::vector<std::string> MemberNames()
    {
        std::vector<std::string> names;
        Array<Pointer<CastMember>>& members = m_castList->GetCastMembers();
        for (int i = 0; i < members.GetSize(); ++i)
            names.push_back(members[i] ? members[i]->GetShortName().c_str() : "");
        return names;
    }

    // Kept across tests of the suite, and deleted in TearDownTestSuite.
    static inline SkeletonWindow* s_window = nullptr;
    Pointer<Player> m_player;
    Pointer<TimeLine> m_timeLine;
    Pointer<CastList> m_castList;
    Pointer<InsertMenuHandler> m_handler;
    // Each test owns its timer, so polling ends when the test's fixture is destroyed.
    QTimer m_dialogs;
    QFileDialog* m_answered = nullptr;
    QStringList m_offered;
};

// A binary model from the assimp test data; several tests open it directly and fail without it.
constexpr const char* kDwarf = "/usr/share/assimp/models/COB/dwarf.cob";

// A surface that remembers whether anything was drawn on it.
class MarkedSurface : public DrawingSurface {
  public:
    // Only an image of positive width counts, so drawing an empty icon image is not taken as
    // drawing; every other call counts.
    void DrawImage(const IconImage& image, const SurfaceRect&) override { m_drawn = m_drawn || image.width > 0; }
    void FillRect(const SurfaceRect&, SurfaceColour) override { m_drawn = true; }
    void DrawLine(int, int, int, int, SurfaceColour) override { m_drawn = true; }
    void DrawText(const SurfaceRect&, const String&, SurfaceColour) override { m_drawn = true; }
    bool m_drawn = false;
};

TEST_F(InsertMenu, ItemsFollowInsertInTheMenuBarInTheirOrder)
{
    EXPECT_EQ(Captions(s_window->menuBar()), "&File|&Edit|&View|&Control|I&nsert|&Window|&Help");
    QMenu* insert = PopUp(s_window->menuBar(), "I&nsert");
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(Captions(insert), "Cast Member|Frame Script|Light");
}

// The dialog is cancelled first, which adds nothing but shows the offered filters. The dwarf is
// then imported, named after its file without the extension.
TEST_F(InsertMenu, AModelChosenInTheDialogBecomesAMemberWithItsNameAndIcon)
{
    // Records every message box shown while it lives; the import of a good model must show none.
    ModalBoxCloser boxes;
    AnswerFileDialog(QString());
    m_handler->OnMenuItem(InsertMenuHandler::kCastMember);
    EXPECT_TRUE(MemberNames().empty());
    ASSERT_FALSE(m_offered.isEmpty());
    // rfind with position 0 checks that the first filter begins with the text, with *.cob as the
    // first supported type.
    EXPECT_EQ(m_offered.first().toStdString().rfind("Supported Types (*.cob", 0), 0u)
        << m_offered.join(";;").toStdString();
    EXPECT_TRUE(m_offered.contains("Caligari Objects (*.cob)"));
    EXPECT_EQ(m_offered.last(), "All Files (*)");

    AnswerFileDialog(kDwarf);
    m_handler->OnMenuItem(InsertMenuHandler::kCastMember);
    ASSERT_EQ(MemberNames(), std::vector<std::string>({"dwarf"}));
    const Pointer<CastMember> dwarf = m_castList->GetCastMembers()[0];
    EXPECT_STREQ(dwarf->GetClass()->GetName(), "CastMember3D");
    EXPECT_STREQ(dwarf->GetFilePath(), kDwarf);
    MarkedSurface surface;
    dwarf->DrawIcon(surface, SurfaceRect{0, 0, 32, 32});
    EXPECT_TRUE(surface.m_drawn);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Every file that cannot become a member is refused with one message that says why; the cast list
// is left as it was.
TEST_F(InsertMenu, WhatCannotBeImportedIsRefusedWithOneMessageAndNothingChanged)
{
    QTemporaryDir folder;
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile dwarfFile(kDwarf);
    ASSERT_TRUE(dwarfFile.open(QIODevice::ReadOnly));
    const QByteArray dwarf = dwarfFile.readAll();
    // A good copy named "model" goes in first. Each refusal can then be checked to leave exactly
    // that one member, and the "MODEL" case clashes with it in a different letter case.
    ASSERT_TRUE(m_handler->ImportCastMember(make("model.cob", dwarf)));

    const QString folderCob = folder.filePath("folder.cob");
    ASSERT_TRUE(QDir().mkdir(folderCob));
    const QString pipe = folder.filePath("pipe.cob");
    // Opening a FIFO for reading blocks until a writer appears, so this case only finishes if the
    // file's type is checked before it is read.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Two gigabytes behind the header of a binary model, without taking the disk space.
    const QString huge = make("huge.cob", QByteArray());
    // 2 << 30 is 2,147,483,648 bytes, one more than a signed 32-bit size holds. truncate makes a
    // sparse file, so no disk space is used.
    ASSERT_EQ(truncate(QFile::encodeName(huge).constData(), int64_t{2} << 30), 0);

    struct Case {
        QString path;
        const char* message;  // the start of the one message
    };
    // Files the reader fails on get the generic "Unable to load cast member!" text. Wrong types,
    // folders, pipes, missing files, clashing names and over-long names each get their own reason.
    // The long name has a 71-character stem before ".cob".
    const Case cases[] = {
        {make("damaged.cob", dwarf.left(dwarf.size() / 2)), "Unable to load cast member!\n"},
        {make("empty.COB", QByteArray()), "Unable to load cast member!\n"},
        {huge, "Unable to load cast member!\n"},
        {make("notes.txt", "text"), "is of no type a cast member can be imported from.\nSupported types: *.cob"},
        {make("no extension", dwarf), "is of no type"},
        {folderCob, "it is a folder"},
        {pipe, "it is not a regular file"},
        {folder.filePath("missing.cob"), "it does not exist"},
        {make("MODEL.cob", dwarf), "The cast list already holds a member named \"MODEL\""},
        {make((std::string(71, 'n') + ".cob").c_str(), dwarf), "is too long for a cast member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScopedRecordingDebugger reports;  // what the reader says goes to the debug output
        ModalBoxCloser boxes;
        EXPECT_FALSE(m_handler->ImportCastMember(c.path));
        // Exactly one box per refusal: a second box would mean the refusal was reported twice.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(c.message), std::string::npos) << boxes.Boxes()[0].text;
        // The cast list is compared after every case, so a refusal that added a member even
        // briefly, and left it, would show here.
        EXPECT_EQ(MemberNames(), std::vector<std::string>({"model"}));
    }

    // Root reads every file, whatever its mode says.
    if (geteuid() != 0) {
        // With mode 0 a non-root process cannot open the file. Only the count of boxes is checked
        // here, not the wording.
        const QString locked = make("locked.cob", dwarf);
        ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
        ModalBoxCloser boxes;
        EXPECT_FALSE(m_handler->ImportCastMember(locked));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(MemberNames(), std::vector<std::string>({"model"}));
    }
}

// Only the extension is stripped, in any letter case. Spaces, semicolons, UTF-8 accents and quotes
// stay in the member's name.
TEST_F(InsertMenu, NamesWithCapitalExtensionsQuotesSemicolonsAndAccentsImportCleanly)
{
    QTemporaryDir folder;
    const char* chosen[] = {"SCENE.COB", "two words.Cob", "naïve; model.cob"};
    // Qt's file dialog reads a double quote as the start of a list of names, so this one can only
    // come from elsewhere.
    const char* quoted = "a \"quoted\" model.cob";
    // fromUtf8 is needed so the accented name reaches the file system as typed.
    for (const char* name : chosen) ASSERT_TRUE(QFile::copy(kDwarf, folder.filePath(QString::fromUtf8(name))));
    ASSERT_TRUE(QFile::copy(kDwarf, folder.filePath(quoted)));
    ModalBoxCloser boxes;
    // Each name goes through the open dialog, which answers with the file selected in the folder.
    for (const char* name : chosen) {
        AnswerFileDialog(folder.filePath(QString::fromUtf8(name)));
        m_handler->OnMenuItem(InsertMenuHandler::kCastMember);
    }
    // The quoted name is imported directly, past the dialog.
    EXPECT_TRUE(m_handler->ImportCastMember(folder.filePath(quoted)));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(MemberNames(), std::vector<std::string>({"SCENE", "two words", "naïve; model", "a \"quoted\" model"}));
}

const std::string kTestModels = "/usr/share/assimp/models/";

// A model of another format is converted into a COB file on import, and the cast list receives an
// ordinary 3D member of it, named after the model's file.
TEST_F(InsertMenu, ModelsOfOtherFormatsBecomeOrdinaryThreeDMembers)
{
    // These formats need the separate assimp test models, so the test is skipped when they are
    // missing rather than failed.
    if (!std::filesystem::exists(kTestModels + "OBJ/spider.obj")) GTEST_SKIP() << "assimp-testmodels is not installed";
    ModalBoxCloser boxes;
    AnswerFileDialog(QString());
    m_handler->OnMenuItem(InsertMenuHandler::kCastMember);
    // The converted formats appear as one "3D Models" entry listing eight extensions, and the
    // first "Supported Types" filter includes them too.
    EXPECT_TRUE(m_offered.contains("3D Models (*.glb *.gltf *.obj *.fbx *.dae *.ply *.stl *.3ds)"))
        << m_offered.join(";;").toStdString();
    EXPECT_NE(m_offered.first().indexOf("*.gltf"), -1) << m_offered.first().toStdString();

    // One text format (OBJ), one binary glTF and one Collada file.
    const std::string models[] = {"OBJ/spider.obj", "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
                                  "Collada/duck.dae"};
    for (const std::string& model : models) {
        AnswerFileDialog(QString::fromStdString(kTestModels + model));
        m_handler->OnMenuItem(InsertMenuHandler::kCastMember);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_EQ(MemberNames(), std::vector<std::string>({"spider", "BoxTextured", "duck"}));
    // Each member points at a converted .cob file that exists, not at the source model.
    for (int i = 0; i < 3; ++i) {
        const Pointer<CastMember> member = m_castList->GetCastMembers()[i];
        EXPECT_STREQ(member->GetClass()->GetName(), "CastMember3D");
        const std::string path = member->GetFilePath().c_str();
        EXPECT_EQ(path.substr(path.size() - 4), ".cob");
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        MarkedSurface surface;
        member->DrawIcon(surface, SurfaceRect{0, 0, 32, 32});
        EXPECT_TRUE(surface.m_drawn);
    }
    // Imported again under the same name, it is refused like any member of that name.
    EXPECT_FALSE(m_handler->ImportCastMember(QString::fromStdString(kTestModels + "OBJ/spider.obj")));
    // The second import of spider is refused with the one duplicate-name box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("already holds a member named \"spider\""), std::string::npos);
}

// A model the converter cannot read gives the converter's reason and the one refusal; the cast
// list stays as it was.
TEST_F(InsertMenu, ModelsThatCannotBeReadAreRefusedWithTheirReason)
{
    QTemporaryDir folder;
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The dwarf is imported first, so each refusal can be checked against a cast list holding only
    // it.
    ASSERT_TRUE(m_handler->ImportCastMember(kDwarf));
    // The JSON stops inside the accessors array, so the converter cannot parse it.
    QByteArray gltf =
        "{\"asset\": {\"version\": \"2.0\"}, \"scene\": 0, \"scenes\": [{\"nodes\": [0]}], \"nodes\": [{\"mesh\": 0}], "
        "\"meshes\": [{\"primitives\": [{\"attributes\": {\"POSITION\": 0}}]}], \"accessors\": [{\"bufferView\": 0, ";
    const QString folderGlb = folder.filePath("folder.glb");
    ASSERT_TRUE(QDir().mkdir(folderGlb));
    struct Case {
        QString path;
        const char* reason;  // in what the debugger reports; none for the refusals before converting
        const char* message;
    };
    // The folder is refused before any conversion, so it has no converter reason and no error is
    // checked for it.
    const Case cases[] = {
        {make("truncated.gltf", gltf), "truncated.gltf", "Unable to load cast member!\n"},
        {make("lost.obj", "mtllib lost.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\n"),
         "the material library \"lost.mtl\" it names is missing", "Unable to load cast member!\n"},
        {make("empty.obj", QByteArray()), "the file is empty", "Unable to load cast member!\n"},
        {folderGlb, nullptr, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScopedRecordingDebugger reports;
        ModalBoxCloser boxes;
        EXPECT_FALSE(m_handler->ImportCastMember(c.path));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(c.message), std::string::npos) << boxes.Boxes()[0].text;
        // Only failures from converting must report exactly one error, which begins with "Unable
        // to import the model" and carries the converter's reason.
        if (c.reason) {
            ASSERT_EQ(reports.Errors().size(), 1u);
            EXPECT_EQ(reports.Errors()[0].rfind("Unable to import the model", 0), 0u) << reports.Errors()[0];
            EXPECT_NE(reports.Errors()[0].find(c.reason), std::string::npos) << reports.Errors()[0];
        }
        EXPECT_EQ(MemberNames(), std::vector<std::string>({"dwarf"}));
    }
}

// A conversion that takes long shows its progress, and Cancel stops the converter: the import is
// refused and the cast list stays as it was.
TEST_F(InsertMenu, ALongConversionShowsItsProgressAndCanBeCancelled)
{
    QTemporaryDir folder;
    // Written inside the block, so the file is closed and complete before the import reads it.
    const QString path = folder.filePath("large.obj");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A flat grid of 250,000 points and about half a million triangles: seconds of conversion.
        constexpr int kGrid = 500;
        std::string text;
        // About 40 bytes per point is reserved, which covers a vertex line and roughly a face
        // line.
        text.reserve(size_t(kGrid) * kGrid * 40);
        char line[80];
        // 500 × 500 vertex lines "v x y 0", one per grid point.
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x)
                text.append(line, size_t(std::snprintf(line, sizeof line, "v %d %d 0\n", x, y)));
        }
        // 499 × 499 = 249,001 squares. OBJ indices start at 1, so square (x, y) has v = y·500 + x
        // + 1, and its corners v, v+1, v+501, v+500 go around it.
        for (int y = 0; y + 1 < kGrid; ++y) {
            for (int x = 0; x + 1 < kGrid; ++x) {
                const int v = y * kGrid + x + 1;
                text.append(line, size_t(std::snprintf(line, sizeof line, "f %d %d %d %d\n", v, v + 1, v + kGrid + 1,
                                                       v + kGrid)));
            }
        }
        file.write(text.data(), qint64(text.size()));
    }
    QString shown;
    QTimer cancel;
    // Polls every 50 ms for a visible progress dialog. It keeps its label and presses Cancel, then
    // returns on later ticks when no dialog is showing.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible()) return;
        shown = progress->labelText();
        progress->cancel();
    });
    cancel.start(50);
    ScopedRecordingDebugger reports;
    ModalBoxCloser boxes;
    // The label names the model by its file name without the extension.
    EXPECT_FALSE(m_handler->ImportCastMember(path));
    EXPECT_EQ(shown, "Converting \"large\" into a 3D member...");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Unable to load cast member!\n");
    // The cancellation is reported once, as the converter's reason, with the same single refusal
    // box.
    ASSERT_EQ(reports.Errors().size(), 1u);
    EXPECT_NE(reports.Errors()[0].find("the conversion was cancelled"), std::string::npos) << reports.Errors()[0];
    // SetUp emptied the cast list, so a cancelled import must leave it empty.
    EXPECT_TRUE(MemberNames().empty());
}

// The instances on a track between two frames, by class name.
std::vector<std::string> Classes(TimeLine* timeLine, int track, int from, int to)
{
    std::vector<std::string> names;
    // The time line's list of instances on the track between the two frames, read by reference.
    Array<Pointer<Instance>>& instances = timeLine->GetInstances(track, from, to);
    for (int i = 0; i < instances.GetSize(); ++i) names.push_back(instances[i]->GetClass()->GetName().c_str());
    return names;
}

std::string Value(HasProperties* object, const char* name)
{
    String value = "<none>";
    object->GetPropertyValue(name, value);
    return value.c_str();
}

// The light covers frames 5 to 9 on track 1, so frame 7 is taken there and the script must go to
// track 2.
TEST_F(InsertMenu, AFrameScriptTakesTheFirstTrackFreeAtItsFrame)
{
    const Pointer<Instance> light = InterfaceOf<Instance>(GetPluginManager().CreateDynamicPlugin("Light"));
    light->InitialiseProperties();
    // The light is placed on track 1 from frame 5 to frame 9.
    m_timeLine->AddInstance(light, 1, 5, 9);

    // Typed into the dialog as an author would.
    QTimer typist;
    // The timer stops itself once it finds the dialog, so the number is typed only once; " 7 " is
    // read as 7.
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<FrameNumberDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        typist.stop();
        QTest::keyClicks(dialog->GetEdit(), " 7 ");
        QTest::mouseClick(dialog->GetOkButton(), Qt::LeftButton);
    });
    typist.start(10);
    // Runs the dialog modally; the typist timer answers it from inside that loop.
    m_handler->OnMenuItem(InsertMenuHandler::kFrameScript);

    ASSERT_EQ(Classes(m_timeLine, 2, 7, 7), std::vector<std::string>({"FrameScript"}));
    const Pointer<Instance> script = m_timeLine->GetInstances(2, 7, 7)[0];
    EXPECT_EQ(Value(script, "FrameStart"), "7");
    EXPECT_EQ(Value(script, "FrameStop"), "7");
    // A frame script is given a DummyCM cast member.
    EXPECT_STREQ(script->GetCastMember()->GetClass()->GetName(), "DummyCM");

    // A frame nothing covers takes track 1.
    EXPECT_TRUE(m_handler->AddFrameScript(12));
    EXPECT_EQ(Classes(m_timeLine, 1, 12, 12), std::vector<std::string>({"FrameScript"}));
}

TEST_F(InsertMenu, ALightIsWhiteAtMinusOneOneOneForTwentyOneFramesOnATrackFreeForAllOfThem)
{
    // Track 1 is taken at frame 25 only, inside the light's frames 10 to 30.
    EXPECT_TRUE(m_handler->AddFrameScript(25));
    // The light starts at the player's frame: 10, and ends 20 frames later at 30, 21 frames in
    // all.
    m_player->SetFrame(10);
    m_handler->OnMenuItem(InsertMenuHandler::kLight);

    // Track 1 is free for frames 10 to 24 but not at 25, so the light needs a track free for its
    // whole span and goes to track 2.
    ASSERT_EQ(Classes(m_timeLine, 2, 10, 30), std::vector<std::string>({"Light"}));
    const Pointer<Instance> light = m_timeLine->GetInstances(2, 10, 30)[0];
    EXPECT_EQ(Value(light, "FrameStart"), "10");
    EXPECT_EQ(Value(light, "FrameStop"), "30");
    EXPECT_STREQ(light->GetCastMember()->GetClass()->GetName(), "LightCM");
    EXPECT_TRUE(light->IsAlive());
    for (const char* colour : {"Red", "Green", "Blue"})
        EXPECT_DOUBLE_EQ(ParseReal(Value(light, colour).c_str()), 1.0) << colour;
    const std::pair<const char*, double> position[] = {{"TranslateX", -1.0}, {"TranslateY", 1.0}, {"TranslateZ", 1.0}};
    for (const auto& [name, value] : position) EXPECT_DOUBLE_EQ(ParseReal(Value(light, name).c_str()), value) << name;
}

// Stands for the cast list window: published under its name, registered as a document window,
// and counting how often its picture is redrawn.
class CountingWindow : public virtual SharedObject, public virtual MDIChildWnd, public virtual VirtualDC {
  public:
    // Published under the cast list window's name, so code that finds that window by name finds
    // this one.
    String GetSharedObjectName() override { return kCastListWindowName; }
    QWidget* GetFrameWindow() override { return nullptr; }
    // Counts the redraws the test compares instead of drawing anything.
    void RedrawVirtualDC() override { ++m_redraws; }
    // Answers to its three interfaces by name and returns null for any other.
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<CountingWindow*>(this);
        if (!std::strcmp(name, "SharedObject")) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, "MDIChildWnd")) return static_cast<MDIChildWnd*>(self);
        if (!std::strcmp(name, "VirtualDC")) return static_cast<VirtualDC*>(self);
        return nullptr;
    }
    int m_redraws = 0;
};

TEST_F(InsertMenu, EachInsertionIsOneEditAndARefusedImportNone)
{
    const Pointer<CountingWindow> window = new CountingWindow;
    GetSharedObjects().AddObject(Pointer<SharedObject>(window.Get()));
    // Registered as a document window, so it is among the windows redrawn after each edit.
    RegisterMDIChildWindow(window.Get());
    ModalBoxCloser boxes;

    // A light is one edit and one redraw, like the frame script after it.
    EXPECT_TRUE(m_handler->AddLight());
    EXPECT_EQ(window->m_redraws, 1);
    EXPECT_TRUE(m_handler->AddFrameScript(3));
    EXPECT_EQ(window->m_redraws, 2);
    // A refused import leaves the count unchanged.
    EXPECT_FALSE(m_handler->ImportCastMember("/no/such/model.cob"));
    EXPECT_EQ(window->m_redraws, 2);
    // The cast list window first, then every window after the edit.
    EXPECT_TRUE(m_handler->ImportCastMember(kDwarf));
    EXPECT_EQ(window->m_redraws, 4);

    // Unregistered and removed from the pool before the test ends, so later tests do not redraw a
    // window that no longer exists.
    UnregisterMDIChildWindow(window.Get());
    GetSharedObjects().RemoveObject(Pointer<SharedObject>(window.Get()));
}

}  // namespace
