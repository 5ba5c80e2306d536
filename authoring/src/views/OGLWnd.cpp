#include "OGLWnd.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QThread>
#include <QWindow>

#include "GlyphLists.h"
#include "PickingContext.h"
#include "SceneLock.h"
#include "Tarn.h"
#include "ViewSurface.h"

std::binary_semaphore* OGLWnd::m_hRCSema = nullptr;
int OGLWnd::m_nWndCount = 0;

namespace {

// The windows whose contexts have been made. The views share one set of contexts, so the glyph
// lists exist once for all of them: built with the first context, deleted with the last.
int g_nGlyphUsers = 0;

constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 100.0;
constexpr double kOrthoUnitsPerPixel = 0.02;  // either way from the centre: 25 pixels a scene unit

// A window shrunk to nothing still gets a usable projection.
int AtLeastOne(int value)
{
    return value > 0 ? value : 1;
}

}  // namespace

OGLWnd::OGLWnd()
{
    if (!m_hRCSema) {
        m_hRCSema = new std::binary_semaphore(1);
        PickingContext::CreateSurface();
    }
    ++m_nWndCount;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The surface covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

OGLWnd::~OGLWnd()
{
    if (m_bOwnsGlyphs && --g_nGlyphUsers == 0) {
        CaptureRC();
        DeleteGlyphLists();
        glFinish();
        ReleaseRC();
    }
    // The surface and its context go while the view is still whole.
    if (m_pSurface) delete m_pSurface->GetWidget();
    if (--m_nWndCount == 0) {
        PickingContext::DestroySurface();
        delete m_hRCSema;
        m_hRCSema = nullptr;
    }
}

bool OGLWnd::Create(QWidget* parent)
{
    if (!parent) return false;
    setParent(parent);
    setWindowTitle("OGLWnd");
    setGeometry(parent->rect());
    m_pSurface = ViewSurface::Make(ViewSurface::ChosenHosting(), this);
    m_pSurface->GetWidget()->setGeometry(rect());
    show();
    return true;
}

bool OGLWnd::IsReady() const
{
    return m_pSurface && m_pSurface->IsReady();
}

void OGLWnd::UpdateView()
{
    if (m_pSurface) m_pSurface->ScheduleUpdate();
}

QWindow* OGLWnd::GetNativeWindow() const
{
    return m_pSurface ? m_pSurface->GetNativeWindow() : nullptr;
}

QImage OGLWnd::GrabFramebuffer()
{
    if (!IsReady()) return QImage();
    SceneGuard scene;
    CaptureRC();
    QImage picture;
    {
        // The view's size now: a native window learns of a new size a moment after its view.
        QOpenGLFramebufferObject target(AtLeastOne(qRound(width() * m_pixelRatio)),
                                        AtLeastOne(qRound(height() * m_pixelRatio)), QOpenGLFramebufferObject::Depth);
        if (target.bind()) {
            ResizeGL(width(), height());
            RenderScene();
            picture = target.toImage();
            target.release();
            ResizeGL(m_clientWidth, m_clientHeight);
        }
    }
    ReleaseRC();
    return picture;
}

void OGLWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pSurface) m_pSurface->GetWidget()->setGeometry(rect());
}

bool OGLWnd::OnPickingThread() const
{
    return QThread::currentThread() != QCoreApplication::instance()->thread();
}

bool OGLWnd::CaptureRC()
{
    m_hRCSema->acquire();
    if (OnPickingThread()) {
        if (PickingContext::MakeCurrent(m_pViewContext, AtLeastOne(qRound(m_clientWidth * m_pixelRatio)),
                                        AtLeastOne(qRound(m_clientHeight * m_pixelRatio))))
            return true;
        m_hRCSema->release();
        return false;
    }
    if (!m_inQtCallback) m_pSurface->MakeCurrent();
    return true;
}

void OGLWnd::ReleaseRC()
{
    if (OnPickingThread()) {
        PickingContext::DoneCurrent();
    } else if (!m_inQtCallback) {
        m_pSurface->DoneCurrent();
    }
    m_hRCSema->release();
}

void OGLWnd::InitializeSurface()
{
    m_inQtCallback = true;
    CaptureRC();
    if (!m_bOwnsGlyphs) {
        m_bOwnsGlyphs = true;
        if (g_nGlyphUsers++ == 0 && !BuildGlyphLists()) Tarn::GetDebugger()->Notice("****** ERROR WITH wglUseFont\n");
    }
    InitGL();
    ReleaseRC();
    m_inQtCallback = false;
    OnContextReady();
}

void OGLWnd::ResizeSurface(int w, int h, qreal pixelRatio)
{
    // What a pick from the picking thread reads changes under the scene lock only.
    SceneGuard scene;
    m_clientWidth = w;
    m_clientHeight = h;
    m_pixelRatio = pixelRatio;
    m_pViewContext = m_pSurface->GetContext();
    m_inQtCallback = true;
    CaptureRC();
    ResizeGL(w, h);
    ReleaseRC();
    m_inQtCallback = false;
}

void OGLWnd::PaintSurface()
{
    SceneGuard scene;
    m_inQtCallback = true;
    CaptureRC();
    RenderScene();
    ReleaseRC();
    m_inQtCallback = false;
}

void OGLWnd::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    setCursor(Qt::ArrowCursor);
    if (QWindow* native = GetNativeWindow()) native->setCursor(Qt::ArrowCursor);
}

void OGLWnd::MultiplyProjection(int mode, int cx, int cy)
{
    cx = AtLeastOne(cx);
    cy = AtLeastOne(cy);
    if (mode == kPerspective) {
        gluPerspective(kFieldOfView, static_cast<double>(cx) / cy, kNearPlane, kFarPlane);
    } else {
        glOrtho(-kOrthoUnitsPerPixel * cx, kOrthoUnitsPerPixel * cx, -kOrthoUnitsPerPixel * cy,
                kOrthoUnitsPerPixel * cy, -cx, cx);
    }
}

void OGLWnd::SetProjection(int mode, int cx, int cy)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    MultiplyProjection(mode, cx, cy);
    glViewport(0, 0, qRound(cx * m_pixelRatio), qRound(cy * m_pixelRatio));
    glMatrixMode(GL_MODELVIEW);
    m_nProjection = mode;
}

void OGLWnd::SetPerspective(int cx, int cy)
{
    SetProjection(kPerspective, cx, cy);
}

void OGLWnd::SetOrtho(int cx, int cy)
{
    SetProjection(kOrtho, cx, cy);
}

int OGLWnd::DetermineSelection(int x, int y)
{
    SceneGuard scene;
    m_bSelecting = true;
    if (!CaptureRC()) {
        m_bSelecting = false;
        return -1;
    }
    const int cx = m_clientWidth;
    const int cy = m_clientHeight;
    GLuint buffer[kSelectionBufferSize] = {};
    glSelectBuffer(kSelectionBufferSize, buffer);
    glViewport(0, 0, qRound(cx * m_pixelRatio), qRound(cy * m_pixelRatio));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glLoadIdentity();
    gluPickMatrix(x * m_pixelRatio, (cy - y) * m_pixelRatio, 2.0, 2.0, viewport);
    MultiplyProjection(m_nProjection == kPerspective ? kPerspective : kOrtho, cx, cy);
    glMatrixMode(GL_MODELVIEW);
    RenderScene();

    const GLint hits = glRenderMode(GL_RENDER);
    const int picked = NearestHit(buffer, hits);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    ReleaseRC();
    m_bSelecting = false;
    return picked;
}

int OGLWnd::NearestHit(const unsigned* buffer, int hits)
{
    // A record is its name count, the minimum and maximum depth, then its names. The records are
    // walked by their own counts, so a record of another length cannot shift the ones after it.
    int picked = -1;
    bool found = false;
    unsigned nearest = 0;
    int at = 0;
    for (int i = 0; i < hits; ++i) {
        if (at + 3 > kSelectionBufferSize) break;
        const unsigned names = buffer[at];
        const unsigned minimumDepth = buffer[at + 1];
        if (names > static_cast<unsigned>(kSelectionBufferSize - at - 3)) break;
        // The earliest record wins a tie.
        if (names > 0 && (!found || minimumDepth < nearest)) {
            found = true;
            nearest = minimumDepth;
            picked = static_cast<int>(buffer[at + 3]);
        }
        at += 3 + static_cast<int>(names);
    }
    return picked;
}
