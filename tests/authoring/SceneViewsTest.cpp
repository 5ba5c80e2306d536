// The OpenGL document windows and the scene views: layout in the frame, the view set-ups, picking
// on the user-interface thread and on another thread, how events reach the input handlers, and
// how overlapping views stack and take clicks. The suite runs once on each hosting of the views
// (SOLVANE_VIEW_HOSTING).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <thread>

#include "AuthoringFakes.h"
#include "InputEvents.h"
#include "RecordingDebugger.h"
#include "SceneLock.h"
#include "ViewInput.h"
#include "module/AtelierInterfaces.h"
#include "views/OGLFrame.h"
#include "views/SceneViews.h"

namespace {

// Every handler writes what it saw into one log: "First:LDown", "Second:Key 65" and so on.
std::vector<std::string> g_events;

class LoggingHandler : public virtual BasePlugin, public virtual InputEventHandler {
  public:
    bool OnMouseMove(int, int, InputEventSource* s) override { return Log("Move", s); }
    bool OnLButtonDown(int, int, InputEventSource* s) override { return Log("LDown", s); }
    bool OnLButtonUp(int, int, InputEventSource* s) override { return Log("LUp", s); }
    bool OnLButtonDblClk(int, int, InputEventSource* s) override { return Log("LDbl", s); }
    bool OnRButtonDown(int, int, InputEventSource* s) override { return Log("RDown", s); }
    bool OnRButtonUp(int, int, InputEventSource* s) override { return Log("RUp", s); }
    bool OnRButtonDblClk(int, int, InputEventSource* s) override { return Log("RDbl", s); }
    bool OnMButtonDown(int, int, InputEventSource* s) override { return Log("MDown", s); }
    bool OnMButtonUp(int, int, InputEventSource* s) override { return Log("MUp", s); }
    bool OnMButtonDblClk(int, int, InputEventSource* s) override { return Log("MDbl", s); }
    bool OnKeyDown(int key, InputEventSource* s) override { return Log("Key " + std::to_string(key), s); }
    bool OnKeyUp(int key, InputEventSource* s) override { return Log("KeyUp " + std::to_string(key), s); }

  protected:
    virtual const char* Name() const = 0;
    // Whether this handler consumes the event it just logged.
    virtual bool Consumes(const std::string&, InputEventSource*) { return false; }

  private:
    bool Log(const std::string& event, InputEventSource* source)
    {
        g_events.push_back(std::string(Name()) + ":" + event);
        return Consumes(event, source);
    }
};

// Holds the input from a left press to the left release; consumes the A key.
class FirstHandler : public LoggingHandler {
    TARN_CLASS(FirstHandler)
  public:
    bool AttachToSource(InputEventSource*) override { return true; }

  protected:
    const char* Name() const override { return "First"; }
    bool Consumes(const std::string& event, InputEventSource* source) override
    {
        if (event == "LDown") source->SetInputCapture(this);
        if (event == "LUp") source->ReleaseInputCapture();
        return event == "Key 65";
    }
};

class SecondHandler : public LoggingHandler {
    TARN_CLASS(SecondHandler)
  public:
    bool AttachToSource(InputEventSource*) override { return true; }

  protected:
    const char* Name() const override { return "Second"; }
};

class RefusingHandler : public LoggingHandler {
    TARN_CLASS(RefusingHandler)
  public:
    bool AttachToSource(InputEventSource*) override { return false; }

  protected:
    const char* Name() const override { return "Refusing"; }
};

}  // namespace

TARN_REGISTER_CLASS(FirstHandler, BasePlugin, FirstHandler, InputEventHandler);
TARN_REGISTER_CLASS(SecondHandler, BasePlugin, SecondHandler, InputEventHandler);
TARN_REGISTER_CLASS(RefusingHandler, BasePlugin, RefusingHandler, InputEventHandler);

namespace {

class SceneViews : public testing::Test {
  protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i)
            m_player->m_instances[i] =
                static_cast<Instance*>(RTTIClass::FindClass("FrameScript")->CreateObject("Instance"));
        g_events.clear();
    }

    // A shown frame with a view of `viewClass`, its picture drawn.
    OGLFrame* OpenView(const char* viewClass, OGLFrame** slot = nullptr)
    {
        OGLFrame* frame = new OGLFrame(slot);
        m_window.m_pArea->addSubWindow(frame);
        frame->resize(440, 360);
        frame->SetOGLWndClass(viewClass);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        if (frame->GetView()) {
            EXPECT_TRUE(QTest::qWaitFor([frame] { return frame->GetView()->IsReady(); }));
        }
        return frame;
    }
    static SceneViewBase* ViewOf(OGLFrame* frame) { return static_cast<SceneViewBase*>(frame->GetView()); }

    DocumentWindow m_window;
    Published<TwoSquaresPlayer> m_player;
};

TEST_F(SceneViews, FramesLayTheirViewsOutAndShowANoticeWithoutOne)
{
    OGLFrame* front = OpenView("FrontView");
    OGLFrame* camera = OpenView("CameraView");
    // Every view fills its frame, whatever its projection; the frame hints the size views open at.
    for (OGLFrame* frame : {front, camera}) EXPECT_EQ(frame->GetView()->geometry(), frame->GetClientArea()->rect());
    EXPECT_EQ(front->sizeHint(), QSize(OGLFrame::kInitialWidth, OGLFrame::kInitialHeight));

    ScopedRecordingDebugger debugger;
    OGLFrame* none = OpenView("NoSuchView");
    EXPECT_EQ(none->GetView(), nullptr);
    ASSERT_EQ(debugger.Errors().size(), 1u);
    EXPECT_NE(debugger.Errors()[0].find("NoSuchView"), std::string::npos);
    // The notice is drawn in the window's text colour on the window colour.
    const QImage picture = none->GetClientArea()->grab().toImage();
    const QColor text = none->GetClientArea()->palette().color(QPalette::WindowText);
    bool written = false;
    for (int y = 0; y < picture.height() && !written; ++y)
        for (int x = 0; x < picture.width() && !written; ++x) written = picture.pixelColor(x, y) == text;
    EXPECT_TRUE(written);
}

TEST_F(SceneViews, FramesLeaveTheKeysOfTheirSystemMenuToTheAccelerators)
{
    // Ctrl+W opens the Top view: it must not close the active view instead.
    OGLFrame* frame = OpenView("CameraView");
    ASSERT_NE(frame->systemMenu(), nullptr);
    for (const QAction* action : frame->systemMenu()->actions())
        EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
}

TEST_F(SceneViews, ClosingAFrameEmptiesItsCreatorsSlot)
{
    OGLFrame* slot = nullptr;
    slot = OpenView("TopView", &slot);
    ASSERT_NE(slot, nullptr);
    slot->close();
    EXPECT_TRUE(QTest::qWaitFor([&slot] { return slot == nullptr; }));
}

TEST_F(SceneViews, PanAndZoomMeanWhatEachViewShows)
{
    struct Case {
        const char* view;
        Float3 translation, rotation;
    };
    const Case cases[] = {
        {"CameraView", Float3(0, 0, 0), Float3(0, 0, 0)},
        {"FrontView", Float3(1, 2, 0), Float3(0, 0, 0)},
        {"SideView", Float3(0, 2, 3), Float3(0, 90, 0)},
        {"TopView", Float3(1, 0, 3), Float3(90, 0, 0)},
    };
    for (const Case& c : cases) {
        OGLFrame* frame = OpenView(c.view);
        SceneView* view = InterfaceOf<SceneView>(frame->GetView());
        ASSERT_NE(view, nullptr) << c.view;
        const bool camera = std::string(c.view) == "CameraView";
        const Float3 zoom = view->GetViewScale();
        EXPECT_EQ(zoom[0], camera ? 0.0f : 1.0f) << c.view;
        view->SetViewTranslation(Float3(1, 2, 3));
        view->SetViewRotation(Float3(4, 5, 6));
        view->SetViewScale(Float3(2, 7, 7));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view->GetViewTranslation()[i], c.translation[i]) << c.view << " " << i;
            EXPECT_EQ(view->GetViewRotation()[i], c.rotation[i]) << c.view << " " << i;
            EXPECT_EQ(view->GetViewScale()[i], camera ? 0.0f : 2.0f) << c.view << " " << i;
        }
    }
}

TEST_F(SceneViews, APickFindsTheNearerOfTwoOverlappingModelsAndNothingInEmptySpace)
{
    for (const char* viewClass : {"CameraView", "FrontView"}) {
        SceneViewBase* view = ViewOf(OpenView(viewClass));
        ASSERT_NE(view, nullptr);
        const QPoint centre(view->width() / 2, view->height() / 2);
        // Inside the far square only: 2 units right of the centre, at 25 pixels a unit in the front
        // view and about 26 at the far square's distance in the camera view.
        const int aside = std::string(viewClass) == "CameraView" ? 55 : 50;
        EXPECT_EQ(view->GetInstanceAt(centre.x(), centre.y()), m_player->m_instances[0]) << viewClass;
        EXPECT_EQ(view->GetInstanceAt(centre.x() + aside, centre.y()), m_player->m_instances[1]) << viewClass;
        EXPECT_EQ(view->GetInstanceAt(3, 3), nullptr) << viewClass;

        // The picture agrees: the near square in front, black around the stage.
        const QImage picture = view->GrabFramebuffer();
        EXPECT_EQ(picture.pixelColor(centre), QColor(Qt::red)) << viewClass;
        EXPECT_EQ(picture.pixelColor(centre.x() + aside, centre.y()), QColor(Qt::blue)) << viewClass;
        EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::black)) << viewClass;
    }
}

TEST_F(SceneViews, APickFromAnotherThreadDrawsThroughItsOwnContextAndAgrees)
{
    SceneViewBase* view = ViewOf(OpenView("CameraView"));
    ASSERT_NE(view, nullptr);
    const int x = view->width() / 2;
    const int y = view->height() / 2;
    Pointer<Instance> near;
    Pointer<Instance> nothing;
    std::thread picking([&] {
        SceneGuard scene;
        near = view->GetInstanceAt(x, y);
        nothing = view->GetInstanceAt(2, 2);
    });
    picking.join();
    EXPECT_EQ(near, m_player->m_instances[0]);
    EXPECT_EQ(nothing, nullptr);
    const std::vector<std::thread::id> threads = m_player->PickThreads();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    // The user-interface thread's own context is untouched and still picks.
    EXPECT_EQ(view->GetInstanceAt(x, y), m_player->m_instances[0]);
}

// Two cascaded views overlap: the upper one is shown whole over the lower one on the screen, and
// a click on what shows of the lower one makes its document window the active one.
TEST_F(SceneViews, OverlappingViewsStackOnTheScreenAndAClickActivatesTheLowerOne)
{
    OGLFrame* lower = OpenView("FrontView");
    OGLFrame* upper = OpenView("CameraView");
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_window.m_pArea->cascadeSubWindows();
    m_window.m_pArea->setActiveSubWindow(upper);
    ASSERT_EQ(m_window.m_pArea->activeSubWindow(), upper);
    OGLWnd* top = upper->GetView();
    OGLWnd* below = lower->GetView();
    ASSERT_TRUE(top->geometry().isValid() && below->geometry().isValid());
    const QRect shownBelow(below->mapToGlobal(QPoint(0, 0)), below->size());
    const QRect shownOnTop(top->mapToGlobal(QPoint(0, 0)), top->size());
    ASSERT_TRUE(shownOnTop.intersects(shownBelow));
    ASSERT_NE(shownOnTop, shownBelow);

    // What the X server shows where the upper view lies is its own picture. The window and the
    // picture drawn off screen may place an edge a pixel or two apart; anywhere else a pixel of the
    // lower view would show through.
    const QImage picture = top->GrabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), top->size());
    const auto onAnEdge = [&picture](int x, int y) {
        const QRgb here = picture.pixel(x, y);
        for (const QPoint& step : {QPoint(-2, 0), QPoint(-1, 0), QPoint(1, 0), QPoint(2, 0), QPoint(0, -2),
                                   QPoint(0, -1), QPoint(0, 1), QPoint(0, 2)}) {
            const QPoint next = QPoint(x, y) + step;
            if (picture.rect().contains(next) && picture.pixel(next) != here) return true;
        }
        return false;
    };
    int differing = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, shownOnTop.x(), shownOnTop.y(), shownOnTop.width(), shownOnTop.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += shown.pixel(x, y) != picture.pixel(x, y) && !onAnEdge(x, y);
        return differing == 0;
    })) << differing
        << " pixels differ";

    // The left edge of the lower view shows beside the upper window.
    const QPoint visible(2, below->height() / 2);
    ASSERT_LT(below->mapToGlobal(visible).x(), upper->mapToGlobal(QPoint(0, 0)).x());
    SendToView(below, [&visible](auto* target) { QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, visible); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.m_pArea->activeSubWindow() == lower; }));
}

TEST(SelectionHits, TheNearestRecordWinsTheEarliestOnATieAndAnOverflowPicksNothing)
{
    const unsigned records[OGLWnd::kSelectionBufferSize] = {1, 900, 950, 4,  // name 4 at 900
                                                            1, 300, 400, 7,  // name 7 at 300
                                                            1, 300, 310, 9,  // a tie: 7 came first
                                                            2, 100, 100, 5, 6};
    EXPECT_EQ(OGLWnd::NearestHit(records, 3), 7);
    // A record of two names does not shift the ones after it.
    EXPECT_EQ(OGLWnd::NearestHit(records, 4), 5);
    EXPECT_EQ(OGLWnd::NearestHit(records, 0), -1);
    EXPECT_EQ(OGLWnd::NearestHit(records, -1), -1);
}

class ViewHandlers : public SceneViews {
  protected:
    void SetUp() override
    {
        SceneViews::SetUp();
        m_lists = new AtelierInterfaces;
        m_lists->Initialise();
        for (const char* name : {"FirstHandler", "RefusingHandler", "SecondHandler"})
            m_lists->RedirectClass(RTTIClass::FindClass(name));
    }
    void TearDown() override { m_lists->Uninitialise(); }

    static void Mouse(OGLWnd* view, QEvent::Type type, Qt::MouseButton button)
    {
        const QPointF at(20, 30);
        QMouseEvent event(type, at, at, view->mapToGlobal(at), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        SendToView(view, [&event](QObject* target) { QApplication::sendEvent(target, &event); });
    }
    static void Key(OGLWnd* view, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        SendToView(view, [&down](QObject* target) { QApplication::sendEvent(target, &down); });
    }

    Pointer<AtelierInterfaces> m_lists;
};

TEST_F(ViewHandlers, EveryViewAsksItsAcceptingHandlersInOrderUntilOneConsumes)
{
    SceneViewBase* view = ViewOf(OpenView("FrontView"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetInputHandlers().GetSize(), 2);
    Mouse(view, QEvent::MouseMove, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, Qt::RightButton);
    Mouse(view, QEvent::MouseButtonDblClick, Qt::MiddleButton);
    Key(view, Qt::Key_A);  // the first handler consumes it
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(g_events,
              std::vector<std::string>({"First:Move", "Second:Move", "First:RDown", "Second:RDown", "First:MDbl",
                                        "Second:MDbl", "First:Key 65", "First:Key 46", "Second:Key 46"}));
}

TEST_F(ViewHandlers, ACapturingHandlerAloneGetsEveryEventUntilItLetsGo)
{
    SceneViewBase* view = ViewOf(OpenView("SideView"));
    ASSERT_NE(view, nullptr);
    Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton);  // the first handler captures
    Mouse(view, QEvent::MouseMove, Qt::NoButton);
    Key(view, Qt::Key_Delete);
    Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton);  // and lets go
    Mouse(view, QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(g_events, std::vector<std::string>({"First:LDown", "Second:LDown", "First:Move", "First:Key 46",
                                                  "First:LUp", "First:Move", "Second:Move"}));
}

}  // namespace
