/*
 * On each frame change, shows the new number, then redraws every registered document window.
 */
#include "MDIChildUpdater.h"

#include "AtelierWindow.h"
#include "MDIChildWnd.h"

TARN_REGISTER_CLASS(MDIChildUpdater, BasePlugin, MDIChildUpdater, NotifyFrameChange);

void MDIChildUpdater::FrameChanged(int, int newFrame)
{
    ShowFrameNumber(newFrame);
    UpdateAllMDIChildWindows();
}
