// Running a script on behalf of its owner: playback is paused while the script runs and resumed
// only if it succeeded; a script error goes to the shared "StdScriptExceptionHandler".
#pragma once

#include "HasProperties.h"
#include "PropertyHolderScript.h"

// Compiles and runs a script stored on an instance (mouse scripts); `key` names the script.
void RunInstanceScript(Pointer<HasProperties> owner, const String& key, const String& text);
// Runs lines compiled earlier by a script holder (exit-frame scripts).
void RunHolderScript(Pointer<PropertyHolderScript> holder, const String& key, Array<String>& lines);
