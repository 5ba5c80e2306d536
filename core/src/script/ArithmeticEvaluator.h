// ArithmeticEvaluator: the two-operand operators + - * / & of script expressions. All have the
// same precedence and group from the right: 2 * 3 + 4 is 14.000000. Numeric results are "%f"
// text; '&' always joins, '+' joins values that are not both numbers. A chain of operators is
// evaluated in one pass from the right, in time and stack that do not grow with its length; a
// joined text longer than the script text bound is a script error.
#pragma once

#include <vector>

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
    // The first of the rests of `text` starting at `starts` that designates a holder as a whole,
    // or -1.
    int FirstNamingRest(const String& text, const std::vector<int>& starts);

    ScriptCompiler* m_compiler = nullptr;
};
