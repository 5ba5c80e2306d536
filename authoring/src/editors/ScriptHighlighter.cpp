#include "ScriptHighlighter.h"

#include <vector>

ScriptHighlighter::ScriptHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document),
      // Keywords ignore letter case, as the compiler does.
      m_keywords(R"(\b(var|if|else|endif|while|endwhile|goto)\b)", QRegularExpression::CaseInsensitiveOption),
      // A number is digits with at most one point; not the digits inside a name such as "box2".
      m_numbers(R"((?<![\w.])(\d+\.?\d*|\.\d+)(?![\w.]))")
{
    m_keyword.setForeground(QColor(0x00, 0x33, 0xb3));
    m_keyword.setFontWeight(QFont::Bold);
    m_string.setForeground(QColor(0x06, 0x7d, 0x17));
    m_number.setForeground(QColor(0x17, 0x50, 0xeb));
    m_comment.setForeground(QColor(0x8c, 0x8c, 0x8c));
    m_comment.setFontItalic(true);
}

void ScriptHighlighter::highlightBlock(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    if (first < text.size() && text[first] == '#') {
        setFormat(int(first), int(text.size() - first), m_comment);
        return;
    }
    // Strings first: what lies between double quotes is text, whatever it looks like. A quote
    // left open runs to the end of the line.
    std::vector<std::pair<qsizetype, qsizetype>> strings;
    for (qsizetype at = text.indexOf('"'); at >= 0;) {
        const qsizetype end = text.indexOf('"', at + 1);
        const qsizetype stop = end < 0 ? text.size() : end + 1;
        strings.push_back({at, stop});
        setFormat(int(at), int(stop - at), m_string);
        at = end < 0 ? -1 : text.indexOf('"', stop);
    }
    const auto inString = [&](qsizetype at) {
        for (const auto& [from, to] : strings)
            if (at >= from && at < to) return true;
        return false;
    };
    for (const auto& [expression, format] : {std::pair{&m_keywords, &m_keyword}, std::pair{&m_numbers, &m_number}}) {
        for (auto it = expression->globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (!inString(match.capturedStart()))
                setFormat(int(match.capturedStart()), int(match.capturedLength()), *format);
        }
    }
}
