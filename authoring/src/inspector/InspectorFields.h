// InspectorFields: the inspector's entries that finish as an author expects.
//
// NumberBox: a spin box that takes a number or an expression
// ("2.5*2") and reports it once the entry is finished (Enter, or leaving the field); Escape puts
// back the value shown; an entry that does not parse turns the field red and says why, and is not
// reported. Its label changes the value by dragging left or right, reporting as it goes and once
// more, finished, when the button is let go.
//
// TextField: a line edit reported once finished, when its text changed; Escape puts back the text
// shown.
#pragma once

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

#include "TarnExport.h"

class TARN_EXPORT NumberBox : public QAbstractSpinBox {
  public:
    // `value`, and whether the entry is finished (false while a label drag goes on).
    using EnteredHandler = std::function<void(double value, bool finished)>;
    using RefusedHandler = std::function<void(const QString& reason)>;

    // `step` is what an arrow or a pixel of label drag adds.
    explicit NumberBox(double step, QWidget* parent = nullptr);

    void SetEnteredHandler(EnteredHandler handler) { m_entered = std::move(handler); }
    void SetRefusedHandler(RefusedHandler handler) { m_refused = std::move(handler); }

    // Shows `text` as the stored value, unless the author is typing into the field.
    void ShowValue(const QString& text);
    const QString& GetShownValue() const { return m_shown; }
    // The reason the last entry was refused, empty while the entry is good.
    const QString& GetProblem() const { return m_problem; }
    double GetStep() const { return m_step; }
    // Entries outside `low`..`high` are refused; drags and arrows stop at the ends.
    void SetRange(double low, double high);
    // Reports `value` as an entry (finished or not) and shows it.
    void Enter(double value, bool finished);

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void Finish();
    void SetProblem(const QString& problem);

    double m_step;
    double m_low;
    double m_high;
    QString m_shown;
    QString m_problem;
    EnteredHandler m_entered;
    RefusedHandler m_refused;
};

// The label of a number box: dragging on it changes the box's value by its step per pixel.
class TARN_EXPORT NumberLabel : public QLabel {
  public:
    NumberLabel(const QString& text, NumberBox* box, QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    NumberBox* m_box;
    bool m_dragging = false;
    bool m_moved = false;
    int m_startX = 0;
    double m_startValue = 0.0;
    double m_value = 0.0;
};

class TARN_EXPORT TextField : public QLineEdit {
  public:
    explicit TextField(QWidget* parent = nullptr);

    void SetEnteredHandler(std::function<void(const QString& text)> handler) { m_entered = std::move(handler); }
    // Shows `text` as the stored one, unless the author is typing into the field.
    void ShowText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString m_shown;
    std::function<void(const QString& text)> m_entered;
};
