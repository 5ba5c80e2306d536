/*
 * Runs assignment lines and comparison conditions for the script compiler. Each splits its text at
 * the first operator found outside quotes and has the compiler evaluate both sides. The result is
 * then either stored in a resolved property or compared.
 */
#include "AssignmentInterpreter.h"

#include "PropertyText.h"
#include "ScriptText.h"

TARN_REGISTER_CLASS(AssignmentInterpreter, BasePlugin, AssignmentInterpreter, ScriptLineInterpreter);

namespace {

enum Comparison { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

// The operator at `text[at]` and how many characters it takes. A second '=' after '=' is not part
// of the operator: it begins the right side.
Comparison ReadComparison(const char* text, int at, int& length)
{
    length = 1;
    if (text[at] == '=') return kEqual;
    const char next = text[at + 1];
    // For "a<>b" the operator is '<' followed by '>', so this gives kNotEqual with length 2. For
    // "a<b" it gives kLess with length 1.
    if (text[at] == '<') {
        if (next == '=' || next == '>') length = 2;
        return next == '=' ? kLessOrEqual : next == '>' ? kNotEqual : kLess;
    }
    // Only '>' reaches here, since the search stops at '=', '<' or '>'.
    if (next == '=') length = 2;
    return next == '=' ? kGreaterOrEqual : kGreater;
}

bool Compare(Comparison comparison, float left, float right)
{
    switch (comparison) {
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLess:
            return left < right;
        case kLessOrEqual:
            return left <= right;
        case kGreater:
            return left > right;
        case kGreaterOrEqual:
            return left >= right;
    }
    return false;
}

}  // namespace

bool AssignmentInterpreter::ExecuteLine(const String& line)
{
    // The first '=' outside quotes ends the target, and everything after it is the expression.
    const int at = FindOutsideQuotes(line, "=");
    if (at < 0) return false;
    String propertyName;
    Pointer<PropertyHolder> target = m_compiler->ResolveTarget(TextRange(line, 0, at), propertyName);
    if (!target) return false;
    String value;
    if (!m_compiler->EvaluateExpression(line.c_str() + at + 1, value)) return false;
    // A value the property refuses (an easing that is no curve) makes the line fail.
    return target->SetPropertyValue(propertyName, value);
}

bool AssignmentInterpreter::EvaluateCondition(const String& condition, bool& result)
{
    // In "x <= 3" the search stops at '<', and ReadComparison then takes the '=' as part of the
    // operator.
    const int at = FindOutsideQuotes(condition, "=<>");
    if (at < 0) return false;
    int length = 0;
    const Comparison comparison = ReadComparison(condition, at, length);
    String left;
    String right;
    if (!m_compiler->EvaluateExpression(TextRange(condition, 0, at), left)) return false;
    if (!m_compiler->EvaluateExpression(condition.c_str() + at + length, right)) return false;
    // With "Red" = "red" the result is true. A number compared with a text, such as 5 = "five", is
    // also a text comparison.
    if (comparison == kEqual && !(IsScriptNumber(left) && IsScriptNumber(right))) {
        result = left.EqualsNoCase(right);
    } else {
        // Ordering comparisons always parse both sides as reals, even when they are not numbers,
        // so whatever ParseReal makes of a text decides the result.
        result = Compare(comparison, static_cast<float>(ParseReal(left)), static_cast<float>(ParseReal(right)));
    }
    return true;
}
