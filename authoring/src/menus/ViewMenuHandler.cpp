/*
 * Registers the View menu and opens, brings forward or zooms the document windows its items name.
 * Each window is made on first request and added to the main window's document area. It is given,
 * at construction, the address of the member that holds it, and Uninitialise detaches those
 * members. The inspector is a dock panel made on first opening; whether it is open is saved in
 * QSettings and restored by Initialise. UpdateMenuItem ticks and enables items from the state of
 * these windows.
 */
#include "ViewMenuHandler.h"

#include <QMdiArea>
#include <QSettings>

#include "AtelierSettings.h"
#include "AtelierWindow.h"
#include "MenuRegistration.h"
#include "VirtualKeys.h"
#include "castlist/CastListFrame.h"
#include "inspector/InspectorPanel.h"
#include "timeline/TimeLineFrame.h"
#include "views/OGLFrame.h"
#include "windows/WaitCursor.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(ViewMenuHandler, MenuHandler, ViewMenuHandler, StaticInstancePlugin, BasePlugin);

namespace {

// The last segment "*" is not a number, so it is matched as a caption; when no item has that
// caption the position is -1 and items are appended.
constexpr const char* kViewMenu = "&View\n*";
constexpr const char* kOrthographicMenu = "&View\nOrthographic\n*";
// Ctrl with a virtual key, shared by every shortcut in the table.
constexpr uint8_t kCtrlKey = kAccelVirtualKey | kAccelNoInvert | kAccelControl;

// Order matters: each pop-up must be added before its items. If "Orthographic" were missing, the
// segment "Orthographic" would name no pop-up, and its items would be appended to the View menu
// itself.
const MenuItemSpec kItems[] = {
    {.text = "&View", .popUp = true},
    {.path = kViewMenu, .separator = true},
    {.itemId = ViewMenuHandler::kCamera,
     .path = kViewMenu,
     .text = "Camera\tCtrl+Q",
     .prompt = "Open the Camera view\nCamera View",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'Q'},
    {.path = kViewMenu, .text = "Orthographic", .popUp = true},
    {.itemId = ViewMenuHandler::kTop,
     .path = kOrthographicMenu,
     .text = "Top\tCtrl+W",
     .prompt = "Open the Top view\nTop View",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'W'},
    {.itemId = ViewMenuHandler::kFront,
     .path = kOrthographicMenu,
     .text = "Front\tCtrl+E",
     .prompt = "Open the Front view\nFront View",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'E'},
    {.itemId = ViewMenuHandler::kSide,
     .path = kOrthographicMenu,
     .text = "Side\tCtrl+R",
     .prompt = "Open the Side view\nSide View",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'R'},
    {.path = kViewMenu, .separator = true},
    {.itemId = ViewMenuHandler::kTimeLine,
     .path = kViewMenu,
     .text = "Time Line\tCtrl+T",
     .prompt = "Open the Time Line window\nTime Line",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'T'},
    {.itemId = ViewMenuHandler::kCastList,
     .path = kViewMenu,
     .text = "Cast List\tCtrl+L",
     .prompt = "Open the Cast List window\nCast List",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = 'L'},
    {.itemId = ViewMenuHandler::kInspector,
     .path = kViewMenu,
     .text = "Inspector",
     .prompt = "Show or hide the values of what is selected\nInspector"},
    {.path = kViewMenu, .separator = true},
    {.itemId = ViewMenuHandler::kZoomIn,
     .path = kViewMenu,
     .text = "Zoom &In\tCtrl+=",
     .prompt = "Widen the frames of the time line\nZoom In (Ctrl+=)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = kVkPlus},
    {.itemId = ViewMenuHandler::kZoomOut,
     .path = kViewMenu,
     .text = "Zoom &Out\tCtrl+-",
     .prompt = "Narrow the frames of the time line\nZoom Out (Ctrl+-)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = kVkMinus},
    {.itemId = ViewMenuHandler::kZoomToFit,
     .path = kViewMenu,
     .text = "Zoom to &Fit\tCtrl+9",
     .prompt = "Show every frame that holds an instance across the time line\nZoom to Fit (Ctrl+9)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = '9'},
    {.itemId = ViewMenuHandler::kNormalSize,
     .path = kViewMenu,
     .text = "&Normal Size\tCtrl+0",
     .prompt = "Show the frames of the time line at their normal width\nNormal Size (Ctrl+0)",
     .shortcutFlags = kCtrlKey,
     .shortcutKey = '0'},
};

// Window title and the class name handed to SetOGLWndClass for one scene view.
struct SceneViewKind {
    const char* title;
    const char* viewClass;
};

// By item id, from kCamera.
const SceneViewKind kSceneViews[] = {
    {"Camera", "CameraView"},
    {"Top", "TopView"},
    {"Front", "FrontView"},
    {"Side", "SideView"},
};

// The time line starts wide enough for 50 frames and 12 tracks.
constexpr int kTimeLineWidth = 660;
constexpr int kTimeLineHeight = 280;
// The cast list starts with 5 columns of 4 rows.
constexpr int kCastListWidth = 5 * CastListFrame::kCellWidth + 30;
constexpr int kCastListHeight = 4 * CastListFrame::kCellHeight + 30;

// Null when there is no main window or its central widget is not a QMdiArea; the Show functions
// then do nothing.
QMdiArea* GetDocumentArea()
{
    QMainWindow* window = GetMainWindow();
    return window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

}  // namespace

ViewMenuHandler::~ViewMenuHandler()
{
    // Ensures open windows are detached when the handler is destroyed; a repeat call finds the
    // members already null and the QPointer cleared.
    Uninitialise();
}

void ViewMenuHandler::Initialise()
{
    // The returned command ids are not kept; dispatch works on item ids.
    RegisterMenuItems(this, kItems);
    // Reopens the inspector if it was open when last toggled; the default is closed.
    if (QSettings(kSettingsOrganisation, kSettingsApplication).value(kInspectorOpenKey, false).toBool())
        ShowInspector(true);
}

void ViewMenuHandler::Uninitialise()
{
    for (OGLFrame*& frame : m_pSceneFrames) {
        // The frame no longer holds this object's member, so closing it later cannot write into a
        // destroyed handler.
        if (frame) frame->SetOwnerSlot(nullptr);
        frame = nullptr;
    }
    if (m_pTimeLineFrame) m_pTimeLineFrame->SetOwnerSlot(nullptr);
    m_pTimeLineFrame = nullptr;
    if (m_pCastListFrame) m_pCastListFrame->SetOwnerSlot(nullptr);
    m_pCastListFrame = nullptr;
    // The panel holds instances of the core: it goes before the modules do.
    delete m_inspector.data();
}

Array<String> ViewMenuHandler::GetDependencies()
{
    Array<String> names;
    names.Add("MenuManager");
    names.Add("AcceleratorManager");
    return names;
}

void ViewMenuHandler::OnMenuItem(int itemId)
{
    switch (itemId) {
        case kCamera:
        case kTop:
        case kFront:
        case kSide:
            ShowSceneView(itemId);
            break;
        case kTimeLine:
            ShowTimeLine();
            break;
        case kCastList:
            ShowCastList();
            break;
        case kInspector: {
            // Opens when the panel was never made or is hidden, closes when it shows.
            const bool open = !(m_inspector && m_inspector->isVisible());
            ShowInspector(open);
            // Saved so the next Initialise restores this state.
            QSettings(kSettingsOrganisation, kSettingsApplication).setValue(kInspectorOpenKey, open);
            break;
        }
        case kZoomIn:
            // Without a time line window the zoom items do nothing; UpdateMenuItem also disables
            // them.
            if (m_pTimeLineFrame) m_pTimeLineFrame->ZoomIn();
            break;
        case kZoomOut:
            if (m_pTimeLineFrame) m_pTimeLineFrame->ZoomOut();
            break;
        case kZoomToFit:
            if (m_pTimeLineFrame) m_pTimeLineFrame->ZoomToFit();
            break;
        case kNormalSize:
            if (m_pTimeLineFrame) m_pTimeLineFrame->ZoomToNormalSize();
            break;
        default:
            break;
    }
}

InspectorPanel* ViewMenuHandler::GetInspector() const
{
    return m_inspector.data();
}

void ViewMenuHandler::UpdateMenuItem(int itemId, Pointer<MenuItemState> state)
{
    // A null state is ignored.
    if (!state) return;
    if (itemId == kInspector) {
        state->SetCheck(m_inspector && m_inspector->isVisible());
        return;
    }
    // Relies on the zoom ids being contiguous, 8 to 11; other items keep their state untouched.
    if (itemId < kZoomIn || itemId > kNormalSize) return;
    // The zoom is the time line's: without its window there is nothing to zoom.
    state->Enable(m_pTimeLineFrame != nullptr);
    const int cellWidth = m_pTimeLineFrame ? m_pTimeLineFrame->GetScale().GetCellWidth() : 0;
    // Only Normal Size can be ticked. Without a window the cell width is 0, so it stays unticked.
    state->SetCheck(itemId == kNormalSize && cellWidth == TimeLineScale::kNormalCellWidth);
}

void ViewMenuHandler::ShowInspector(bool open)
{
    QMainWindow* window = GetMainWindow();
    if (!window) return;
    // Made only when opening; a close request before the panel exists returns at the next check.
    if (!m_inspector && open) {
        m_inspector = new InspectorPanel(window);
        window->addDockWidget(Qt::RightDockWidgetArea, m_inspector);
    }
    if (!m_inspector) return;
    m_inspector->setVisible(open);
    if (open) {
        m_inspector->raise();
        m_inspector->Refresh();
    }
}

OGLFrame* ViewMenuHandler::GetSceneFrame(int itemId) const
{
    // Example: kFront (3) reads index 2; ids outside kCamera to kSide give null.
    return itemId >= kCamera && itemId <= kSide ? m_pSceneFrames[itemId - kCamera] : nullptr;
}

void ViewMenuHandler::ShowSceneView(int itemId)
{
    QMdiArea* area = GetDocumentArea();
    if (!area) return;
    // A reference, so the frame gets the address of this very member to clear when it closes. The
    // id must be in kCamera to kSide, as OnMenuItem ensures.
    OGLFrame*& slot = m_pSceneFrames[itemId - kCamera];
    if (!slot) {
        const WaitCursor wait;
        const SceneViewKind& kind = kSceneViews[itemId - kCamera];
        OGLFrame* frame = new OGLFrame(&slot);
        // Set after construction; the frame receives only the member's address.
        slot = frame;
        area->addSubWindow(frame);
        frame->setWindowTitle(kind.title);
        // Scene views take their own size hint, unlike the fixed starting sizes of the time line
        // and the cast list.
        frame->resize(frame->sizeHint());
        frame->SetOGLWndClass(kind.viewClass);
        frame->showNormal();
    }
    // Runs for both a new and an existing window, so a second request only brings the window
    // forward and repaints it.
    area->setActiveSubWindow(slot);
    slot->raise();
    slot->repaint();
}

void ViewMenuHandler::ShowTimeLine()
{
    QMdiArea* area = GetDocumentArea();
    if (!area) return;
    if (!m_pTimeLineFrame) {
        const WaitCursor wait;
        auto* frame = new TimeLineFrame(&m_pTimeLineFrame);
        m_pTimeLineFrame = frame;
        area->addSubWindow(frame);
        frame->setWindowTitle(TimeLineFrame::kTitle);
        frame->resize(kTimeLineWidth, kTimeLineHeight);
        frame->RedrawVirtualDC();
        frame->showNormal();
    }
    area->setActiveSubWindow(m_pTimeLineFrame);
    m_pTimeLineFrame->raise();
    // Focus goes to the client area so keys reach the time line, not the frame.
    m_pTimeLineFrame->GetClientArea()->setFocus();
    m_pTimeLineFrame->repaint();
}

void ViewMenuHandler::ShowCastList()
{
    QMdiArea* area = GetDocumentArea();
    if (!area) return;
    if (!m_pCastListFrame) {
        const WaitCursor wait;
        // Made the same way as the time line, sized for 5 columns of 4 cells.
        auto* frame = new CastListFrame(&m_pCastListFrame);
        m_pCastListFrame = frame;
        area->addSubWindow(frame);
        frame->setWindowTitle(CastListFrame::kTitle);
        frame->resize(kCastListWidth, kCastListHeight);
        frame->RedrawVirtualDC();
        frame->showNormal();
    }
    area->setActiveSubWindow(m_pCastListFrame);
    m_pCastListFrame->raise();
    m_pCastListFrame->GetClientArea()->setFocus();
    m_pCastListFrame->repaint();
}
