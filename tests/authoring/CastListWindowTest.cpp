// The cast list window with the real core and authoring plug-ins: where a point falls, how it
// scrolls, what each cell shows, and dragging a member onto the time line window worked through
// synthetic mouse events, with both windows open in one main window as an author has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <cstring>
#include <string>

#include "AuthoringFakes.h"
#include "AuthoringPlugins.h"
#include "PluginEnvironment.h"
#include "TarnException.h"
#include "TimeLine.h"
#include "castlist/CastListFrame.h"
#include "menus/ViewMenuHandler.h"
#include "timeline/TimeLineFrame.h"

namespace {

// The cell's width and height in pixels; the cases below depend on a 250-pixel-wide area holding
// four columns and a 112-pixel-high one holding two rows.
constexpr int CW = CastListFrame::kCellWidth;
constexpr int CH = CastListFrame::kCellHeight;

// Made once in SetUpTestSuite and deleted in TearDownTestSuite, so every test shares one main
// window and one set of loaded plug-ins.
AuthoringPlugins* g_plugins = nullptr;

// A member whose icon fails to draw, with a name as long as a user may type.
class BrokenMember : public virtual CastMember {
  public:
    // Every override is empty or returns nothing useful; only the name and the drawing matter to
    // the tests.
    void SetFilePath(Pointer<QVFile>, const String&) override {}
    String GetFilePath() override { return ""; }
    // Three hundred characters, far wider than a cell, so the cell test can check that the name
    // stays inside its own cell.
    String GetShortName() override { return String(std::string(300, 'W').c_str()); }
    Array<String> GetSupportedExtensions() override { return {}; }
    bool LoadFromFile() override { return false; }
    // Fills an area a hundred pixels wider than its cell on every side and then throws, so the
    // window must both clip the drawing and survive the exception.
    void DrawIcon(DrawingSurface& surface, const SurfaceRect& rect) override
    {
        surface.FillRect(SurfaceRect{rect.left - 100, rect.top - 100, rect.right + 100, rect.bottom + 100}, {});
        throw new Exception("the icon is damaged");
    }
    void* FindInterface(const char* name) const override
    {
        // Answers only to "CastMember", the interface the cast list asks for; any other name gives
        // null.
        return !std::strcmp(name, "CastMember") ? static_cast<CastMember*>(const_cast<BrokenMember*>(this)) : nullptr;
    }
};

Pointer<CastList> GetCastList()
{
    // The cast list is looked up again on each call, so every call sees the list that SetUp
    // emptied.
    return GetSharedInterface<CastList>(kCastListName);
}

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

// A model member named `name` (its data is never loaded: the icon is the class's own).
Pointer<CastMember> AddModel(const char* name)
{
    // The file path only names the member (the test reads back "dwarf", "dragon" and so on);
    // LoadFromFile is never called here.
    Pointer<CastMember> member =
        static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject("CastMember"));
    member->SetFilePath(nullptr, (std::string("/models/") + name + ".cob").c_str());
    GetCastList()->AddCastMember(member);
    return member;
}

// Every instance of the first tracks as "track:start-stop", in track order.
std::string Placed()
{
    std::string all;
    // Tracks 1 to 12 cover the ten tracks the time line window shows.
    for (int track = 1; track <= 12; ++track) {
        const Array<Pointer<Instance>>& there = GetTimeLine()->GetInstances(track, 0, -1);
        for (int i = 0; i < there.GetSize(); ++i) {
            // Null entries are skipped. Each entry adds a trailing space, so an expected string
            // such as "2:1-11 " ends with one too.
            if (there[i])
                all += std::to_string(track) + ":" + std::to_string(there[i]->GetFrameStart()) + "-" +
                       std::to_string(there[i]->GetFrameStop()) + " ";
        }
    }
    return all;
}

class CastListWindowTest : public testing::Test {
  protected:
    // Made after the application exists, because AuthoringPlugins needs it.
    static void SetUpTestSuite() { g_plugins = new AuthoringPlugins; }
    static void TearDownTestSuite()
    {
        delete g_plugins;
        g_plugins = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(g_plugins->m_active);
        // Empties the cast list and the time line, so members and instances from one test never
        // reach the next.
        for (const char* owner : {kCastListName, kTimeLineName})
            InterfaceOf<OwnsFile>(GetSharedObjects().GetObject(owner))->ResetContents();
        GetSharedInterface<Player>(kPlayerName)->SetFrame(1);
        // While this is true, a press on a cell starts no drag, as the last test checks.
        g_plugins->m_timer->m_running = false;
        m_view = static_cast<MenuHandler*>(
            RTTIClass::FindClass("ViewMenuHandler")->CreateObject(MenuHandler::kInterfaceName));
        // View > Cast List creates the frame and publishes it under kCastListWindowName, which is
        // where the next line finds it.
        m_view->OnMenuItem(ViewMenuHandler::kCastList);
        m_frame = InterfaceOf<CastListFrame>(GetSharedObjects().GetObject(kCastListWindowName));
        ASSERT_NE(m_frame, nullptr);
        m_frame->move(0, 0);
        // 250 by 112 gives four columns and two visible rows, which the cell cases and the scroll
        // cases assume.
        Resize(250, 112);
    }
    void TearDown() override
    {
        // Closing alone is not enough: the deferred deletes must run too. Otherwise the closed
        // frame stays published and the next test's View > Cast List would not create a new one.
        for (QMdiSubWindow* window : g_plugins->m_window->m_pArea->subWindowList()) window->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Cells() const { return m_frame->GetClientArea(); }
    // Gives the cells' area the size; the frame's borders and scroll bar are what they are.
    void Resize(int width, int height)
    {
        // Adds the difference between the wanted client size and the current one. Asking for
        // 250x112 on a frame whose cells are 200x100 grows the frame by 50x12.
        m_frame->resize(m_frame->size() + QSize(width, height) - Cells()->size());
        QApplication::processEvents();
        // The layout is settled by processing events, so a size that did not take fails here and
        // not later in a cell case.
        ASSERT_EQ(Cells()->size(), QSize(width, height));
    }
    // The time line window, below the cast list, with a grid of 40 frames by 10 tracks.
    TimeLineFrame* OpenTimeLine()
    {
        m_view->OnMenuItem(ViewMenuHandler::kTimeLine);
        auto* timeLine = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName));
        timeLine->move(0, 300);
        QWidget* grid = timeLine->GetClientArea();
        // A 30-pixel track header plus 40 frames of 12 pixels, and a 20-pixel frame header plus 10
        // tracks of 18 pixels; OnTimeLine uses the same offsets.
        timeLine->resize(timeLine->size() + QSize(30 + 40 * 12, 20 + 10 * 18) - grid->size());
        QApplication::processEvents();
        return timeLine;
    }
    // The middle of the time line's cell at its zoom, in the cast list's client coordinates.
    QPoint OnTimeLine(TimeLineFrame* timeLine, int frame, int track) const
    {
        // Reads the zoom's cell width, so the same frame and track map to the right pixel at any
        // zoom. At width 5, frame 8, track 2 is (30+35+2, 20+18+9) = (67, 47) in the grid.
        const int width = timeLine->GetScale().GetCellWidth();
        const QPoint cell(30 + (frame - 1) * width + width / 2, 20 + (track - 1) * 18 + 9);
        // Converted through global coordinates, because the events are sent to the cells even when
        // the point lies over another window.
        return Cells()->mapFromGlobal(timeLine->GetClientArea()->mapToGlobal(cell));
    }
    static QPoint CellMiddle(int index, int columns = 4)
    {
        // Index 5 with four columns is column 1, row 1: (CW + CW/2, CH + CH/2). This holds only
        // while the first row is not scrolled off.
        return QPoint(index % columns * CW + CW / 2, index / columns * CH + CH / 2);
    }
    // A mouse event at a point of the cells, delivered as the toolkit delivers it to the widget
    // that has the mouse (the cells, while they grab it).
    void Mouse(QEvent::Type type, QPoint at)
    {
        // Moves carry no button of their own; a press or a release names the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The left button counts as held from a press until the release, so moves in between look
        // like a drag and moves before the press look like hovering.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && m_held) ? Qt::LeftButton : Qt::NoButton;
        m_held = held != Qt::NoButton;
        QMouseEvent event(type, at, Cells()->mapToGlobal(at), button, held, Qt::NoModifier);
        // Sent straight and synchronously to the cells. A real grab would deliver them there too,
        // so points outside the cast list still reach its handler.
        QApplication::sendEvent(Cells(), &event);
    }
    void Move(QPoint at) { Mouse(QEvent::MouseMove, at); }
    void Press(QPoint at) { Mouse(QEvent::MouseButtonPress, at); }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at); }
    // Points at the cell, presses, moves to each point and lets go at the last, as an author drags.
    void Drag(int index, std::initializer_list<QPoint> path)
    {
        // Hovers first, then presses at the same point, as the toolkit would report it.
        Move(CellMiddle(index));
        Press(CellMiddle(index));
        QPoint last = CellMiddle(index);
        for (const QPoint& at : path) {
            Move(at);
            last = at;
        }
        // Lets go at the last point of the path, or at the pressed cell itself when the path is
        // empty.
        Release(last);
    }

    Pointer<MenuHandler> m_view;
    CastListFrame* m_frame = nullptr;
    bool m_held = false;
};

TEST_F(CastListWindowTest, IsOneWindowPublishedWhileOpenWithTheDragHandlerAlone)
{
    // Asking for the cast list again while it is open must not add a second sub-window.
    m_view->OnMenuItem(ViewMenuHandler::kCastList);
    EXPECT_EQ(g_plugins->m_window->m_pArea->subWindowList().size(), 1);
    EXPECT_EQ(m_frame->windowTitle(), "Cast List");
    ASSERT_EQ(m_frame->GetInputHandlers().GetSize(), 1);
    EXPECT_EQ(m_frame->GetInputHandlers()[0]->GetClass()->GetName(), "CastMemberToInstance");
    TimeLineFrame* timeLine = OpenTimeLine();
    // The drag handler belongs to the cast list alone; the time line window must not carry one as
    // well.
    for (int i = 0; i < timeLine->GetInputHandlers().GetSize(); ++i)
        EXPECT_NE(timeLine->GetInputHandlers()[i]->GetClass()->GetName(), "CastMemberToInstance");

    m_frame->close();
    // The frame is unpublished only once its deferred deletion has run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetSharedObjects().GetObject(kCastListWindowName), nullptr);
    m_view->OnMenuItem(ViewMenuHandler::kCastList);
    m_frame = InterfaceOf<CastListFrame>(GetSharedObjects().GetObject(kCastListWindowName));
    EXPECT_NE(m_frame, nullptr);
}

TEST_F(CastListWindowTest, FindsTheMemberOfTheCellUnderAPoint)
{
    for (int i = 0; i < 9; ++i) AddModel(("m" + std::to_string(i)).c_str());
    m_frame->RedrawVirtualDC();
    ASSERT_EQ(m_frame->GetColumns(), 4);
    const Array<Pointer<CastMember>>& members = GetCastList()->GetCastMembers();
    struct Case {
        // An index of -1 means the call must leave the variable as it was set, i.e. the point is
        // in no cell.
        int x, y, firstRowScrolls, index;  // index -1: not written
        bool found;
    };
    const Case cases[] = {
        {200, 60, 0, 7, true},   {5, 5, 0, 0, true},      {61, 1, 0, 1, true},   {1, 57, 0, 4, true},
        {200, 60, 1, 11, false}, {0, 30, 0, -1, false},   {30, 0, 0, -1, false}, {240, 30, 0, -1, false},
        {249, 30, 0, -1, false}, {30, 112, 0, -1, false}, {30, 111, 0, 4, true},
    };
    for (const Case& c : cases) {
        // Back to the top before each case, so only its own scrolls count.
        m_frame->OnVScroll(CastListFrame::kTop, 0);
        for (int i = 0; i < c.firstRowScrolls; ++i) m_frame->OnVScroll(CastListFrame::kLineDown, 0);
        int index = -1;
        const Pointer<CastMember> member = m_frame->GetCastMemberAt(c.x, c.y, index);
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        EXPECT_EQ(member, c.found ? members[c.index] : Pointer<CastMember>()) << c.x << "," << c.y;
    }

    // Narrower than a cell: no columns, nothing found, nothing but the face drawn.
    Resize(50, 112);
    int index = -1;
    EXPECT_EQ(m_frame->GetCastMemberAt(10, 10, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(m_frame->GetColumns(), 0);
    const QImage picture = m_frame->GetPicture();
    const QRgb face = Cells()->palette().color(QPalette::Button).rgb();
    // Every pixel must be the button face: not a cell is drawn, even with nine members.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(picture.pixel(x, y), face) << x << "," << y;
    }
}

TEST_F(CastListWindowTest, ScrollRangeFollowsTheMembersAndTheHeight)
{
    for (int i = 0; i < 9; ++i) AddModel(("m" + std::to_string(i)).c_str());
    m_frame->RedrawVirtualDC();
    struct Case {
        int width, height, maximum, page;
    };
    // Nine members in four columns make three rows. At 112 pixels two rows show and the bar ends
    // at 2; 168 and 400 pixels show them all, so the bar ends at 0. At width 130 two columns make
    // five rows, and the bar ends at 4.
    for (const Case& c : {Case{250, 112, 2, 2}, Case{250, 168, 0, 3}, Case{250, 400, 0, 7}, Case{130, 112, 4, 2},
                          Case{50, 112, 0, 2}}) {
        Resize(c.width, c.height);
        QScrollBar* bar = m_frame->GetScrollBar();
        EXPECT_EQ(bar->minimum(), 0) << c.width << "x" << c.height;
        EXPECT_EQ(bar->maximum(), c.maximum) << c.width << "x" << c.height;
        // The page step is only checked when there is something to scroll.
        if (c.maximum > 0) {
            EXPECT_EQ(bar->pageStep(), c.page) << c.width << "x" << c.height;
        }
        EXPECT_EQ(m_frame->GetFirstRow(), 0);
    }

    // Up at the top stays there; the codes move the first row within the bar's range.
    Resize(250, 112);
    struct Step {
        int code, thumb, firstRow;
    };
    const Step steps[] = {
        {CastListFrame::kLineUp, 0, 0},    {CastListFrame::kPageDown, 0, 1},   {CastListFrame::kLineDown, 0, 2},
        {CastListFrame::kLineDown, 0, 2},  {CastListFrame::kTop, 0, 0},        {CastListFrame::kBottom, 0, 2},
        {CastListFrame::kPageUp, 0, 1},    {CastListFrame::kThumbTrack, 0, 0}, {CastListFrame::kThumbPosition, 2, 2},
        {CastListFrame::kEndScroll, 0, 2},
    };
    for (const Step& s : steps) {
        m_frame->OnVScroll(s.code, s.thumb);
        EXPECT_EQ(m_frame->GetFirstRow(), s.firstRow) << "code " << s.code;
        EXPECT_EQ(m_frame->GetScrollBar()->value(), s.firstRow) << "code " << s.code;
    }
    // A real click on the bar's lower arrow scrolls a row.
    m_frame->OnVScroll(CastListFrame::kTop, 0);
    // Goes through the scroll bar itself, not OnVScroll, so the bar's signal must reach the frame.
    m_frame->GetScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_frame->GetFirstRow(), 1);
}

TEST_F(CastListWindowTest, EachCellShowsItsIconAndNameAndABrokenMemberSpoilsNoOther)
{
    AddModel("dwarf");
    AddModel("dragon");
    AddModel("troll");
    // Index 3 puts the broken member at the end of the first row, with "after" as index 4 starting
    // the second row.
    GetCastList()->AddCastMember(new BrokenMember);  // the last of the first row
    AddModel("after");
    m_frame->RedrawVirtualDC();
    const QImage picture = m_frame->GetPicture();
    const QPalette palette = Cells()->palette();
    const QRgb face = palette.color(QPalette::Button).rgb();
    auto differing = [&](QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) count += picture.pixel(x, y) != face;
        }
        return count;
    };
    // Cell 3 is the broken one and is skipped. The upper box must hold more than 40 non-face
    // pixels (the icon) and the lower strip more than 5 (the name).
    for (int index : {0, 1, 2, 4}) {
        const int left = index % 4 * CW;
        const int top = index / 4 * CH;
        EXPECT_GT(differing(QRect(QPoint(left + 2, top + 2), QPoint(left + CW - 4, top + CH - 14))), 40) << index;
        EXPECT_GT(differing(QRect(QPoint(left + 2, top + CH - 12), QPoint(left + CW - 3, top + CH - 3))), 5) << index;
        // Upper and left edges in shadow, lower and right in highlight.
        EXPECT_EQ(picture.pixel(left + 20, top), palette.color(QPalette::Dark).rgb()) << index;
        EXPECT_EQ(picture.pixel(left, top + 20), palette.color(QPalette::Dark).rgb()) << index;
        EXPECT_EQ(picture.pixel(left + 20, top + CH - 1), palette.color(QPalette::Light).rgb()) << index;
        EXPECT_EQ(picture.pixel(left + CW - 1, top + 20), palette.color(QPalette::Light).rgb()) << index;
    }
    // The broken member's name and its icon stay inside its own cell: right of the last column is
    // untouched, and nothing spilled into the row below.
    EXPECT_EQ(differing(QRect(QPoint(4 * CW, 0), QPoint(249, 111))), 0);
    // The cell below the broken one, a point inside cell 2 and the broken cell's own corner all
    // stay the face color.
    for (const QPoint& at : {QPoint(3 * CW + 1, CH + 1), QPoint(2 * CW + 1, 1), QPoint(3 * CW + 1, 1)})
        EXPECT_EQ(picture.pixel(at), face) << at.x() << "," << at.y();
}

TEST_F(CastListWindowTest, DroppingAMemberOnTheTimeLineAddsAnInstanceOverElevenFreeFrames)
{
    AddModel("dwarf");
    TimeLineFrame* timeLine = OpenTimeLine();
    // Track 3 is taken at frame 30.
    Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
    light->InitialiseProperties();
    GetTimeLine()->AddInstance(light, 3, 30, 30);
    struct Case {
        int frame, track;
        const char* added;  // the instances of track 2 and 3 afterwards
    };
    // The instance spans the eleven frames centred on the drop frame: frame 20 gives 15-25. Frame
    // 3 would start at -2, and the result is 1-11. A span that would overlap the light at 30 adds
    // nothing.
    const Case cases[] = {
        {3, 2, "2:1-11 3:30-30 "},   {20, 2, "2:15-25 3:30-30 "}, {25, 3, "3:30-30 "},  // 20 to 30 is not free
        {35, 3, "3:30-30 "},                                                            // nor 30 to 40
        {36, 3, "3:30-30 3:31-41 "},
    };
    for (const Case& c : cases) {
        // The reset also removes the light, so the next line puts it back before each case.
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        GetTimeLine()->AddInstance(light, 3, 30, 30);
        // Passes over frame 10, track 5 first, so the target shown during the drag must move to
        // the final cell.
        Drag(0, {OnTimeLine(timeLine, 10, 5), OnTimeLine(timeLine, c.frame, c.track)});
        EXPECT_EQ(Placed(), c.added) << c.frame << "/" << c.track;
        int fromFrame, fromRow, toFrame, toRow;
        timeLine->GetSelection(fromFrame, fromRow, toFrame, toRow);
        // After the drop the selection is empty (its start lies after its end) and no instance is
        // selected.
        EXPECT_GT(fromFrame, toFrame) << "the target is no longer shown";
        EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);
    }
}

TEST_F(CastListWindowTest, AMemberDroppedOnTheTimeLineLandsInTheSameFramesAtEveryZoom)
{
    AddModel("dwarf");
    TimeLineFrame* timeLine = OpenTimeLine();
    for (int width : {1, 2, 5, 12, 17, 48}) {
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        // At width 1 a frame is a single pixel, so the centre must fall exactly on frame 8 for
        // "2:3-13" to hold.
        timeLine->SetCellWidth(width, 30);
        Drag(0, {OnTimeLine(timeLine, 4, 5), OnTimeLine(timeLine, 8, 2)});
        EXPECT_EQ(Placed(), "2:3-13 ") << width;
    }
    // Puts the zoom back to normal size after the last width tried.
    timeLine->ZoomToNormalSize();
}

TEST_F(CastListWindowTest, ReleasingAnywhereElseOrPressingWhilePlayingAddsNothing)
{
    AddModel("dwarf");
    TimeLineFrame* timeLine = OpenTimeLine();
    m_view->OnMenuItem(ViewMenuHandler::kCamera);
    QWidget* camera = g_plugins->m_window->m_pArea->activeSubWindow();
    // Moved to x 600, clear of the cast list and of the time line placed at y 300.
    camera->move(600, 0);
    QApplication::processEvents();
    const QPoint overCamera = Cells()->mapFromGlobal(camera->mapToGlobal(camera->rect().center()));
    const QPoint outside = Cells()->mapFromGlobal(g_plugins->m_window->mapToGlobal(QPoint(-300, -300)));
    // Cell 3 is empty with one member, so a release there finds no member.
    const QPoint empty = CellMiddle(3);
    // Each drag passes over the time line first, so a target was shown before the release
    // elsewhere. The pressed member and the mouse grab must both be gone afterwards.
    for (const QPoint& at : {overCamera, outside, empty}) {
        Drag(0, {OnTimeLine(timeLine, 10, 2), at});
        EXPECT_EQ(Placed(), "") << at.x() << "," << at.y();
        EXPECT_EQ(m_frame->GetPressedCastMember(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    // Over the time line, the target showed as its selection while the drag went on.
    Move(CellMiddle(0));
    Press(CellMiddle(0));
    Move(OnTimeLine(timeLine, 3, 2));
    int fromFrame, fromRow, toFrame, toRow;
    timeLine->GetSelection(fromFrame, fromRow, toFrame, toRow);
    // Frame 3 shows as frames 1 to 11 on track 2, the same span a drop there would add.
    EXPECT_EQ(std::to_string(fromFrame) + "," + std::to_string(fromRow) + "-" + std::to_string(toFrame) + "," +
                  std::to_string(toRow),
              "1,2-11,2");
    Move(outside);
    Release(outside);
    EXPECT_EQ(Placed(), "");
    // Nor does it stay shown once the drag is over.
    timeLine->GetSelection(fromFrame, fromRow, toFrame, toRow);
    EXPECT_GT(fromFrame, toFrame);

    // While the player runs a press starts nothing.
    g_plugins->m_timer->m_running = true;
    Drag(0, {OnTimeLine(timeLine, 10, 2)});
    EXPECT_EQ(Placed(), "");
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(CastListWindowTest, TheDraggedCellIsShadedAndOutlinedInBlackUntilTheRelease)
{
    AddModel("dwarf");
    AddModel("dragon");
    OpenTimeLine();
    const QPalette palette = Cells()->palette();
    const QRgb black = QColor(Qt::black).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb face = palette.color(QPalette::Button).rgb();
    struct Look {
        QRgb inside, top, left, bottom, right;
    };
    auto look = [&](int index) {
        const QImage& p = m_frame->GetPicture();
        // index*CW is only right for cells in the first row, which holds both members here.
        const int left = index * CW;
        return Look{p.pixel(left + 1, 1), p.pixel(left + 20, 0), p.pixel(left, 20), p.pixel(left + 20, CH - 1),
                    p.pixel(left + CW - 1, 20)};
    };
    auto expect = [&](int index, Look want) {
        const Look got = look(index);
        EXPECT_EQ(got.inside, want.inside) << index;
        EXPECT_EQ(got.top, want.top) << index;
        EXPECT_EQ(got.left, want.left) << index;
        EXPECT_EQ(got.bottom, want.bottom) << index;
        EXPECT_EQ(got.right, want.right) << index;
    };
    const Look normal{face, shadow, shadow, highlight, highlight};
    Move(CellMiddle(1));
    Press(CellMiddle(1));
    Move(CellMiddle(0));
    // While dragged, the pressed cell's inside turns to the shadow color and all four edges turn
    // black; the cell under the pointer keeps its normal look.
    expect(1, Look{shadow, black, black, black, black});
    expect(0, normal);
    Release(CellMiddle(0));
    // After the release both cells are back to the normal face, shadow and highlight.
    expect(0, normal);
    expect(1, normal);
}

}  // namespace
