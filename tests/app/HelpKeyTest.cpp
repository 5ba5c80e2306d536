// F1 in the real program: the key goes through the accelerator tables like every shortcut and opens
// the author's guide at the page of the active document window, or at its contents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>

#include "AppTestSupport.h"
#include "AuthoringApp.h"
#include "MainFrame.h"

namespace {

// The page the guide window shows ("timeline.html"), or empty while there is no guide window.
QString GuidePage()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowTitle().endsWith("Solvane Author's Guide")) continue;
        if (const auto* browser = window->findChild<QTextBrowser*>()) return browser->source().fileName();
    }
    return QString();
}

QString HelpCaptions(const QMainWindow* frame)
{
    QStringList texts;
    for (const QAction* popUp : frame->menuBar()->actions()) {
        if (popUp->text() != "&Help" || !popUp->menu()) continue;
        for (const QAction* item : popUp->menu()->actions()) texts << (item->isSeparator() ? "-" : item->text());
    }
    return texts.join("|");
}

TEST(HelpKey, F1OpensTheGuideAtThePageOfTheActiveWindow)
{
    ModalBoxCloser boxes;
    AuthoringApp app(String(std::getenv("SOLVANE_APP_DIR")) + "/");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    auto key = [frame](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    };
    key(Qt::Key_Space);  // only hides the splash
    EXPECT_EQ(HelpCaptions(frame), "Author's &Guide\tF1|-|&About Solvane...");

    struct Step {
        Qt::Key windowKey;  // the shortcut that opens the window, or 0 for none open
        const char* page;
    };
    const Step steps[] = {
        {Qt::Key_T, "timeline.html"},
        {Qt::Key_L, "castlist.html"},
        {Qt::Key_W, "views.html"},
        {Qt::Key(0), "index.html"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        if (step.windowKey) {
            key(step.windowKey, Qt::ControlModifier);
        } else {
            frame->GetMdiArea()->closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The guide took the keyboard: the main window gets it back, as a click on it would give it.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        key(Qt::Key_F1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return GuidePage() == step.page; }, 2000)) << GuidePage().toStdString();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    app.ExitInstance();
}

}  // namespace
