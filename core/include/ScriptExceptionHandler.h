// ScriptExceptionHandler: shows a failed script to the user. Published as the shared object
// "StdScriptExceptionHandler" by whoever hosts the player (the authoring tool, the viewer).
#pragma once

#include "HasProperties.h"
#include "PropertyHolderScript.h"

// The name the host publishes its handler under.
inline constexpr const char* kScriptExceptionHandlerName = "StdScriptExceptionHandler";

class TARN_EXPORT ScriptExceptionHandler : public virtual BaseObject {
    TARN_INTERFACE(ScriptExceptionHandler)
  public:
    // A script stored on an instance failed; `scriptName` is its key ("MouseDown", "MouseIn",
    // "MouseOut"), `message` the exception's description and `line` its line number.
    virtual void HandleException(Pointer<HasProperties> owner, String scriptName, String message, int line) = 0;
    // A script of a script holder failed; `scriptName` is its key ("ExitFrame").
    virtual void HandleException(Pointer<PropertyHolderScript> holder, String scriptName, String message, int line) = 0;
};
