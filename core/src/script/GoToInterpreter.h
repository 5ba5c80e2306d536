// GoToInterpreter: the statement "goto frame", which moves the player at once; the script goes on
// with its next line.
#pragma once

#include "PluginInterfaces.h"
#include "ScriptCompiler.h"

class TARN_EXPORT GoToInterpreter : public virtual BasePlugin, public virtual ScriptLineInterpreter {
    TARN_CLASS(GoToInterpreter)
  public:
    void SetScriptCompiler(ScriptCompiler* compiler) override { m_compiler = compiler; }
    // The frame is the expression's value as a decimal integer; frames below 1 become 1.
    bool ExecuteLine(const String& line) override;
    bool EvaluateCondition(const String&, bool&) override { return false; }

  private:
    ScriptCompiler* m_compiler = nullptr;
};
