#include "AuthoringScriptExceptionHandler.h"

#include <QMessageBox>

#include "AtelierWindow.h"
#include "Instance.h"
#include "ScriptEditorDialog.h"
#include "TimeLine.h"
#include "project/TestRun.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(AuthoringScriptExceptionHandler, StaticInstancePlugin,
                                    AuthoringScriptExceptionHandler, BasePlugin, ScriptExceptionHandler, SharedObject);

namespace {

// The error and the question; true when the author wants to see the code.
bool AskToViewCode(const String& message)
{
    const QString text = QString::fromUtf8(message.c_str()) + "\n\nDo you want to view the code?";
    return QMessageBox::warning(GetMainWindow(), "Script Error", text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

// Every instance of the time line, in track order.
const Array<Pointer<Instance>>* AllInstances()
{
    const Pointer<TimeLine> timeLine = GetSharedInterface<TimeLine>(kTimeLineName);
    return timeLine ? &timeLine->GetInstances(0, 0, -1) : nullptr;
}

// Where `instance` stands among all instances, or -1.
int PlaceOf(const Instance* instance)
{
    const Array<Pointer<Instance>>* all = AllInstances();
    for (int i = 0; all && instance && i < all->GetSize(); ++i) {
        if ((*all)[i].Get() == instance) return i;
    }
    return -1;
}

Pointer<Instance> InstanceAt(int place)
{
    const Array<Pointer<Instance>>* all = AllInstances();
    return all && place >= 0 && place < all->GetSize() ? (*all)[place] : Pointer<Instance>();
}

// A script that failed during a test run lives in the run's copy of the project, which Stop
// throws away. Before the author edits it, the run ends and the project is as authored again, so
// what is typed stays; `place` says which of the authored instances the failing one stands for.
bool EndRunForEditing(int place)
{
    if (!IsTestRunUnderWay()) return true;
    EndTestRun();
    return place >= 0;
}

}  // namespace

void AuthoringScriptExceptionHandler::HandleException(Pointer<HasProperties> owner, String scriptName, String message,
                                                      int line)
{
    if (!AskToViewCode(message) || !owner) return;
    if (IsTestRunUnderWay()) {
        int place = PlaceOf(InterfaceOf<Instance>(owner));
        if (!EndRunForEditing(place)) return;
        owner = InstanceAt(place).Get();
        if (!owner) return;
    }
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
    if (IsTestRunUnderWay()) {
        // The holder's instance and the holder's place in it find the authored holder again.
        int place = -1;
        int index = -1;
        const Array<Pointer<Instance>>* instances = AllInstances();
        for (int i = 0; instances && place < 0 && i < instances->GetSize(); ++i) {
            Array<Pointer<PropertyHolder>>& held = (*instances)[i]->GetPropertyHolders();
            for (int h = 0; h < held.GetSize(); ++h) {
                if (InterfaceOf<PropertyHolderScript>(held[h]) == holder.Get()) {
                    place = i;
                    index = h;
                }
            }
        }
        if (!EndRunForEditing(place)) return;
        const Pointer<Instance> authored = InstanceAt(place);
        if (!authored || index >= authored->GetPropertyHolders().GetSize()) return;
        holder = InterfaceOf<PropertyHolderScript>(authored->GetPropertyHolders()[index]);
        if (!holder) return;
    }
    Array<Pointer<PropertyHolderScript>> holders;
    holders.Add(holder);
    RunScriptEditor(nullptr, holders, line, scriptName);
}
