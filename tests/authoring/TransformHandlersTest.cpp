// Moving, rotating and scaling an instance, and panning and zooming the view, by dragging in the
// real front, side and top views with synthetic mouse events, over the real engine, authoring
// module and 3D object library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "AllowsKeyFrames.h"
#include "AuthoringFakes.h"
#include "CastMember.h"
#include "CobWriter.h"
#include "PluginEnvironment.h"
#include "PropertyText.h"
#include "Tarn.h"
#include "TimeLine.h"
#include "ViewInput.h"
#include "menus/ViewMenuHandler.h"
#include "timeline/TimeLineFrame.h"
#include "timeline/TimeLineSelection.h"
#include "views/OGLFrame.h"
#include "views/SceneViews.h"

namespace {

// A cube two units wide around its origin.
CobWriter Cube()
{
    // Eight corners at plus or minus one on each axis, indexed 0 to 7 in the order listed, and
    // twelve triangles that use those indices, two for each of the six faces.
    return SolidModel(
        "Cube", {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{4, 5, 6},
         {4, 6, 7},
         {1, 0, 3},
         {1, 3, 2},
         {5, 1, 2},
         {5, 2, 6},
         {0, 4, 7},
         {0, 7, 3},
         {7, 6, 2},
         {7, 2, 3},
         {0, 1, 5},
         {0, 5, 4}},
        1.0f, 0.5f, 0.1f);
}

// Reads the property through its text form and parses that back with ParseReal, so every check
// compares the value as GetPropertyValue renders it.
double Value(HasProperties* holder, const char* name)
{
    String text;
    holder->GetPropertyValue(name, text);
    return ParseReal(text.c_str());
}

// Looked up by name on each call rather than cached, because SetUp resets the time line's contents
// between tests and cases.
Pointer<TimeLine> GetTimeLine()
{
    return GetSharedInterface<TimeLine>(kTimeLineName);
}

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

// Bit flags: kBoth is kLeft | kRight, and Drag tests each bit with & to decide which buttons to
// press and release.
enum Buttons { kLeft = 1, kRight = 2, kBoth = 3 };

// Shares one document window, the loaded plugins, a fake player timer and the saved cube cast
// member across the whole suite. It builds a fresh cube instance at frame 1 for each test.
class TransformHandlers : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        s_window = new DocumentWindow;
        UseDefaultDebugger();
        // The 3D object library is loaded from the directory named by SOLVANE_APP_DIR before the
        // plugin modules, and the suite stops here if it fails to load.
        ASSERT_TRUE(Tarn::LoadLibrary((std::string(std::getenv("SOLVANE_APP_DIR")) + "/libQVObject.so").c_str()));
        LoadPluginModules({AppPluginPath("SolvaneCore.so"), AppPluginPath("Atelier.so")},
                          kAuthoringPluginList | kProjectorPluginList);
        // Tests set m_running to true to make the player count as running. The shared pool holds
        // its own reference, and TearDownTestSuite drops it with ClearPool.
        s_timer = new FakePlayerTimer;
        GetSharedObjects().AddObject(Pointer<SharedObject>(s_timer.Get()));
        s_models = new QTemporaryDir;
        const std::string file = s_models->filePath("Cube.cob").toStdString();
        // The model is written into the temporary directory and then read back through a
        // CastMember3D, so SetUp can find the cast member "Cube" in the shared cast list.
        ASSERT_TRUE(Cube().Save(file));
        Pointer<CastMember> member =
            static_cast<CastMember*>(RTTIClass::FindClass("CastMember3D")->CreateObject(CastMember::kInterfaceName));
        member->SetFilePath(nullptr, file.c_str());
        ASSERT_TRUE(member->LoadFromFile());
        GetSharedInterface<CastList>(kCastListName)->AddCastMember(member);
    }
    static void TearDownTestSuite()
    {
        // The windows go first: they hold handlers made by the authoring module.
        delete s_window;
        // The fixture's reference to the timer is released before ClearPool empties the shared
        // pool. The plugins are unloaded next, and the temporary directory, with Cube.cob in it,
        // is deleted last.
        s_timer = nullptr;
        GetSharedObjects().ClearPool();
        GetPluginManager().UnloadAllPlugins();
        delete s_models;
    }
    // Also called directly inside the first test's loop, so each case starts from an emptied time
    // line, a stopped timer, a new Cube1 with default properties, and the player at frame 1.
    void SetUp() override
    {
        InterfaceOf<OwnsFile>(GetTimeLine())->ResetContents();
        s_timer->m_running = false;
        m_cube = static_cast<Instance*>(RTTIClass::FindClass("Instance3D")->CreateObject(Instance::kInterfaceName));
        m_cube->InitialiseProperties();
        m_cube->SetCastMember(GetSharedInterface<CastList>(kCastListName)->FindCastMember("Cube"));
        m_cube->SetPropertyValue("InstanceName", "Cube1");
        GetTimeLine()->AddInstance(m_cube, 1, 1, 100);
        GetPlayer()->SetFrame(1);
    }
    void TearDown() override
    {
        // Views are closed before the instance is released, so no view still draws or handles
        // input for it.
        CloseViews();
        m_cube = nullptr;
    }
    static void CloseViews()
    {
        // closeAllSubWindows is followed by processing events until the area lists no sub-windows.
        // The next OpenView then starts in an empty area.
        s_window->m_pArea->closeAllSubWindows();
        EXPECT_TRUE(QTest::qWaitFor([] { return s_window->m_pArea->subWindowList().isEmpty(); }));
    }

    // A shown frame with a view of `viewClass`, its picture drawn.
    SceneViewBase* OpenView(const char* viewClass)
    {
        // The frame has no parent of its own; addSubWindow places it in the document window's
        // area, and CloseViews closes it there.
        auto* frame = new OGLFrame(nullptr);
        s_window->m_pArea->addSubWindow(frame);
        frame->resize(440, 360);
        frame->SetOGLWndClass(viewClass);
        frame->show();
        // Waiting until the window is exposed and the view reports ready means that drags and
        // picks act on a picture that has already been drawn.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s_window));
        EXPECT_TRUE(QTest::qWaitFor([frame] { return frame->GetView() && frame->GetView()->IsReady(); }));
        // The cast assumes every viewClass passed in makes a SceneViewBase.
        return static_cast<SceneViewBase*>(frame->GetView());
    }

    // Presses `buttons` at `from` (left first), moves in steps by (dx, dy) and lets go.
    static void Drag(OGLWnd* view, int buttons, QPoint from, int dx, int dy)
    {
        // The events go to whatever target SendToView hands the lambda, not straight to the view
        // widget.
        SendToView(view, [&](auto* target) {
            if (buttons & kLeft) QTest::mousePress(target, Qt::LeftButton, {}, from);
            if (buttons & kRight) QTest::mousePress(target, Qt::RightButton, {}, from);
            constexpr int kSteps = 4;
            // Integer division splits the move into even steps that end exactly at the target: for
            // dx 50 the x offsets are 12, 25, 37 and 50.
            for (int i = 1; i <= kSteps; ++i) QTest::mouseMove(target, from + QPoint(dx * i / kSteps, dy * i / kSteps));
            const QPoint to = from + QPoint(dx, dy);
            // Right is released before left, so with kBoth the left button is the last one to let
            // go. The first test relies on this when it checks that nothing still grabs the mouse.
            if (buttons & kRight) QTest::mouseRelease(target, Qt::RightButton, {}, to);
            if (buttons & kLeft) QTest::mouseRelease(target, Qt::LeftButton, {}, to);
        });
    }
    // For an even width w, QRect::center gives x = w/2 - 1, so adding one lands on w/2; the same
    // holds for the height.
    static QPoint Centre(QWidget* view) { return view->rect().center() + QPoint(1, 1); }

    static inline DocumentWindow* s_window = nullptr;
    static inline Pointer<FakePlayerTimer> s_timer;
    static inline QTemporaryDir* s_models = nullptr;
    // Recreated by SetUp for each test and each case, and released in TearDown.
    Pointer<Instance> m_cube;
};

// Each case opens one view, drags from its centre, where the cube is, and checks every transform
// property. The cases show 25 pixels per unit times the zoom for moves (50 px is 2, and 20 px at
// zoom 2 is 0.4), one degree per pixel for rotation, and 0.04 per pixel for scale (25 px is 1).
TEST_F(TransformHandlers, DraggingTheInstanceChangesOneGroupByTheViewsMapping)
{
    struct Case {
        const char* view;
        int buttons, dx, dy;
        double zoom;
        std::vector<std::pair<const char*, double>> changes;  // every property not named stays
    };
    // Signs per view: in the front view up is +y; in the side view right is -z and up is
    // +RotationZ; in the top view up is -z and right is -RotationZ. Downward drags shrink the
    // scale, as 25 px down gives ScaleY -1.
    const Case cases[] = {
        {"FrontView", kLeft, 50, 0, 1.0, {{"TranslateX", 2.0}}},
        {"SideView", kLeft, 50, 0, 1.0, {{"TranslateZ", -2.0}}},
        {"TopView", kLeft, 20, -40, 2.0, {{"TranslateX", 0.4}, {"TranslateZ", -0.8}}},
        {"FrontView", kLeft, 0, -25, 1.0, {{"TranslateY", 1.0}}},
        {"SideView", kRight, 0, -10, 1.0, {{"RotationZ", 10.0}}},
        {"FrontView", kRight, 12, 8, 1.0, {{"RotationX", 8.0}, {"RotationY", 12.0}}},
        {"TopView", kRight, 12, 8, 1.0, {{"RotationX", 8.0}, {"RotationZ", -12.0}}},
        {"TopView", kBoth, 25, 0, 1.0, {{"ScaleX", 1.0}}},
        {"FrontView", kBoth, 0, 25, 1.0, {{"ScaleY", -1.0}}},
        {"SideView", kBoth, 10, -5, 1.0, {{"ScaleY", 0.2}, {"ScaleZ", 0.4}}},
    };
    // All nine transform properties, so that a case also fails when a property it does not name
    // changes.
    const char* const all[] = {"TranslateX", "TranslateY", "TranslateZ", "RotationX", "RotationY",
                               "RotationZ",  "ScaleX",     "ScaleY",     "ScaleZ"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " buttons " + std::to_string(c.buttons) + " by " + std::to_string(c.dx) +
                     "," + std::to_string(c.dy));
        SceneViewBase* view = OpenView(c.view);
        // Only the first component is used as the zoom; the tests read it back as
        // GetViewScale()[0].
        view->SetViewScale(Float3(float(c.zoom), 0, 0));
        std::vector<double> before;
        for (const char* name : all) before.push_back(Value(m_cube.Get(), name));
        // Deselecting first means the check below proves the press itself selected the cube.
        GetTimeLine()->SetSelectedInstance(nullptr);
        Drag(view, c.buttons, Centre(view), c.dx, c.dy);
        EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), m_cube);
        for (size_t i = 0; i < std::size(all); ++i) {
            double expected = before[i];
            for (const auto& [name, change] : c.changes)
                if (std::string(name) == all[i]) expected += change;
            EXPECT_NEAR(Value(m_cube.Get(), all[i]), expected, 1e-5) << all[i];
        }
        // The view lets go of the pointer with the last button.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        CloseViews();
        // Rebuilds the fixture state, so each case starts from a fresh, unmoved cube.
        SetUp();
    }
}

// Key frames at 10 and 20 are edited through the selected key frame. Moves and rotations added
// there are cancelled at the next key frame, so the accumulated track from frame 20 onward is
// unchanged, while frame 15 is not checked.
TEST_F(TransformHandlers, EditingAKeyFrameKeepsTheAnimationAfterTheNextOne)
{
    AllowsKeyFrames* frames = InterfaceOf<AllowsKeyFrames>(m_cube.Get());
    ASSERT_NE(frames, nullptr);
    const Pointer<KeyFrame> edited = frames->AddKeyFrame(10);
    const Pointer<KeyFrame> next = frames->AddKeyFrame(20);
    // The key frame at 40 carries a change of its own, so the later samples are not all equal.
    frames->AddKeyFrame(40)->SetPropertyValue("TranslateY", "3");
    // Where the cube is, and how large, along its animation (the values the player draws).
    auto track = [this](const char* name) {
        std::vector<double> values;
        // Samples at 10, 15, 20, 30, 40 and 60; index 0 is the edited key frame and index 2 is the
        // next one.
        for (int frame : {10, 15, 20, 30, 40, 60}) {
            GetPlayer()->SetFrame(frame);
            values.push_back(Value(m_cube.Get(), ("Accum" + std::string(name)).c_str()));
        }
        return values;
    };
    const std::vector<double> x = track("TranslateX");
    const std::vector<double> rotation = track("RotationY");
    const std::vector<double> scale = track("ScaleX");

    Pointer<MenuHandler> menu =
        static_cast<MenuHandler*>(RTTIClass::FindClass("ViewMenuHandler")->CreateObject(MenuHandler::kInterfaceName));
    // The time line window is opened through the view menu before it is fetched; the ASSERT stops
    // the test if it is not there.
    menu->OnMenuItem(ViewMenuHandler::kTimeLine);
    const Pointer<TimeLineWindow> window = GetSharedInterface<TimeLineWindow>(kTimeLineWindowName);
    ASSERT_TRUE(window);
    GetSharedInterface<TimeLine>(kTimeLineName)->SetSelectedInstance(m_cube);
    // Selecting the key frame makes the drags below edit it instead of the instance's own values.
    window->SetSelectedKeyFrame(edited);
    SceneViewBase* view = OpenView("FrontView");
    GetPlayer()->SetFrame(10);
    Drag(view, kLeft, Centre(view), 50, 0);
    // The rotation starts 50 px right of the centre, because the move above shifted the cube by 2
    // units times 25 px per unit.
    Drag(view, kRight, Centre(view) + QPoint(50, 0), 30, 0);
    EXPECT_NEAR(Value(edited.Get(), "TranslateX"), 2.0, 1e-5);
    EXPECT_NEAR(Value(next.Get(), "TranslateX"), -2.0, 1e-5);
    EXPECT_NEAR(Value(edited.Get(), "RotationY"), 30.0, 1e-5);
    EXPECT_NEAR(Value(next.Get(), "RotationY"), -30.0, 1e-5);
    const std::vector<double> movedX = track("TranslateX");
    const std::vector<double> movedRotation = track("RotationY");
    EXPECT_NEAR(movedX[0], x[0] + 2.0, 1e-5);
    EXPECT_NEAR(movedRotation[0], rotation[0] + 30.0, 1e-5);
    for (size_t i = 2; i < x.size(); ++i) {
        EXPECT_NEAR(movedX[i], x[i], 1e-5) << "at the " << i << "th sample";
        EXPECT_NEAR(movedRotation[i], rotation[i], 1e-5) << "at the " << i << "th sample";
    }
    // The instance's own values are not what was edited.
    EXPECT_EQ(Value(m_cube.Get(), "TranslateX"), 0.0);

    // A scale changes the animation that follows, up to the next key frame: a scale is each key
    // frame's own value, not added up, so the next key frame keeps its own.
    GetPlayer()->SetFrame(10);
    Drag(view, kBoth, Centre(view) + QPoint(50, 0), 25, 0);
    EXPECT_NEAR(Value(edited.Get(), "ScaleX"), scale[0] + 1.0, 1e-5);
    const std::vector<double> scaled = track("ScaleX");
    EXPECT_NEAR(scaled[0], scale[0] + 1.0, 1e-5);
    // Frame 15 lies between the edited key frame and the next one, so it takes part of the +1
    // scale; more than 0.1 shows the change carried past the key frame.
    EXPECT_GT(scaled[1], scale[1] + 0.1);
    // The scale drag leaves the compensating move on the next key frame as it was.
    EXPECT_NEAR(Value(next.Get(), "TranslateX"), -2.0, 1e-5);
}

// The drags start at (5, 5), away from the cube, so they reach the view handler instead of the
// instance.
TEST_F(TransformHandlers, DraggingEmptySpacePansAndZoomsTheViewAndNeverBeyondZero)
{
    SceneViewBase* view = OpenView("TopView");
    const QPoint corner(5, 5);
    GetTimeLine()->SetSelectedInstance(m_cube);
    Drag(view, kLeft, corner, 50, -25);
    // The pan follows the pointer: right is +x, up is -z.
    EXPECT_FLOAT_EQ(view->GetViewTranslation()[0], 2.0f);
    EXPECT_FLOAT_EQ(view->GetViewTranslation()[2], -1.0f);
    // Pressing on empty space also clears the selection made just before.
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);

    view->SetViewTranslation(Float3(0, 0, 0));
    // A drag 100 px up from zoom 1 gives zoom 2. The 1000 px drag down below would go far past
    // zero, and the exact check shows it stops at 0.
    Drag(view, kRight, corner + QPoint(0, 100), 0, -100);
    EXPECT_FLOAT_EQ(view->GetViewScale()[0], 2.0f);
    Drag(view, kRight, corner, 0, 1000);
    EXPECT_EQ(view->GetViewScale()[0], 0.0f);

    // At zoom 0 a pixel is no distance: nothing is moved, and nothing becomes infinite.
    Drag(view, kLeft, corner, 40, 40);
    // Exact equality also fails on NaN or infinity, which dividing by a zero zoom could produce.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view->GetViewTranslation()[i], 0.0f) << i;
    view->SetViewScale(Float3(1, 0, 0));
    // The zoom drops to 0 between the press on the cube and the move, so the object drag converts
    // pixels at zoom 0.
    SendToView(view, [view](auto* target) {
        QTest::mousePress(target, Qt::LeftButton, {}, Centre(view));
        view->SetViewScale(Float3(0, 0, 0));
        QTest::mouseMove(target, Centre(view) + QPoint(30, 30));
        QTest::mouseRelease(target, Qt::LeftButton, {}, Centre(view) + QPoint(30, 30));
    });
    for (const char* name : {"TranslateX", "TranslateY", "TranslateZ"})
        EXPECT_EQ(Value(m_cube.Get(), name), 0.0) << name;
}

TEST_F(TransformHandlers, AClickInAnyViewSelectsWhatItHitsAndCtrlClickAddsOrTakesOut)
{
    // The light is made through the class registry under the interface name "Instance" and joins
    // the time line next to the cube.
    Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
    light->InitialiseProperties();
    // Far off to the side, so that only the cube lies under the views' centre.
    light->SetPropertyValue("TranslateX", "500");
    GetTimeLine()->AddInstance(light, 2, 1, 100);
    GetPlayer()->SetFrame(1);
    const auto click = [](OGLWnd* view, Qt::KeyboardModifiers modifiers) {
        SendToView(view, [&](auto* target) { QTest::mouseClick(target, Qt::LeftButton, modifiers, Centre(view)); });
    };
    SceneViewBase* camera = OpenView("CameraView");
    // A plain click in the camera view leaves exactly one instance selected: the cube under the
    // centre.
    click(camera, Qt::NoModifier);
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), m_cube);
    EXPECT_EQ(TimeLineSelection::Instances().size(), 1u);

    TimeLineSelection::SelectOnly(light);
    SceneViewBase* front = OpenView("FrontView");
    // Ctrl+click adds the cube while keeping the light that SelectOnly set.
    click(front, Qt::ControlModifier);
    EXPECT_TRUE(TimeLineSelection::Contains(m_cube));
    EXPECT_TRUE(TimeLineSelection::Contains(light));
    // Both are drawn tinted as selected.
    EXPECT_TRUE(m_cube->IsSelected() && light->IsSelected());
    // A Ctrl+click is no drag: the cube stays where it was.
    EXPECT_EQ(Value(m_cube.Get(), "TranslateX"), 0.0);
    // A second Ctrl+click on the same instance takes it out again, and it stops being drawn as
    // selected.
    click(front, Qt::ControlModifier);
    EXPECT_FALSE(TimeLineSelection::Contains(m_cube));
    EXPECT_FALSE(m_cube->IsSelected());
    EXPECT_TRUE(TimeLineSelection::Contains(light));
}

TEST_F(TransformHandlers, SelectedInstancesAreOutlinedInTheCameraViewAndTheOutlineIsNeverPicked)
{
    // A light to the right of the cube, which stands in the middle of the stage.
    Pointer<Instance> light = static_cast<Instance*>(RTTIClass::FindClass("Light")->CreateObject("Instance"));
    light->InitialiseProperties();
    light->SetPropertyValue("TranslateX", "3");
    GetTimeLine()->AddInstance(light, 2, 1, 100);
    GetPlayer()->SetFrame(1);
    SceneViewBase* camera = OpenView("CameraView");
    // Pixels are counted only when they exactly equal the palette's highlight colour.
    const QColor highlight = camera->palette().color(QPalette::Highlight);
    // The pixels in the highlight colour, left and right of the view's centre.
    const auto outlined = [&] {
        const QImage picture = camera->GrabFramebuffer();
        std::pair<int, int> count{0, 0};
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) != highlight) continue;
                (x < picture.width() / 2 ? count.first : count.second) += 1;
            }
        }
        return count;
    };
    TimeLineSelection::Clear();
    // With nothing selected, no pixel matches the highlight, so any count below comes from the
    // outline.
    EXPECT_EQ(outlined(), std::make_pair(0, 0));

    TimeLineSelection::SelectOnly(light);
    const auto lightOnly = outlined();
    EXPECT_EQ(lightOnly.first, 0);
    EXPECT_GT(lightOnly.second, 0);

    TimeLineSelection::SelectOnly(m_cube);
    const auto cubeOnly = outlined();
    // The cube stands across the centre, so its outline reaches both halves, while the light's
    // outline appears only on the right.
    EXPECT_GT(cubeOnly.first, 0);
    EXPECT_GT(cubeOnly.second, 0);

    TimeLineSelection::Set({m_cube, light}, m_cube);
    const auto both = outlined();
    // Adding the light leaves the left half as it was and adds outline pixels on the right.
    EXPECT_EQ(both.first, cubeOnly.first);
    EXPECT_GT(both.second, cubeOnly.second);

    // The outline stands off the cube: a click on it, left of the cube, picks nothing, while the
    // cube itself is still picked.
    const QImage picture = camera->GrabFramebuffer();
    const int row = picture.height() / 2;
    int x = 0;
    while (x < picture.width() / 2 && picture.pixelColor(x, row) != highlight) ++x;
    ASSERT_LT(x, picture.width() / 2);
    // The outline pixel picks nothing, while the centre of the same row still picks the cube.
    EXPECT_EQ(camera->GetInstanceAt(x, row), nullptr);
    EXPECT_EQ(camera->GetInstanceAt(picture.width() / 2, row), m_cube);
}

TEST_F(TransformHandlers, TheCameraViewAndARunningPlayerTakeNoDrag)
{
    auto classesOf = [](SceneViewBase* view) {
        std::vector<std::string> names;
        const Array<Pointer<InputEventHandler>>& handlers = view->GetInputHandlers();
        for (int i = 0; i < handlers.GetSize(); ++i) {
            const std::string name = handlers[i]->GetClass()->GetName().c_str();
            // rfind at position 0 is a prefix test: only handlers whose class name starts with
            // "Transform" are kept.
            if (name.rfind("Transform", 0) == 0) names.push_back(name);
        }
        return names;
    };
    SceneViewBase* camera = OpenView("CameraView");
    EXPECT_TRUE(classesOf(camera).empty());
    Drag(camera, kLeft, Centre(camera), 50, 50);
    // The press in the camera view selects what it hits, and drags nothing.
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), m_cube);
    GetTimeLine()->SetSelectedInstance(nullptr);
    SceneViewBase* front = OpenView("FrontView");
    // The front view carries both the object handler and the view handler, in this order.
    EXPECT_EQ(classesOf(front), (std::vector<std::string>{"TransformObjectHandler", "TransformViewHandler"}));

    s_timer->m_running = true;
    // While the timer runs, neither the move on the cube nor the 100 px zoom drag, which would
    // otherwise give zoom 2, has any effect.
    Drag(front, kLeft, Centre(front), 50, 0);
    Drag(front, kRight, QPoint(5, 5), 0, -100);
    s_timer->m_running = false;
    for (const char* name : {"TranslateX", "TranslateY", "TranslateZ"})
        EXPECT_EQ(Value(m_cube.Get(), name), 0.0) << name;
    EXPECT_EQ(front->GetViewScale()[0], 1.0f);
    // A running player also keeps the press from selecting the cube.
    EXPECT_EQ(GetTimeLine()->GetSelectedInstance(), nullptr);
}

}  // namespace
