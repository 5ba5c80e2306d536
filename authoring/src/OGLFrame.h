// OGLFrame: the document window that hosts one OpenGL view. The camera view fills it; the
// orthographic views keep a 4:3 picture inside a margin, so that their scale stays square.
#pragma once

#include <QMdiSubWindow>

#include "MDIChildWnd.h"

class OGLWnd;
class QPainter;

class TARN_EXPORT OGLFrame : public QMdiSubWindow, public virtual MDIChildWnd {
    TARN_CLASS(OGLFrame)
  public:
    // The margin around a view that keeps its aspect ratio, in pixels.
    static constexpr int kViewMargin = 20;
    static constexpr const char* kUnavailableText = "OpenGL services unavailable";

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes, so the creator knows to make a new one.
    explicit OGLFrame(OGLFrame** ownerSlot = nullptr);
    ~OGLFrame() override;

    // Creates the view of the registered class `className` inside the frame. On failure the
    // reason goes to the debugger's ErrorOut and the frame stays without a view.
    void SetOGLWndClass(const String& className);
    // Repaints the whole view at once.
    void UpdateView();
    OGLWnd* GetView() const { return m_pView; }
    // The area views are laid out in.
    QWidget* GetClientArea() const { return m_pClient; }
    QWidget* GetFrameWindow() override { return this; }
    // A creator that goes before its window lets the window know.
    void SetOwnerSlot(OGLFrame** ownerSlot) { m_ppOwnerSlot = ownerSlot; }

    // Where a view goes in a client area of cx by cy: all of it when the view fills its frame,
    // else the largest 4:3 rectangle inside the margin, centred.
    static QRect LayoutView(bool fillsClient, int cx, int cy);
    void OnSize(int cx, int cy);
    void OnPaint(QPainter& painter);

  private:
    bool ViewFillsClient() const;
    void DestroyView();

    OGLFrame** m_ppOwnerSlot;
    QWidget* m_pClient;
    OGLWnd* m_pView = nullptr;
};
