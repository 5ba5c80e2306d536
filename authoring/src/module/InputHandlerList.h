// The input handlers of one window that takes mouse and key events (the scene views, the time line
// and cast list windows): made from the authoring plug-ins' handler classes, and offered each event
// in turn, or only to the handler that has captured the mouse.
#pragma once

#include "InputEvents.h"
#include "Tarn.h"
#include "TarnArray.h"
#include "TarnException.h"

// One handler of every input handler class that attaches to `source`, in list order. A class
// whose object cannot be made is left out with a notice.
Array<Pointer<InputEventHandler>> MakeInputHandlers(InputEventSource* source);

// Offers an event to the capturing handler alone, else to `handlers` in turn until one takes it;
// `call(handler, source)` says whether the handler took it. A handler that throws does not take
// the event loop down: the user sees why, and the event counts as taken.
template <class Call>
bool DispatchToHandlers(InputEventSource* source, const Pointer<InputEventHandler>& capture,
                        const Array<Pointer<InputEventHandler>>& handlers, Call call)
{
    try {
        if (capture) {
            // The handler may release the capture while it runs: keep it alive until it returns.
            const Pointer<InputEventHandler> captured = capture;
            return call(captured.Get(), source);
        }
        // A handler may change the window's list (by capturing, or by closing the window): keep
        // this one.
        const Array<Pointer<InputEventHandler>> offered = handlers;
        for (int i = 0; i < offered.GetSize(); ++i) {
            if (offered[i] && call(offered[i].Get(), source)) return true;
        }
    } catch (Exception* e) {
        const ExceptionGuard guard(e);
        Tarn::GetDebugger()->ErrorOut("%s\n", e->GetDescription().c_str());
        return true;
    }
    return false;
}
