/*
 * Edits and stores a key frame's easing. EasingEditor offers the kinds in a combo box, the Bézier
 * handles in four number boxes and the curve in an EasingPreview. Show copies m_curve into the
 * widgets with m_showing set, so the signals this raises do not come back into KindChosen and
 * NumberChanged. Those two change m_curve, show it again and pass it to m_changed. StoreEasing
 * writes a curve to a key frame's properties.
 */
#include "EasingEditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "PropertyText.h"

namespace {

// In the order x1, y1, x2, y2, the same as CoordinateOf's indices; the names serve as property
// names and as the number boxes' object names.
constexpr const char* kCoordinateNames[4] = {"EasingX1", "EasingY1", "EasingX2", "EasingY2"};
constexpr const char* kCoordinateLabels[4] = {"x1 :", "y1 :", "x2 :", "y2 :"};

// `index` must be 0 to 3; it is not checked.
float& CoordinateOf(EasingCurve& curve, int index)
{
    float* all[4] = {&curve.x1, &curve.y1, &curve.x2, &curve.y2};
    return *all[index];
}

}  // namespace

QString EasingTitle(EasingKind kind)
{
    switch (kind) {
        case EasingKind::kLinear:
            return "Linear";
        case EasingKind::kHold:
            return "Hold";
        case EasingKind::kEaseIn:
            return "Ease In";
        case EasingKind::kEaseOut:
            return "Ease Out";
        case EasingKind::kEaseInOut:
            return "Ease In-Out";
        default:
            // Reached for the Bézier kind and for any value not listed above.
            return QString::fromUtf8("B\u00e9zier");
    }
}

bool StoreEasing(HasProperties* keyFrame, const EasingCurve& curve)
{
    if (!keyFrame) return false;
    String shown;
    // A key frame without an "Easing" property gets nothing written.
    if (!keyFrame->GetPropertyValue("Easing", shown)) return false;
    // A preset stores only its name, leaving any stored coordinates as they were.
    if (curve.kind != EasingKind::kBezier) return keyFrame->SetPropertyValue("Easing", EasingName(curve.kind));
    // A copy, because CoordinateOf needs a curve it can change.
    EasingCurve copy = curve;
    // Checked first, so that a refused number leaves none of the others stored.
    for (int i = 0; i < 4; ++i) {
        if (!IsEasingCoordinate(CoordinateOf(copy, i))) return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!keyFrame->SetPropertyValue(kCoordinateNames[i], RealText(CoordinateOf(copy, i)))) return false;
    }
    // The kind becomes Bézier only once all four coordinates are stored.
    return keyFrame->SetPropertyValue("Easing", EasingName(EasingKind::kBezier));
}

EasingPreview::EasingPreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void EasingPreview::SetCurve(const EasingCurve& curve)
{
    m_curve = curve;
    update();
}

void EasingPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // 8 pixels are left on each side; a 200 by 150 preview gives a side of 134, with the square at
    // (33, 8).
    const int side = std::min(width(), height()) - 16;
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Maps the time `t` across and the eased fraction `e` upward, both from 0 to 1 over the
    // square.
    auto at = [&](double t, double e) {
        return QPointF(square.left() + t * square.width(), square.bottom() - e * square.height());
    };
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(square);
    // The diagonal is linear easing, for comparison.
    painter.drawLine(at(0, 0), at(1, 1));
    // The handles are drawn for the presets as well as for the Bézier kind.
    const bool bezier = m_curve.kind != EasingKind::kLinear && m_curve.kind != EasingKind::kHold;
    if (bezier) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.drawLine(at(0, 0), at(m_curve.x1, m_curve.y1));
        painter.drawLine(at(1, 1), at(m_curve.x2, m_curve.y2));
    }
    // The curve as the player moves along it, sampled finely enough to look smooth at any size.
    QPainterPath path(at(0, 0));
    // At least 64 samples, or one for each pixel of the side if that is more.
    const int steps = std::max(64, side);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // For a hold, the point (1, 0) comes before the last sample, so the last step reaches the
        // right edge at zero before going to the final value.
        if (m_curve.kind == EasingKind::kHold && i == steps) path.lineTo(at(t, 0));
        path.lineTo(at(t, EaseFraction(m_curve, t)));
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawPath(path);
}

EasingEditor::EasingEditor(QWidget* parent)
    : QWidget(parent), m_kind(new QComboBox(this)), m_preview(new EasingPreview(this))
{
    m_kind->setObjectName("easingKind");
    // The combo box's index is the EasingKind value, which Show and KindChosen both rely on.
    for (int i = 0; i < static_cast<int>(EasingKind::kCount); ++i)
        m_kind->addItem(EasingTitle(static_cast<EasingKind>(i)));
    auto* form = new QFormLayout;
    form->addRow("Easing :", m_kind);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(kCoordinateNames[i]);
        // Show's setValue keeps a coordinate outside 0 to 1 within this range.
        box->setRange(0.0, 1.0);
        box->setDecimals(3);
        box->setSingleStep(0.05);
        // Typing sends no change until the number is finished, with Enter or by leaving the box.
        box->setKeyboardTracking(false);
        m_numbers[i] = box;
        form->addRow(kCoordinateLabels[i], box);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, i](double value) { NumberChanged(i, value); });
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) { KindChosen(index); });
    // Shows the default curve until SetCurve gives another.
    Show();
}

void EasingEditor::SetCurve(const EasingCurve& curve)
{
    m_curve = curve;
    Show();
}

void EasingEditor::Show()
{
    // Without the guard, setting the combo box and the numbers would call KindChosen and
    // NumberChanged, and setting x1 alone would make the curve Bézier.
    m_showing = true;
    m_kind->setCurrentIndex(static_cast<int>(m_curve.kind));
    for (int i = 0; i < 4; ++i) m_numbers[i]->setValue(CoordinateOf(m_curve, i));
    m_showing = false;
    m_preview->SetCurve(m_curve);
}

void EasingEditor::KindChosen(int index)
{
    // The combo box gives -1 when it has no current item.
    if (m_showing || index < 0 || index >= static_cast<int>(EasingKind::kCount)) return;
    const auto kind = static_cast<EasingKind>(index);
    // Choosing the Bézier starts from the handles shown; a preset brings its own.
    if (kind == EasingKind::kBezier)
        m_curve.kind = kind;
    else
        m_curve = EasingPreset(kind);
    Show();
    // Nothing is told when no change handler is set.
    if (m_changed) m_changed(m_curve);
}

void EasingEditor::NumberChanged(int index, double value)
{
    if (m_showing) return;
    // Changing any number makes the curve Bézier; x1 changed on Ease In keeps the preset's other
    // three handles.
    CoordinateOf(m_curve, index) = static_cast<float>(value);
    m_curve.kind = EasingKind::kBezier;
    // Showing again moves the combo box to Bézier while the guard keeps it from calling
    // KindChosen.
    Show();
    if (m_changed) m_changed(m_curve);
}
