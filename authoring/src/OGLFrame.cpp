#include "OGLFrame.h"

#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

#include "OGLWnd.h"
#include "Tarn.h"
#include "TarnException.h"

TARN_REGISTER_CLASS(OGLFrame, MDIChildWnd, OGLFrame)

namespace {

// The frame's client area: hands its painting and sizing to the frame.
class FrameClient : public QWidget {
  public:
    FrameClient(OGLFrame* frame) : QWidget(frame), m_pFrame(frame)
    {
        // The frame paints every pixel itself; nothing is erased first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pFrame->OnPaint(painter);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_pFrame->OnSize(event->size().width(), event->size().height());
    }

  private:
    OGLFrame* m_pFrame;
};

}  // namespace

OGLFrame::OGLFrame(OGLFrame** ownerSlot) : m_ppOwnerSlot(ownerSlot), m_pClient(new FrameClient(this))
{
    // Qt owns the window and deletes it when it is closed; a count that never reaches zero keeps
    // counted references from deleting it a second time.
    AddRef();
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pClient);
    // Keys belong to the accelerator tables: the system menu's own shortcuts would take Ctrl+W
    // (the Top view) to close the window.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) action->setShortcuts({});
    }
    RegisterMDIChildWindow(this);
}

OGLFrame::~OGLFrame()
{
    DestroyView();
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    UnregisterMDIChildWindow(this);
}

void OGLFrame::DestroyView()
{
    if (!m_pView) return;
    OGLWnd* view = m_pView;
    m_pView = nullptr;
    m_pClient->setFocusProxy(nullptr);
    view->OnDestroy();
    delete view;
}

void OGLFrame::SetOGLWndClass(const String& className)
{
    DestroyView();
    OGLWnd* view = nullptr;
    try {
        view = static_cast<OGLWnd*>(RTTIClass::FindClass(className)->CreateObject(OGLWnd::kInterfaceName));
        if (!view) Tarn::GetDebugger()->ErrorOut("%s is not an OpenGL window class\n", className.c_str());
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        Tarn::GetDebugger()->ErrorOut("%s\n", e->GetDescription().c_str());
    }
    if (!view) return;
    if (!view->Create(this)) {
        delete view;
        return;
    }
    m_pView = view;
    m_pClient->setFocusProxy(view);
    OnSize(m_pClient->width(), m_pClient->height());
}

void OGLFrame::UpdateView()
{
    if (m_pView) m_pView->repaint();
}

bool OGLFrame::ViewFillsClient() const
{
    return m_pView && m_pView->GetClass()->GetName() == "CameraView";
}

QRect OGLFrame::LayoutView(bool fillsClient, int cx, int cy)
{
    if (fillsClient) return QRect(0, 0, cx, cy);
    int width = 0;
    int height = 0;
    if (cx / 4 > cy / 3) {
        height = cy - kViewMargin;
        width = (cy - kViewMargin) * 4 / 3;
    } else {
        width = cx - kViewMargin;
        height = (cx - kViewMargin) * 3 / 4;
    }
    // A frame smaller than its margin shows no view rather than one of negative size.
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    return QRect((cx - width) / 2, (cy - height) / 2, width, height);
}

void OGLFrame::OnSize(int cx, int cy)
{
    if (m_pView) m_pView->setGeometry(LayoutView(ViewFillsClient(), cx, cy));
}

void OGLFrame::OnPaint(QPainter& painter)
{
    const QRect client = m_pClient->rect();
    painter.fillRect(client, ViewFillsClient() ? QColor(Qt::black) : m_pClient->palette().color(QPalette::Window));
    if (!m_pView) {
        painter.setPen(m_pClient->palette().color(QPalette::WindowText));
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, kUnavailableText);
    }
}
