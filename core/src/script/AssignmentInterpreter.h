// AssignmentInterpreter: the statement "target = expression" (a variable or Instance.Property)
// and every comparison condition of "if" and "while".
#pragma once

#include "PluginInterfaces.h"
#include "ScriptCompiler.h"

class TARN_EXPORT AssignmentInterpreter : public virtual BasePlugin, public virtual ScriptLineInterpreter {
    TARN_CLASS(AssignmentInterpreter)
  public:
    void SetScriptCompiler(ScriptCompiler* compiler) override { m_compiler = compiler; }
    // The value is stored as the expression produced it: 5 stays "5", 2 + 3 becomes "5.000000".
    bool ExecuteLine(const String& line) override;
    // One of = <> < > <= >=. Equality of two values that are not both numbers compares the texts
    // ignoring case; everything else compares the values as single-precision reals.
    bool EvaluateCondition(const String& condition, bool& result) override;

  private:
    ScriptCompiler* m_compiler = nullptr;
};
