// ViewMenuHandler: opens the camera, top, front and side views, the time line and the cast list, one window of
// each, or brings the open one forward. A closed window empties its slot, and the next request makes a new one.
// View > Inspector opens or closes the inspector panel, and the settings remember which.
// Zoom In, Zoom Out, Zoom to Fit and Normal Size set the open time line's zoom.
// It also keeps the windows' layout: the one the author leaves is put back at the next start (a tidy one at
// the first), and Window > Reset Layout brings the tidy one back.
#pragma once

#include <QPointer>
#include <QSize>

#include <memory>

#include "MenuManager.h"
#include "PluginInterfaces.h"

class CastListFrame;
class InspectorPanel;
class OGLFrame;
class QMdiSubWindow;
class QObject;
class TimeLineFrame;

class TARN_EXPORT ViewMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(ViewMenuHandler)
  public:
    enum Item {
        kCamera = 1,
        kTop = 2,
        kFront = 3,
        kSide = 4,
        kTimeLine = 5,
        kCastList = 6,
        kInspector = 7,
        kZoomIn = 8,
        kZoomOut = 9,
        kZoomToFit = 10,
        kNormalSize = 11,
        kResetLayout = 12,
    };

    ~ViewMenuHandler() override;
    void Initialise() override;
    // Windows still open no longer report to this object.
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    // Inspector is ticked while the panel shows; the zoom items are enabled while the time line
    // window is open, and Normal Size is ticked at the normal zoom.
    void UpdateMenuItem(int itemId, Pointer<MenuItemState> state) override;
    void OnMenuItem(int itemId) override;

    // The open window of a scene view item, or null.
    OGLFrame* GetSceneFrame(int itemId) const;
    // The open time line window, or null.
    TimeLineFrame* GetTimeLineFrame() const { return m_pTimeLineFrame; }
    // The open cast list window, or null.
    CastListFrame* GetCastListFrame() const { return m_pCastListFrame; }
    // The inspector panel once made, open or closed; or null.
    InspectorPanel* GetInspector() const;
    // The open window of a window item, or null.
    QMdiSubWindow* GetWindow(int itemId) const;

    // Opens every window and arranges them tidily (WindowLayout.h). The arrangement follows the
    // document area's size (the main window maximised late, a dock added) until the author moves
    // or resizes a window.
    void ResetLayout();
    // The document area took `size`: a tidy arrangement left as it was is made again for it.
    void DocumentAreaResized(QSize size);
    // Opens the windows kept by KeepLayout where they were, or, when none were kept, ResetLayout.
    void RestoreLayout();
    // Keeps which windows are open and where, for RestoreLayout at the next start.
    void KeepLayout() const;

  private:
    void ShowSceneView(int itemId);
    void ShowTimeLine();
    void ShowCastList();
    // Opens or closes the inspector, making it on first opening.
    void ShowInspector(bool open);

    OGLFrame* m_pSceneFrames[4] = {};           // Camera, Top, Front, Side; each the owner slot of its frame
    TimeLineFrame* m_pTimeLineFrame = nullptr;  // the owner slot of the time line window
    CastListFrame* m_pCastListFrame = nullptr;  // the owner slot of the cast list window
    QPointer<InspectorPanel> m_inspector;       // a child of the main window
    // Restores the layout when the main window first shows, and keeps it when the window closes.
    std::unique_ptr<QObject> m_layoutKeeper;
    QSize m_tidySize;  // the area size the tidy arrangement was made for; invalid once changed by hand
};
