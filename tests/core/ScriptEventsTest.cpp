// Script holders and script events: frame scripts and their exit-frame scripts, the mouse-script
// holder, and the mouse-script handler with its picking thread, driven through fake scene views.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "AllowsKeyFrames.h"
#include "DiskFile.h"
#include "DummyCM.h"
#include "PropertyHolderScript.h"
#include "RecordingDebugger.h"
#include "ScratchPath.h"
#include "ScriptFixtures.h"

// A camera view whose picture is a row of regions along x: [from, to) shows an instance. A pick
// of a region optionally reads the instance's name, animated position and alive state, as drawing
// it would.
class CameraView : public virtual InputEventSource, public virtual SceneView {
    TARN_CLASS(CameraView)
  public:
    // A half-open span of x, from inclusive and to exclusive, so two regions can meet at one x
    // without overlapping.
    struct Region {
        int from;
        int to;
        Pointer<Instance> instance;
    };
    void SetInputCapture(Pointer<InputEventHandler>) override {}
    void ReleaseInputCapture() override {}
    bool ShowsPlayerView() override { return true; }
    // Scans every region, so a later match overrides an earlier one; y is ignored. When asked, it
    // reads the instance's name, animated position and alive state, summing them into m_seen so
    // those reads happen on the picking thread. It counts every pick, found or not.
    Pointer<Instance> GetInstanceAt(int x, int) override
    {
        Pointer<Instance> found;
        for (const Region& region : m_regions) {
            if (x >= region.from && x < region.to) found = region.instance;
        }
        if (found && m_readScene) {
            m_seen += Property(found, "InstanceName").size() + Property(found, "AccumTranslateX").size();
            m_seen += found->IsAlive() ? 1 : 0;
        }
        ++m_picks;
        return found;
    }

    std::vector<Region> m_regions;  // set before the view is attached
    bool m_readScene = false;
    // Atomic because the picking thread increments it while the test thread polls it in
    // WaitForPicks.
    std::atomic<int> m_picks{0};
    size_t m_seen = 0;  // picking thread only
};
TARN_REGISTER_CLASS(CameraView, CameraView, InputEventSource, SceneView);

// A scene view that shows the stage from another side, such as the front view.
class SideOnView : public virtual InputEventSource, public virtual SceneView {
    TARN_CLASS(SideOnView)
  public:
    void SetInputCapture(Pointer<InputEventHandler>) override {}
    void ReleaseInputCapture() override {}
    // This view keeps SceneView's own ShowsPlayerView, and the attach test expects a mouse-script
    // handler to refuse it.
    Pointer<Instance> GetInstanceAt(int, int) override { return nullptr; }
};
TARN_REGISTER_CLASS(SideOnView, SideOnView, InputEventSource, SceneView);

// Any other window, such as the time line.
class OtherWindow : public virtual InputEventSource {
    TARN_CLASS(OtherWindow)
  public:
    void SetInputCapture(Pointer<InputEventHandler>) override {}
    void ReleaseInputCapture() override {}
};
TARN_REGISTER_CLASS(OtherWindow, OtherWindow, InputEventSource);

namespace {

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

// Gives the frame script a DummyCM cast member before its properties are initialised, stores the
// exit script, and places it on track 1 from frame to frame; the expectation checks that the name
// ExitFrame is accepted.
Pointer<Instance> AddFrameScript(int frame, const char* script)
{
    Pointer<Instance> frameScript = Create<Instance>("FrameScript");
    frameScript->SetCastMember(new DummyCM);
    frameScript->InitialiseProperties();
    EXPECT_TRUE(frameScript->SetPropertyValue("ExitFrame", script));
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(frameScript, 1, frame, frame);
    return frameScript;
}

std::vector<std::string> HolderClasses(HasProperties* object)
{
    std::vector<std::string> names;
    Array<Pointer<PropertyHolder>>& holders = object->GetPropertyHolders();
    // Class names in the holders' own order, so tests can compare the whole list at once.
    for (int i = 0; i < holders.GetSize(); ++i) names.push_back(holders[i]->GetClass()->GetName().c_str());
    return names;
}

std::vector<std::string> ScriptNames(PropertyHolder* holder)
{
    // Each entry is a label and the property name joined by a newline, such as "On Exit
    // Frame\nExitFrame".
    Array<String> names = InterfaceOf<PropertyHolderScript>(holder)->GetScriptNames();
    std::vector<std::string> result;
    for (int i = 0; i < names.GetSize(); ++i) result.push_back(names[i].c_str());
    return result;
}

void ResetLog()
{
    // Declares log and empties it; a variable keeps its value between scripts, so each test starts
    // its log anew.
    ASSERT_EQ(RunScript("var log\nlog = \"\"").message, "");
}

Pointer<InputEventHandler> NewMouseHandler()
{
    return Create<InputEventHandler>("MouseScriptEventHandler");
}

// A camera view showing `regions` (reading the scene as it picks, when asked) and a mouse-script
// handler attached to it.
struct ViewWithHandler {
    Pointer<CameraView> view;
    Pointer<InputEventHandler> handler;
};
ViewWithHandler AttachedView(std::vector<CameraView::Region> regions, bool readScene = false)
{
    // The view is filled first and only then attached; the expectation fails the test if the
    // handler refuses the view.
    ViewWithHandler attached{new CameraView, NewMouseHandler()};
    attached.view->m_regions = std::move(regions);
    attached.view->m_readScene = readScene;
    EXPECT_TRUE(attached.handler->AttachToSource(attached.view));
    return attached;
}

using FrameScripts = ScriptHost;
using MouseScripts = ScriptHost;

// Moves the pointer to x until the log reads `expected`: the scripts of an enter or a leave run at
// a movement after the one that made the picking thread find it, never at that one itself.
bool MoveUntil(InputEventHandler* handler, CameraView* view, int x, const std::string& expected)
{
    // The first movement must leave the log alone, or the helper returns false. Later movements
    // repeat at 1 ms steps, for up to about 5 seconds, until the log equals expected. For x = 5
    // with expected "" the first repeat already matches.
    const std::string before = Variable("log");
    handler->OnMouseMove(x, 0, view);
    if (Variable("log") != before) return false;
    for (int attempt = 0; attempt < 5000; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        handler->OnMouseMove(x, 0, view);
        if (Variable("log") == expected) return true;
    }
    return false;
}

// Waits until the view has made `count` picks; false after a generous while.
bool WaitForPicks(CameraView* view, int count)
{
    // Polls every millisecond for up to about 5 seconds; m_picks is read atomically.
    for (int attempt = 0; attempt < 5000 && view->m_picks < count; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return view->m_picks >= count;
}

}  // namespace

TEST_F(FrameScripts, AFrameScriptIsOneFrameLongWithTheHoldersOfFrameScripts)
{
    Pointer<Instance> frameScript = AddFrameScript(3, "");
    // A frame script carries only the standard holder and the exit-frame script holder, and it
    // refuses a cast member.
    EXPECT_EQ(HolderClasses(frameScript), (std::vector<std::string>{"InstanceStdProperties", "ExitFrameScript"}));
    EXPECT_FALSE(frameScript->AcceptsCastMember(new DummyCM));
    // Start and stop move together: setting the stop to 9 also moves the start to 9, and setting
    // the start to 4 moves the stop back, keeping the script one frame long.
    frameScript->SetFrameStop(9);
    EXPECT_EQ(frameScript->GetFrameStart(), 9);
    frameScript->SetFrameStart(4);
    EXPECT_EQ(frameScript->GetFrameStop(), 4);

    // Holder 1 is the ExitFrameScript holder; it answers only the exact name "ExitFrame" and lists
    // no property names.
    PropertyHolder* holder = frameScript->GetPropertyHolders()[1];
    EXPECT_EQ(ScriptNames(holder), std::vector<std::string>{"On Exit Frame\nExitFrame"});
    String value;
    EXPECT_FALSE(holder->GetPropertyValue("exitframe", value));
    EXPECT_FALSE(holder->SetPropertyValue("exitframe", "goto 1"));
    EXPECT_EQ(holder->GetPropertyNames().GetSize(), 0);
}

TEST_F(FrameScripts, TheExitScriptRunsOnceWhenPlaybackLeavesItsFrame)
{
    ResetLog();
    AddFrameScript(5, "log = log & \"x\"");
    // From frame 4, four ticks pass frames 5, 6, 7 and 8; only the tick from 5 to 6 leaves frame
    // 5, so "x" is logged once.
    GetPlayer()->SetFrame(4);
    m_timer->Start();
    for (int tick = 0; tick < 4; ++tick) m_timer->Tick();  // 4 to 8
    EXPECT_EQ(Variable("log"), "x");
    EXPECT_TRUE(m_timer->IsRunning());

    // Never while stopped, nor on entering the frame or setting it again.
    m_timer->Stop();
    GetPlayer()->SetFrame(5);
    GetPlayer()->SetFrame(6);
    m_timer->Start();
    GetPlayer()->SetFrame(5);
    GetPlayer()->SetFrame(5);
    EXPECT_EQ(Variable("log"), "x");
    EXPECT_TRUE(m_handler->m_reports.empty());
}

TEST_F(FrameScripts, FrameChangesMadeByAScriptRunNoExitScripts)
{
    ResetLog();
    // The goto moves the player straight from 5 to 10 during the exit script, so the tick never
    // lands on 6 and that frame's script does not run.
    AddFrameScript(5, "log = log & \"five\"\ngoto 10");
    AddFrameScript(6, "log = log & \"six\"");
    GetPlayer()->SetFrame(5);
    m_timer->Start();
    m_timer->Tick();
    EXPECT_EQ(GetPlayer()->GetCurrentFrame(), 10);
    EXPECT_EQ(Variable("log"), "five");
    EXPECT_TRUE(m_timer->IsRunning());
}

TEST_F(FrameScripts, AnErrorReachesTheHandlerAndLeavesPlaybackStopped)
{
    Pointer<Instance> frameScript = AddFrameScript(2, "var fine\n\ngoto -3");
    GetPlayer()->SetFrame(2);
    m_timer->Start();
    // Taking the start count before the tick lets the test check that the error stops playback
    // without starting it again.
    const int starts = m_timer->m_starts;
    m_timer->Tick();
    EXPECT_FALSE(m_timer->IsRunning());
    EXPECT_EQ(m_timer->m_starts, starts);
    ASSERT_EQ(m_handler->m_reports.size(), 1u);
    const RecordingScriptHandler::Report& report = m_handler->m_reports[0];
    EXPECT_TRUE(report.fromHolder);
    // Report::owner is an RTTI pointer, so the ExitFrameScript holder is cast to RTTI* to compare
    // with the pointer the handler stored.
    EXPECT_EQ(report.owner, static_cast<RTTI*>(frameScript->GetPropertyHolders()[1].Get()));
    EXPECT_EQ(report.scriptName, "ExitFrame");
    EXPECT_EQ(report.message, "Script Error!\nLine: 3\n\nUnable to execute script command.\n");
    EXPECT_EQ(report.line, 3);
}

TEST_F(FrameScripts, WithoutAnExceptionHandlerTheErrorIsShownAsAnError)
{
    // With the exception handler unpublished, the error goes to the debugger as an error message.
    GetSharedObjects().RemoveObject(static_cast<SharedObject*>(m_handler.Get()));
    ScopedRecordingDebugger debugger;
    AddFrameScript(2, "endif");
    GetPlayer()->SetFrame(2);
    m_timer->Start();
    m_timer->Tick();
    EXPECT_FALSE(m_timer->IsRunning());
    EXPECT_EQ(debugger.Errors(), std::vector<std::string>{"Script Error!\nLine: 1\n\nendif statement without a "
                                                          "corresponding if statement.\n"});
}

TEST_F(FrameScripts, AScriptMayRewriteItselfWhileItRuns)
{
    ResetLog();
    // The first line replaces the script's own ExitFrame through the instance name FS, set just
    // below; the second line of the old text still runs.
    Pointer<Instance> frameScript = AddFrameScript(2, "FS.ExitFrame = \"goto 1\"\nlog = \"rest ran\"");
    frameScript->SetPropertyValue("InstanceName", "FS");
    GetPlayer()->SetFrame(2);
    m_timer->Start();
    m_timer->Tick();
    EXPECT_EQ(Variable("log"), "rest ran");
    EXPECT_EQ(Property(frameScript, "ExitFrame"), "goto 1");
}

TEST_F(FrameScripts, ALoadedFrameScriptHasADummyMemberAndARunnableScript)
{
    ResetLog();
    // Writes the frame script to a scratch file and loads it into a new FrameScript that is never
    // initialised, so the load alone must supply the DummyCM member and the exit script.
    Pointer<Instance> original = AddFrameScript(7, "log = \"loaded\"");
    const std::string path = ScratchPath("framescript.bin");
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
    original->WriteToFile(file);
    file->CloseFile();

    Pointer<Instance> loaded = Create<Instance>("FrameScript");
    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    loaded->LoadFromFile(file);
    file->CloseFile();
    ASSERT_TRUE(loaded->GetCastMember());
    EXPECT_EQ(std::string(loaded->GetCastMember()->GetClass()->GetName().c_str()), "DummyCM");
    EXPECT_EQ(Property(loaded, "ExitFrame"), "log = \"loaded\"");

    // Empties the time line so only the loaded copy sits on frame 7 when playback leaves it.
    InterfaceOf<OwnsFile>(GetSharedInterface<TimeLine>(kTimeLineName))->ResetContents();
    GetSharedInterface<TimeLine>(kTimeLineName)->AddInstance(loaded, 1, 7, 7);
    GetPlayer()->SetFrame(7);
    m_timer->Start();
    m_timer->Tick();
    EXPECT_EQ(Variable("log"), "loaded");
}

TEST(MouseScriptHolder, StoresThreeScriptsUnderExactNames)
{
    Pointer<PropertyHolder> holder = Create<PropertyHolder>("Instance3DScript");
    // Three scripts with their labels, in the order in, out, down.
    EXPECT_EQ(ScriptNames(holder),
              (std::vector<std::string>{"On Mouse In\nMouseIn", "On Mouse Out\nMouseOut", "On Mouse Down\nMouseDown"}));
    ASSERT_TRUE(holder->SetPropertyValue("MouseIn", "in"));
    ASSERT_TRUE(holder->SetPropertyValue("MouseOut", "out"));
    ASSERT_TRUE(holder->SetPropertyValue("MouseDown", "down"));
    EXPECT_FALSE(holder->SetPropertyValue("mousedown", "x"));
    String value;
    EXPECT_FALSE(holder->GetPropertyValue("MOUSEIN", value));

    // The record holds the mouse-down, mouse-in and mouse-out scripts, in that order.
    const std::string path = ScratchPath("mousescripts.bin");
    Pointer<QVFile> file = new DiskFile;
    ASSERT_TRUE(file->OpenFile(path.c_str(), "wb"));
    InterfaceOf<Persistent>(holder)->WriteToFile(file);
    file->CloseFile();
    ASSERT_TRUE(file->OpenFile(path.c_str(), "rb"));
    String first, second, third;
    ReadString(file, first);
    ReadString(file, second);
    ReadString(file, third);
    EXPECT_EQ(std::string(first) + "," + second.c_str() + "," + third.c_str(), "down,in,out");

    Pointer<PropertyHolder> loaded = Create<PropertyHolder>("Instance3DScript");
    // Seeks back to the start so the new holder loads the same record.
    file->Seek(0, SEEK_SET);
    InterfaceOf<Persistent>(loaded)->LoadFromFile(file);
    file->CloseFile();
    ASSERT_TRUE(loaded->GetPropertyValue("MouseOut", value));
    EXPECT_EQ(std::string(value.c_str()), "out");
}

TEST(MouseScriptHolder, EveryNew3DInstanceCarriesOne)
{
    Pointer<Instance> model = Create<Instance>("Instance3D");
    model->InitialiseProperties();
    // A 3D instance gets two TransformationProperties holders and the mouse-script holder last.
    EXPECT_EQ(HolderClasses(model), (std::vector<std::string>{"InstanceStdProperties", "TransformationProperties",
                                                              "TransformationProperties", "Instance3DScript"}));
}

TEST_F(MouseScripts, OnlyViewsThatShowThePlayersViewGetAHandler)
{
    Pointer<InputEventSource> camera = new CameraView;
    Pointer<InputEventSource> sideOn = new SideOnView;
    Pointer<InputEventSource> other = new OtherWindow;
    // Only the camera view, which shows the player's view, takes a handler; a side view, a window
    // that is no scene view, and null are refused.
    EXPECT_TRUE(NewMouseHandler()->AttachToSource(camera));
    EXPECT_FALSE(NewMouseHandler()->AttachToSource(sideOn));
    EXPECT_FALSE(NewMouseHandler()->AttachToSource(other));
    EXPECT_FALSE(NewMouseHandler()->AttachToSource(nullptr));
}

TEST_F(MouseScripts, EnterAndLeaveScriptsRunInOrderAtLaterMovements)
{
    ResetLog();
    Pointer<Instance> a = AddScriptedInstance("A", 1, 1, 100);
    Pointer<Instance> b = AddScriptedInstance("B", 2, 1, 100);
    for (const char* name : {"A", "B"}) {
        // Picks the instance by the first letter of its name.
        Instance* instance = name[0] == 'A' ? a.Get() : b.Get();
        instance->SetPropertyValue("MouseIn", (std::string("log = log & \"") + name + " in;\"").c_str());
        instance->SetPropertyValue("MouseOut", (std::string("log = log & \"") + name + " out;\"").c_str());
    }
    // A covers x 10..19 and B covers 20..29, so moving to 25 leaves A and enters B in one
    // movement.
    auto [view, handler] = AttachedView({{10, 20, a}, {20, 30, b}});
    m_timer->Start();

    // The pointer starts over nothing; each later step expects the leave script of the old
    // instance before the enter script of the new one.
    ASSERT_TRUE(MoveUntil(handler, view, 5, ""));
    EXPECT_TRUE(MoveUntil(handler, view, 15, "A in;"));
    EXPECT_TRUE(MoveUntil(handler, view, 25, "A in;A out;B in;"));
    EXPECT_TRUE(MoveUntil(handler, view, 40, "A in;A out;B in;B out;"));
    EXPECT_TRUE(m_timer->IsRunning());
    EXPECT_FALSE(handler->OnMouseMove(15, 0, view));  // never consumes the event
}

TEST_F(MouseScripts, NothingIsPickedOrQueuedWhilePlaybackIsStopped)
{
    ResetLog();
    Pointer<Instance> a = AddScriptedInstance("A", 1, 1, 100);
    a->SetPropertyValue("MouseIn", "log = \"in\"");
    a->SetPropertyValue("MouseDown", "log = \"down\"");
    auto [view, handler] = AttachedView({{10, 20, a}});

    // Movements across A and a press over it while stopped must make no pick at all; the 50 ms
    // sleep gives the picking thread time to show a pick if one had been queued.
    for (int x = 0; x < 30; ++x) handler->OnMouseMove(x, 0, view);
    EXPECT_FALSE(handler->OnLButtonDown(15, 0, view));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(view->m_picks, 0);

    // Playback starts with the pointer already over A: nothing was queued, so the first movement
    // runs nothing; a later one finds A entered.
    m_timer->Start();
    EXPECT_TRUE(MoveUntil(handler, view, 15, "in"));
}

TEST_F(MouseScripts, APressRunsTheMouseDownScriptAtOnce)
{
    ResetLog();
    Pointer<Instance> a = AddScriptedInstance("A", 1, 1, 100);
    a->SetPropertyValue("MouseDown", "log = log & \"down\"");
    auto [view, handler] = AttachedView({{10, 20, a}});
    m_timer->Start();
    // The press runs the mouse-down script before returning, not at a later movement, and still
    // reports the event as not consumed.
    EXPECT_FALSE(handler->OnLButtonDown(15, 0, view));
    EXPECT_EQ(Variable("log"), "down");
    handler->OnLButtonDown(50, 0, view);  // nothing there
    EXPECT_EQ(Variable("log"), "down");
    EXPECT_TRUE(m_timer->IsRunning());
}

TEST_F(MouseScripts, AMouseScriptErrorReachesTheHandlerWithItsInstance)
{
    ResetLog();
    Pointer<Instance> a = AddScriptedInstance("A", 1, 1, 100);
    a->SetPropertyValue("MouseDown", "log = \"before\"\nif 1 = 1");
    a->SetPropertyValue("MouseOut", "log = log & \" out\"");
    auto [view, handler] = AttachedView({{10, 20, a}});
    m_timer->Start();
    handler->OnLButtonDown(15, 0, view);
    EXPECT_FALSE(m_timer->IsRunning());
    ASSERT_EQ(m_handler->m_reports.size(), 1u);
    const RecordingScriptHandler::Report& report = m_handler->m_reports[0];
    // A mouse-script error is reported with the instance itself as owner, seen through its
    // HasProperties interface, not with a holder.
    EXPECT_FALSE(report.fromHolder);
    EXPECT_EQ(report.owner, static_cast<RTTI*>(static_cast<HasProperties*>(a.Get())));
    EXPECT_EQ(report.scriptName, "MouseDown");
    EXPECT_EQ(report.line, 2);
    EXPECT_EQ(Variable("log"), "before");  // no rollback

    // A later script that succeeds does not restart playback that an error stopped.
    ASSERT_EQ(RunScript("var resumed").message, "");
    handler->OnLButtonDown(15, 0, view);
    EXPECT_FALSE(m_timer->IsRunning());
}

TEST_F(MouseScripts, ClosingTheViewThatStartedPickingStopsItUntilAnotherViewOpens)
{
    Pointer<Instance> a = AddScriptedInstance("A", 1, 1, 100);
    Pointer<CameraView> first = new CameraView;
    Pointer<CameraView> second = new CameraView;
    Pointer<CameraView> third = new CameraView;
    // All three views show A at x 10..19; the handler called owner is attached first, to the first
    // view.
    for (CameraView* view : {first.Get(), second.Get(), third.Get()}) view->m_regions = {{10, 20, a}};
    Pointer<InputEventHandler> owner = NewMouseHandler();
    Pointer<InputEventHandler> other = NewMouseHandler();
    ASSERT_TRUE(owner->AttachToSource(first));
    ASSERT_TRUE(other->AttachToSource(second));
    m_timer->Start();

    other->OnMouseMove(15, 0, second);
    EXPECT_TRUE(WaitForPicks(second, 1));  // both views feed the one thread
    // Dropping the test's reference to the first view's handler closes it: picking must stop, so a
    // move over the second view adds no pick within 50 ms.
    owner = nullptr;
    const int picks = second->m_picks;
    other->OnMouseMove(16, 0, second);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(second->m_picks, picks);

    Pointer<InputEventHandler> reopened = NewMouseHandler();
    // A handler attached to a new view starts picking again, and the second view's movements are
    // picked once more.
    ASSERT_TRUE(reopened->AttachToSource(third));
    other->OnMouseMove(17, 0, second);
    EXPECT_TRUE(WaitForPicks(second, picks + 1));
}

// Picks read the scene on the picking thread while the user-interface thread plays frames and
// runs scripts that change the same instances; the scene lock keeps them apart. Run under
// ThreadSanitizer, a missing lock shows as a data race.
TEST_F(MouseScripts, PickingAndSceneChangesNeverOverlap)
{
    ResetLog();
    // Stops at frame 100000 so the box stays alive through the 400 ticks below.
    Pointer<Instance> box = AddScriptedInstance("Box", 1, 1, 100000);
    // A key frame at 50 makes TranslateX change with playback, so the picks read an animated
    // value.
    InterfaceOf<AllowsKeyFrames>(box)->AddKeyFrame(50)->SetPropertyValue("TranslateX", "3");
    box->SetPropertyValue("MouseIn", "Box.TranslateX = Box.TranslateX + 1");
    box->SetPropertyValue("MouseOut", "Box.InstanceName = \"Box\" & \"\"");
    // The box covers x 0..49, and the view reads the scene on each pick.
    auto [view, handler] = AttachedView({{0, 50, box}}, true);
    m_timer->Start();

    for (int step = 0; step < 400; ++step) {
        // Alternating between 60 and 10 leaves and enters the box on every step, so the mouse-in
        // and mouse-out scripts keep running against the picks.
        handler->OnMouseMove(step % 2 ? 10 : 60, 0, view);
        m_timer->Tick();
        // A script on this thread changes the same properties the picks read.
        ASSERT_EQ(RunScript("Box.InstanceName = \"Box\"\nBox.TranslateX = Box.TranslateX + 1").message, "");
        // An occasional short sleep gives the picking thread a chance to run between changes.
        if (step % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // At least one pick must have happened, or the test would show nothing about overlap.
    EXPECT_GT(view->m_picks, 0);
    EXPECT_TRUE(m_timer->IsRunning());
}
