#include "ArithmeticEvaluator.h"

#include "PropertyText.h"
#include "ScriptText.h"

TARN_REGISTER_CLASS(ArithmeticEvaluator, BasePlugin, ArithmeticEvaluator, ExpressionEvaluator)

bool ArithmeticEvaluator::Evaluate(const String& expression, String& value)
{
    const int at = FindOutsideQuotes(expression, "+-*/&");
    if (at < 0) return false;
    String left;
    String right;
    // The right operand may hold further operators: it is split again, so evaluation groups
    // from the right.
    if (!m_compiler->EvaluateExpression(TextRange(expression, 0, at), left)) return false;
    if (!m_compiler->EvaluateExpression(expression.c_str() + at + 1, right)) return false;
    const char op = expression.c_str()[at];
    const bool numbers = IsScriptNumber(left) && IsScriptNumber(right);
    // Results and joins are built as Strings of any length: a "%f" of a huge value or a long
    // concatenation comes out whole.
    if (op == '&' || (op == '+' && !numbers)) {
        value = left + right;
        return true;
    }
    if (!numbers) return false;
    const double a = static_cast<float>(ParseReal(left));
    const double b = ParseReal(right);
    double result = 0.0;
    switch (op) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        default:
            if (b == 0.0) return false;
            result = a / b;
    }
    value = RealText(result);
    return true;
}
