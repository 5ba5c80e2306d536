// The four scene views: a perspective camera view and orthographic views from the front, the side
// and the top. A view draws the player's current frame, tells which instance lies under a point,
// exposes its pan and zoom, and offers every mouse and key event to the input handlers attached
// to it. Editing gestures belong to those handlers, never to the views.
#pragma once

#include "InputEvents.h"
#include "OGLWnd.h"
#include "SceneView.h"
#include "TarnArray.h"

class TARN_EXPORT SceneViewBase : public OGLWnd, public virtual SceneView, public virtual InputEventSource {
  public:
    ~SceneViewBase() override;

    Pointer<Instance> GetInstanceAt(int x, int y) override;

    void SetInputCapture(Pointer<InputEventHandler> handler) override;
    void ReleaseInputCapture() override;
    // The handlers attached to this view, in the order they are asked.
    const Array<Pointer<InputEventHandler>>& GetInputHandlers() const { return m_handlers; }
    // Lets go of the handlers, and with them of any pick still pending for this view.
    void OnDestroy() override;

  protected:
    void InitGL() override;
    void RenderScene() override;
    void OnContextReady() override;
    // Multiplies the model-view matrix by the view's own set-up.
    virtual void ApplyViewSetUp() = 0;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    // Makes one handler of every input handler class and keeps those that accept this view.
    void AttachHandlers();
    // Offers a mouse event to the capturing handler alone, or else to each handler until one
    // consumes it.
    void OfferMouse(const QMouseEvent* event);
    // The same for a key event; true when it was consumed.
    bool OfferKey(int event, int qtKey);

    Pointer<InputEventHandler> m_capture;
    Array<Pointer<InputEventHandler>> m_handlers;
};

class TARN_EXPORT CameraView : public SceneViewBase {
    TARN_CLASS(CameraView)
  public:
    bool ShowsPlayerView() override { return true; }

  protected:
    void ResizeGL(int cx, int cy) override { SetPerspective(cx, cy); }
    void ApplyViewSetUp() override;
};

// The pan (a, b) and zoom s the orthographic views share; what a and b mean is each view's own.
class TARN_EXPORT OrthoView : public SceneViewBase {
  public:
    Float3 GetViewScale() override { return Float3(m_zoom, m_zoom, m_zoom); }
    void SetViewScale(Float3 scale) override;

  protected:
    void ResizeGL(int cx, int cy) override { SetOrtho(cx, cy); }
    void SetPan(float a, float b);

    // Changed under the scene lock: a pick on the picking thread reads them.
    float m_panA = 0.0f;
    float m_panB = 0.0f;
    float m_zoom = 1.0f;
};

// Looks along -z: x to the right, y up; the pan is world x and y.
class TARN_EXPORT FrontView : public OrthoView {
    TARN_CLASS(FrontView)
  public:
    Float3 GetViewTranslation() override { return Float3(m_panA, m_panB, 0.0f); }
    void SetViewTranslation(Float3 t) override { SetPan(t[0], t[1]); }

  protected:
    void ApplyViewSetUp() override;
};

// Looks along -x from the +x side: -z to the right, y up; the pan is world y and z.
class TARN_EXPORT SideView : public OrthoView {
    TARN_CLASS(SideView)
  public:
    Float3 GetViewTranslation() override { return Float3(0.0f, m_panA, m_panB); }
    Float3 GetViewRotation() override { return Float3(0.0f, 90.0f, 0.0f); }
    void SetViewTranslation(Float3 t) override { SetPan(t[1], t[2]); }

  protected:
    void ApplyViewSetUp() override;
};

// Looks down along -y: x to the right, -z up; the pan is world x and z.
class TARN_EXPORT TopView : public OrthoView {
    TARN_CLASS(TopView)
  public:
    Float3 GetViewTranslation() override { return Float3(m_panA, 0.0f, m_panB); }
    Float3 GetViewRotation() override { return Float3(90.0f, 0.0f, 0.0f); }
    void SetViewTranslation(Float3 t) override { SetPan(t[0], t[2]); }

  protected:
    void ApplyViewSetUp() override;
};
