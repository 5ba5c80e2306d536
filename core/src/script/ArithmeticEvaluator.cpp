#include "ArithmeticEvaluator.h"

#include <string>
#include <vector>

#include "PropertyText.h"
#include "ScriptCompilerStdImpl.h"
#include "ScriptErrorException.h"
#include "ScriptText.h"
#include "TarnFormat.h"

TARN_REGISTER_CLASS(ArithmeticEvaluator, BasePlugin, ArithmeticEvaluator, ExpressionEvaluator);

namespace {

// The value on the right of the operators still to apply. It grows at its front, so it is kept as
// its pieces, the rightmost first, and joined once when a number or the result is needed; what
// makes a text a number is counted as it grows. Every step then costs the length of its left
// operand only.
class RightValue {
  public:
    explicit RightValue(const String& text) { Assign(text); }

    void Assign(const String& text)
    {
        m_pieces.clear();
        m_length = 0;
        m_points = 0;
        m_others = 0;
        Add(text);
    }
    // `left` joined in front of the value.
    void Prepend(const String& left)
    {
        if (m_length + static_cast<size_t>(left.Length()) > static_cast<size_t>(kMaxScriptTextLength)) {
            throw new ScriptErrorException(
                Format("Text value too long: a value may hold at most %d characters.", kMaxScriptTextLength), 0);
        }
        Add(left);
    }
    bool IsNumber() const { return m_length > 0 && m_others == 0 && m_points <= 1; }
    String Joined() const
    {
        std::string joined;
        joined.reserve(m_length);
        for (size_t i = m_pieces.size(); i-- > 0;) joined.append(m_pieces[i].c_str(), m_pieces[i].Length());
        return String(joined.c_str());
    }

  private:
    void Add(const String& piece)
    {
        m_pieces.push_back(piece);
        for (const char* p = piece.c_str(); *p; ++p) {
            ++m_length;
            if (*p == '.') {
                ++m_points;
            } else if (*p < '0' || *p > '9') {
                ++m_others;
            }
        }
    }

    std::vector<String> m_pieces;
    size_t m_length = 0;
    size_t m_points = 0;
    size_t m_others = 0;
};

// Applies `op` to `left` and the right value, leaving the result there; false when the operator
// needs numbers and does not have them, or on division by zero.
bool Apply(char op, const String& left, RightValue& right)
{
    const bool numbers = IsScriptNumber(left) && right.IsNumber();
    if (op == '&' || (op == '+' && !numbers)) {
        right.Prepend(left);
        return true;
    }
    if (!numbers) return false;
    const double a = static_cast<float>(ParseReal(left));
    const double b = ParseReal(right.Joined());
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
    right.Assign(RealText(result));
    return true;
}

}  // namespace

int ArithmeticEvaluator::FirstNamingRest(const String& text, const std::vector<int>& starts)
{
    if (auto* compiler = static_cast<ScriptCompilerStdImpl*>(m_compiler->FindInterface("ScriptCompilerStdImpl"))) {
        return compiler->FirstNamingSuffix(text, starts);
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        String propertyName;
        if (m_compiler->ResolveTarget(text.c_str() + starts[k], propertyName)) return static_cast<int>(k);
    }
    return -1;
}

bool ArithmeticEvaluator::Evaluate(const String& expression, String& value)
{
    const String text = RemoveBlanksOutsideQuotes(expression);
    const std::vector<int> operators = FindAllOutsideQuotes(text, "+-*/&");
    if (operators.empty()) return false;
    const int count = static_cast<int>(operators.size());
    // The operand after operator i runs to the next operator; the right operand of operator i is
    // the whole rest of the text. Operators group from the right, and a rest that designates a
    // holder as a whole (a name such as My-Box.TranslateX) is that holder's value, not split.
    std::vector<int> rests;
    for (int i = 1; i < count; ++i) rests.push_back(operators[i - 1] + 1);
    const int naming = FirstNamingRest(text, rests);
    // Operators [0, applied) remain to apply, from the last to the first.
    const int applied = naming >= 0 ? naming + 1 : count;
    String rightmost;
    if (!m_compiler->EvaluateExpression(text.c_str() + operators[applied - 1] + 1, rightmost)) return false;
    RightValue right(rightmost);
    for (int i = applied - 1; i >= 0; --i) {
        const int start = i == 0 ? 0 : operators[i - 1] + 1;
        String left;
        if (!m_compiler->EvaluateExpression(TextRange(text, start, operators[i]), left)) return false;
        if (!Apply(text.c_str()[operators[i]], left, right)) return false;
    }
    value = right.Joined();
    return true;
}
