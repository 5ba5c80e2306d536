#include "OGLWnd.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QThread>

#include "GlyphLists.h"
#include "OGLFrame.h"
#include "PickingContext.h"
#include "SceneLock.h"
#include "Tarn.h"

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
}

OGLWnd::~OGLWnd()
{
    if (m_bOwnsGlyphs && --g_nGlyphUsers == 0) {
        CaptureRC();
        DeleteGlyphLists();
        glFinish();
        ReleaseRC();
    }
    if (--m_nWndCount == 0) {
        PickingContext::DestroySurface();
        delete m_hRCSema;
        m_hRCSema = nullptr;
    }
}

bool OGLWnd::Create(OGLFrame* parent)
{
    if (!parent) return false;
    QWidget* client = parent->GetClientArea();
    setParent(client);
    setWindowTitle("OGLWnd");
    setGeometry(client->rect());
    show();
    return true;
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
    if (!m_inQtCallback) makeCurrent();
    return true;
}

void OGLWnd::ReleaseRC()
{
    if (OnPickingThread()) {
        PickingContext::DoneCurrent();
    } else if (!m_inQtCallback) {
        doneCurrent();
    }
    m_hRCSema->release();
}

void OGLWnd::initializeGL()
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

void OGLWnd::resizeGL(int w, int h)
{
    // What a pick from the picking thread reads changes under the scene lock only.
    SceneGuard scene;
    m_clientWidth = w;
    m_clientHeight = h;
    m_pixelRatio = devicePixelRatioF();
    m_pViewContext = context();
    m_inQtCallback = true;
    CaptureRC();
    ResizeGL(w, h);
    ReleaseRC();
    m_inQtCallback = false;
}

void OGLWnd::paintGL()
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
    QOpenGLWidget::mouseMoveEvent(event);
    setCursor(Qt::ArrowCursor);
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
