// ScrubFrames: pressing in the frame header and dragging sets the player's frame as the pointer
// moves, and every window shows that frame. Frame scripts and sounds start only while the project
// plays, so nothing of the project runs while it is scrubbed; nothing is scrubbed while it plays.
#include "TimeLineHandler.h"
#include "windows/MDIChildWnd.h"

class ScrubFrames : public TimeLineHandler {
    TARN_CLASS(ScrubFrames)
  public:
    bool OnLButtonDown(int x, int y, InputEventSource* source) override;
    bool OnMouseMove(int x, int y, InputEventSource* source) override;
    bool OnLButtonUp(int x, int y, InputEventSource* source) override;

  private:
    static void ShowFrameAt(TimeLineFrame* window, int x);

    bool m_scrubbing = false;
};

TARN_REGISTER_CLASS(ScrubFrames, BasePlugin, ScrubFrames, InputEventHandler);

void ScrubFrames::ShowFrameAt(TimeLineFrame* window, int x)
{
    const Pointer<Player> player = GetPlayer();
    const int frame = window->FrameAtX(x);
    if (!player || player->GetCurrentFrame() == frame) return;
    player->SetFrame(frame);
    UpdateAllMDIChildWindows();
}

bool ScrubFrames::OnLButtonDown(int x, int y, InputEventSource* source)
{
    TimeLineFrame* window = WindowOf(source);
    if (!window || IsPlaying() || y < 0 || y >= TimeLineFrame::kFrameHeaderHeight ||
        x <= TimeLineFrame::kRowHeaderWidth || x >= window->GetClientArea()->width())
        return false;
    m_scrubbing = true;
    window->CaptureMouse();
    source->SetInputCapture(this);
    ShowFrameAt(window, x);
    return true;
}

bool ScrubFrames::OnMouseMove(int x, int, InputEventSource* source)
{
    TimeLineFrame* window = WindowOf(source);
    if (!m_scrubbing || !window) return false;
    ShowFrameAt(window, x);
    return true;
}

bool ScrubFrames::OnLButtonUp(int, int, InputEventSource* source)
{
    if (!m_scrubbing) return false;
    m_scrubbing = false;
    if (TimeLineFrame* window = WindowOf(source)) window->ReleaseMouse();
    source->ReleaseInputCapture();
    return true;
}
