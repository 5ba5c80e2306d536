// The time line window with the real core and authoring plug-ins: what it draws, where a point
// falls, how it scrolls, and the gestures of its handlers worked through synthetic mouse and key
// events on the window, as an author works them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcceleratorManager.h"
#include "AllowsKeyFrames.h"
#include "AuthoringFakes.h"
#include "AuthoringPlugins.h"
#include "CastMember.h"
#include "PluginEnvironment.h"
#include "Project.h"
#include "TimeLine.h"
#include "editors/EasingDialog.h"
#include "menus/ControlMenuHandler.h"
#include "menus/FrameNumberDialog.h"
#include "menus/ViewMenuHandler.h"
#include "timeline/TimeLineDrawing.h"
#include "timeline/TimeLineFrame.h"

namespace {

// Shorthands for the frame's layout constants; every pixel position in the tests is built from
// them, with frame f's cell starting at x = L + (f - first frame) * W and row r's at y = T + (r -
// first row) * H.
constexpr int L = TimeLineFrame::kRowHeaderWidth;
constexpr int T = TimeLineFrame::kFrameHeaderHeight;
constexpr int W = TimeLineFrame::kCellWidth;
constexpr int H = TimeLineFrame::kRowHeight;
// A grid of 40 frames by 10 rows.
constexpr int kGridWidth = L + 40 * W;
// SetUp resizes the window until its client area is exactly kGridWidth by kGridHeight, so the last
// cell in view is frame 40 of row 10, as the hit test case at (kGridWidth - 1, kGridHeight - 1)
// expects.
constexpr int kGridHeight = T + 10 * H;

// These are the fills of an unselected bar's inner cells and of its start and stop cells; the
// drawing tests compare pixels to them exactly.
const QColor kBar(128, 128, 255);
const QColor kBarEnds(64, 64, 255);

// Set once for the suite and shared by every test. It holds the loaded plug-ins, the main window
// whose m_commands records dispatched commands, and the timer whose m_running flag the tests set
// to imitate playback.
AuthoringPlugins* g_plugins = nullptr;

Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

Pointer<MenuHandler> Menu(const char* handlerClass)
{
    // The class name must be registered, since the result of FindClass is used without a check;
    // each call makes a fresh handler object.
    return static_cast<MenuHandler*>(RTTIClass::FindClass(handlerClass)->CreateObject(MenuHandler::kInterfaceName));
}

// A light from `start` to `stop` in `track`; a light has key frames and a translation.
Pointer<Instance> AddLight(int track, int start, int stop)
{
    // The light is made as an Instance and given its properties before it goes on the time line at
    // the given track and frames.
    Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
    light->InitialiseProperties();
    GetTimeLine()->AddInstance(light, track, start, stop);
    return light;
}

Pointer<KeyFrame> AddKeyFrame(Instance* instance, int number, const char* translateX = nullptr)
{
    // The number is relative to the instance's start: frame = start + number - 1, so a light from
    // frame 3 with key frame 3 has its marker on frame 5, as the drawing test notes.
    Pointer<KeyFrame> keyFrame = InterfaceOf<AllowsKeyFrames>(instance)->AddKeyFrame(number);
    // TranslateX is set as text; when it is omitted the key frame keeps the values it was made
    // with.
    if (translateX) keyFrame->SetPropertyValue("TranslateX", translateX);
    return keyFrame;
}

std::vector<int> KeyFrameNumbers(Instance* instance)
{
    std::vector<int> numbers;
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(instance);
    // Walks the key frames in order by asking each time for the first at or after the previous
    // number plus one, and stops when the lookup gives null. Example: key frames 5 and 9 give 5;
    // the search from 6 finds 9; the search from 10 finds none.
    for (Pointer<KeyFrame> k = frames->GetKeyFrameAtOrAfter(1); k;
         k = frames->GetKeyFrameAtOrAfter(k->GetFrameNo() + 1))
        numbers.push_back(k->GetFrameNo());
    return numbers;
}

// Where an instance is: "row:start-stop", or "gone".
std::string PlaceOf(Instance* instance)
{
    Pointer<TimeLine> timeLine = GetTimeLine();
    // Only tracks 1 to 20 are searched, so an instance on a deeper track reads as gone. Each row
    // is fetched with the frame range 0, -1, and the result is scanned for this instance whatever
    // its frames.
    for (int row = 1; row <= 20; ++row) {
        const Array<Pointer<Instance>>& all = timeLine->GetInstances(row, 0, -1);
        for (int i = 0; i < all.GetSize(); ++i) {
            if (all[i].Get() == instance)
                return std::to_string(row) + ":" + std::to_string(instance->GetFrameStart()) + "-" +
                       std::to_string(instance->GetFrameStop());
        }
    }
    return "gone";
}

double AnimatedTranslateX(Instance* instance, int frame)
{
    // The player is moved first so that AccumTranslateX is read at that frame. The player stays
    // there afterwards, so callers put it back; the deletion test sets frame 1 after sampling.
    // Text that atof cannot parse reads as 0.
    GetPlayer()->SetFrame(frame);
    String value;
    instance->GetPropertyValue("AccumTranslateX", value);
    return std::atof(value.c_str());
}

class TimeLineWindowTest : public testing::Test {
  protected:
    // One set of plug-ins serves every test in the suite; TearDownTestSuite deletes it and clears
    // the pointer.
    static void SetUpTestSuite() { g_plugins = new AuthoringPlugins; }
    static void TearDownTestSuite()
    {
        delete g_plugins;
        g_plugins = nullptr;
    }
    void SetUp() override
    {
        // Stops the test at once when the shared plug-ins report they are not active, before
        // anything below uses them.
        ASSERT_TRUE(g_plugins->m_active);
        // Each test starts from an empty time line at frame 1 with the timer stopped. The plug-ins
        // are shared, so bars or a set m_running left by one test would otherwise change the next.
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        GetPlayer()->SetFrame(1);
        g_plugins->m_timer->m_running = false;
        m_view = Menu("ViewMenuHandler");
        // Choosing View > Time Line creates the window and publishes it under kTimeLineWindowName,
        // which is how m_frame is found on the next line.
        m_view->OnMenuItem(ViewMenuHandler::kTimeLine);
        m_frame = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName));
        ASSERT_NE(m_frame, nullptr);
        // The grid gets its fixed size; the frame's borders and scroll bars are what they are.
        m_frame->resize(m_frame->size() + QSize(kGridWidth, kGridHeight) - Grid()->size());
        // Lets the resize and its layout take effect before the grid's size is checked.
        QApplication::processEvents();
        ASSERT_EQ(Grid()->size(), QSize(kGridWidth, kGridHeight));
    }
    void TearDown() override
    {
        // m_frame is null when SetUp stopped before finding the window. Closing it and then
        // delivering deferred deletions tears the window down before the next test opens a new
        // one.
        if (m_frame) m_frame->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Grid() const { return m_frame->GetClientArea(); }
    // The middle of a cell at the scroll position of the window.
    QPoint Cell(int frame, int row) const
    {
        // Example: scrolled so that frame 11 is first, Cell(12, 1) is L + W + W / 2 across and T +
        // H / 2 down. Frames or rows before the first shown give points left of or above the grid.
        return QPoint(L + (frame - m_frame->GetFirstFrame()) * W + W / 2,
                      T + (row - m_frame->GetFirstRow()) * H + H / 2);
    }
    QImage Redrawn() const
    {
        // GetPicture returns the off-screen image, so the redraw comes first to make the image
        // show the current time line, selection and player frame.
        m_frame->RedrawVirtualDC();
        return m_frame->GetPicture();
    }
    // The middle of a cell at the window's zoom and scroll position.
    QPoint ZoomedCell(int frame, int row) const
    {
        // The scale's current cell width is used instead of W. At a width of 1 the middle of a
        // cell is L + (frame - first), since 1 / 2 is 0.
        const int width = m_frame->GetScale().GetCellWidth();
        return QPoint(L + (frame - m_frame->GetFirstFrame()) * width + width / 2,
                      T + (row - m_frame->GetFirstRow()) * H + H / 2);
    }
    // A key typed in the main window, through the accelerator tables to its menu item's command.
    bool Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::vector<int>& commands = g_plugins->m_window->m_commands;
        // The main window's m_commands collects the commands that the accelerator tables dispatch;
        // it is cleared so that only this key's commands are counted.
        commands.clear();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // Returns false when no accelerator matched or when the key maps to more or fewer than one
        // command. Otherwise the one command runs through the menu manager, as choosing its menu
        // item does.
        if (!GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName)->TranslateAccelerators(&press) ||
            commands.size() != 1)
            return false;
        GetSharedInterface<MenuManager>(kMenuManagerName)->OnCommand(commands[0]);
        return true;
    }
    // Plain left-button gestures at cell middles, with no modifiers; a drag is Press, any number
    // of MoveTo calls, then Release.
    void Press(int frame, int row) { QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, Cell(frame, row)); }
    void MoveTo(int frame, int row) { QTest::mouseMove(Grid(), Cell(frame, row)); }
    void Release(int frame, int row) { QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, Cell(frame, row)); }
    // As the toolkit delivers a double click: press, release, press, double click, release.
    void DoubleClick(int frame, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The modifiers go on every one of the five events, so a Shift double click carries Shift
        // from the first press to the last release.
        QTest::mouseClick(Grid(), Qt::LeftButton, modifiers, Cell(frame, row));
        QTest::mousePress(Grid(), Qt::LeftButton, modifiers, Cell(frame, row));
        QTest::mouseDClick(Grid(), Qt::LeftButton, modifiers, Cell(frame, row));
        QTest::mouseRelease(Grid(), Qt::LeftButton, modifiers, Cell(frame, row));
    }

    // Right-clicks a cell; the context menu it opens, if any, is answered by choosing `item` (or
    // closed when `item` is empty). Returns the items the menu offered, "" when none opened.
    std::string RightClick(int frame, int row, const QString& item, std::function<void(EasingDialog*)> dialog = nullptr)
    {
        // Shared with the timer, which may still be waiting when no menu opened.
        auto offered = std::make_shared<std::string>();
        // Queued to run from the event loop after the press and release are sent. If a popup menu
        // is active then, its items are read and answered; otherwise the lambda returns and
        // offered stays empty.
        QTimer::singleShot(0, [offered, item, dialog] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                *offered += action->text().toStdString() + (action->isChecked() ? "*|" : "|");
            }
            if (dialog) {
                // The dialog opens once the menu has closed: looked for until it shows.
                auto* timer = new QTimer;
                auto tries = std::make_shared<int>(0);
                QObject::connect(timer, &QTimer::timeout, [timer, tries, dialog] {
                    auto* shown = dynamic_cast<EasingDialog*>(QApplication::activeModalWidget());
                    // The timer polls every 10 ms for up to 500 tries, about five seconds. Then it
                    // stops, and the assertion records that no EasingDialog appeared.
                    if (!shown && ++*tries < 500) return;
                    timer->stop();
                    timer->deleteLater();
                    ASSERT_NE(shown, nullptr);
                    dialog(shown);
                });
                timer->start(10);
            }
            // The poller is already running before the item is triggered, so it is counting when
            // the item's action opens its dialog. An empty item triggers nothing.
            for (QAction* action : menu->actions()) {
                if (!item.isEmpty() && action->text() == item) action->trigger();
            }
            // The menu is closed in every case, so a menu whose items did not match stays open no
            // longer than this lambda.
            menu->close();
        });
        QTest::mousePress(Grid(), Qt::RightButton, Qt::NoModifier, Cell(frame, row));
        QTest::mouseRelease(Grid(), Qt::RightButton, Qt::NoModifier, Cell(frame, row));
        // Runs the queued lambda if it has not run yet, so offered is final when it is read.
        QApplication::processEvents();
        return *offered;
    }

    // The View menu handler is kept for the whole test; the first test uses it to open the window
    // a second time.
    Pointer<MenuHandler> m_view;
    // Not owned: the window is closed in TearDown and destroyed through deferred deletion.
    TimeLineFrame* m_frame = nullptr;
};

TEST_F(TimeLineWindowTest, IsOneWindowPublishedWhileOpenWithTheGestureHandlersInPluginOrder)
{
    // Choosing View > Time Line while the window is open leaves one sub-window, so a second window
    // is not opened.
    m_view->OnMenuItem(ViewMenuHandler::kTimeLine);
    EXPECT_EQ(g_plugins->m_window->m_pArea->subWindowList().size(), 1);
    EXPECT_EQ(m_frame->windowTitle(), "Time Line");
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    std::string handlers;
    for (int i = 0; i < m_frame->GetInputHandlers().GetSize(); ++i)
        handlers += std::string(m_frame->GetInputHandlers()[i]->GetClass()->GetName().c_str()) + " ";
    // The handlers are listed in the order the frame holds them, by their classes' names, each
    // followed by a space.
    EXPECT_EQ(handlers, "DeleteHandler AddKeyFrameHandler KeyFrameEasingHandler MoveInstances ScrubFrames ");
    // Ctrl+W is the Top view's, not a shortcut that closes the window.
    QTest::keyClick(Grid(), Qt::Key_W, Qt::ControlModifier);
    // Delivering deferred deletions here would destroy the window had the shortcut closed it, so
    // the check below shows it is still published.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetSharedObjects().GetObject(kTimeLineWindowName), m_frame);

    m_frame->close();
    // Closing unpublishes the window once deferred deletion runs. Reopening makes a new frame,
    // which starts scrolled to frame 1.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetSharedObjects().GetObject(kTimeLineWindowName), nullptr);
    m_view->OnMenuItem(ViewMenuHandler::kTimeLine);
    m_frame = InterfaceOf<TimeLineFrame>(GetSharedObjects().GetObject(kTimeLineWindowName));
    ASSERT_NE(m_frame, nullptr);
    EXPECT_EQ(m_frame->GetFirstFrame(), 1);
}

TEST_F(TimeLineWindowTest, DrawsHeadersGridBarsKeyFramesAndTheCursor)
{
    // Apart by a row: a bar's outline reaches a pixel into the row next to it.
    const Pointer<Instance> plain = AddLight(2, 3, 8);
    const Pointer<Instance> selected = AddLight(4, 3, 8);
    AddKeyFrame(plain, 3);  // frame 5
    AddKeyFrame(plain, 6);  // frame 8, the stop frame: not drawn
    // Only row 4's bar is selected, so rows 2 and 4 show the unselected and selected colours for
    // the same frames.
    GetTimeLine()->SetSelectedInstance(selected);
    // Frame 12 is past both bars, so the red cursor runs down a column with no bar in it.
    GetPlayer()->SetFrame(12);
    const QImage picture = Redrawn();
    const QPalette palette = Grid()->palette();
    const QColor face = palette.color(QPalette::Button);
    const QColor shadow = palette.color(QPalette::Dark);
    // The light grid line is the face colour taken half way to white, channel by channel; a face
    // of 240, 240, 240 gives 247, 247, 247 with integer division.
    const QColor light((face.red() + 255) / 2, (face.green() + 255) / 2, (face.blue() + 255) / 2);

    // A number is written in the header cells of frames 1, 5 and 10 only.
    auto hasText = [&](int frame) {
        // Scans the header cell less one pixel each side and two pixels at the top and bottom, so
        // column lines and header borders are not taken for text. A pixel more than 80 below the
        // face's lightness counts as text.
        for (int x = L + (frame - 1) * W + 1; x < L + frame * W - 1; ++x) {
            for (int y = 2; y < T - 2; ++y) {
                if (picture.pixelColor(x, y).lightness() < face.lightness() - 80) return true;
            }
        }
        return false;
    };
    for (int frame : {1, 5, 10}) EXPECT_TRUE(hasText(frame)) << frame;
    for (int frame : {2, 3, 7}) EXPECT_FALSE(hasText(frame)) << frame;

    // Darker lines on both sides of columns 5 and 10, lighter ones elsewhere.
    const int below = T + 9 * H + 3;  // a row without bars
    // Reads the last pixel column of a frame's cell, where its right-hand line is drawn. Frame 4's
    // line is the left side of frame 5, so frames 4 and 5 both read dark for the lines around
    // column 5.
    auto lineRightOf = [&](int frame) { return picture.pixel(L + frame * W - 1, below); };
    for (int frame : {4, 5, 9, 10}) EXPECT_EQ(lineRightOf(frame), shadow.rgb()) << frame;
    for (int frame : {1, 2, 6, 7}) EXPECT_EQ(lineRightOf(frame), light.rgb()) << frame;

    // Bars with darker end cells; the selected one in the palette's highlight colour.
    auto at = [&](int frame, int row, int dx = W / 2, int dy = 2) {
        // dx and dy are offsets inside the cell; the default is the middle across and 2 pixels
        // below the row's top.
        return QColor(picture.pixel(L + (frame - 1) * W + dx, T + (row - 1) * H + dy));
    };
    EXPECT_EQ(at(6, 2), kBar);
    EXPECT_EQ(at(3, 2), kBarEnds);
    EXPECT_EQ(at(8, 2), kBarEnds);
    // The selected bar takes the palette's highlight inside, and the highlight passed through
    // darker(130), its brightness divided by 1.3, for its end cells.
    EXPECT_EQ(at(6, 4), QColor(palette.color(QPalette::Highlight).rgb()));
    EXPECT_EQ(at(3, 4), QColor(palette.color(QPalette::Highlight).darker(130).rgb()));
    // Frames 2 and 9 lie just outside the bar from 3 to 8 and show the base colour.
    EXPECT_EQ(at(2, 2), QColor(palette.color(QPalette::Base).rgb()));
    EXPECT_EQ(at(9, 2), QColor(palette.color(QPalette::Base).rgb()));
    // A white diamond outlined in black inside frame 5, clear of its cell's corner; none on the
    // stop frame.
    EXPECT_EQ(at(5, 2, W / 2, H / 2), QColor(Qt::white));
    EXPECT_LT(at(5, 2, W / 2, H / 4 - 1).lightness(), 128);  // its top corner, smoothed
    // A quarter of the cell in from its corner lies outside the diamond and shows the bar, while H
    // / 4 - 1 straight above the middle is on the diamond's dark outline.
    EXPECT_EQ(at(5, 2, W / 4, H / 4), kBar);
    EXPECT_EQ(at(8, 2, W / 2, H / 2), kBarEnds);
    // The dotted red cursor runs down the middle of the player's frame, and of no other.
    auto redDots = [&](int frame) {
        int dots = 0;
        // Counts pure red pixels down the middle of a frame's column. A dotted line leaves gaps,
        // so more than a quarter of the grid's height below the header is taken as the cursor.
        for (int y = T; y < kGridHeight; ++y) dots += picture.pixelColor(L + (frame - 1) * W + W / 2, y) == Qt::red;
        return dots;
    };
    EXPECT_GT(redDots(12), (kGridHeight - T) / 4);
    EXPECT_EQ(redDots(11), 0);

    // Scrolling one frame and one row moves everything of the grid by one cell.
    m_frame->OnHScroll(TimeLineFrame::kLineDown, 0);
    m_frame->OnVScroll(TimeLineFrame::kLineDown, 0);
    const QImage scrolled = m_frame->GetPicture();
    int differing = 0;
    // Below the header's lower edge, which lies on the first line of the grid.
    for (int y = T + 1; y < kGridHeight - H; ++y) {
        // The new image at (x, y) must equal the old one at (x + W, y + H), one frame right and
        // one row down. The last column and row are left out because the old image has nothing
        // beyond them.
        for (int x = L; x < kGridWidth - W; ++x) differing += scrolled.pixel(x, y) != picture.pixel(x + W, y + H);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(TimeLineWindowTest, HitTestsOnlyInsideTheGrid)
{
    struct Case {
        int x, y;
        bool hits;
        int row, frame;
    };
    // Points on each side of the grid's left edge, the header's lower edge and the right and
    // bottom edges, and coordinates near the limits of int, which the test expects to miss.
    const Case cases[] = {
        {30, 25, false, 0, 0},          {31, 25, true, 1, 1},
        {41, 21, true, 1, 1},           {42, 38, true, 2, 2},
        {31, 20, false, 0, 0},          {kGridWidth - 1, kGridHeight - 1, true, 10, 40},
        {kGridWidth, 25, false, 0, 0},  {31, kGridHeight, false, 0, 0},
        {-2000000000, 25, false, 0, 0}, {2000000000, 2000000000, false, 0, 0},
    };
    for (const Case& c : cases) {
        int row = 0;
        int frame = 0;
        // row and frame are compared only on a hit; their values after a miss are left unchecked.
        EXPECT_EQ(m_frame->HitTest(c.x, c.y, row, frame), c.hits) << c.x << "," << c.y;
        if (c.hits) {
            EXPECT_EQ(std::make_pair(row, frame), std::make_pair(c.row, c.frame)) << c.x << "," << c.y;
        }
    }
}

TEST_F(TimeLineWindowTest, ScrollsByTheBarsCodesNeverBelowOne)
{
    struct Case {
        int from;
        int code;
        int thumb;
        int to;
    };
    // Each case starts at the top, steps down from - 1 lines, then applies one code. A page is ten
    // lines, so PageDown from 5 gives 15. ThumbTrack moves by the thumb's distance from
    // kScrollRest, so these cases expect 60 from 5 to reach 15 and 20 to stop at 1.
    const Case cases[] = {
        {1, TimeLineFrame::kLineUp, 0, 1},       {1, TimeLineFrame::kLineDown, 0, 2},
        {5, TimeLineFrame::kPageUp, 0, 1},       {5, TimeLineFrame::kPageDown, 0, 15},
        {5, TimeLineFrame::kThumbTrack, 60, 15}, {5, TimeLineFrame::kThumbTrack, 20, 1},
        {30, TimeLineFrame::kTop, 0, 1},         {1, TimeLineFrame::kBottom, 0, 51},
        {7, TimeLineFrame::kEndScroll, 0, 7},    {7, TimeLineFrame::kThumbPosition, 90, 7},
    };
    for (const Case& c : cases) {
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            const bool horizontal = orientation == Qt::Horizontal;
            auto scroll = [&](int code, int thumb) {
                // The same cases run on both bars: horizontal codes move the first frame and
                // vertical ones the first row.
                horizontal ? m_frame->OnHScroll(code, thumb) : m_frame->OnVScroll(code, thumb);
            };
            auto first = [&] { return horizontal ? m_frame->GetFirstFrame() : m_frame->GetFirstRow(); };
            scroll(TimeLineFrame::kTop, 0);
            // Back at the top, c.from - 1 line steps reach the starting position, so a case from 7
            // takes six steps.
            for (int i = 1; i < c.from; ++i) scroll(TimeLineFrame::kLineDown, 0);
            scroll(c.code, c.thumb);
            EXPECT_EQ(first(), c.to) << "code " << c.code << " from " << c.from << (horizontal ? " across" : " down");
        }
    }
    // The rows end where a track could still be made; "bottom" pressed for ever stops there.
    for (int i = 0; i < 400; ++i) m_frame->OnVScroll(TimeLineFrame::kBottom, 0);
    EXPECT_EQ(m_frame->GetFirstRow(), TimeLineFrame::kLastRow);

    // The wheel scrolls rows, and frames with Shift held, a line a step.
    m_frame->OnVScroll(TimeLineFrame::kTop, 0);
    m_frame->OnHScroll(TimeLineFrame::kTop, 0);
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        // Two notches down, a delta of -240 at 120 a notch, scroll two lines: rows without Shift
        // and frames with it, both from the top, hence 3 and 3.
        QWheelEvent wheel(Cell(3, 3), Grid()->mapToGlobal(Cell(3, 3)), QPoint(), QPoint(0, -2 * 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid(), &wheel);
    }
    EXPECT_EQ(m_frame->GetFirstRow(), 3);
    EXPECT_EQ(m_frame->GetFirstFrame(), 3);

    // The real bars send their codes and rest in the middle again.
    m_frame->OnHScroll(TimeLineFrame::kTop, 0);
    QScrollBar* bar = m_frame->GetScrollBar(Qt::Horizontal);
    // One single step and one page step move the view from frame 1 to 12, and the slider's value
    // is back at kScrollRest, ready for the next relative move.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m_frame->GetFirstFrame(), 12);
    EXPECT_EQ(bar->value(), TimeLineFrame::kScrollRest);
}

// One drag of the left button: press on a cell, move through cells, release on the last one.
struct Drag {
    const char* what;
    std::vector<std::pair<int, int>> bars;  // (start, stop) in rows 1, 2, ...; the first is dragged
    std::vector<int> keyFrames;             // of the dragged bar
    std::pair<int, int> press;              // (frame, row)
    std::vector<std::pair<int, int>> moves;
    const char* place;  // of the dragged bar afterwards
    // The key frame numbers after the drag; left empty, they are expected to equal keyFrames.
    std::vector<int> keyFramesAfter;
};

TEST_F(TimeLineWindowTest, DragsBarsEndsAndKeyFramesWithinWhatIsFree)
{
    // Each case ends at the last legal place the drag reached: a move that would overlap another
    // bar, pass frame 1, put a start on its stop or put a key frame on its neighbour is ignored.
    // Example: the stop at 8 dragged to 12 gives 3-12, and the later moves to 3 and 1 leave it
    // there.
    const Drag drags[] = {
        {"a bar into a free stretch of another row", {{3, 8}, {20, 30}}, {}, {5, 1}, {{6, 1}, {12, 2}}, "2:10-15", {}},
        {"a bar over another bar", {{3, 8}, {10, 20}}, {}, {5, 1}, {{6, 1}, {12, 2}}, "1:4-9", {}},
        {"a bar left of frame 1", {{3, 8}}, {}, {5, 1}, {{4, 1}, {1, 1}}, "1:2-7", {}},
        {"the start, never onto the stop", {{3, 8}}, {}, {3, 1}, {{5, 1}, {8, 1}, {9, 1}}, "1:5-8", {}},
        {"the stop, never onto the start", {{3, 8}}, {}, {8, 1}, {{12, 1}, {3, 1}, {1, 1}}, "1:3-12", {}},
        {"a one-frame bar, which only moves", {{3, 3}}, {}, {3, 1}, {{6, 1}, {6, 2}}, "2:6-6", {}},
        {"a key frame up to its neighbour", {{3, 20}}, {5, 9}, {7, 1}, {{9, 1}, {11, 1}, {14, 1}}, "1:3-20", {7, 9}},
        {"a key frame down to its neighbour", {{3, 20}}, {5, 9}, {11, 1}, {{8, 1}, {7, 1}}, "1:3-20", {5, 6}},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        // Each drag starts from a cleared time line. Bar i goes on row i + 1, and the key frames
        // belong to the first bar.
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        std::vector<Pointer<Instance>> bars;
        for (size_t i = 0; i < drag.bars.size(); ++i)
            bars.push_back(AddLight(static_cast<int>(i) + 1, drag.bars[i].first, drag.bars[i].second));
        for (int number : drag.keyFrames) AddKeyFrame(bars[0], number);

        // The press alone selects the pressed bar, before any move.
        Press(drag.press.first, drag.press.second);
        EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), bars[0]);
        for (const auto& [frame, row] : drag.moves) MoveTo(frame, row);
        // The release is at the point of the last move, so it adds no move of its own.
        Release(drag.moves.back().first, drag.moves.back().second);

        // Key frame example: a bar from 3 with key frames 5 and 9 has them at frames 7 and 11.
        // Dragging the one at frame 7 to frame 9 makes it number 7; moves to 11 and 14 would reach
        // or pass number 9, so the result is {7, 9}.
        EXPECT_EQ(PlaceOf(bars[0]), drag.place);
        EXPECT_EQ(KeyFrameNumbers(bars[0]), drag.keyFramesAfter.empty() ? drag.keyFrames : drag.keyFramesAfter);
        // The other bars must stay where they were put, on row i + 1 with their own frames.
        for (size_t i = 1; i < bars.size(); ++i)
            EXPECT_EQ(PlaceOf(bars[i]), std::to_string(i + 1) + ":" + std::to_string(drag.bars[i].first) + "-" +
                                            std::to_string(drag.bars[i].second));
        int from = 0, fromRow = 0, to = 0, toRow = 0;
        m_frame->GetSelection(from, fromRow, to, toRow);
        // A cleared selection reads with from after to.
        EXPECT_GT(from, to) << "the selection is cleared at the release";
    }
}

TEST_F(TimeLineWindowTest, AClickSelectsABarOrMovesThePlayerAndAKeyFrameClickMovesItToo)
{
    const Pointer<Instance> bar = AddLight(1, 3, 20);
    const Pointer<KeyFrame> keyFrame = AddKeyFrame(bar, 5);  // frame 7
    // Pressing inside a bar selects its whole span, frames 3 to 20 of row 1, before the release,
    // and the player stays at frame 1.
    Press(12, 1);
    int from = 0, fromRow = 0, to = 0, toRow = 0;
    m_frame->GetSelection(from, fromRow, to, toRow);
    EXPECT_EQ(std::vector<int>({from, fromRow, to, toRow}), std::vector<int>({3, 1, 20, 1}));
    Release(12, 1);
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), bar);
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 1);

    // Frame 7 holds key frame number 5 (3 + 5 - 1); clicking it selects the key frame and moves
    // the player there.
    Press(7, 1);
    Release(7, 1);
    EXPECT_EQ(m_frame->GetSelectedKeyFrame(), keyFrame);
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 7);

    // Row 3 has no bar, so the click clears both selections and only moves the player.
    Press(25, 3);
    Release(25, 3);
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);
    EXPECT_EQ(m_frame->GetSelectedKeyFrame(), nullptr);
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 25);
}

TEST_F(TimeLineWindowTest, ShiftDoubleClickAddsAKeyFrameInsideABarOnly)
{
    struct Case {
        const char* what;
        int frame;
        bool playing;
        std::vector<int> keyFrames;
        int playerFrame;  // the click of an empty cell moves the player too
    };
    // The bar spans 3 to 12, and only frames strictly inside it take a key frame, numbered from
    // the start, so frame 7 gives 5. Clicks on the ends land on the bar and leave the player at 1;
    // frame 14 is empty grid, so the click there moves the player.
    const Case cases[] = {
        {"an inner frame", 7, false, {5}, 7}, {"the start frame", 3, false, {}, 1},
        {"the stop frame", 12, false, {}, 1}, {"outside the bar", 14, false, {}, 14},
        {"while playing", 7, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        GetPlayer()->SetFrame(1);
        m_frame->SetSelectedKeyFrame(nullptr);
        const Pointer<Instance> bar = AddLight(1, 3, 12);
        // The flag is set only around the gesture and cleared right after, so the checks below run
        // with the timer stopped.
        g_plugins->m_timer->m_running = c.playing;
        DoubleClick(c.frame, 1, Qt::ShiftModifier);
        g_plugins->m_timer->m_running = false;
        EXPECT_EQ(KeyFrameNumbers(bar), c.keyFrames);
        const bool added = !c.keyFrames.empty();
        // A key frame that was added is also selected. Otherwise none is, because the selection
        // was cleared before the gesture.
        EXPECT_EQ(m_frame->GetSelectedKeyFrame() != nullptr, added);
        EXPECT_EQ(GetPlayer()->GetCurrentFrame(), c.playerFrame);
    }
}

TEST_F(TimeLineWindowTest, ClicksDoNothingWhileThePlayerRuns)
{
    const Pointer<Instance> bar = AddLight(1, 3, 12);
    // With m_running set, the drag of the bar and the click on empty frame 20 are expected to
    // change nothing: no move, no selection and no change of player frame.
    g_plugins->m_timer->m_running = true;
    Press(5, 1);
    MoveTo(9, 2);
    Release(9, 2);
    Press(20, 2);
    Release(20, 2);
    g_plugins->m_timer->m_running = false;
    EXPECT_EQ(PlaceOf(bar), "1:3-12");
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 1);
}

TEST_F(TimeLineWindowTest, DeleteRemovesTheSelectedInstance)
{
    const Pointer<Instance> bar = AddLight(1, 3, 12);
    const Pointer<Instance> other = AddLight(2, 3, 12);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(PlaceOf(bar), "1:3-12") << "nothing selected, nothing deleted";
    // A click selects the first bar. Delete then removes it and its selection, and leaves row 2's
    // bar.
    Press(5, 1);
    Release(5, 1);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    EXPECT_EQ(PlaceOf(bar), "gone");
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);
    EXPECT_EQ(PlaceOf(other), "2:3-12");
}

TEST_F(TimeLineWindowTest, DeletingAKeyFrameKeepsTheAnimationAfterIt)
{
    struct Case {
        const char* what;
        int selectedNumber;
        std::vector<int> numbersAfter;
        int unchangedFrom;  // relative frame from which the translation is what it was
    };
    // Key frames 5, 9 and 15 have X values 2, 3 and 1. Deleting 9 changes the curve between 5 and
    // 15 but not from 15 on. For the last key frame, unchangedFrom is past relative frame 38, so
    // only the numbers and the place are checked.
    const Case cases[] = {
        {"a middle key frame", 9, {5, 15}, 15},
        {"the last key frame", 15, {5, 9}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        const int start = 3;
        const Pointer<Instance> bar = AddLight(1, start, 40);
        AddKeyFrame(bar, 5, "2.0");
        AddKeyFrame(bar, 9, "3.0");
        AddKeyFrame(bar, 15, "1.0");
        std::vector<double> before;
        // Samples the animated X at relative frames 1 to 38 (absolute frames 3 to 40) before the
        // deletion; before[r - 1] holds relative frame r.
        for (int r = 1; r <= 38; ++r) before.push_back(AnimatedTranslateX(bar, start + r - 1));

        // Sampling left the player at frame 40, so it is put back at 1 before the click.
        GetPlayer()->SetFrame(1);
        // Key frame number n sits at frame start + n - 1, so number 9 is clicked at frame 11.
        Press(start + c.selectedNumber - 1, 1);
        Release(start + c.selectedNumber - 1, 1);
        ASSERT_NE(m_frame->GetSelectedKeyFrame(), nullptr);
        QTest::keyClick(Grid(), Qt::Key_Delete);

        EXPECT_EQ(KeyFrameNumbers(bar), c.numbersAfter);
        EXPECT_EQ(PlaceOf(bar), "1:3-40");
        EXPECT_EQ(m_frame->GetSelectedKeyFrame(), nullptr);
        for (int r = c.unchangedFrom; r <= 38; ++r)
            EXPECT_NEAR(AnimatedTranslateX(bar, start + r - 1), before[r - 1], 1e-4) << "relative frame " << r;
    }
}

TEST_F(TimeLineWindowTest, PlayAndRewindLetTheSelectedKeyFrameGo)
{
    const Pointer<Instance> bar = AddLight(1, 3, 12);
    const Pointer<MenuHandler> control = Menu("ControlMenuHandler");
    // Each round selects a key frame numbered 4 and then chooses Play or Rewind followed by Stop;
    // the selection must be gone after either.
    for (int item : {ControlMenuHandler::kPlay, ControlMenuHandler::kRewind}) {
        m_frame->SetSelectedKeyFrame(AddKeyFrame(bar, 4));
        control->OnMenuItem(item);
        control->OnMenuItem(ControlMenuHandler::kStop);
        EXPECT_EQ(m_frame->GetSelectedKeyFrame(), nullptr) << item;
    }
}

TEST_F(TimeLineWindowTest, ANewProjectOrInstancesPutBackAnewLetTheSelectedKeyFrameGo)
{
    struct Case {
        const char* what;
        void (*replace)();
    };
    const Case cases[] = {
        {"File > New", [] { GetSharedInterface<Project>(kProjectName)->NewProject(); }},
        // Open and Undo make the instances anew from their records: the same bar with a key frame
        // at the same number, but not the same objects.
        {"the same bar made anew",
         [] {
             InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
             const Pointer<Instance> again = AddLight(1, 3, 12);
             AddKeyFrame(again, 4);
             GetTimeLine()->SetSelectedInstance(again);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        {
            const Pointer<Instance> bar = AddLight(1, 3, 12);
            GetTimeLine()->SetSelectedInstance(bar);
            m_frame->SetSelectedKeyFrame(AddKeyFrame(bar, 4));
            ASSERT_NE(m_frame->GetSelectedKeyFrame(), nullptr);
        }
        c.replace();
        EXPECT_EQ(m_frame->GetSelectedKeyFrame(), nullptr);
    }
}

TEST_F(TimeLineWindowTest, DoubleClickOpensThePropertiesOfTheSelection)
{
    const Pointer<Instance> bar = AddLight(1, 3, 12);
    Press(5, 1);
    Release(5, 1);
    // Whatever the editor shows, it is closed again by the author.
    QString shown;
    // Queued before the double click so that it runs while the modal editor is open; it records
    // the editor's title and closes it. If no modal widget shows, shown stays empty and the check
    // fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    DoubleClick(5, 1);
    EXPECT_EQ(shown, "Property Editor Dialog");
    // The bar is where it was, so the double click did not also drag it.
    EXPECT_EQ(PlaceOf(bar), "1:3-12");
}

}  // namespace

TEST_F(TimeLineWindowTest, AKeyFramesMarkerShowsItsEasing)
{
    const Pointer<Instance> light = AddLight(2, 3, 14);
    const struct {
        int number;
        const char* easing;
    } keys[] = {{3, "Linear"}, {5, "Hold"}, {7, "EaseIn"}, {9, "Bezier"}};
    // SetPropertyValue returns whether the easing name was accepted; each one here must be.
    for (const auto& key : keys) ASSERT_TRUE(AddKeyFrame(light, key.number)->SetPropertyValue("Easing", key.easing));
    const QImage picture = Redrawn();
    // Copies the W by H cell of key frame number n, whose frame is 3 + n - 1; its left edge is
    // therefore L + (3 + n - 2) * W.
    auto cell = [&](int number) { return picture.copy(L + (3 + number - 2) * W, T + H, W, H); };
    auto at = [&](int number, int dx, int dy) { return cell(number).pixelColor(dx, dy); };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.easing);
        EXPECT_EQ(at(key.number, W / 2, H / 2), QColor(Qt::white));  // the marker's middle
        // The square of hold reaches the corner of the marker's box; the diamond and rounded ones
        // leave it.
        EXPECT_EQ(at(key.number, W / 4, H / 4), key.number == 5 ? QColor(Qt::black) : kBar);
    }
    EXPECT_NE(cell(3), cell(7));  // a diamond for linear, a rounded marker for the eased ones
    // Whole cells are compared as images, so the ease-in and Bézier markers must draw the same
    // pixels.
    EXPECT_EQ(cell(7), cell(9));
    // Selected, the marker keeps its shape and is filled black.
    GetTimeLine()->SetSelectedInstance(light);
    // The search from 3 finds key frame number 3, the linear one, on frame 5.
    m_frame->SetSelectedKeyFrame(InterfaceOf<AllowsKeyFrames>(light)->GetKeyFrameAtOrAfter(3));
    const QImage selected = Redrawn();
    EXPECT_EQ(selected.pixelColor(L + (3 + 3 - 2) * W + W / 2, T + H + H / 2), QColor(Qt::black));
    // The corner shows the selected bar, not the black of a square marker.
    EXPECT_NE(selected.pixelColor(L + (3 + 3 - 2) * W + W / 4, T + H + H / 4), QColor(Qt::black));
}

TEST_F(TimeLineWindowTest, AKeyFramesContextMenuSetsItsEasing)
{
    const Pointer<Instance> light = AddLight(1, 1, 20);
    // The bar starts at frame 1, so key frame number 11 is also on frame 11.
    const Pointer<KeyFrame> keyFrame = AddKeyFrame(light, 11, "10.0");
    GetPlayer()->SetFrame(6);
    // The X at frame 6 with linear easing, the baseline for the ease-in value; the player stays at
    // frame 6.
    const double linearAt6 = AnimatedTranslateX(light, 6);

    // Off a marker, no menu opens.
    EXPECT_EQ(RightClick(6, 1, "Hold"), "");
    EXPECT_EQ(RightClick(11, 2, "Hold"), "");
    EXPECT_EQ(keyFrame->GetEasing().kind, EasingKind::kLinear);

    // The menu lists the easings with the current one checked. Choosing Ease In selects the key
    // frame and sets its easing.
    EXPECT_EQ(RightClick(11, 1, "Ease In"),
              "Linear*|Hold|Ease In|Ease Out|Ease In-Out|" + QString::fromUtf8("B\u00e9zier\u2026|").toStdString());
    EXPECT_EQ(m_frame->GetSelectedKeyFrame(), keyFrame);
    EXPECT_EQ(keyFrame->GetEasing().kind, EasingKind::kEaseIn);
    // The animation shown follows at once: an ease-in is behind the straight line half way.
    String shown;
    // Read without moving the player, so the value is the one refreshed at frame 6 by the easing
    // change.
    light->GetPropertyValue("AccumTranslateX", shown);
    EXPECT_LT(std::atof(shown.c_str()), linearAt6);

    // Bézier… opens the dialog on the curve; OK stores the numbers typed, Cancel nothing.
    const QString bezier = QString::fromUtf8("B\u00e9zier\u2026");
    // The first box is expected to show 0.42, and x1 keeps 0.42 after the cancelled edit; setting
    // box 3 makes y2 0.5. So box 0 holds x1 and box 3 holds y2.
    RightClick(11, 1, bezier, [](EasingDialog* dialog) {
        EXPECT_DOUBLE_EQ(dialog->GetEditor()->GetNumberBox(0)->value(), 0.42);
        dialog->GetEditor()->GetNumberBox(3)->setValue(0.5);
        dialog->accept();
    });
    EXPECT_EQ(keyFrame->GetEasing().kind, EasingKind::kBezier);
    EXPECT_FLOAT_EQ(keyFrame->GetEasing().y2, 0.5f);
    // Cancel discards the change to box 0, so x1 is unchanged.
    RightClick(11, 1, bezier, [](EasingDialog* dialog) {
        dialog->GetEditor()->GetNumberBox(0)->setValue(0.9);
        dialog->reject();
    });
    EXPECT_FLOAT_EQ(keyFrame->GetEasing().x1, 0.42f);

    // Nothing is offered while the project plays.
    g_plugins->m_timer->m_running = true;
    EXPECT_EQ(RightClick(11, 1, "Linear"), "");
    g_plugins->m_timer->m_running = false;
    EXPECT_EQ(RightClick(11, 1, "Linear").substr(0, 7), "Linear|");
    EXPECT_EQ(keyFrame->GetEasing().kind, EasingKind::kLinear);
}

TEST_F(TimeLineWindowTest, AtEveryZoomClicksAndDragsChangeTheProjectAsAtTheNormalZoom)
{
    // Each gesture stays within the first ten frames, which the widest cells still show.
    struct Gesture {
        const char* what;
        std::pair<int, int> bar;
        int keyFrame;  // 0: none
        std::pair<int, int> press;
        std::vector<std::pair<int, int>> moves;
        const char* place;
        std::vector<int> keyFramesAfter;
    };
    // At 1 pixel a cell, ZoomedCell gives x = L + frame - 1, so frames 4 and 6 are two pixels
    // apart. The drags must still shift a bar by two frames, giving 5-10 in row 2, and move key
    // frame 3 (frame 5) to number 5.
    const Gesture gestures[] = {
        {"a bar into another row", {3, 8}, 0, {4, 1}, {{6, 1}, {6, 2}}, "2:5-10", {}},
        {"the stop of a bar", {3, 8}, 0, {8, 1}, {{9, 1}, {10, 1}}, "1:3-10", {}},
        {"a key frame", {3, 9}, 3, {5, 1}, {{6, 1}, {7, 1}}, "1:3-9", {5}},
    };
    // At each width the view must still start at frame 1, so the hit test at frame 7 of row 2
    // checks ZoomedCell's arithmetic before the gestures.
    for (int width : {1, 2, 5, 12, 17, 48}) {
        SCOPED_TRACE(width);
        m_frame->SetCellWidth(width, L);
        ASSERT_EQ(m_frame->GetScale().GetCellWidth(), width);
        ASSERT_EQ(m_frame->GetFirstFrame(), 1);
        int row = 0;
        int frame = 0;
        ASSERT_TRUE(m_frame->HitTest(ZoomedCell(7, 2).x(), ZoomedCell(7, 2).y(), row, frame));
        EXPECT_EQ(std::make_pair(row, frame), std::make_pair(2, 7));
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(gesture.what);
            InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
            const Pointer<Instance> bar = AddLight(1, gesture.bar.first, gesture.bar.second);
            if (gesture.keyFrame) AddKeyFrame(bar, gesture.keyFrame);
            QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, ZoomedCell(gesture.press.first, 1));
            for (const auto& [toFrame, toRow] : gesture.moves) QTest::mouseMove(Grid(), ZoomedCell(toFrame, toRow));
            const auto& [lastFrame, lastRow] = gesture.moves.back();
            QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, ZoomedCell(lastFrame, lastRow));
            EXPECT_EQ(PlaceOf(bar), gesture.place);
            EXPECT_EQ(KeyFrameNumbers(bar), gesture.keyFramesAfter);
        }
    }
}

TEST_F(TimeLineWindowTest, TheFrameHeaderWritesNumbersThatNeverOverlapAtAnyZoom)
{
    // The player's cursor is out of sight: only the header's own lines and numbers are drawn.
    GetPlayer()->SetFrame(2000000000);
    const QColor face = Grid()->palette().color(QPalette::Button);
    const QColor shadow = Grid()->palette().color(QPalette::Dark);
    const QFontMetrics metrics(TimeLineFont());
    for (int firstFrame : {1, 96, 99990, 123456789}) {
        for (int width = TimeLineScale::kMinimumCellWidth; width <= TimeLineScale::kMaximumCellWidth; ++width) {
            SCOPED_TRACE(std::to_string(width) + " pixels from frame " + std::to_string(firstFrame));
            m_frame->SetCellWidth(width, L);
            m_frame->OnHScroll(TimeLineFrame::kTop, 0);
            // From frame 1, a thumb of kScrollRest + firstFrame - 1 moves the view by firstFrame -
            // 1 frames, so it starts at firstFrame.
            m_frame->OnHScroll(TimeLineFrame::kThumbTrack, TimeLineFrame::kScrollRest + firstFrame - 1);
            ASSERT_EQ(m_frame->GetFirstFrame(), firstFrame);
            const QImage picture = Redrawn();
            // The integer division counts the cells whose left edge lies inside the grid, so a
            // cell cut off at the right edge still counts.
            const int64_t lastFrame = firstFrame + (kGridWidth - 1 - L) / width;
            const std::vector<FrameLabel> labels =
                m_frame->GetScale().FrameLabels(metrics, firstFrame, lastFrame, L, 1, T - 1);
            ASSERT_FALSE(labels.empty());
            for (size_t i = 1; i < labels.size(); ++i)
                EXPECT_GE(labels[i].box.left() - labels[i - 1].box.right(), TimeLineScale::kLabelGap)
                    << labels[i].frame;
            // The text drawn is the labels': every dark pixel of the header's inside lies in a
            // label's rectangle or on a column line, and every label in view has text.
            auto inLabel = [&](int x) {
                return std::any_of(labels.begin(), labels.end(), [x](const FrameLabel& label) {
                    return x >= label.box.left() && x <= label.box.right();
                });
            };
            // A column line is a column of shadow pixels all the way down the header's inside. Any
            // other dark column must lie within a label.
            auto columnLine = [&](int x) {
                for (int y = 2; y < T - 2; ++y) {
                    if (picture.pixelColor(x, y) != shadow) return false;
                }
                return true;
            };
            auto dark = [&](int x) {
                for (int y = 2; y < T - 2; ++y) {
                    if (picture.pixelColor(x, y).lightness() < face.lightness() - 80) return true;
                }
                return false;
            };
            for (int x = L; x < kGridWidth; ++x) {
                if (dark(x) && !columnLine(x)) {
                    EXPECT_TRUE(inLabel(x)) << "text at x " << x;
                }
            }
            for (const FrameLabel& label : labels) {
                bool text = false;
                for (int x = std::max(label.box.left(), L); x <= std::min(label.box.right(), kGridWidth - 1); ++x)
                    text = text || dark(x);
                // A label reaching past either end of the grid may be clipped, so only labels
                // wholly in view must show text.
                if (label.box.left() >= L && label.box.right() < kGridWidth) {
                    EXPECT_TRUE(text) << label.frame;
                }
            }
        }
    }
}

TEST_F(TimeLineWindowTest, AtAPixelAFrameBarsAndKeyFrameMarkersStayVisible)
{
    // At 1 pixel a frame, frame f's column is x = L + f - 1, so key frame 10 (frame 12) is a
    // single black pixel between bar pixels at 11 and 13.
    const Pointer<Instance> bar = AddLight(1, 3, 40);
    AddKeyFrame(bar, 10);  // frame 12
    const Pointer<Instance> single = AddLight(3, 30, 30);
    m_frame->SetCellWidth(1, L);
    const QImage picture = Redrawn();
    auto at = [&](int frame, int row) { return picture.pixelColor(L + frame - 1, T + (row - 1) * H + H / 2); };
    EXPECT_EQ(at(12, 1), QColor(Qt::black)) << "the marker, a pixel wide";
    EXPECT_EQ(at(11, 1), kBar);
    EXPECT_EQ(at(13, 1), kBar);
    // Row 3 holds only the one-frame bar at frame 30: frame 27 is empty, frame 30 must still be
    // painted, and frame 45 of row 1 is past the bar's stop at 40.
    EXPECT_EQ(at(27, 3), QColor(Grid()->palette().color(QPalette::Base).rgb()));
    EXPECT_NE(at(30, 3), QColor(Grid()->palette().color(QPalette::Base).rgb())) << "a one-frame bar";
    EXPECT_EQ(at(45, 1), QColor(Grid()->palette().color(QPalette::Base).rgb()));
}

TEST_F(TimeLineWindowTest, CtrlWheelZoomsAroundThePointerAndTheViewMenuZoomsTheTimeLine)
{
    // 100 page steps of ten frames move the view from frame 1 to 1001.
    for (int i = 0; i < 100; ++i) m_frame->OnHScroll(TimeLineFrame::kPageDown, 0);
    ASSERT_EQ(m_frame->GetFirstFrame(), 1001);
    const QPoint pointer = Cell(1020, 3);
    auto wheel = [&](int steps) {
        QWheelEvent event(pointer, Grid()->mapToGlobal(pointer), QPoint(), QPoint(0, steps * 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid(), &event);
    };
    auto frameUnderPointer = [&] {
        int row = 0;
        int frame = 0;
        m_frame->HitTest(pointer.x(), pointer.y(), row, frame);
        return frame;
    };
    const struct {
        int steps;
        int width;
    } turns[] = {{2, 24}, {1, 32}, {-5, 6}, {-9, 1}, {20, 48}, {-4, 12}};
    for (const auto& turn : turns) {
        wheel(turn.steps);
        EXPECT_EQ(m_frame->GetScale().GetCellWidth(), turn.width) << turn.steps;
        // The frame under the pointer stays 1020 after each zoom, so the first frame shown is
        // recomputed around the pointer's x.
        EXPECT_EQ(frameUnderPointer(), 1020) << turn.steps;
        EXPECT_EQ(m_frame->GetFirstRow(), 1) << "the rows stay";
    }

    // The View menu's items, by their keys; Zoom to Fit shows frame 1 to the last frame held.
    AddLight(2, 10, 120);
    const struct {
        int key;
        int width;
        int firstFrame;  // 0: as it was
    } keys[] = {{Qt::Key_Equal, 16, 0}, {Qt::Key_Plus, 24, 0}, {Qt::Key_Minus, 16, 0},
                {Qt::Key_9, 4, 1},      {Qt::Key_0, 12, 0},    {Qt::Key_Minus, 8, 0}};
    for (const auto& c : keys) {
        ASSERT_TRUE(Type(c.key, Qt::ControlModifier)) << c.key;
        EXPECT_EQ(m_frame->GetScale().GetCellWidth(), c.width) << c.key;
        if (c.firstFrame) {
            EXPECT_EQ(m_frame->GetFirstFrame(), c.firstFrame) << c.key;
        }
    }
    // With a bar up to frame 2000, a fit would need less than a pixel a frame, so the width stops
    // at 1; twelve zoom-ins from there reach 48.
    AddLight(3, 900, 2000);
    ASSERT_TRUE(Type(Qt::Key_9, Qt::ControlModifier));
    EXPECT_EQ(m_frame->GetScale().GetCellWidth(), 1) << "never narrower than a pixel";
    for (int i = 0; i < 12; ++i) m_view->OnMenuItem(ViewMenuHandler::kZoomIn);
    EXPECT_EQ(m_frame->GetScale().GetCellWidth(), 48);
}

TEST_F(TimeLineWindowTest, TheZoomIsRememberedForEachProjectInTheSettings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Pointer<Project> project = GetSharedInterface<Project>(kProjectName);
    project->NewProject();
    m_frame->RedrawVirtualDC();
    // A new project saved for the first time keeps its zoom.
    m_frame->SetCellWidth(3, L);
    const std::string first = (folder.path() + "/first.slv").toStdString();
    const std::string second = (folder.path() + "/second.slv").toStdString();
    ASSERT_TRUE(project->SaveProject(nullptr, first.c_str()));
    m_frame->RedrawVirtualDC();
    EXPECT_EQ(m_frame->GetScale().GetCellWidth(), 3);
    project->NewProject();
    m_frame->RedrawVirtualDC();
    EXPECT_EQ(m_frame->GetScale().GetCellWidth(), 12) << "a new project starts at the normal zoom";
    ASSERT_TRUE(project->SaveProject(nullptr, second.c_str()));
    // The width set after the second project is saved is the one it reopens with, so the width is
    // expected to be stored for the current project when it changes, not only when the file is
    // saved.
    m_frame->SetCellWidth(32, L);

    const struct {
        const std::string& path;
        int width;
    } opened[] = {{first, 3}, {second, 32}, {first, 3}};
    for (const auto& c : opened) {
        ASSERT_TRUE(project->OpenProject(nullptr, c.path.c_str()));
        m_frame->RedrawVirtualDC();
        EXPECT_EQ(m_frame->GetScale().GetCellWidth(), c.width) << c.path;
    }
    // Ends on a new project, since SetUp only resets the time line's contents.
    project->NewProject();
    m_frame->RedrawVirtualDC();
}

TEST_F(TimeLineWindowTest, ScrubbingTheHeaderShowsEachFrameAndRunsNoFrameScript)
{
    const Pointer<Instance> lamp = AddLight(1, 1, 60);
    AddKeyFrame(lamp, 20, "4.0");
    AddKeyFrame(lamp, 50, "10.0");
    const Pointer<Instance> counter = AddLight(3, 1, 60);
    // The scripts' text refers to Counter by this name.
    ASSERT_TRUE(counter->SetPropertyValue("InstanceName", "Counter"));
    // Every frame the scrub passes has a frame script that counts its runs.
    std::vector<Pointer<Instance>> scripts;
    // Row 2 gets a one-frame frame script on each of frames 1 to 40. Each ExitFrame adds 1 to
    // Counter's TranslateY, so that property counts the runs.
    for (int frame = 1; frame <= 40; ++frame) {
        Pointer<Instance> script =
            static_cast<Instance*>(RTTIClass::FindClass("FrameScript")->CreateObject("Instance"));
        ASSERT_NE(script, nullptr);
        script->InitialiseProperties();
        ASSERT_TRUE(script->SetPropertyValue("ExitFrame", "Counter.TranslateY = Counter.TranslateY + 1"));
        GetTimeLine()->AddInstance(script, 2, frame, frame);
        scripts.push_back(script);
    }
    auto runs = [&] {
        String count;
        counter->GetPropertyValue("TranslateY", count);
        return std::atof(count.c_str());
    };
    const double before = runs();
    // The animated X at frame 40 is the reference for the scrub's last frame; the player is then
    // put back at frame 1.
    const double at40 = AnimatedTranslateX(lamp, 40);
    GetPlayer()->SetFrame(1);

    // Frame 1's header cell, half way down the header above the grid.
    const QPoint header(L + W / 2, T / 2);
    QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, header);
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 1);
    for (int frame = 2; frame <= 40; ++frame) {
        QTest::mouseMove(Grid(), QPoint(L + (frame - 1) * W + W / 2, T / 2));
        EXPECT_EQ(GetPlayer()->GetCurrentFrame(), frame);
    }
    // Beyond the grid's right edge the last frame shown stays.
    QTest::mouseMove(Grid(), QPoint(kGridWidth + 40, T / 2));
    QTest::mouseMove(Grid(), QPoint(L + 39 * W + W / 2, T / 2));
    QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, QPoint(L + 39 * W + W / 2, T / 2));
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 40);
    String shown;
    lamp->GetPropertyValue("AccumTranslateX", shown);
    EXPECT_DOUBLE_EQ(std::atof(shown.c_str()), at40);
    EXPECT_EQ(runs(), before) << "no frame script ran";
    EXPECT_EQ(PlaceOf(lamp), "1:1-60");

    // The counter counts when the project plays, and the header is not scrubbed then.
    g_plugins->m_timer->m_running = true;
    GetPlayer()->SetFrame(41);
    EXPECT_EQ(runs(), before + 1) << "frame 40's script";
    QTest::mousePress(Grid(), Qt::LeftButton, Qt::NoModifier, QPoint(L + 19 * W + W / 2, T / 2));
    QTest::mouseRelease(Grid(), Qt::LeftButton, Qt::NoModifier, QPoint(L + 19 * W + W / 2, T / 2));
    g_plugins->m_timer->m_running = false;
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 41);
}

TEST_F(TimeLineWindowTest, TheTransportKeysMoveThePlayerAndTheTimeLineFollowsIt)
{
    AddLight(1, 5, 30);
    AddLight(4, 100, 310);
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        int frame;
        int firstFrame;  // of the time line afterwards
    } cases[] = {
        {"a frame forward", Qt::Key_Period, Qt::NoModifier, 2, 1},
        {"and another", Qt::Key_Period, Qt::NoModifier, 3, 1},
        {"a frame back", Qt::Key_Comma, Qt::NoModifier, 2, 1},
        {"the last frame held", Qt::Key_End, Qt::NoModifier, 310, 310},
        {"a frame back, in view", Qt::Key_Comma, Qt::NoModifier, 309, 309},
        {"the first frame", Qt::Key_Home, Qt::NoModifier, 1, 1},
        {"never before frame 1", Qt::Key_Comma, Qt::NoModifier, 1, 1},
    };
    // The view follows the player only when the player would leave it: frames 2 and 3 stay in the
    // view from frame 1, End puts frame 310 first, and the step back to 309 moves the view to
    // start there.
    for (const auto& c : cases) {
        ASSERT_TRUE(Type(c.key, c.modifiers)) << c.what;
        EXPECT_EQ(GetPlayer()->GetCurrentFrame(), c.frame) << c.what;
        EXPECT_EQ(m_frame->GetFirstFrame(), c.firstFrame) << c.what;
    }

    // Ctrl+G asks for the frame; Cancel goes nowhere.
    for (const char* typed : {"  75 ", ""}) {
        // Queued before the key so that it runs while the dialog opened by Ctrl+G is up. It
        // accepts when text was typed and rejects otherwise, so the empty round keeps the player
        // at 75 from the first.
        QTimer::singleShot(0, [typed] {
            auto* dialog = dynamic_cast<FrameNumberDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Go to Frame");
            dialog->GetEdit()->setText(typed);
            *typed ? dialog->accept() : dialog->reject();
        });
        ASSERT_TRUE(Type(Qt::Key_G, Qt::ControlModifier));
        EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 75) << typed;
        EXPECT_EQ(m_frame->GetFirstFrame(), 75) << typed;
    }

    // Space plays and stops; while playing the frame keys do nothing, and the time line turns
    // its pages as the player moves on.
    g_plugins->m_timer->m_running = false;
    // Space starts the timer. The period and Home keys typed next are expected to leave the player
    // at 75.
    ASSERT_TRUE(Type(Qt::Key_Space));
    EXPECT_TRUE(g_plugins->m_timer->m_running);
    ASSERT_TRUE(Type(Qt::Key_Period));
    ASSERT_TRUE(Type(Qt::Key_Home));
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 75);
    // Playing is imitated by setting each frame and redrawing. The view must keep the player among
    // its 40 columns, turning a page when it runs off: from 75 the pages begin at 115, 155 and
    // then 195.
    for (int frame = 76; frame <= 200; ++frame) {
        GetPlayer()->SetFrame(frame);
        m_frame->RedrawVirtualDC();
        const int first = m_frame->GetFirstFrame();
        ASSERT_TRUE(frame >= first && frame < first + 40) << frame << " shown from " << first;
    }
    EXPECT_EQ(m_frame->GetFirstFrame(), 195) << "a page at a time";
    ASSERT_TRUE(Type(Qt::Key_Space));
    EXPECT_FALSE(g_plugins->m_timer->m_running);
}

TEST_F(TimeLineWindowTest, TheRowHeaderNamesTheMemberOfEachTracksFirstInstance)
{
    // A member with only its file path set; its short name is read back, not assumed.
    const Pointer<CastMember> member =
        static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject("CastMember"));
    ASSERT_NE(member, nullptr);
    member->SetFilePath(nullptr, "/models/dwarf.cob");
    // The later instance is added first, so the track's first instance is the one from frame 3;
    // only that one has the member.
    const Pointer<Instance> later = AddLight(2, 30, 40);
    const Pointer<Instance> first = AddLight(2, 3, 9);
    first->SetCastMember(member);
    const QString name = QString::fromUtf8(member->GetShortName().c_str());
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(TimeLineFrame::TrackMemberName(2), name);
    // Track 3 has no instance, giving an empty name.
    EXPECT_EQ(TimeLineFrame::TrackMemberName(3), "");

    // Sends a tool tip event to the grid and returns the tip's text if one shows, or an empty
    // string.
    auto tipAt = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, Grid()->mapToGlobal(at));
        QApplication::sendEvent(Grid(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A point in the row header, half way down track 2's row.
    EXPECT_EQ(tipAt(QPoint(L / 2, T + H + H / 2)), name);
}
