// AuthoringScriptExceptionHandler: the authoring tool's "StdScriptExceptionHandler". A script that
// fails during playback is reported in a message box that offers to show the code; Yes opens the
// script editor on the failing script with the failing line selected. Playback stays stopped
// either way; Yes during a test run first ends the run, so that the author edits the project as
// authored rather than the run's copy, which Stop would throw away.
#pragma once

#include "PluginInterfaces.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"

class TARN_EXPORT AuthoringScriptExceptionHandler : public virtual StaticInstancePlugin,
                                                    public virtual SharedObject,
                                                    public virtual ScriptExceptionHandler {
    TARN_SINGLE_INSTANCE_CLASS(AuthoringScriptExceptionHandler)
  public:
    void Initialise() override {}
    void Uninitialise() override {}
    Array<String> GetDependencies() override { return Array<String>(); }

    String GetSharedObjectName() override { return kScriptExceptionHandlerName; }

    // Every script holder of `owner` goes to the editor, which lists only the failing script.
    void HandleException(Pointer<HasProperties> owner, String scriptName, String message, int line) override;
    void HandleException(Pointer<PropertyHolderScript> holder, String scriptName, String message, int line) override;
};
