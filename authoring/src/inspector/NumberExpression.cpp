/*
 * Evaluates the text of a number field as arithmetic. EvaluateNumber builds a Parser over the text
 * and calls Evaluate, which descends through Sum, Product and Factor down to Number. All of them
 * read from the one position m_at and report a failure through Fail into `reason`. Factor counts
 * nesting in m_depth so that very deep input is refused. Only a result that uses up the whole text
 * and is finite is accepted.
 */
#include "NumberExpression.h"

#include <cmath>

namespace {

// A recursive descent over the text: sum := product (('+'|'-') product)*,
// product := factor (('*'|'/') factor)*, factor := ('+'|'-') factor | number | '(' sum ')'.
class Parser {
  public:
    explicit Parser(const QString& text) : m_text(text) {}

    // Empty or all-blank text fails before any parsing. After the sum, anything left over is
    // quoted back, so "2 3" reports "\"3\" cannot follow a number here". The finiteness check
    // catches overflow from the arithmetic, as in "1e308*10", which Number alone cannot see.
    bool Evaluate(double& value, QString& reason)
    {
        SkipBlanks();
        if (AtEnd()) return Fail("Type a number", reason);
        if (!Sum(value, reason)) return false;
        SkipBlanks();
        if (!AtEnd()) return Fail(QString("\"%1\" cannot follow a number here").arg(m_text.mid(m_at)), reason);
        if (!std::isfinite(value)) return Fail("The result is not a finite number", reason);
        return true;
    }

  private:
    // Nesting deeper than this is refused rather than risking the stack.
    static constexpr int kMaxDepth = 64;

    bool Sum(double& value, QString& reason)
    {
        if (!Product(value, reason)) return false;
        for (;;) {
            SkipBlanks();
            // Operators are applied left to right as they are read, so "8-2-1" gives (8-2)-1 = 5,
            // not 8-(2-1) = 7.
            if (AtEnd() || (Peek() != '+' && Peek() != '-')) return true;
            const QChar op = m_text[m_at++];
            double rhs = 0.0;
            if (!Product(rhs, reason)) return false;
            value = op == '+' ? value + rhs : value - rhs;
        }
    }

    bool Product(double& value, QString& reason)
    {
        if (!Factor(value, reason)) return false;
        for (;;) {
            SkipBlanks();
            if (AtEnd() || (Peek() != '*' && Peek() != '/')) return true;
            const QChar op = m_text[m_at++];
            double rhs = 0.0;
            if (!Factor(rhs, reason)) return false;
            // Only an exact zero divisor is refused here, as in "1/(2-2)". A tiny divisor may
            // still overflow, and Evaluate's finiteness check catches that.
            if (op == '/' && rhs == 0.0) return Fail("Division by zero", reason);
            value = op == '*' ? value * rhs : value / rhs;
        }
    }

    bool Factor(double& value, QString& reason)
    {
        SkipBlanks();
        if (AtEnd()) return Fail("A number is missing at the end", reason);
        // Each unary sign and each parenthesis recurses through Factor, so "------5" counts six
        // levels as well. The decrement after the branch runs whether the branch succeeded or not.
        if (++m_depth > kMaxDepth) return Fail("The expression is nested too deeply", reason);
        bool ok = false;
        const QChar c = Peek();
        if (c == '+' || c == '-') {
            ++m_at;
            ok = Factor(value, reason);
            // A leading sign applies to one whole factor: "-2*3" parses as (-2)*3, and "--1" gives
            // 1.
            if (ok && c == '-') value = -value;
        } else if (c == '(') {
            ++m_at;
            ok = Sum(value, reason);
            SkipBlanks();
            // This is checked only on success, so a failure inside the parentheses keeps its own,
            // more specific reason.
            if (ok && (AtEnd() || Peek() != ')')) ok = Fail("A closing parenthesis is missing", reason);
            if (ok) ++m_at;
        } else {
            ok = Number(value, reason);
        }
        --m_depth;
        return ok;
    }

    // Digits with an optional fraction and exponent, in the C locale's notation.
    bool Number(double& value, QString& reason)
    {
        const int start = m_at;
        // Only the ASCII digits 0 to 9 are taken, although isDigit also accepts the digits of
        // other scripts.
        auto digits = [this] {
            int count = 0;
            while (!AtEnd() && Peek().isDigit() && Peek().unicode() < 128) ++m_at, ++count;
            return count;
        };
        int count = digits();
        if (!AtEnd() && Peek() == '.') {
            ++m_at;
            count += digits();
        }
        // A lone "." or no digits at all fails here, while "5." and ".5" pass because one side has
        // digits. The position is reset so that the message quotes from where the number should
        // have started.
        if (count == 0) {
            m_at = start;
            return Fail(QString("\"%1\" is not a number").arg(m_text.mid(start).trimmed()), reason);
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            const int mark = m_at++;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++m_at;
            // An "e" with no digits after it is not part of the number. In "2e" the position
            // returns to the "e" and the number is 2; Evaluate then reports "\"e\" cannot follow a
            // number here".
            if (digits() == 0) m_at = mark;
        }
        bool ok = false;
        value = m_text.mid(start, m_at - start).toDouble(&ok);
        // This is reached when the literal itself is beyond the range of a double, as in "1e999".
        if (!ok || !std::isfinite(value)) return Fail("The number is too large", reason);
        return true;
    }

    void SkipBlanks()
    {
        while (!AtEnd() && Peek().isSpace()) ++m_at;
    }
    bool AtEnd() const { return m_at >= m_text.size(); }
    QChar Peek() const { return m_text[m_at]; }
    static bool Fail(const QString& why, QString& reason)
    {
        reason = why;
        return false;
    }

    const QString m_text;
    int m_at = 0;
    int m_depth = 0;
};

}  // namespace

bool EvaluateNumber(const QString& text, double& value, QString& reason)
{
    double result = 0.0;
    // The result goes into `value` only on success, so a failed evaluation leaves the caller's
    // value untouched.
    if (!Parser(text).Evaluate(result, reason)) return false;
    value = result;
    return true;
}
