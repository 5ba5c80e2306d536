// The input handlers of one window that takes mouse and key events (the scene views, the time line
// and cast list windows): made from the authoring plug-ins' handler classes; the windows offer them
// Qt's events in the platform codes through OfferMouseEvent and OfferKeyEvent of InputEvents.h.
#pragma once

#include <QEvent>

#include "InputEvents.h"
#include "TarnArray.h"

// One handler of every input handler class that attaches to `source`, in list order. A class
// whose object cannot be made is left out with a notice.
Array<Pointer<InputEventHandler>> MakeInputHandlers(InputEventSource* source);

// The platform code (kLeftButtonDown ... kPointerMoved of TarnPlatform.h) of a Qt mouse event of
// `type` with `button`, or 0 for an event no handler operation takes.
int MouseEventCode(QEvent::Type type, Qt::MouseButton button);
