#include "InputHandlerList.h"

#include "AtelierInterfaces.h"

Array<Pointer<InputEventHandler>> MakeInputHandlers(InputEventSource* source)
{
    Array<Pointer<InputEventHandler>> handlers;
    AtelierInterfaces* lists = GetAtelierInterfaces();
    if (!lists) return handlers;
    const Array<const RTTIClass*>& classes = lists->GetInputHandlerClasses();
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (!classes[i]) continue;
        Pointer<InputEventHandler> handler;
        try {
            handler = static_cast<InputEventHandler*>(classes[i]->CreateObject(InputEventHandler::kInterfaceName));
        } catch (Exception* e) {
            const ExceptionGuard guard(e);
            Tarn::GetDebugger()->Notice("Input handler %s left out: %s\n", classes[i]->GetName().c_str(),
                                        e->GetDescription().c_str());
            continue;
        }
        if (handler && handler->AttachToSource(source)) handlers.SetAt(handlers.GetSize(), handler);
    }
    return handlers;
}
