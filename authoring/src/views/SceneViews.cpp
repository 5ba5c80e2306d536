#include "SceneViews.h"

#include <GL/gl.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "Player.h"
#include "SceneLock.h"
#include "SelectionOutline.h"
#include "SharedObjects.h"
#include "Tarn.h"
#include "TarnPlatform.h"
#include "module/InputHandlerList.h"
#include "module/QtVirtualKeys.h"

TARN_REGISTER_CLASS(CameraView, OGLWnd, CameraView, SceneView, InputEventSource);
TARN_REGISTER_CLASS(FrontView, OGLWnd, FrontView, SceneView, InputEventSource);
TARN_REGISTER_CLASS(SideView, OGLWnd, SideView, SceneView, InputEventSource);
TARN_REGISTER_CLASS(TopView, OGLWnd, TopView, SceneView, InputEventSource);

namespace {

// The distance of the orthographic views' eye from the centre of the stage.
constexpr float kOrthoEyeDistance = 15.0f;

Pointer<Player> GetPlayer()
{
    return GetSharedInterface<Player>(kPlayerName);
}

}  // namespace

SceneViewBase::~SceneViewBase()
{
    OnDestroy();
}

void SceneViewBase::OnDestroy()
{
    // Releasing the mouse-script handler may wait for the picking thread, which may wait for the
    // scene lock or a context: nothing of the kind is held here.
    m_capture = nullptr;
    m_handlers.SetSize(0);
}

Pointer<Instance> SceneViewBase::GetInstanceAt(int x, int y)
{
    const int name = DetermineSelection(x, y);
    const Pointer<Player> player = GetPlayer();
    return player ? player->GetRenderedInstance(name) : Pointer<Instance>();
}

void SceneViewBase::SetInputCapture(Pointer<InputEventHandler> handler)
{
    m_capture = handler;
}

void SceneViewBase::ReleaseInputCapture()
{
    m_capture = nullptr;
}

void SceneViewBase::InitGL()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

void SceneViewBase::OnContextReady()
{
    AttachHandlers();
}

void SceneViewBase::AttachHandlers()
{
    m_handlers = MakeInputHandlers(this);
}

void SceneViewBase::OfferMouse(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    OfferMouseEvent(this, m_capture, m_handlers, MouseEventCode(event->type(), event->button()), at.x(), at.y());
}

bool SceneViewBase::OfferKey(int event, int qtKey)
{
    const int key = VirtualKeyFromQtKey(qtKey);
    return key != 0 && OfferKeyEvent(this, m_capture, m_handlers, event, key);
}

void SceneViewBase::mouseMoveEvent(QMouseEvent* event)
{
    OGLWnd::mouseMoveEvent(event);
    OfferMouse(event);
}

void SceneViewBase::mousePressEvent(QMouseEvent* event)
{
    OGLWnd::mousePressEvent(event);
    OfferMouse(event);
}

void SceneViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    OGLWnd::mouseReleaseEvent(event);
    OfferMouse(event);
}

void SceneViewBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not the base class's: it would deliver the second press as a plain press as well.
    OfferMouse(event);
}

void SceneViewBase::keyPressEvent(QKeyEvent* event)
{
    if (!OfferKey(kKeyPressed, event->key())) OGLWnd::keyPressEvent(event);
}

void SceneViewBase::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its key-down only, as the handlers expect.
    if (event->isAutoRepeat() || !OfferKey(kKeyReleased, event->key())) OGLWnd::keyReleaseEvent(event);
}

void SceneViewBase::RenderScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ApplyViewSetUp();
    if (const Pointer<Player> player = GetPlayer()) {
        player->Render(IsInSelectionMode());
        if (!IsInSelectionMode()) DrawSelectionOutlines(*player, palette().color(QPalette::Highlight));
    }
    glFlush();
    glFinish();
}

void CameraView::ApplyViewSetUp()
{
    // The stage seen from the player's default distance, as the standalone viewer shows it.
    if (const Pointer<Player> player = GetPlayer()) player->ApplyViewTranslation();
}

void OrthoView::SetViewScale(Float3 scale)
{
    SceneGuard scene;
    m_zoom = scale[0];
}

void OrthoView::SetPan(float a, float b)
{
    SceneGuard scene;
    m_panA = a;
    m_panB = b;
}

void FrontView::ApplyViewSetUp()
{
    glScalef(m_zoom, m_zoom, m_zoom);
    glTranslatef(m_panA, m_panB, -kOrthoEyeDistance);
}

void SideView::ApplyViewSetUp()
{
    glScalef(m_zoom, m_zoom, m_zoom);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(kOrthoEyeDistance, m_panA, m_panB);
}

void TopView::ApplyViewSetUp()
{
    glScalef(m_zoom, m_zoom, m_zoom);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(m_panA, -kOrthoEyeDistance, m_panB);
}
