// ScriptHighlighter: colours a script as the language reads it: keywords, string literals,
// numbers, and comment lines (a line whose first character after blanks is "#").
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class ScriptHighlighter : public QSyntaxHighlighter {
  public:
    explicit ScriptHighlighter(QTextDocument* document);

    // The formats, for whoever checks what a word was given.
    const QTextCharFormat& KeywordFormat() const { return m_keyword; }
    const QTextCharFormat& StringFormat() const { return m_string; }
    const QTextCharFormat& NumberFormat() const { return m_number; }
    const QTextCharFormat& CommentFormat() const { return m_comment; }

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QRegularExpression m_keywords;
    QRegularExpression m_numbers;
    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
    QTextCharFormat m_number;
    QTextCharFormat m_comment;
};
