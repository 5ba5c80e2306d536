// OGLFrame: the document window that hosts one OpenGL view, which fills it. The orthographic views
// project a fixed number of units per pixel, so their scale stays square at any shape of window.
#pragma once

#include <QMdiSubWindow>

#include "windows/MDIChildWnd.h"

class OGLWnd;
class QPainter;

class TARN_EXPORT OGLFrame : public QMdiSubWindow, public virtual MDIChildWnd {
    TARN_CLASS(OGLFrame)
  public:
    // The size a view window opens at, and what cascading gives it back.
    static constexpr int kInitialWidth = 480;
    static constexpr int kInitialHeight = 400;
    static constexpr const char* kUnavailableText = "OpenGL services unavailable";

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes, so the creator knows to make a new one.
    explicit OGLFrame(OGLFrame** ownerSlot = nullptr);
    ~OGLFrame() override;

    // Creates the view of the registered class `className` inside the frame. On failure the
    // reason goes to the debugger's ErrorOut and the frame stays without a view.
    void SetOGLWndClass(const String& className);
    OGLWnd* GetView() const { return m_pView; }
    // The area views are laid out in.
    QWidget* GetClientArea() const { return m_pClient; }
    QWidget* GetFrameWindow() override { return this; }
    // The view draws the scene again on the next paint pass.
    void Refresh() override;
    // A creator that goes before its window lets the window know.
    void SetOwnerSlot(OGLFrame** ownerSlot) { m_ppOwnerSlot = ownerSlot; }

    QSize sizeHint() const override { return QSize(kInitialWidth, kInitialHeight); }
    void OnSize(int cx, int cy);
    void OnPaint(QPainter& painter);

  private:
    void DestroyView();

    OGLFrame** m_ppOwnerSlot;
    QWidget* m_pClient;
    OGLWnd* m_pView = nullptr;
};
