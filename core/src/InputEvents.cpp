/*
 * Passes mouse and key events to handlers: a captured handler alone gets the event, otherwise each
 * handler of the list in turn until one returns true. OfferMouseEvent and OfferKeyEvent share
 * Offer and differ only in the Deliver function that maps an event code to a handler method;
 * unknown codes give false. An Exception* thrown by a handler is written to the debugger and the
 * event then counts as handled.
 */
#include "InputEvents.h"

#include <functional>

#include "Tarn.h"
#include "TarnException.h"
#include "TarnPlatform.h"

namespace {

// True when a handler took the event; with a capture set, the list is not consulted at all.
bool Offer(const Pointer<InputEventHandler>& capture, const Array<Pointer<InputEventHandler>>& handlers,
           const std::function<bool(InputEventHandler*)>& deliver)
{
    try {
        if (capture) {
            // The handler may release the capture while it runs: keep it alive until it returns.
            const Pointer<InputEventHandler> captured = capture;
            return deliver(captured.Get());
        }
        // A handler may change the source's list (by capturing, or by closing the window): keep
        // this one.
        const Array<Pointer<InputEventHandler>> offered = handlers;
        for (int i = 0; i < offered.GetSize(); ++i) {
            // Null entries are skipped; the first handler returning true stops the loop.
            if (offered[i] && deliver(offered[i].Get())) return true;
        }
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        Tarn::GetDebugger()->ErrorOut("%s\n", e->GetDescription().c_str());
        // A failing handler ends the offer, so no later handler of the list gets this event.
        return true;
    }
    return false;
}

}  // namespace

// An event code outside these cases returns false, so Offer moves on to the next handler.
bool DeliverMouseEvent(InputEventHandler* handler, int event, int x, int y, InputEventSource* source)
{
    switch (event) {
        case kPointerMoved:
            return handler->OnMouseMove(x, y, source);
        case kLeftButtonDown:
            return handler->OnLButtonDown(x, y, source);
        case kLeftButtonUp:
            return handler->OnLButtonUp(x, y, source);
        case kLeftDoubleClick:
            return handler->OnLButtonDblClk(x, y, source);
        case kRightButtonDown:
            return handler->OnRButtonDown(x, y, source);
        case kRightButtonUp:
            return handler->OnRButtonUp(x, y, source);
        case kRightDoubleClick:
            return handler->OnRButtonDblClk(x, y, source);
        case kMiddleButtonDown:
            return handler->OnMButtonDown(x, y, source);
        case kMiddleButtonUp:
            return handler->OnMButtonUp(x, y, source);
        case kMiddleDoubleClick:
            return handler->OnMButtonDblClk(x, y, source);
        default:
            return false;
    }
}

bool DeliverKeyEvent(InputEventHandler* handler, int event, int key, InputEventSource* source)
{
    switch (event) {
        case kKeyPressed:
            return handler->OnKeyDown(key, source);
        case kKeyReleased:
            return handler->OnKeyUp(key, source);
        default:
            return false;
    }
}

bool OfferMouseEvent(InputEventSource* source, const Pointer<InputEventHandler>& capture,
                     const Array<Pointer<InputEventHandler>>& handlers, int event, int x, int y)
{
    // The lambda holds references to the arguments; Offer calls it only before it returns.
    return Offer(capture, handlers,
                 [&](InputEventHandler* handler) { return DeliverMouseEvent(handler, event, x, y, source); });
}

bool OfferKeyEvent(InputEventSource* source, const Pointer<InputEventHandler>& capture,
                   const Array<Pointer<InputEventHandler>>& handlers, int event, int key)
{
    return Offer(capture, handlers,
                 [&](InputEventHandler* handler) { return DeliverKeyEvent(handler, event, key, source); });
}
