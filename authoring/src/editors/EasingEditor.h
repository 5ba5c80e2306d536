// EasingEditor: the editor of a key frame's easing — the kind, the four Bézier numbers and a
// preview of the curve e(t) — as one widget that a dialog or a panel embeds.
#pragma once

#include <QWidget>

#include <functional>

#include "Easing.h"
#include "HasProperties.h"
#include "TarnExport.h"

class QComboBox;
class QDoubleSpinBox;

// Draws e(t) over the unit square, t to the right and e up, with the Bézier's handles.
class TARN_EXPORT EasingPreview : public QWidget {
  public:
    explicit EasingPreview(QWidget* parent = nullptr);
    void SetCurve(const EasingCurve& curve);
    const EasingCurve& GetCurve() const { return m_curve; }
    QSize sizeHint() const override { return QSize(160, 160); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    EasingCurve m_curve;
};

class TARN_EXPORT EasingEditor : public QWidget {
  public:
    explicit EasingEditor(QWidget* parent = nullptr);

    // Shows `curve` without reporting a change.
    void SetCurve(const EasingCurve& curve);
    const EasingCurve& GetCurve() const { return m_curve; }
    // Called after every change the author makes, with the new curve.
    void SetChangeHandler(std::function<void(const EasingCurve&)> handler) { m_changed = std::move(handler); }

    QComboBox* GetKindBox() const { return m_kind; }
    // x1, y1, x2, y2 in that order.
    QDoubleSpinBox* GetNumberBox(int index) const { return m_numbers[index]; }
    EasingPreview* GetPreview() const { return m_preview; }

  private:
    void KindChosen(int index);
    void NumberChanged(int index, double value);
    void Show();

    EasingCurve m_curve;
    QComboBox* m_kind;
    QDoubleSpinBox* m_numbers[4];
    EasingPreview* m_preview;
    std::function<void(const EasingCurve&)> m_changed;
    bool m_showing = false;
};

// The text the author reads for a kind ("Ease In-Out", "Bézier").
TARN_EXPORT QString EasingTitle(EasingKind kind);
// Stores `curve` as the easing of `keyFrame` through its properties; false when the key frame has
// no easing or refuses a value (it is then left as it was).
TARN_EXPORT bool StoreEasing(HasProperties* keyFrame, const EasingCurve& curve);
