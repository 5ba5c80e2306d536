/*
 * Shows a hint in the main window's status bar, and clears it only while that same hint still
 * shows there.
 */
#include "MouseHint.h"

#include <QStatusBar>

#include "AtelierWindow.h"

void ShowMouseHint(const QString& hint)
{
    if (QMainWindow* window = GetMainWindow()) window->statusBar()->showMessage(hint);
}

void ClearMouseHint(const QString& hint)
{
    QMainWindow* window = GetMainWindow();
    if (window && window->statusBar()->currentMessage() == hint) window->statusBar()->clearMessage();
}
