// Selecting several instances on the time line and the Edit menu's commands on them, with the real
// core and authoring plug-ins: the gestures worked through synthetic mouse events on the window,
// each command one step that Undo takes back to the byte of the saved project, and the clipboard
// carried between projects under the program's own type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "AuthoringFakes.h"
#include "AuthoringPlugins.h"
#include "PluginEnvironment.h"
#include "Project.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "menus/ControlMenuHandler.h"
#include "menus/EditMenuHandler.h"
#include "menus/InsertMenuHandler.h"
#include "menus/ViewMenuHandler.h"
#include "project/ClipRecord.h"
#include "project/EditHistory.h"
#include "timeline/TimeLineFrame.h"
#include "timeline/TimeLineSelection.h"

namespace {

// Grid geometry of the time line: the row-header width, the frame-header height, and one cell's
// width and height. Cell() and the pixel reads below turn frames and rows into pixels with them.
constexpr int L = TimeLineFrame::kRowHeaderWidth;
constexpr int T = TimeLineFrame::kFrameHeaderHeight;
constexpr int W = TimeLineFrame::kCellWidth;
constexpr int H = TimeLineFrame::kRowHeight;
// The COB model that the cross-project paste test imports; that test is skipped when the file is
// missing.
constexpr const char* kDwarf = "/usr/share/assimp/models/COB/dwarf.cob";

// Created once per suite in SetUpTestSuite and deleted in TearDownTestSuite; the tests read its
// active flag, its timer and its main window.
AuthoringPlugins* g_plugins = nullptr;

// Makes a fresh object of the registered class `className` and asks it for the interface named by
// T::kInterfaceName. The static_cast relies on that request returning a T.
template <class T>
Pointer<T> Handler(const char* className)
{
    return static_cast<T*>(RTTIClass::FindClass(className)->CreateObject(T::kInterfaceName));
}

// The shared time line, looked up by name on every call so a NewProject in between never leaves a
// stale pointer held here.
Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

Pointer<Project> GetProject()
{
    return GetSharedInterface<Project>(kProjectName);
}

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

// Makes a Light instance and gives it its properties before placing it on `track` from frame
// `start` to `stop`, so it is complete when the time line gets it.
Pointer<Instance> AddLight(int track, int start, int stop)
{
    Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
    light->InitialiseProperties();
    GetTimeLine()->AddInstance(light, track, start, stop);
    return light;
}

// An unreadable file yields an empty array, so a failed save compares unequal to any real saved
// project.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every bar as "track:start-stop", in track order.
std::string Bars()
{
    // After ThreeBars this reads "1:1-5 2:8-12 3:3-6".
    std::string text;
    for (const PlacedInstance& placed : TimeLineSelection::AllPlaced(*GetTimeLine())) {
        if (!text.empty()) text += " ";
        text += std::to_string(placed.track) + ":" + std::to_string(placed.instance->GetFrameStart()) + "-" +
                std::to_string(placed.instance->GetFrameStop());
    }
    return text;
}

// The selected bars the same way, the primary marked with "*".
std::string Selected()
{
    // The primary is the time line's selected instance, matched by pointer against each placed
    // selected bar.
    const Pointer<Instance> primary = GetTimeLine()->GetSelectedInstance();
    std::string text;
    for (const PlacedInstance& placed : TimeLineSelection::Placed()) {
        if (!text.empty()) text += " ";
        text += std::to_string(placed.track) + ":" + std::to_string(placed.instance->GetFrameStart()) + "-" +
                std::to_string(placed.instance->GetFrameStop()) + (placed.instance == primary ? "*" : "");
    }
    return text;
}

class SelectionTest : public testing::Test {
  public:
    // The object library must be loaded before the plug-ins are created; SOLVANE_APP_DIR must be
    // set in the environment.
    static void SetUpTestSuite()
    {
        // The 3D object library, which a model member loads its data with.
        Tarn::LoadLibrary((std::string(std::getenv("SOLVANE_APP_DIR")) + "/libQVObject.so").c_str());
        g_plugins = new AuthoringPlugins;
    }
    static void TearDownTestSuite()
    {
        delete g_plugins;
        g_plugins = nullptr;
    }
    // Each test starts from a new project at frame 1 with playback stopped. The time-line window
    // is opened through the View menu's command and then found among the shared objects.
    void SetUp() override
    {
        ASSERT_TRUE(g_plugins->m_active);
        ASSERT_TRUE(m_folder.isValid());
        GetProject()->NewProject();
        GetPlayer()->SetFrame(1);
        g_plugins->m_timer->m_running = false;
        m_edit = Handler<EditMenuHandler>("EditMenuHandler");
        Handler<MenuHandler>("ViewMenuHandler")->OnMenuItem(ViewMenuHandler::kTimeLine);
        m_frame = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName));
        ASSERT_NE(m_frame, nullptr);
        // The frame grows by the difference between the wanted grid and the current one, so the
        // client area holds 40 cells and 10 rows.
        m_frame->resize(m_frame->size() + QSize(L + 40 * W, T + 10 * H) - Grid()->size());
        QApplication::processEvents();
        // Cleared so a paste never sees a clip left by an earlier test.
        QGuiApplication::clipboard()->clear();
    }
    // Deferred deletions are run here so the closed frame is gone before the next test opens its
    // own.
    void TearDown() override
    {
        if (m_frame) m_frame->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Grid() const { return m_frame->GetClientArea(); }
    QPoint Cell(int frame, int row) const
    {
        // Centre of the cell, counted from the first shown frame and row: with both at 1, Cell(10,
        // 2) lies at L + 9W + W/2 across and T + H + H/2 down.
        return QPoint(L + (frame - m_frame->GetFirstFrame()) * W + W / 2,
                      T + (row - m_frame->GetFirstRow()) * H + H / 2);
    }
    void Click(int frame, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Grid(), Qt::LeftButton, modifiers, Cell(frame, row));
    }
    // One press, one move and one release, all with the same modifiers; this is enough for both a
    // bar move and a rubber band.
    void Drag(int fromFrame, int fromRow, int toFrame, int toRow, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(Grid(), Qt::LeftButton, modifiers, Cell(fromFrame, fromRow));
        QTest::mouseMove(Grid(), Cell(toFrame, toRow));
        QTest::mouseRelease(Grid(), Qt::LeftButton, modifiers, Cell(toFrame, toRow));
    }
    // The project as a saved container holds it, byte for byte.
    QByteArray Saved()
    {
        // Each save goes to a new numbered file, so two results of Saved() never share a file and
        // can be compared byte for byte.
        const QString path = m_folder.filePath(("saved-" + std::to_string(m_saves++) + ".slv").c_str());
        EXPECT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), QFile::encodeName(path).constData()));
        return ReadFile(path);
    }
    // Three lights: track 1 frames 1-5, track 2 frames 8-12, track 3 frames 3-6.
    void ThreeBars()
    {
        AddLight(1, 1, 5);
        AddLight(2, 8, 12);
        AddLight(3, 3, 6);
        EditHistory::Get()->Clear();
        m_frame->RedrawVirtualDC();
    }
    std::string StatusText() const { return g_plugins->m_window->statusBar()->currentMessage().toStdString(); }

    QTemporaryDir m_folder;
    int m_saves = 0;
    Pointer<EditMenuHandler> m_edit;
    TimeLineFrame* m_frame = nullptr;
};

TEST_F(SelectionTest, ClicksCtrlShiftRubberBandSelectAllAndEscapeSetTheSelection)
{
    struct Case {
        const char* gesture;
        std::function<void(SelectionTest&)> work;
        const char* selected;
    };
    // Against ThreeBars: frame 10 of row 2 hits 8-12, frame 4 of row 3 hits 3-6, and frame 30 of
    // row 5 hits no bar. The band over frames 6 to 9 touches 8-12 and 3-6 but not 1-5.
    const std::vector<Case> cases = {
        {"a click selects one bar", [](SelectionTest& t) { t.Click(10, 2); }, "2:8-12*"},
        {"Ctrl+click adds a bar as the primary",
         [](SelectionTest& t) {
             t.Click(10, 2);
             t.Click(4, 3, Qt::ControlModifier);
         },
         "2:8-12 3:3-6*"},
        {"Ctrl+click on a selected bar takes it out",
         [](SelectionTest& t) {
             t.Click(10, 2);
             t.Click(4, 3, Qt::ControlModifier);
             t.Click(10, 2, Qt::ControlModifier);
         },
         "3:3-6*"},
        {"Shift+click selects every bar between, the primary staying",
         [](SelectionTest& t) {
             t.Click(3, 1);
             t.Click(10, 2, Qt::ShiftModifier);
         },
         "1:1-5* 2:8-12"},
        {"a click on one bar of a selection selects it alone",
         [](SelectionTest& t) {
             t.Click(3, 1);
             t.Click(10, 2, Qt::ControlModifier);
             t.Click(3, 1);
         },
         "1:1-5*"},
        {"a rubber band selects every bar it touches", [](SelectionTest& t) { t.Drag(6, 1, 9, 3); }, "2:8-12* 3:3-6"},
        {"a rubber band with Ctrl adds to the selection",
         [](SelectionTest& t) {
             t.Click(3, 1);
             t.Drag(20, 2, 11, 2, Qt::ControlModifier);
         },
         "1:1-5* 2:8-12"},
        {"a click on an empty cell clears the selection",
         [](SelectionTest& t) {
             t.Click(3, 1);
             t.Click(10, 2, Qt::ControlModifier);
             t.Click(30, 5);
         },
         ""},
        {"Select All selects every bar, the first the primary when there was none",
         [](SelectionTest& t) { t.m_edit->OnMenuItem(EditMenuHandler::kSelectAll); }, "1:1-5* 2:8-12 3:3-6"},
        {"Esc lets the selection go",
         [](SelectionTest& t) {
             t.m_edit->OnMenuItem(EditMenuHandler::kSelectAll);
             // Esc is worked through the control menu's Stop command.
             Handler<MenuHandler>("ControlMenuHandler")->OnMenuItem(ControlMenuHandler::kStop);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        // Every case starts from the same three bars. The unchanged step count and saved bytes
        // show that a gesture changed only the selection.
        GetProject()->NewProject();
        ThreeBars();
        const QByteArray before = Saved();
        c.work(*this);
        EXPECT_EQ(Selected(), c.selected);
        // Selecting is no edit.
        EXPECT_EQ(EditHistory::Get()->GetStepCount(), 0);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(SelectionTest, SelectedBarsAreDrawnInTheHighlightColourAndMarkedForTheViews)
{
    ThreeBars();
    Click(3, 1);
    Click(10, 2, Qt::ControlModifier);
    const QImage picture = m_frame->GetPicture();
    const QColor highlight = Grid()->palette().color(QPalette::Highlight);
    // Samples the middle of a cell 3 pixels below its row's top, assuming the first shown frame
    // and row are both 1.
    auto at = [&](int frame, int row) {
        return QColor(picture.pixel(L + (frame - 1) * W + W / 2, T + (row - 1) * H + 3));
    };
    EXPECT_EQ(at(3, 1), highlight);
    EXPECT_EQ(at(10, 2), highlight);
    EXPECT_NE(at(4, 3), highlight);
    std::string marked;
    for (const PlacedInstance& placed : TimeLineSelection::AllPlaced(*GetTimeLine()))
        marked += placed.instance->IsSelected() ? "y" : "n";
    // AllPlaced goes in track order, so "yyn" marks the bars of tracks 1 and 2 and leaves track 3
    // unmarked.
    EXPECT_EQ(marked, "yyn");
}

TEST_F(SelectionTest, DraggingASelectedBarMovesTheWholeSelectionOrNothing)
{
    ThreeBars();
    Click(3, 1);
    Click(10, 2, Qt::ControlModifier);
    const QByteArray before = Saved();
    // Two frames later and one track down: track 3 holds 3-6, which the bar of track 2 never meets.
    Drag(3, 1, 5, 2);
    EXPECT_EQ(Bars(), "2:3-7 3:3-6 3:10-14");
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), String("Move Instances"));
    EXPECT_EQ(Selected(), "2:3-7* 3:10-14");
    const QByteArray after = Saved();
    // A track down: the bar of track 2 would meet 3-6, so neither bar moves.
    Drag(12, 3, 12, 4);
    EXPECT_EQ(Bars(), "2:3-7 3:3-6 3:10-14");
    // Three frames left: the bar of track 2 would start before frame 1, so neither moves.
    Drag(12, 3, 9, 3);
    EXPECT_EQ(Bars(), "2:3-7 3:3-6 3:10-14");
    EXPECT_EQ(Saved(), after);
    // A single undo reaching the first save shows the move was one step and the two refused drags
    // added none.
    m_edit->OnMenuItem(EditMenuHandler::kUndo);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SelectionTest, EveryCommandIsOneStepThatUndoTakesBackToTheByte)
{
    struct Case {
        const char* command;
        std::function<void(SelectionTest&)> work;
        const char* step;
        const char* bars;
        const char* selected;
    };
    // Duplicate shifts the group by its span, frames 3 to 12, so 10 frames: 8-12 becomes 18-22 and
    // 3-6 becomes 13-16. Paste at frame 4 shifts it by one frame; at the primary's own track 9-13
    // would meet 8-12, so both copies go one track down.
    const std::vector<Case> cases = {
        {"Duplicate puts copies just after the bars, in their tracks",
         [](SelectionTest& t) { t.m_edit->OnMenuItem(EditMenuHandler::kDuplicate); }, "Duplicate",
         "1:1-5 2:8-12 2:18-22 3:3-6 3:13-16", "2:18-22* 3:13-16"},
        {"Paste puts the copies at the player's frame in the first free tracks from the primary's",
         [](SelectionTest& t) {
             t.m_edit->OnMenuItem(EditMenuHandler::kCopy);
             GetPlayer()->SetFrame(4);
             t.m_edit->OnMenuItem(EditMenuHandler::kPaste);
         },
         "Paste Instances", "1:1-5 2:8-12 3:3-6 3:9-13 4:4-7", "3:9-13* 4:4-7"},
        {"Cut takes the bars away and puts them on the clipboard",
         [](SelectionTest& t) {
             t.m_edit->OnMenuItem(EditMenuHandler::kCut);
             EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kClipMimeType));
         },
         "Cut", "1:1-5", ""},
        {"Delete takes the bars away", [](SelectionTest& t) { t.m_edit->OnMenuItem(EditMenuHandler::kDelete); },
         "Delete Instances", "1:1-5", ""},
        {"the Delete key does the same", [](SelectionTest& t) { QTest::keyClick(t.Grid(), Qt::Key_Delete); },
         "Delete Instances", "1:1-5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        GetProject()->NewProject();
        ThreeBars();
        // Ctrl+click toggles: after these four clicks 2:8-12 is selected again, now as the
        // primary, next to 3:3-6.
        Click(10, 2);
        Click(4, 3, Qt::ControlModifier);
        Click(10, 2, Qt::ControlModifier);
        Click(10, 2, Qt::ControlModifier);
        ASSERT_EQ(Selected(), "2:8-12* 3:3-6");
        const QByteArray before = Saved();
        c.work(*this);
        // Exactly one step per command, with the name that step shows for Undo.
        EXPECT_EQ(EditHistory::Get()->GetStepCount(), 1);
        EXPECT_EQ(EditHistory::Get()->GetUndoName(), String(c.step));
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Selected(), c.selected);
        m_edit->OnMenuItem(EditMenuHandler::kUndo);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(SelectionTest, DuplicatedBarsKeepTheirKeyFramesAndSelectedKeyFramesAreDeletedTogether)
{
    // A bar of frames 1-10 with key frames at 3 and 6; its duplicate lands just after it, at
    // 11-20.
    const Pointer<Instance> light = AddLight(1, 1, 10);
    InterfaceOf<AllowsKeyFrames>(light)->AddKeyFrame(3)->SetPropertyValue("TranslateX", "2");
    InterfaceOf<AllowsKeyFrames>(light)->AddKeyFrame(6)->SetPropertyValue("TranslateX", "3");
    EditHistory::Get()->Clear();
    Click(5, 1);
    m_edit->OnMenuItem(EditMenuHandler::kDuplicate);
    ASSERT_EQ(Bars(), "1:1-10 1:11-20");
    const std::vector<Pointer<Instance>> copies = TimeLineSelection::Instances();
    ASSERT_EQ(copies.size(), 1u);
    AllowsKeyFrames* copied = InterfaceOf<AllowsKeyFrames>(copies[0]);
    EXPECT_EQ(copied->GetKeyFrameAtOrAfter(1)->GetFrameNo(), 3);
    EXPECT_EQ(copied->GetKeyFrameAtOrAfter(4)->GetFrameNo(), 6);
    String value;
    copied->GetKeyFrameAtOrAfter(4)->GetPropertyValue("TranslateX", value);
    // Only the leading "3" is checked, so the stored text may carry a fractional part.
    EXPECT_EQ(std::string(value.c_str()).rfind('3', 0), 0u) << value.c_str();

    // The markers of frames 3 and 6 of the first bar, one with a click and one with Ctrl+click.
    Click(5, 1);
    Click(3, 1);
    Click(6, 1, Qt::ControlModifier);
    EXPECT_EQ(TimeLineSelection::KeyFrames().size(), 2u);
    const QByteArray before = Saved();
    // With key frames selected, the Delete key removes those and leaves both bars.
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(EditHistory::Get()->GetUndoName(), String("Delete Key Frames"));
    EXPECT_EQ(InterfaceOf<AllowsKeyFrames>(light)->GetKeyFrameAtOrAfter(1), nullptr);
    EXPECT_EQ(Bars(), "1:1-10 1:11-20");
    m_edit->OnMenuItem(EditMenuHandler::kUndo);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SelectionTest, APasteOfDataNotOursOrDamagedDoesNothingAndSaysSo)
{
    ThreeBars();
    Click(10, 2);
    m_edit->OnMenuItem(EditMenuHandler::kCopy);
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data(kClipMimeType);
    ASSERT_FALSE(copied.isEmpty());
    const QByteArray before = Saved();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"text", "hello", "text/plain"},
        {"other bytes under our type", "hello", kClipMimeType},
        {"a clip cut short", copied.left(copied.size() - 3), kClipMimeType},
        {"a clip with a byte more", copied + "x", kClipMimeType},
        {"a clip claiming a huge count", copied.left(12) + QByteArray("\xff\xff\xff\x7f", 4) + copied.mid(16),
         kClipMimeType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so a "Nothing" message from the previous case cannot pass this one.
        g_plugins->m_window->statusBar()->clearMessage();
        auto* data = new QMimeData;
        data->setData(c.type, c.bytes);
        // The clipboard takes ownership of the QMimeData, so a new one is made for each case.
        QGuiApplication::clipboard()->setMimeData(data);
        m_edit->OnMenuItem(EditMenuHandler::kPaste);
        // The status message must begin with "Nothing"; nothing is added to the history, and the
        // project stays byte-identical.
        EXPECT_EQ(StatusText().rfind("Nothing", 0), 0u) << StatusText();
        EXPECT_EQ(EditHistory::Get()->GetStepCount(), 0);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(SelectionTest, APasteIntoAnotherProjectBringsTheMemberAndReusesAnIdenticalOne)
{
    if (!QFile::exists(kDwarf)) GTEST_SKIP() << kDwarf << " is not installed";
    const Pointer<InsertMenuHandler> insert = Handler<InsertMenuHandler>("InsertMenuHandler");
    ASSERT_TRUE(insert->ImportCastMember(kDwarf));
    const Pointer<CastList> castList = GetSharedInterface<CastList>(kCastListName);
    ASSERT_EQ(castList->GetCastMembers().GetSize(), 1);
    const Pointer<CastMember> dwarf = castList->GetCastMembers()[0];
    Pointer<Instance> model = static_cast<Instance*>(RTTIClass::FindClass("Instance3D")->CreateObject("Instance"));
    model->InitialiseProperties();
    model->SetCastMember(dwarf);
    GetTimeLine()->AddInstance(model, 1, 2, 9);
    // Saved and opened again, the member's data is read from the project file.
    const QString first = m_folder.filePath("first.slv");
    ASSERT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), QFile::encodeName(first).constData()));
    GetProject()->NewProject();
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(first).constData()));
    m_frame->RedrawVirtualDC();
    Click(5, 1);
    m_edit->OnMenuItem(EditMenuHandler::kCopy);

    GetProject()->NewProject();
    GetPlayer()->SetFrame(20);
    // The copied bar of frames 2-9 lands at the player's frame as 20-27, bringing its cast member
    // into the empty project.
    m_edit->OnMenuItem(EditMenuHandler::kPaste);
    EXPECT_EQ(Bars(), "1:20-27");
    ASSERT_EQ(castList->GetCastMembers().GetSize(), 1);
    EXPECT_EQ(std::string(castList->GetCastMembers()[0]->GetShortName().c_str()), "dwarf");
    EXPECT_EQ(GetTimeLine()->GetInstances(1, 0, -1)[0]->GetCastMember(), castList->GetCastMembers()[0]);
    // A second paste reuses the member it brought.
    m_edit->OnMenuItem(EditMenuHandler::kPaste);
    EXPECT_EQ(castList->GetCastMembers().GetSize(), 1);
    EXPECT_EQ(Bars(), "1:20-27 2:20-27");
    // Saved and opened, the pasted project holds the member's data and both instances use it.
    const QString second = m_folder.filePath("second.slv");
    ASSERT_TRUE(GetProject()->SaveProject(Pointer<QVFile>(), QFile::encodeName(second).constData()));
    GetProject()->NewProject();
    ASSERT_TRUE(GetProject()->OpenProject(Pointer<QVFile>(), QFile::encodeName(second).constData()));
    ASSERT_EQ(castList->GetCastMembers().GetSize(), 1);
    // After the reopen the single member still loads its data, and every placed instance points to
    // it.
    EXPECT_TRUE(castList->GetCastMembers()[0]->LoadFromFile());
    for (const PlacedInstance& placed : TimeLineSelection::AllPlaced(*GetTimeLine()))
        EXPECT_EQ(placed.instance->GetCastMember(), castList->GetCastMembers()[0]);
}

}  // namespace
