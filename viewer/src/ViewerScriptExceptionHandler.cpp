#include "ViewerScriptExceptionHandler.h"

#include "Tarn.h"

TARN_REGISTER_CLASS(ViewerScriptExceptionHandler, SharedObject, ScriptExceptionHandler, ViewerScriptExceptionHandler);

namespace {

// `where` says whose script failed; the message comes as the script compiler worded it.
void Report(const String& where, const String& scriptName, const String& message, int line)
{
    Tarn::GetDebugger()->ErrorOut("Script error in %s, script %s, line %d:\n%s\n", where.c_str(), scriptName.c_str(),
                                  line, message.c_str());
}

}  // namespace

void ViewerScriptExceptionHandler::HandleException(Pointer<HasProperties> owner, String scriptName, String message,
                                                   int line)
{
    String name;
    if (!owner || !owner->GetPropertyValue("InstanceName", name) || name.IsEmpty()) name = "an unnamed instance";
    Report(String("instance ") + name, scriptName, message, line);
}

void ViewerScriptExceptionHandler::HandleException(Pointer<PropertyHolderScript>, String scriptName, String message,
                                                   int line)
{
    // A frame script's holder carries no name of its own.
    Report("a frame script", scriptName, message, line);
}
