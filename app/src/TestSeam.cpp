/*
 * Starts the test seam once the main frame exists. It appends "ready" to the log file named by
 * SOLVANE_TEST_SEAM, then a timer owned by the frame triggers the Insert > Light item every 50
 * milliseconds for as long as the frame lives.
 */
#include "TestSeam.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "AuthoringApp.h"
#include "MainFrame.h"

namespace {

constexpr int kEditMilliseconds = 50;

// The menu bar's item `text` of the pop-up `menu`, found by its caption as the user finds it.
QAction* FindMenuItem(CMainFrame* frame, const QString& menu, const QString& text)
{
    for (QAction* popUp : frame->menuBar()->actions()) {
        // Captions are compared with their "&" mnemonic marks, so callers pass "I&nsert"; bar
        // items without a pop-up are skipped.
        if (popUp->text() != menu || !popUp->menu()) continue;
        for (QAction* item : popUp->menu()->actions()) {
            if (item->text() == text) return item;
        }
    }
    return nullptr;
}

}  // namespace

void StartTestSeam(AuthoringApp& app)
{
    const QString log = qEnvironmentVariable("SOLVANE_TEST_SEAM");
    CMainFrame* frame = app.GetMainFrame();
    if (log.isEmpty() || !frame) return;
    QFile file(log);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write("ready\n");
    QAction* light = FindMenuItem(frame, "I&nsert", "Light");
    // Without that item no light is inserted, though "ready" may already be logged.
    if (!light) return;
    auto* edits = new QTimer(frame);
    QObject::connect(edits, &QTimer::timeout, light, &QAction::trigger);
    edits->start(kEditMilliseconds);
}
