// ArithmeticEvaluator: the two-operand operators + - * / & of script expressions. All have the
// same precedence and group from the right: 2 * 3 + 4 is 14.000000. Numeric results are "%f"
// text; '&' always joins, '+' joins values that are not both numbers.
#pragma once

#include "PluginInterfaces.h"
#include "ScriptCompiler.h"

class TARN_EXPORT ArithmeticEvaluator : public virtual BasePlugin, public virtual ExpressionEvaluator {
    TARN_CLASS(ArithmeticEvaluator)
  public:
    void SetScriptCompiler(ScriptCompiler* compiler) override { m_compiler = compiler; }
    // False when there is no operator outside quotes, an operand cannot be evaluated, '-' '*' '/'
    // meet a value that is not a number, or on division by zero.
    bool Evaluate(const String& expression, String& value) override;

  private:
    ScriptCompiler* m_compiler = nullptr;
};
