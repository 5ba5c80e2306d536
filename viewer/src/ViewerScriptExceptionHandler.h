// ViewerScriptExceptionHandler: the viewer's "StdScriptExceptionHandler". A failed script is
// reported through the debugger's ErrorOut, which writes standard error and, while the viewer
// shows a window, a message box as well. Playback stays stopped, as after any script error.
#pragma once

#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"

class ViewerScriptExceptionHandler : public virtual SharedObject, public virtual ScriptExceptionHandler {
    TARN_CLASS(ViewerScriptExceptionHandler)
  public:
    String GetSharedObjectName() override { return kScriptExceptionHandlerName; }
    void HandleException(Pointer<HasProperties> owner, String scriptName, String message, int line) override;
    void HandleException(Pointer<PropertyHolderScript> holder, String scriptName, String message, int line) override;
};
