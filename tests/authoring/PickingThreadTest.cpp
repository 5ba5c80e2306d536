// Two camera views open at once hand their pointer movements to the one mouse-script picking
// thread, which picks through a context of its own while both views go on drawing. Built once more
// under ThreadSanitizer by the test command: any data race fails it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <thread>

#include "AuthoringFakes.h"
#include "ViewInput.h"
#include "module/AtelierInterfaces.h"
#include "views/OGLFrame.h"
#include "views/SceneViews.h"

namespace {

void MoveTo(OGLWnd* view, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    SendToView(view, [&move](QObject* target) { QApplication::sendEvent(target, &move); });
}

TEST(PickingThread, TwoCameraViewsFeedTheOnePickingThreadWhileTheyDraw)
{
    DocumentWindow window;
    Published<TwoSquaresPlayer> player;
    Published<FakePlayerTimer> timer;
    timer->m_running = true;  // mouse scripts run only during playback
    Pointer<AtelierInterfaces> lists = new AtelierInterfaces;
    lists->Initialise();
    lists->RedirectClass(RTTIClass::FindClass("MouseScriptEventHandler"));

    SceneViewBase* views[2] = {};
    for (SceneViewBase*& view : views) {
        OGLFrame* frame = new OGLFrame;
        window.m_pArea->addSubWindow(frame);
        frame->resize(320, 260);
        frame->SetOGLWndClass("CameraView");
        frame->show();
        view = static_cast<SceneViewBase*>(frame->GetView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->IsReady(); }));
        ASSERT_EQ(view->GetInputHandlers().GetSize(), 1);
    }

    for (int i = 0; i < 40; ++i) {
        for (SceneViewBase* view : views) {
            MoveTo(view, QPoint(view->width() / 2 + (i % 7) * 9, view->height() / 2));
            view->GrabFramebuffer();  // drawing on this thread while the picking thread picks
        }
        QTest::qWait(5);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->PickThreads().size() >= 2; }));
    const std::vector<std::thread::id> threads = player->PickThreads();
    const std::thread::id picker = threads.front();
    EXPECT_NE(picker, std::this_thread::get_id());
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [picker](std::thread::id id) { return id == picker; }));

    // Closing the views stops the thread; nothing may reach them afterwards.
    qDeleteAll(window.m_pArea->subWindowList());
    lists->Uninitialise();
}

}  // namespace
