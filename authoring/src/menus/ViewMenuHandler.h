// ViewMenuHandler: opens the camera, top, front and side views, the time line and the cast list, one window of
// each, or brings the open one forward. A closed window empties its slot, and the next request makes a new one.
// View > Inspector opens or closes the inspector panel, and the settings remember which.
// Zoom In, Zoom Out, Zoom to Fit and Normal Size set the open time line's zoom.
#pragma once

#include <QPointer>

#include "MenuManager.h"
#include "PluginInterfaces.h"

class CastListFrame;
class InspectorPanel;
class OGLFrame;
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
};
