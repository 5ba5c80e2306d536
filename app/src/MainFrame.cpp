#include "MainFrame.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include "AboutDialog.h"
#include "AcceleratorManager.h"
#include "AtelierWindow.h"
#include "FrameMenuItemState.h"
#include "LockKeys.h"
#include "MenuManager.h"
#include "Player.h"
#include "PlayerTimerStdImpl.h"
#include "SharedObjects.h"
#include "SplashWnd.h"
#include "Tarn.h"
#include "TarnException.h"

namespace {

// The message pane holds at most this many bytes of a prompt.
constexpr int kMaxPromptBytes = 255;
// The lock indicators of the status bar, in their order after the message pane.
const char* const kIndicatorNames[3] = {"CAP", "NUM", "SCRL"};
// Marks the Window menu's items that list the document windows, remade each time it opens.
constexpr const char* kChildWindowItem = "SolvaneChildWindowItem";

bool IsRoutedCommand(int commandId)
{
    return commandId >= CMainFrame::kFirstRoutedCommand && commandId <= CMainFrame::kLastRoutedCommand;
}

// The status text of the skeleton's own commands; empty for any other id.
QString PlatformPrompt(int commandId)
{
    switch (commandId) {
        case kIdIdleMessage:
            return "Ready";
        case kIdAppExit:
            return "Quit the application; prompts to save documents";
        case kIdViewStatusBar:
            return "Show or hide the status bar";
        case kIdWindowCascade:
            return "Arrange windows so they overlap";
        case kIdWindowTileHorizontal:
            return "Arrange windows horizontally as non-overlapping tiles";
        case kIdWindowTileVertical:
            return "Arrange windows vertically as non-overlapping tiles";
        case kIdWindowArrange:
            return "Arrange icons at the bottom of the window";
        case kIdAppAbout:
            return "Display program information, version number and copyright";
        default:
            return QString();
    }
}

// The status text of a prompt: the part before its first line feed, at most 255 bytes, never
// cutting a character in two.
QString PromptStatusText(const String& prompt)
{
    QByteArray text(prompt.c_str());
    const qsizetype newline = text.indexOf('\n');
    if (newline >= 0) text.truncate(newline);
    if (text.size() > kMaxPromptBytes) {
        qsizetype end = kMaxPromptBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.truncate(end);
    }
    return QString::fromUtf8(text);
}

int CommandIdOf(const QAction* item)
{
    return item ? item->data().toInt() : 0;
}

// Errors of a plug-in's command reach the user, never the event loop.
void ReportException(Exception* e)
{
    const ExceptionGuard guard(e);
    if (const CTPointer<Debugger> debugger = Tarn::GetDebugger())
        debugger->ErrorOut("%s\n", e->GetDescription().c_str());
}

// Whether a key goes to the field being typed into rather than to the shortcuts: a plain key
// (Enter, Escape, Backspace and Delete among them) while an editable text field has the keyboard.
// Keys with Ctrl or Alt, and the function keys, remain the program's.
bool IsTypedIntoField(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) return false;
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) return !line->isReadOnly();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(focus)) return !box->isReadOnly();
    return false;
}

}  // namespace

CMainFrame::CMainFrame()
{
    setProperty(kMainWindowProperty, true);
    setWindowTitle(kTitle);
    setWindowIcon(QApplication::windowIcon());
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create()
{
    SplashWnd::ShowSplashScreen(this);
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    // Document windows arrive here; their own shortcuts are taken away as they are first shown.
    m_pMdiArea->viewport()->installEventFilter(this);
    CreateSkeletonMenu();
    CreateStatusBar();
    setDockNestingEnabled(true);
    GetSharedObjects().AddObject(new PlayerTimerStdImpl);
    return true;
}

void CMainFrame::CreateSkeletonMenu()
{
    QMenuBar* bar = new QMenuBar(this);
    setMenuBar(bar);
    QMenu* file = new QMenu("&File", bar);
    AddPlatformItem(file, "E&xit\tAlt+F4", kIdAppExit);
    bar->addMenu(file);
    QMenu* view = new QMenu("&View", bar);
    AddPlatformItem(view, "&Status Bar", kIdViewStatusBar)->setCheckable(true);
    bar->addMenu(view);
    QMenu* window = new QMenu("&Window", bar);
    AddPlatformItem(window, "&Cascade", kIdWindowCascade);
    AddPlatformItem(window, "Tile &Horizontally", kIdWindowTileHorizontal);
    AddPlatformItem(window, "Tile &Vertically", kIdWindowTileVertical);
    AddPlatformItem(window, "&Arrange Icons", kIdWindowArrange);
    bar->addMenu(window);
    connect(window, &QMenu::aboutToShow, this, [this, window] { ListChildWindows(window); });
    QMenu* help = new QMenu("&Help", bar);
    AddPlatformItem(help, "&About Solvane...", kIdAppAbout);
    bar->addMenu(help);
    for (QMenu* menu : {file, view, window, help}) WatchMenu(menu);
    connect(bar, &QMenuBar::hovered, this, [this](QAction* item) { SetStatusPrompt(CommandIdOf(item)); });
}

QAction* CMainFrame::AddPlatformItem(QWidget* menu, const char* text, int commandId)
{
    QAction* item = new QAction(QString::fromUtf8(text), menu);
    item->setData(commandId);
    connect(item, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    menu->addAction(item);
    return item;
}

void CMainFrame::WatchMenu(QMenu* menu)
{
    if (menu->property("SolvaneWatched").toBool()) return;
    menu->setProperty("SolvaneWatched", true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenuPopup(menu); });
    connect(menu, &QMenu::aboutToHide, this, &CMainFrame::OnMenuClosed);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = new QStatusBar(this);
    setStatusBar(bar);
    m_pMessagePane = new QLabel(PlatformPrompt(kIdIdleMessage), bar);
    bar->addWidget(m_pMessagePane, 1);
    m_pFramePane = new QLabel(bar);
    m_pFramePane->setAlignment(Qt::AlignCenter);
    // Its size is fixed, so that a new number repaints the pane alone: a pane that may change size
    // has the whole status bar laid out and painted again a moment later, a second screen update
    // on every tick. Wide enough for five digits, so the pane does not jump while playing.
    m_pFramePane->setFixedSize(PaneWidthFor("Frame 00000"), m_pFramePane->sizeHint().height());
    bar->addPermanentWidget(m_pFramePane);
    // The player starts at frame 1 and says so again on every change.
    ShowFrameNumber(1);
    for (int i = 0; i < 3; ++i) {
        m_pIndicators[i] = new QLabel(kIndicatorNames[i], bar);
        m_pIndicators[i]->setAlignment(Qt::AlignCenter);
        m_pIndicators[i]->setMinimumWidth(m_pIndicators[i]->sizeHint().width() + 8);
        bar->addPermanentWidget(m_pIndicators[i]);
    }
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators()
{
    const LockKeyState locks = QueryLockKeys();
    const bool on[] = {locks.capsLock, locks.numLock, locks.scrollLock};
    // An indicator shows its name while its lock is on and stays blank otherwise.
    for (int i = 0; i < 3; ++i) {
        if (m_pIndicators[i]) m_pIndicators[i]->setText(on[i] ? kIndicatorNames[i] : "");
    }
}

void CMainFrame::ShowFrameNumber(int frame)
{
    if (!m_pFramePane) return;
    const QString text = QString("Frame %1").arg(frame);
    // A longer number widens the pane for good; it never narrows again.
    if (const int width = PaneWidthFor(text); width > m_pFramePane->minimumWidth()) m_pFramePane->setFixedWidth(width);
    m_pFramePane->setText(text);
}

int CMainFrame::PaneWidthFor(const QString& text) const
{
    return m_pFramePane->fontMetrics().horizontalAdvance(text) + 8;
}

QString CMainFrame::GetFrameText() const
{
    return m_pFramePane ? m_pFramePane->text() : QString();
}

void CMainFrame::SetMessageText(const QString& text)
{
    if (m_pMessagePane) m_pMessagePane->setText(text);
}

QString CMainFrame::GetMessageText() const
{
    return m_pMessagePane ? m_pMessagePane->text() : QString();
}

int CMainFrame::SetStatusPrompt(int commandId)
{
    const int last = m_nIDLastMessage;
    if (!IsRoutedCommand(commandId)) {
        SetMessageText(PlatformPrompt(commandId));
    } else if (m_pMessagePane) {
        const Pointer<MenuManager> manager = GetSharedInterface<MenuManager>(kMenuManagerName);
        SetMessageText(PromptStatusText(manager ? manager->GetPromptString(commandId) : String()));
    }
    m_nIDLastMessage = commandId;
    return last;
}

void CMainFrame::OnMenuClosed()
{
    // Another pop-up of the same menu bar may be open already.
    if (!QApplication::activePopupWidget()) SetStatusPrompt(kIdIdleMessage);
}

bool CMainFrame::PreTranslateMessage(QEvent* message)
{
    if (message->type() == QEvent::KeyPress || message->type() == QEvent::KeyRelease) UpdateLockIndicators();
    if (message->type() != QEvent::KeyPress) return false;
    if (IsTypedIntoField(static_cast<QKeyEvent*>(message))) return false;
    const Pointer<AcceleratorManager> accelerators = GetSharedInterface<AcceleratorManager>(kAcceleratorManagerName);
    if (!accelerators) return false;
    try {
        return accelerators->TranslateAccelerators(message);
    } catch (Exception* e) {
        // The key is then handled as if no shortcut matched; the trace says why.
        const ExceptionGuard guard(e);
        if (const CTPointer<Debugger> debugger = Tarn::GetDebugger())
            debugger->Print("Shortcut not translated: %s\n", e->GetDescription().c_str());
        return false;
    }
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == CommandEvent::kType) {
        OnCommand(static_cast<CommandEvent*>(event)->GetCommandId());
        return true;
    }
    if (event->type() == ProjectStateEvent::kType) {
        const auto* state = static_cast<ProjectStateEvent*>(event);
        ShowProjectState(state->GetName(), state->IsModified());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::ShowProjectState(const QString& name, bool modified)
{
    // The "[*]" shows a "*" while the project is modified.
    setWindowTitle(name.isEmpty() ? QString("%1[*]").arg(kTitle) : QString("%1[*] - %2").arg(name, kTitle));
    setWindowModified(modified);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Keys belong to the accelerator tables, whose entries the menus show: the built-in shortcuts
    // of a document window's system menu (Ctrl+W closes, Ctrl+F4 too) would take them first.
    if (event->type() == QEvent::ChildPolished && m_pMdiArea && watched == m_pMdiArea->viewport()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
            for (QAction* action : child->findChildren<QAction*>()) action->setShortcuts({});
            for (QAction* action : child->actions()) action->setShortcuts({});
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnCommand(int commandId)
{
    if (!IsRoutedCommand(commandId)) {
        OnPlatformCommand(commandId);
        return;
    }
    const Pointer<MenuManager> manager = GetSharedInterface<MenuManager>(kMenuManagerName);
    if (!manager) return;
    try {
        manager->OnCommand(commandId);
    } catch (Exception* e) {
        ReportException(e);
    }
}

void CMainFrame::OnInitMenuPopup(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        const int commandId = CommandIdOf(item);
        if (commandId == kIdViewStatusBar) {
            item->setChecked(statusBar()->isVisible());
        } else if (IsRoutedCommand(commandId)) {
            const Pointer<MenuManager> manager = GetSharedInterface<MenuManager>(kMenuManagerName);
            if (!manager) continue;
            try {
                manager->OnUpdateCommand(commandId, Pointer<MenuItemState>(new FrameMenuItemState(item)));
            } catch (Exception* e) {
                ReportException(e);
            }
        }
    }
}

void CMainFrame::OnPlatformCommand(int commandId)
{
    switch (commandId) {
        case kIdAppExit:
            close();
            break;
        case kIdViewStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case kIdWindowCascade:
            m_pMdiArea->cascadeSubWindows();
            break;
        case kIdWindowTileHorizontal:
            TileSubWindows(true);
            break;
        case kIdWindowTileVertical:
            TileSubWindows(false);
            break;
        case kIdWindowArrange:
            ArrangeIcons();
            break;
        case kIdAppAbout:
            AboutDialog(this).exec();
            break;
        default:
            break;
    }
}

void CMainFrame::ListChildWindows(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        if (item->property(kChildWindowItem).toBool()) delete item;
    }
    const QList<QMdiSubWindow*> children = m_pMdiArea->subWindowList();
    if (children.isEmpty()) return;
    QAction* line = menu->addSeparator();
    line->setProperty(kChildWindowItem, true);
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        // A "&" in a title is shown, not taken as the item's key.
        QString title = child->windowTitle();
        title.replace("&", "&&");
        QAction* item = menu->addAction(i < 9 ? QString("&%1 %2").arg(i + 1).arg(title) : title);
        item->setProperty(kChildWindowItem, true);
        item->setCheckable(true);
        item->setChecked(child == m_pMdiArea->activeSubWindow());
        const QPointer<QMdiSubWindow> target(child);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            m_pMdiArea->setActiveSubWindow(target);
        });
    }
}

void CMainFrame::TileSubWindows(bool horizontally)
{
    QList<QMdiSubWindow*> tiles;
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList()) {
        if (child->isVisible() && !child->isMinimized()) tiles.append(child);
    }
    if (tiles.isEmpty()) return;
    // Horizontal tiles lie one above the other across the whole width; vertical ones side by side.
    const QRect area = m_pMdiArea->viewport()->rect();
    const int count = static_cast<int>(tiles.size());
    for (int i = 0; i < count; ++i) {
        tiles[i]->showNormal();
        if (horizontally) {
            const int top = area.height() * i / count;
            tiles[i]->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        } else {
            const int left = area.width() * i / count;
            tiles[i]->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

void CMainFrame::ArrangeIcons()
{
    const QRect area = m_pMdiArea->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList()) {
        if (!child->isMinimized()) continue;
        child->move(left, area.height() - child->height());
        left += child->width();
    }
}
