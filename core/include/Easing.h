// Easing: how the segment that ends at a key frame moves from its start to the key frame. A curve
// maps the segment's fraction t (0 at its start, 1 at the key frame) to the eased fraction e(t)
// that the key frame's values are blended with. Exported for the authoring program's curve editor.
#pragma once

#include "TarnExport.h"

// The curves an author chooses from; the eased presets are cubic Béziers with fixed handles.
enum class EasingKind { kLinear, kHold, kEaseIn, kEaseOut, kEaseInOut, kBezier, kCount };

// A curve: its kind and, for the Bézier kinds, the two control points between (0,0) and (1,1).
// Every coordinate lies within 0..1, so x grows with the curve parameter and e(t) is a function.
struct EasingCurve {
    EasingKind kind = EasingKind::kLinear;
    float x1 = 0.0f, y1 = 0.0f, x2 = 1.0f, y2 = 1.0f;
};

// The curve of a preset kind with its control points (kBezier gives the linear handles).
TARN_EXPORT EasingCurve EasingPreset(EasingKind kind);
// e(t): t itself for linear, 0 below 1 for hold, the Bézier's y where its x is t otherwise. t at
// or below 0 gives exactly 0, at or above 1 exactly 1 (a NaN t gives 0).
TARN_EXPORT double EaseFraction(const EasingCurve& curve, double t);
// Whether a control-point coordinate is usable: finite and within 0..1.
TARN_EXPORT bool IsEasingCoordinate(double value);
// The name of a kind as the "Easing" property shows it ("Linear", "Hold", "EaseIn", ...).
TARN_EXPORT const char* EasingName(EasingKind kind);
// The kind named `text`, ignoring case and blanks around it; false for any other text.
TARN_EXPORT bool ParseEasingName(const char* text, EasingKind& kind);
