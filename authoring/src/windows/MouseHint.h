// What each mouse button does in a window, told in the main window's status bar while the pointer
// is over it: the gestures of the views and the time line are found without the guide.
#pragma once

#include <QString>

#include "TarnExport.h"

// Shows `hint` in the status bar as long as nothing else is shown there.
TARN_EXPORT void ShowMouseHint(const QString& hint);
// Takes `hint` away, unless the status bar shows something else by now.
TARN_EXPORT void ClearMouseHint(const QString& hint);
