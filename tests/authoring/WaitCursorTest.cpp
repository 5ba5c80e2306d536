// The wait cursor reaches the screen when it is set, not when the event loop next runs: the long
// work it stands for keeps the loop from running until the work is done.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QWidget>

#include "windows/WaitCursor.h"

// Xlib's macros (Status, Bool, None) would clash with the toolkit's names: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// The serial of the cursor the X server shows now, asked on a connection of our own.
unsigned long ShownCursor(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 0;
    const unsigned long serial = image->cursor_serial;
    XFree(image);
    return serial;
}

}  // namespace

TEST(WaitCursor, IsOnTheScreenBeforeTheLongWorkBegins)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "the X server cannot tell which cursor it shows";
    }
    QWidget window;
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(window.mapToGlobal(QPoint(100, 100)));
    QTest::qWait(50);
    const unsigned long arrow = ShownCursor(display);
    {
        const WaitCursor wait;
        // No event is processed from here on, as during a long load.
        EXPECT_NE(ShownCursor(display), arrow);
    }
    QTest::qWait(50);
    EXPECT_EQ(ShownCursor(display), arrow);
    XCloseDisplay(display);
}
