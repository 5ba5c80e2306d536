// CastListFrame: the document window that shows the cast list as a grid of cells, each with the
// member's icon and short name. The grid is drawn into an off-screen image on every change and
// only copied on paint. Dragging a member onto the time line belongs to the input handlers
// attached to the window, as in the scene views; the window is published as "Cast List Window".
#pragma once

#include <QEvent>
#include <QImage>
#include <QMdiSubWindow>

#include "CastListDrawing.h"
#include "CastListWindow.h"
#include "InputEvents.h"
#include "SharedObjects.h"
#include "TarnArray.h"
#include "windows/MDIChildWnd.h"

class QScrollBar;
class CastListCells;

class TARN_EXPORT CastListFrame : public QMdiSubWindow,
                                  public virtual MDIChildWnd,
                                  public virtual VirtualDC,
                                  public virtual SharedObject,
                                  public virtual CastListWindow,
                                  public virtual InputEventSource {
    TARN_CLASS(CastListFrame)
  public:
    static constexpr const char* kTitle = "Cast List";
    static constexpr int kCellWidth = kCastCellWidth;
    static constexpr int kCellHeight = kCastCellHeight;

    // The scroll codes of the scroll bar's actions.
    enum ScrollCode {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kEndScroll = 8,
    };

    // `ownerSlot`, when given, is the creator's variable that points at this frame: the frame sets
    // it to null when it goes. Publishes the window and attaches the input handlers.
    explicit CastListFrame(CastListFrame** ownerSlot = nullptr);
    ~CastListFrame() override;

    // CastListWindow
    Pointer<CastMember> GetCastMemberAt(int x, int y, int& index) override;
    void SetHoverCastMember(Pointer<CastMember> member) override;
    void SetPressedCastMember(Pointer<CastMember> member) override;
    Pointer<CastMember> GetHoverCastMember() override;
    Pointer<CastMember> GetPressedCastMember() override;

    // VirtualDC: draws the whole grid into the image and asks for it to be painted.
    void RedrawVirtualDC() override;
    // SharedObject
    String GetSharedObjectName() override { return kCastListWindowName; }
    // InputEventSource
    void SetInputCapture(Pointer<InputEventHandler> handler) override;
    void ReleaseInputCapture() override;
    // MDIChildWnd
    QWidget* GetFrameWindow() override { return this; }

    // The cells' widget: the client area the handlers' points are relative to.
    QWidget* GetClientArea() const;
    const QImage& GetPicture() const { return m_picture; }
    int GetFirstRow() const { return m_firstRow; }
    // Cells per row, as the last redraw found them.
    int GetColumns() const { return m_columns; }
    const Array<Pointer<InputEventHandler>>& GetInputHandlers() const { return m_handlers; }
    QScrollBar* GetScrollBar() const { return m_vScroll; }
    // A creator that goes before its window lets the window know.
    void SetOwnerSlot(CastListFrame** ownerSlot) { m_ppOwnerSlot = ownerSlot; }

    // Sends every mouse event of the cells here until ReleaseMouse, wherever the pointer goes.
    void CaptureMouse();
    void ReleaseMouse();

    // Scrolling by a scroll bar's code; `thumb` is the thumb's position for the thumb codes.
    void OnVScroll(int code, int thumb);

    // The cells' events, from their widget.
    void OnSize(int cx, int cy);
    void OnMouse(QEvent::Type type, Qt::MouseButton button, QPoint at);
    bool OnKey(QEvent::Type type, int key);

  private:
    // The scroll range follows the number of members and the window's height; back to the top.
    void RecomputeScrollBar();
    // The range alone, for the members there are now; the first row moves only past the end.
    void UpdateScrollRange();
    void AttachHandlers();

    CastListFrame** m_ppOwnerSlot;
    CastListCells* m_cells;
    QScrollBar* m_vScroll;
    QImage m_picture;

    Pointer<InputEventHandler> m_capture;
    Array<Pointer<InputEventHandler>> m_handlers;
    Pointer<CastMember> m_pressed;
    Pointer<CastMember> m_hover;
    int m_columns = 0;
    int m_firstRow = 0;
    int m_scrolledMembers = 0;  // the number of members the scroll range was set for
};
