// GridFrame: what the time line and cast list windows share. Each is a document window whose grid
// is drawn into an off-screen image on every change and only copied on paint; its client area
// hands every event to the frame, which offers the mouse and keys to the input handlers attached
// to it, as the scene views do, and turns its scroll bars' actions into scroll codes. Each window
// keeps its own drawing, hit test and scrolling.
#pragma once

#include <QEvent>
#include <QImage>
#include <QMdiSubWindow>

#include <cstddef>
#include <functional>

#include "InputEvents.h"
#include "SharedObjects.h"
#include "TarnArray.h"
#include "windows/MDIChildWnd.h"

class QScrollBar;
class QWheelEvent;
class GridArea;

class TARN_EXPORT GridFrame : public QMdiSubWindow,
                              public virtual MDIChildWnd,
                              public virtual VirtualDC,
                              public virtual SharedObject,
                              public virtual InputEventSource {
  public:
    // The scroll codes of a scroll bar's actions.
    enum ScrollCode {
        kLineUp = 0,  // line left for a horizontal bar
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kEndScroll = 8,
    };
    // The code of a scroll bar action (QAbstractSlider::SliderAction).
    static int ScrollCodeOf(int action);

    ~GridFrame() override;

    // InputEventSource
    void SetInputCapture(Pointer<InputEventHandler> handler) override;
    void ReleaseInputCapture() override;
    // MDIChildWnd
    QWidget* GetFrameWindow() override { return this; }

    // The grid's widget: the client area the handlers' points are relative to.
    QWidget* GetClientArea() const;
    const QImage& GetPicture() const { return m_picture; }
    const Array<Pointer<InputEventHandler>>& GetInputHandlers() const { return m_handlers; }

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes. A creator that goes before its window passes null.
    template <class Frame>
    void SetOwnerSlot(Frame** ownerSlot)
    {
        m_clearOwnerSlot = ownerSlot ? std::function<void()>([ownerSlot] { *ownerSlot = nullptr; }) : nullptr;
    }
    void SetOwnerSlot(std::nullptr_t) { m_clearOwnerSlot = nullptr; }

    // Sends every mouse event of the grid here until ReleaseMouse, wherever the pointer goes.
    void CaptureMouse();
    void ReleaseMouse();

    // The grid's events, from its widget. A mouse event comes as its platform code.
    void OnSize(int cx, int cy);
    void OnMouse(int event, QPoint at);
    bool OnKey(QEvent::Type type, int qtKey);

  protected:
    GridFrame();
    // Registers and publishes the window and attaches the input handlers: the last step of a
    // window's constructor, once it answers all its interfaces.
    void Open();
    // Puts a scroll bar beside the grid: a vertical one on the right, a horizontal one below.
    void AddScrollBar(QScrollBar* bar);

    // After the image took the grid's new size.
    virtual void Resized() = 0;
    // The wheel scrolls the grid.
    virtual void WheelTurned(QWheelEvent* event) = 0;
    // A double click of the left button that no handler wanted.
    virtual void DoubleClickNotTaken(QPoint at) { (void)at; }
    // Offers a mouse event of the platform code `event` at `at`; true when a handler took it.
    bool OfferMouse(int event, QPoint at);

    QImage m_picture;

  private:
    friend class GridArea;

    GridArea* m_area;
    std::function<void()> m_clearOwnerSlot;
    Pointer<InputEventHandler> m_capture;
    Array<Pointer<InputEventHandler>> m_handlers;
};
