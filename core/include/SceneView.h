// SceneView: a window that shows the stage and can tell which instance is drawn under a point.
// The authoring views and the standalone viewer implement it; the mouse-script handler picks
// through it, from its picking thread as well, always holding the scene lock (SceneLock.h).
#pragma once

#include "Instance.h"
#include "TarnFloat3.h"

class TARN_EXPORT SceneView : public virtual BaseObject {
    TARN_INTERFACE(SceneView)
  public:
    // The instance drawn under the client point (x, y), y downward; null where nothing is drawn.
    virtual Pointer<Instance> GetInstanceAt(int x, int y) = 0;
    // Whether the view shows the stage as the player does (the authoring camera view, the viewer's
    // window): mouse scripts run in such views only.
    virtual bool ShowsPlayerView() { return false; }
    // The view's pan, rotation (degrees about x, y, z) and zoom; components a view lacks are 0.
    virtual Float3 GetViewTranslation() { return Float3(); }
    virtual Float3 GetViewRotation() { return Float3(); }
    virtual Float3 GetViewScale() { return Float3(); }
    // Setting does not repaint; views ignore what they cannot change.
    virtual void SetViewTranslation(Float3 translation) { (void)translation; }
    virtual void SetViewRotation(Float3 rotation) { (void)rotation; }
    virtual void SetViewScale(Float3 scale) { (void)scale; }
};
