#include "Easing.h"

#include <strings.h>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kNames[] = {"Linear", "Hold", "EaseIn", "EaseOut", "EaseInOut", "Bezier"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(EasingKind::kCount));

// One coordinate of the cubic Bézier from 0 through handles a and b to 1, at parameter s.
double BezierAt(double a, double b, double s)
{
    const double r = 1.0 - s;
    return 3.0 * r * r * s * a + 3.0 * r * s * s * b + s * s * s;
}

double BezierSlope(double a, double b, double s)
{
    const double r = 1.0 - s;
    return 3.0 * r * r * a + 6.0 * r * s * (b - a) + 3.0 * s * s * (1.0 - b);
}

// The parameter where the curve's x is t. Newton's steps find it in a few rounds where the curve
// is steep enough; a flat stretch (a handle on the axis) falls back to halving, which always
// converges because x never decreases with handles within 0..1.
double SolveParameter(double x1, double x2, double t)
{
    constexpr double kTolerance = 1e-9;
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = BezierAt(x1, x2, s) - t;
        if (std::fabs(error) < kTolerance) return s;
        const double slope = BezierSlope(x1, x2, s);
        if (std::fabs(slope) < 1e-6) break;
        s -= error / slope;
        if (s < 0.0 || s > 1.0) break;
    }
    double low = 0.0, high = 1.0;
    s = t;
    for (int i = 0; i < 64 && high - low > kTolerance * 1e-3; ++i) {
        s = 0.5 * (low + high);
        if (BezierAt(x1, x2, s) < t)
            low = s;
        else
            high = s;
    }
    return 0.5 * (low + high);
}

}  // namespace

EasingCurve EasingPreset(EasingKind kind)
{
    // The eased presets use the handles every animation and style-sheet author knows.
    switch (kind) {
        case EasingKind::kEaseIn:
            return {kind, 0.42f, 0.0f, 1.0f, 1.0f};
        case EasingKind::kEaseOut:
            return {kind, 0.0f, 0.0f, 0.58f, 1.0f};
        case EasingKind::kEaseInOut:
            return {kind, 0.42f, 0.0f, 0.58f, 1.0f};
        default:
            return {kind, 0.0f, 0.0f, 1.0f, 1.0f};
    }
}

double EaseFraction(const EasingCurve& curve, double t)
{
    // The ends are exact, so accumulating values add up exactly at every key frame.
    if (t >= 1.0) return 1.0;
    if (!(t > 0.0)) return 0.0;
    switch (curve.kind) {
        case EasingKind::kLinear:
            return t;
        case EasingKind::kHold:
            return 0.0;
        default:
            break;
    }
    // A curve read from a damaged file never reaches the solver: it was refused on loading.
    const double s = SolveParameter(curve.x1, curve.x2, t);
    return BezierAt(curve.y1, curve.y2, s);
}

bool IsEasingCoordinate(double value)
{
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

const char* EasingName(EasingKind kind)
{
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(EasingKind::kCount) ? kNames[index] : kNames[0];
}

bool ParseEasingName(const char* text, EasingKind& kind)
{
    if (!text) return false;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
    for (int i = 0; i < static_cast<int>(EasingKind::kCount); ++i) {
        if (std::strlen(kNames[i]) == length && strncasecmp(kNames[i], text, length) == 0) {
            kind = static_cast<EasingKind>(i);
            return true;
        }
    }
    return false;
}
