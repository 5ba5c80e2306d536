/*
 * A plain text editor for scripts, with a fixed-width font, no wrapping, tabs four spaces wide, a
 * ScriptHighlighter on its document, and a line-number gutter in the left viewport margin. The
 * gutter is a child widget that paints through PaintGutter. It follows the text's scrolling and
 * line count through updateRequest and blockCountChanged. One marked line, set by MarkLine, gets a
 * full-width background and a red number until the mark is set back to 0.
 */
#include "ScriptTextEdit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

#include "ScriptHighlighter.h"

namespace {

// The strip left of the text that shows the line numbers.
class LineNumberGutter : public QWidget {
  public:
    // The gutter only forwards: its width comes from GutterWidth and its painting from
    // PaintGutter, so the editor holds all the state.
    explicit LineNumberGutter(ScriptTextEdit* editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return QSize(m_editor->GutterWidth(), 0); }

  protected:
    void paintEvent(QPaintEvent* event) override { m_editor->PaintGutter(event); }

  private:
    ScriptTextEdit* m_editor;
};

// The background of the marked line.
const QColor kMarkColour(0xff, 0xd7, 0xd7);

}  // namespace

ScriptTextEdit::ScriptTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_gutter(new LineNumberGutter(this)), m_highlighter(new ScriptHighlighter(document()))
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars, as long lines stay whole
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(' '));
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] {
        // A new digit in the line count widens the gutter, for example going from 99 to 100 lines.
        // The mark is applied again, since its line may have appeared or gone.
        setViewportMargins(GutterWidth(), 0, 0, 0);
        UpdateMark();
    });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A scroll moves the gutter by the same dy; otherwise only the strip beside the repainted
        // text is redrawn.
        if (dy) {
            m_gutter->scroll(0, dy);
        } else {
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
        }
    });
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

int ScriptTextEdit::GutterWidth() const
{
    int digits = 1;
    // Example: 150 lines give 3 digits and 8 lines give 1. At least two digit widths are kept,
    // plus 8 pixels.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(digits, 2);
}

void ScriptTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The gutter covers the left margin the viewport leaves free, over the full height of the
    // contents.
    m_gutter->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void ScriptTextEdit::PaintGutter(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // Blocks are walked from the first visible one, in viewport coordinates, and the loop stops
    // once it is below the area to paint.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int number = block.blockNumber() + 1;
            // Block numbers start at 0 and line numbers at 1, so the marked line is compared after
            // adding 1.
            painter.setPen(number == m_markedLine ? QColor(Qt::red) : palette().color(QPalette::PlaceholderText));
            painter.drawText(0, top, m_gutter->width() - 4, lineHeight, Qt::AlignRight, QString::number(number));
        }
        block = block.next();
        top = bottom;
    }
}

void ScriptTextEdit::MarkLine(int line)
{
    m_markedLine = line;
    UpdateMark();
}

void ScriptTextEdit::UpdateMark()
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = document()->findBlockByNumber(m_markedLine - 1);
    if (m_markedLine > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(kMarkColour);
        // Marks the whole row rather than just its text; setExtraSelections replaces any earlier
        // mark.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
    }
    setExtraSelections(marks);
    // Repaints the gutter so that the red number follows the mark.
    m_gutter->update();
}

bool ScriptTextEdit::SelectLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid()) return false;
    QTextCursor cursor(block);
    // Selects the line from its start to its end, then scrolls it to the middle. Lines outside 1
    // to the line count return false and select nothing.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    centerCursor();
    return true;
}
