/*
 * Builds the input handlers of one window from the handler classes the shared interfaces list,
 * keeping each one that agrees to attach to the source. It also turns a Qt mouse event's type and
 * button into the platform's event code through a small button-by-action table.
 */
#include "InputHandlerList.h"

#include "AtelierInterfaces.h"
#include "Tarn.h"
#include "TarnException.h"
#include "TarnPlatform.h"

Array<Pointer<InputEventHandler>> MakeInputHandlers(InputEventSource* source)
{
    Array<Pointer<InputEventHandler>> handlers;
    AtelierInterfaces* lists = GetAtelierInterfaces();
    // Without the shared interfaces the window simply gets an empty handler list.
    if (!lists) return handlers;
    const Array<const RTTIClass*>& classes = lists->GetInputHandlerClasses();
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (!classes[i]) continue;
        Pointer<InputEventHandler> handler;
        try {
            // A class whose construction throws is reported and skipped, so one failing plug-in
            // never stops the later classes from being made.
            handler = static_cast<InputEventHandler*>(classes[i]->CreateObject(InputEventHandler::kInterfaceName));
        } catch (Exception* e) {
            const ExceptionGuard guard(e);
            Tarn::GetDebugger()->Notice("Input handler %s left out: %s\n", classes[i]->GetName().c_str(),
                                        e->GetDescription().c_str());
            continue;
        }
        // Setting at the current size appends; a handler that declines to attach to this source is
        // dropped.
        if (handler && handler->AttachToSource(source)) handlers.SetAt(handlers.GetSize(), handler);
    }
    return handlers;
}

int MouseEventCode(QEvent::Type type, Qt::MouseButton button)
{
    // Checked before the button, because a Qt move event carries no pressed button and the switch
    // below would answer 0 for it.
    if (type == QEvent::MouseMove) return kPointerMoved;
    // Rows: the left, right and middle button; columns: press, release, double click.
    static constexpr int kCodes[3][3] = {
        {kLeftButtonDown, kLeftButtonUp, kLeftDoubleClick},
        {kRightButtonDown, kRightButtonUp, kRightDoubleClick},
        {kMiddleButtonDown, kMiddleButtonUp, kMiddleDoubleClick},
    };
    int row = 0;
    switch (button) {
        case Qt::LeftButton:
            row = 0;
            break;
        case Qt::RightButton:
            row = 1;
            break;
        case Qt::MiddleButton:
            row = 2;
            break;
        // Any other button, such as NoButton or an extra side button, has no code.
        default:
            return 0;
    }
    switch (type) {
        case QEvent::MouseButtonPress:
            return kCodes[row][0];
        case QEvent::MouseButtonRelease:
            return kCodes[row][1];
        case QEvent::MouseButtonDblClick:
            return kCodes[row][2];
        // For example a right-button double click takes row 1, column 2, giving kRightDoubleClick;
        // any other event type gives 0.
        default:
            return 0;
    }
}
