#include "WaitCursor.h"

#include <QApplication>

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work that follows keeps the event loop from running, and with it the flush of what was
    // asked of the window system: the cursor is sent now, or it would show only once the work is done.
    QGuiApplication::sync();
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}
