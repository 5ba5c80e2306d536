#include "OGLFrame.h"

#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

#include "OGLWnd.h"
#include "Tarn.h"
#include "TarnException.h"
#include "help/HelpPage.h"

TARN_REGISTER_CLASS(OGLFrame, MDIChildWnd, OGLFrame);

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
    SetHelpPage(this, "views.html");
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
    if (!view->Create(m_pClient)) {
        delete view;
        return;
    }
    m_pView = view;
    m_pClient->setFocusProxy(view);
    OnSize(m_pClient->width(), m_pClient->height());
}

void OGLFrame::Refresh()
{
    if (m_pView) m_pView->UpdateView();
}

void OGLFrame::OnSize(int cx, int cy)
{
    if (m_pView) m_pView->setGeometry(0, 0, cx, cy);
}

void OGLFrame::OnPaint(QPainter& painter)
{
    const QRect client = m_pClient->rect();
    painter.fillRect(client, m_pView ? QColor(Qt::black) : m_pClient->palette().color(QPalette::Window));
    if (!m_pView) {
        painter.setPen(m_pClient->palette().color(QPalette::WindowText));
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, kUnavailableText);
    }
}
