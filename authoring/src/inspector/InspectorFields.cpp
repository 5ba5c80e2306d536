/*
 * Implements the inspector's number box, its draggable label and its text field. NumberBox keeps
 * the stored value's text in m_shown and the reason for a refused entry in m_problem. When editing
 * ends, Finish evaluates the typed text and either refuses it (red text, tooltip, refused handler)
 * or passes it to Enter, which clamps, shows and reports the value. NumberLabel calls Enter with
 * unfinished values during a drag and with one finished value on release. TextField likewise keeps
 * the stored text and reports only finished changes.
 */
#include "InspectorFields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "NumberExpression.h"

namespace {

// The shortest text that reads back as `value`, at most six decimals as the holders keep it.
QString NumberText(double value)
{
    // Trailing zeros and then a bare dot are chopped: 2.5 gives "2.500000" and then "2.5", and 3
    // gives "3.000000", "3." and then "3".
    QString text = QString::number(value, 'f', 6);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.'))) text.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000", which chops to "-0" and is shown
    // as "0".
    return text == "-0" ? QString("0") : text;
}

}  // namespace

NumberBox::NumberBox(double step, QWidget* parent)
    : QAbstractSpinBox(parent), m_step(step), m_low(-HUGE_VAL), m_high(HUGE_VAL)
{
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(true);
    // Finish runs each time editing ends, whether by Enter or by leaving the field.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { Finish(); });
}

void NumberBox::ShowValue(const QString& text)
{
    // A value shown with six decimals reads shorter: "2.5", not "2.500000".
    bool number = false;
    const double value = text.toDouble(&number);
    const QString shown = number ? NumberText(value) : text;
    // While the author is typing, only m_shown changes: the typed text stays, and Escape later
    // puts back this newest stored value.
    const bool typing = hasFocus() && lineEdit()->isModified();
    m_shown = shown;
    if (typing) return;
    if (lineEdit()->text() != shown) lineEdit()->setText(shown);
    // A stored value replacing the text also clears any red mark left by a refused entry.
    SetProblem(QString());
}

void NumberBox::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
}

void NumberBox::Enter(double value, bool finished)
{
    // With a range of 0..1, a drag reaching 1.3 enters 1; the default range of ±HUGE_VAL clamps
    // nothing.
    value = std::clamp(value, m_low, m_high);
    lineEdit()->setText(NumberText(value));
    // Clearing the modified flag lets the next ShowValue replace this text even while the field
    // has focus.
    lineEdit()->setModified(false);
    SetProblem(QString());
    if (m_entered) m_entered(value, finished);
}

QValidator::State NumberBox::validate(QString&, int&) const
{
    // Anything may be typed: the entry is judged, with its reason, when it is finished.
    return QValidator::Acceptable;
}

void NumberBox::stepBy(int steps)
{
    double value = 0.0;
    QString reason;
    // Arrows do nothing while the text does not evaluate; with a step of 0.1 and the text "1+1",
    // one step up enters 2.1 and one step down enters 1.9.
    if (isReadOnly() || !EvaluateNumber(lineEdit()->text(), value, reason)) return;
    Enter(value + steps * m_step, true);
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    // A read-only box disables both arrows, matching the early return in stepBy.
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !isReadOnly()) {
        // Escape drops the typed text and any refusal, and is accepted so the base class does not
        // handle it.
        lineEdit()->setText(m_shown);
        lineEdit()->setModified(false);
        SetProblem(QString());
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    // The base handler runs first because it ends the edit, so Finish has already judged the text
    // and m_problem is current when it is checked below.
    QAbstractSpinBox::focusOutEvent(event);
    // A refused entry left behind shows the stored value again; its reason stays until the next.
    if (!m_problem.isEmpty()) {
        lineEdit()->setText(m_shown);
        lineEdit()->setModified(false);
    }
}

void NumberBox::Finish()
{
    if (isReadOnly()) return;
    const QString text = lineEdit()->text();
    // Text equal to the stored value is not reported, and any earlier refusal is cleared.
    if (text == m_shown) {
        SetProblem(QString());
        return;
    }
    double value = 0.0;
    QString reason;
    // The evaluator's own reason becomes the field's tooltip and goes to the refused handler.
    if (!EvaluateNumber(text, value, reason)) {
        SetProblem(reason);
        if (m_refused) m_refused(reason);
        return;
    }
    // Typed entries outside the range are refused, not clamped: with 0..1, "2" gives "The value
    // must lie between 0 and 1".
    if (value < m_low || value > m_high) {
        SetProblem(QString("The value must lie between %1 and %2").arg(NumberText(m_low), NumberText(m_high)));
        if (m_refused) m_refused(m_problem);
        return;
    }
    Enter(value, true);
}

void NumberBox::SetProblem(const QString& problem)
{
    // Setting the same problem again leaves the palette and tooltip untouched.
    if (problem == m_problem) return;
    m_problem = problem;
    QPalette colours = lineEdit()->palette();
    // The line edit's text turns red for a refusal, and otherwise takes the text colour of the
    // box's own palette.
    colours.setColor(QPalette::Text, problem.isEmpty() ? palette().color(QPalette::Text) : QColor(Qt::red));
    lineEdit()->setPalette(colours);
    setToolTip(problem);
}

NumberLabel::NumberLabel(const QString& text, NumberBox* box, QWidget* parent) : QLabel(text, parent), m_box(box)
{
    setCursor(Qt::SizeHorCursor);
    setBuddy(box);
    setToolTip("Drag left or right to change the value");
}

void NumberLabel::mousePressEvent(QMouseEvent* event)
{
    QString reason;
    // A drag starts only from a stored value that evaluates, never from the typed text.
    if (event->button() != Qt::LeftButton || m_box->isReadOnly() ||
        !EvaluateNumber(m_box->GetShownValue(), m_startValue, reason)) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_moved = false;
    m_startX = event->position().toPoint().x();
    m_value = m_startValue;
}

void NumberLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) return;
    // Each move is measured from where the drag started, so with a step of 0.1, moving 25 pixels
    // right from 2 gives 4.5.
    const double value = m_startValue + (event->position().toPoint().x() - m_startX) * m_box->GetStep();
    // A move that does not change the value reports nothing.
    if (value == m_value) return;
    m_value = value;
    m_moved = true;
    m_box->Enter(value, false);
}

void NumberLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    // A press and release without a move reports nothing.
    if (m_moved) m_box->Enter(m_value, true);
}

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Only a changed text is reported, and m_shown is updated at once, so a second
        // editingFinished (Enter, then losing focus) does not report it twice.
        if (isReadOnly() || text() == m_shown) return;
        m_shown = text();
        setModified(false);
        if (m_entered) m_entered(m_shown);
    });
}

void TextField::ShowText(const QString& text)
{
    m_shown = text;
    // While the author is typing, only the stored text changes, and Escape later puts it back.
    if (hasFocus() && isModified()) return;
    if (this->text() != text) setText(text);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !isReadOnly()) {
        // Escape restores the stored text and is accepted so the line edit does not handle it.
        setText(m_shown);
        setModified(false);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
