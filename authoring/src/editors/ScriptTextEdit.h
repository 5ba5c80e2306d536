// ScriptTextEdit: the script editor's text field: plain text in the system's fixed-pitch font,
// lines numbered in a gutter on its left, the language highlighted, and one line that can be
// marked as faulty (tinted, its number in red).
#pragma once

#include <QPlainTextEdit>

class ScriptHighlighter;

class ScriptTextEdit : public QPlainTextEdit {
  public:
    explicit ScriptTextEdit(QWidget* parent = nullptr);

    // Marks line `line` (1-based); 0 removes the mark.
    void MarkLine(int line);
    int GetMarkedLine() const { return m_markedLine; }
    // Selects the whole of line `line` (1-based) and scrolls it into view; false, with nothing
    // selected, when the text has fewer lines.
    bool SelectLine(int line);

    int GutterWidth() const;
    // Paints the gutter; called by the gutter widget.
    void PaintGutter(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateMark();

    QWidget* m_gutter;
    ScriptHighlighter* m_highlighter;
    int m_markedLine = 0;
};
