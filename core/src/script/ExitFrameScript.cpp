/*
 * Holds the one exit-frame script of a frame script and keeps its compiled lines in step with the
 * text. When playback leaves the owner's start frame, those lines run through the script runner.
 */
#include "ExitFrameScript.h"

#include "FieldIO.h"
#include "Instance.h"
#include "Player.h"
#include "ScriptCompiler.h"
#include "ScriptRunner.h"
#include "SharedObjects.h"

TARN_REGISTER_CLASS(ExitFrameScript, BasePlugin, ExitFrameScript, PropertyHolderForFrameScript, PropertyHolder,
                    PropertyHolderScript, Persistent);

namespace {
const char* const kKey = "ExitFrame";
}

bool ExitFrameScript::GetPropertyValue(const String& name, String& value)
{
    if (name != kKey) return false;
    value = m_script;
    return true;
}

bool ExitFrameScript::SetPropertyValue(const String& name, const String& value)
{
    if (name != kKey) return false;
    m_script = value;
    CompileScript();
    return true;
}

bool ExitFrameScript::CompileScript()
{
    Pointer<ScriptCompiler> compiler = GetSharedInterface<ScriptCompiler>(kScriptCompilerName);
    // Recording whether a compiler was found lets PlayerFrameChange retry later. Clearing the
    // lines without a compiler keeps lines from an older text from running.
    m_compiled = compiler;
    if (compiler) {
        compiler->Compile(m_script, m_lines);
    } else {
        m_lines.SetSize(0);
    }
    return m_compiled;
}

void ExitFrameScript::PlayerFrameChange(int oldFrame, int newFrame, Instance* owner)
{
    // A move from 5 to 6 runs the script of an owner starting at 5. A move from 4 to 5, or from 5
    // to 5, does not.
    if (!owner || oldFrame != owner->GetFrameStart() || newFrame == oldFrame) return;
    Pointer<PlayerTimer> timer = GetSharedInterface<PlayerTimer>(kPlayerTimerName);
    // Frame changes made while the timer is stopped, such as scrubbing, run nothing.
    if (!timer || !timer->IsRunning()) return;
    if (!m_compiled && !CompileScript()) return;
    // The lines are copied: the script may set this very holder's text while it runs.
    Array<String> lines = m_lines;
    RunHolderScript(static_cast<PropertyHolderScript*>(this), kKey, lines);
}

Array<String> ExitFrameScript::GetScriptNames()
{
    Array<String> names;
    // Each entry is a display label, a newline, then the property key.
    names.Add("On Exit Frame\nExitFrame");
    return names;
}

void ExitFrameScript::WriteToFile(Pointer<QVFile> file)
{
    WriteString(file, m_script);
}

void ExitFrameScript::LoadFromFile(Pointer<QVFile> file)
{
    ReadString(file, m_script);
    // Recompiling after loading makes the lines match the loaded text.
    CompileScript();
}
