/*
 * Tests PlayerTimerStdImpl against a fake player and a fake time line put in the shared-object
 * pool, so what the timer does shows as changes to FakePlayer::m_frame and as entries in
 * FakeTimeLine::m_selections. SetUp registers both fakes, creates the main frame and only then
 * fetches the timer by kPlayerTimerName; TearDown undoes this in reverse. Tests drive the timer
 * either through its real ticks, waiting with QTest, or through Tick, which hands it a timer event
 * with any id directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QTest>
#include <QTimerEvent>

#include "AppTestSupport.h"
#include "MainFrame.h"
#include "Player.h"
#include "PlayerTimerStdImpl.h"
#include "SplashWnd.h"
#include "TimeLine.h"

namespace {

// Keeps the frame the timer sets so a test can read and set it; every other Player call does
// nothing.
class FakePlayer : public virtual SharedObject, public virtual Player {
  public:
    String GetSharedObjectName() override { return kPlayerName; }
    void SetFrame(int frame) override { m_frame = frame; }
    int GetCurrentFrame() override { return m_frame; }
    void ApplyViewTranslation() override {}
    void Render(bool) override {}
    Pointer<Instance> GetRenderedInstance(int) override { return Pointer<Instance>(); }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FakePlayer*>(this);
        // Only SharedObject and Player are answered; a lookup for any other interface gets null.
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, Player::kInterfaceName)) return static_cast<Player*>(self);
        return nullptr;
    }

    // Playback starts from frame 1.
    int m_frame = 1;
};

// Records each instance the timer selects, null included; GetSelectedInstance always gives an
// empty pointer.
class FakeTimeLine : public virtual SharedObject, public virtual TimeLine {
  public:
    String GetSharedObjectName() override { return kTimeLineName; }
    Array<Pointer<Instance>>& GetInstances(int, int, int) override { return m_none; }
    void AddInstance(Pointer<Instance>, int, int, int) override {}
    void RemoveInstance(Pointer<Instance>, int) override {}
    void MoveInstance(Pointer<Instance>, int, int, int, int) override {}
    void SetSelectedInstance(Pointer<Instance> instance) override { m_selections.push_back(instance.Get()); }
    Pointer<Instance> GetSelectedInstance() override { return Pointer<Instance>(); }
    void RemoveEmptyTracks() override {}
    Pointer<Instance> FindInstance(const String&) override { return Pointer<Instance>(); }
    void* FindInterface(const char* name) const override
    {
        auto* self = const_cast<FakeTimeLine*>(this);
        if (!std::strcmp(name, SharedObject::kInterfaceName)) return static_cast<SharedObject*>(self);
        if (!std::strcmp(name, TimeLine::kInterfaceName)) return static_cast<TimeLine*>(self);
        return nullptr;
    }

    Array<Pointer<Instance>> m_none;
    std::vector<Instance*> m_selections;
};

class PlayerTimerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        SplashWnd::EnableSplashScreen(false);
        // Each fake is registered under the name its GetSharedObjectName returns, before the main
        // frame is created.
        GetSharedObjects().AddObject(m_player.Get());
        GetSharedObjects().AddObject(m_timeLine.Get());
        ASSERT_TRUE(m_frame->Create());
        m_timer = GetSharedInterface<PlayerTimerStdImpl>(kPlayerTimerName);
        ASSERT_TRUE(m_timer);
    }
    void TearDown() override
    {
        // The test's reference to the timer is dropped before the frame is deleted and the pool is
        // cleared.
        m_timer = nullptr;
        delete m_frame;
        GetSharedObjects().ClearPool();
    }

    void Tick(int timerId)
    {
        // sendEvent delivers synchronously, so the timer has handled the tick before Tick returns.
        QTimerEvent tick(timerId);
        QCoreApplication::sendEvent(static_cast<QObject*>(m_timer.Get()), &tick);
    }

    Pointer<FakePlayer> m_player = new FakePlayer;
    Pointer<FakeTimeLine> m_timeLine = new FakeTimeLine;
    CMainFrame* m_frame = new CMainFrame;
    Pointer<PlayerTimerStdImpl> m_timer;
};

TEST_F(PlayerTimerTest, AdvancesThePlayerOneFramePerTickWhileRunning)
{
    EXPECT_FALSE(m_timer->IsRunning());
    m_timer->Start();
    ASSERT_TRUE(m_timer->IsRunning());
    // Starting selects one instance, the null one: the selection is cleared once.
    EXPECT_EQ(m_timeLine->m_selections, std::vector<Instance*>({nullptr}));
    // Polls for up to 5000 ms until at least three ticks have advanced the player from frame 1.
    QTRY_VERIFY_WITH_TIMEOUT(m_player->m_frame >= 4, 5000);

    m_timer->Stop();
    EXPECT_FALSE(m_timer->IsRunning());
    const int stoppedAt = m_player->m_frame;
    // A 100 ms wait long enough for several ticks had the timer still been running.
    QTest::qWait(100);
    EXPECT_EQ(m_player->m_frame, stoppedAt);
    m_timer->Stop();  // stopping a stopped timer changes nothing
    EXPECT_FALSE(m_timer->IsRunning());
}

TEST_F(PlayerTimerTest, StartWhileRunningKeepsTheOneTimerAndTheSelections)
{
    m_timer->Start();
    const int timerId = m_timer->GetTimerId();
    // A second Start on a running timer keeps its id and selects nothing more, so m_selections
    // stays at one entry.
    m_timer->Start();
    EXPECT_EQ(m_timer->GetTimerId(), timerId);
    EXPECT_EQ(m_timeLine->m_selections.size(), 1u);
    m_timer->Stop();
    // Had a second timer been started, it would still be ticking on the window.
    const int stoppedAt = m_player->m_frame;
    QTest::qWait(100);
    EXPECT_EQ(m_player->m_frame, stoppedAt);
}

TEST_F(PlayerTimerTest, OnlyTicksOfTheRunningTimerAdvanceThePlayer)
{
    m_timer->Start();
    const int timerId = m_timer->GetTimerId();
    const int frame = m_player->m_frame;
    // A tick carrying some other id is ignored, and only its own id advances the frame by one.
    Tick(timerId + 1);
    EXPECT_EQ(m_player->m_frame, frame);
    Tick(timerId);
    EXPECT_EQ(m_player->m_frame, frame + 1);
    m_timer->Stop();
    // After Stop even its former id no longer advances the player.
    Tick(timerId);
    EXPECT_EQ(m_player->m_frame, frame + 1);
}

TEST_F(PlayerTimerTest, PlaybackStaysOnTheLastFrameANumberHolds)
{
    m_timer->Start();
    m_player->m_frame = INT_MAX;  // where a script's goto may send the player
    Tick(m_timer->GetTimerId());
    // At INT_MAX a tick leaves the frame where it is rather than moving past it.
    EXPECT_EQ(m_player->m_frame, INT_MAX);
    m_timer->Stop();
}

TEST_F(PlayerTimerTest, WithoutAMainWindowTheTimerStaysStopped)
{
    // With the main frame deleted before Start, the timer does not start.
    delete m_frame;
    m_frame = nullptr;
    m_timer->Start();
    EXPECT_FALSE(m_timer->IsRunning());
}

}  // namespace
