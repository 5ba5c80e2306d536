#include <gtest/gtest.h>

#include <QTest>
#include <QTimerEvent>

#include "AppTestSupport.h"
#include "MainFrame.h"
#include "PlayerTimerStdImpl.h"
#include "SplashWnd.h"

namespace {

class PlayerTimerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        SplashWnd::EnableSplashScreen(false);
        GetSharedObjects().AddObject(m_player.Get());
        GetSharedObjects().AddObject(m_timeLine.Get());
        ASSERT_TRUE(m_frame->Create());
        m_timer = GetSharedInterface<PlayerTimerStdImpl>("Player Timer");
        ASSERT_TRUE(m_timer);
    }
    void TearDown() override
    {
        m_timer = nullptr;
        delete m_frame;
        GetSharedObjects().ClearPool();
    }

    void Tick(int timerId)
    {
        QTimerEvent tick(timerId);
        QCoreApplication::sendEvent(m_frame, &tick);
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
    EXPECT_EQ(m_timeLine->m_selections, std::vector<Instance*>({nullptr}));
    QTRY_VERIFY_WITH_TIMEOUT(m_player->m_frame >= 4, 5000);

    m_timer->Stop();
    EXPECT_FALSE(m_timer->IsRunning());
    const int stoppedAt = m_player->m_frame;
    QTest::qWait(100);
    EXPECT_EQ(m_player->m_frame, stoppedAt);
    m_timer->Stop();  // stopping a stopped timer changes nothing
    EXPECT_FALSE(m_timer->IsRunning());
}

TEST_F(PlayerTimerTest, StartWhileRunningKeepsTheOneTimerAndTheSelections)
{
    m_timer->Start();
    const int timerId = m_timer->GetTimerId();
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
    Tick(timerId + 1);
    EXPECT_EQ(m_player->m_frame, frame);
    Tick(timerId);
    EXPECT_EQ(m_player->m_frame, frame + 1);
    m_timer->Stop();
    Tick(timerId);
    EXPECT_EQ(m_player->m_frame, frame + 1);
}

TEST_F(PlayerTimerTest, WithoutAMainWindowTheTimerStaysStopped)
{
    delete m_frame;
    m_frame = nullptr;
    m_timer->Start();
    EXPECT_FALSE(m_timer->IsRunning());
}

}  // namespace
