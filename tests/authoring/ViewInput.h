// Where the platform delivers a scene view's input: its native window when it draws in one, else
// the view's own widget. Tests send their synthetic events there, where the user's would arrive.
#pragma once

#include <QWindow>

#include "views/OGLWnd.h"

// Calls `send` with the view's native window, or else with the view itself.
template <class Send>
void SendToView(OGLWnd* view, Send send)
{
    if (QWindow* native = view->GetNativeWindow()) {
        send(native);
    } else {
        send(static_cast<QWidget*>(view));
    }
}
