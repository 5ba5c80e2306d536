/*
 * Reports a script error to the author in a warning box and, when they answer Yes, opens the
 * script editor at the failing line of the named script. One overload gathers every script-bearing
 * property holder of an object with properties; the other edits only the holder it is given.
 */
#include "AuthoringScriptExceptionHandler.h"

#include <QMessageBox>

#include "AtelierWindow.h"
#include "ScriptEditorDialog.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(AuthoringScriptExceptionHandler, StaticInstancePlugin,
                                    AuthoringScriptExceptionHandler, BasePlugin, ScriptExceptionHandler, SharedObject)

namespace {

// The error and the question; true when the author wants to see the code.
bool AskToViewCode(const String& message)
{
    const QString text = QString::fromUtf8(message.c_str()) + "\n\nDo you want to view the code?";
    // The box's parent is the main window, or null when there is none; Yes is the default button,
    // so Enter opens the code.
    return QMessageBox::warning(GetMainWindow(), "Script Error", text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace

void AuthoringScriptExceptionHandler::HandleException(Pointer<HasProperties> owner, String scriptName, String message,
                                                      int line)
{
    // The question is asked even when the owner is null; only the editor is skipped then.
    if (!AskToViewCode(message) || !owner) return;
    Array<Pointer<PropertyHolderScript>> holders;
    Array<Pointer<PropertyHolder>>& all = owner->GetPropertyHolders();
    for (int i = 0; i < all.GetSize(); ++i) {
        if (auto* scripts = InterfaceOf<PropertyHolderScript>(all[i])) holders.Add(scripts);
    }
    RunScriptEditor(nullptr, holders, line, scriptName);
}

void AuthoringScriptExceptionHandler::HandleException(Pointer<PropertyHolderScript> holder, String scriptName,
                                                      String message, int line)
{
    if (!AskToViewCode(message) || !holder) return;
    Array<Pointer<PropertyHolderScript>> holders;
    holders.Add(holder);
    RunScriptEditor(nullptr, holders, line, scriptName);
}
