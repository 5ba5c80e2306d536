#include "ScriptRunner.h"

#include <functional>

#include "Player.h"
#include "ScriptCompiler.h"
#include "ScriptErrorException.h"
#include "ScriptExceptionHandler.h"
#include "SharedObjects.h"
#include "Tarn.h"

namespace {

using ReportFunction = std::function<void(ScriptExceptionHandler*, const String& message, int line)>;

void ErrorOut(const String& text)
{
    if (CTPointer<Debugger> debugger = Tarn::GetDebugger()) debugger->ErrorOut("%s", text.c_str());
}

// `prepare` gives the lines to run (compiling them if need be) through the compiler.
void Run(const std::function<Array<String>&(ScriptCompiler*)>& prepare, const ReportFunction& report)
{
    Pointer<ScriptCompiler> compiler = GetSharedInterface<ScriptCompiler>(kScriptCompilerName);
    if (!compiler) {
        ErrorOut("Unable to run a script: the shared object \"Script Compiler\" is missing.\n");
        return;
    }
    Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    // Playback resumes only if it was running when the script started: after an earlier script of
    // the same batch failed, it stays stopped.
    const bool wasRunning = timer && timer->IsRunning();
    if (timer) timer->Stop();
    try {
        compiler->Execute(prepare(compiler), 1);
    } catch (ScriptErrorException* e) {
        const std::unique_ptr<ScriptErrorException> error(e);
        Pointer<ScriptExceptionHandler> handler =
            GetSharedInterface<ScriptExceptionHandler>(kScriptExceptionHandlerName);
        if (handler) {
            report(handler, error->GetDescription(), error->GetLineNumber());
        } else {
            ErrorOut(error->GetDescription());
        }
        return;
    } catch (Exception* e) {
        // Anything else a statement set off (a damaged holder, say) ends the script the same way.
        const ExceptionGuard error(e);
        ErrorOut(error->GetDescription() + "\n");
        return;
    }
    if (timer && wasRunning) timer->Start();
}

}  // namespace

void RunInstanceScript(Pointer<HasProperties> owner, const String& key, const String& text)
{
    Array<String> lines;
    Run(
        [&](ScriptCompiler* compiler) -> Array<String>& {
            compiler->Compile(text, lines);
            return lines;
        },
        [&](ScriptExceptionHandler* handler, const String& message, int line) {
            handler->HandleException(owner, key, message, line);
        });
}

void RunHolderScript(Pointer<PropertyHolderScript> holder, const String& key, Array<String>& lines)
{
    Run([&](ScriptCompiler*) -> Array<String>& { return lines; },
        [&](ScriptExceptionHandler* handler, const String& message, int line) {
            handler->HandleException(holder, key, message, line);
        });
}
