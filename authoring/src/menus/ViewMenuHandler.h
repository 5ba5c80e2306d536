// ViewMenuHandler: opens the camera, top, front and side views, the time line and the cast list, one window of
// each, or brings the open one forward. A closed window empties its slot, and the next request makes a new one.
// It also keeps the windows' layout: the one the author leaves is put back at the next start (a tidy one at
// the first), and Window > Reset Layout brings the tidy one back.
#pragma once

#include <QSize>

#include <memory>

#include "MenuManager.h"
#include "PluginInterfaces.h"

class CastListFrame;
class OGLFrame;
class QMdiSubWindow;
class QObject;
class TimeLineFrame;

class TARN_EXPORT ViewMenuHandler : public virtual StaticInstancePlugin, public virtual MenuHandler {
    TARN_SINGLE_INSTANCE_CLASS(ViewMenuHandler)
  public:
    enum Item { kCamera = 1, kTop = 2, kFront = 3, kSide = 4, kTimeLine = 5, kCastList = 6, kResetLayout = 7 };

    ~ViewMenuHandler() override;
    void Initialise() override;
    // Windows still open no longer report to this object.
    void Uninitialise() override;
    Array<String> GetDependencies() override;
    void OnMenuItem(int itemId) override;

    // The open window of a scene view item, or null.
    OGLFrame* GetSceneFrame(int itemId) const;
    // The open time line window, or null.
    TimeLineFrame* GetTimeLineFrame() const { return m_pTimeLineFrame; }
    // The open cast list window, or null.
    CastListFrame* GetCastListFrame() const { return m_pCastListFrame; }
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

    OGLFrame* m_pSceneFrames[4] = {};           // Camera, Top, Front, Side; each the owner slot of its frame
    TimeLineFrame* m_pTimeLineFrame = nullptr;  // the owner slot of the time line window
    CastListFrame* m_pCastListFrame = nullptr;  // the owner slot of the cast list window
    // Restores the layout when the main window first shows, and keeps it when the window closes.
    std::unique_ptr<QObject> m_layoutKeeper;
    QSize m_tidySize;  // the area size the tidy arrangement was made for; invalid once changed by hand
};
