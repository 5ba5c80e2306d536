/*
 * Exposes a key frame's easing curve as properties: Easing names the kind, and EasingX1, EasingY1,
 * EasingX2 and EasingY2 are the Bézier handles. Setting a preset name replaces all four handles,
 * while setting a handle switches the kind to Bezier; values that are not plain decimals within
 * 0..1 are refused. The file form is the kind as a 32-bit integer followed by the four handles as
 * 32-bit floats, all checked on loading before anything changes.
 */
#include "KeyFrameEasing.h"

#include <cctype>

#include "FieldIO.h"
#include "PropertyText.h"

TARN_REGISTER_CLASS(KeyFrameEasing, BasePlugin, Persistent, PropertyHolder, KeyFrameEasing);

namespace {

constexpr const char* kEasing = "Easing";
constexpr const char* kCoordinates[4] = {"EasingX1", "EasingY1", "EasingX2", "EasingY2"};

// The index follows kCoordinates: 0 is x1, 1 is y1, 2 is x2, 3 is y2; callers pass only 0 to 3.
float* Coordinate(EasingCurve& curve, int index)
{
    float* all[4] = {&curve.x1, &curve.y1, &curve.x2, &curve.y2};
    return all[index];
}

int FindCoordinate(const String& name)
{
    for (int i = 0; i < 4; ++i) {
        if (name.EqualsNoCase(kCoordinates[i])) return i;
    }
    return -1;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Whether the whole text (blanks around it aside) is one decimal real: a sign, digits with at most
// one point, an exponent. Text, "nan" or "inf" are not numbers here, where the lenient reading of
// property values would have taken them as 0.
bool IsDecimalReal(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (*text == '+' || *text == '-') ++text;
    int digits = 0;
    while (IsDigit(*text)) ++text, ++digits;
    if (*text == '.') {
        ++text;
        while (IsDigit(*text)) ++text, ++digits;
    }
    // A digit is needed before or after the point, so ".5" and "5." pass but "." does not.
    if (digits == 0) return false;
    if (*text == 'e' || *text == 'E') {
        ++text;
        if (*text == '+' || *text == '-') ++text;
        // An exponent needs digits, so "1e" and "1e+" fail.
        if (!IsDigit(*text)) return false;
        while (IsDigit(*text)) ++text;
    }
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return *text == 0;
}

}  // namespace

bool KeyFrameEasing::GetPropertyValue(const String& name, String& value)
{
    if (name.EqualsNoCase(kEasing)) {
        value = EasingName(m_curve.kind);
        return true;
    }
    const int index = FindCoordinate(name);
    if (index < 0) return false;
    value = RealText(*Coordinate(m_curve, index));
    return true;
}

bool KeyFrameEasing::SetPropertyValue(const String& name, const String& value)
{
    if (name.EqualsNoCase(kEasing)) {
        EasingKind kind;
        // An unknown kind name is refused and leaves the curve unchanged.
        if (!ParseEasingName(value, kind)) return false;
        // A Bézier keeps the handles it has, so switching to it from a preset starts from there.
        if (kind == EasingKind::kBezier)
            m_curve.kind = kind;
        else
            m_curve = EasingPreset(kind);
        return true;
    }
    const int index = FindCoordinate(name);
    // Coordinate names match in any letter case.
    if (index < 0 || !IsDecimalReal(value)) return false;
    const double coordinate = ParseReal(value);
    if (!IsEasingCoordinate(coordinate)) return false;
    *Coordinate(m_curve, index) = static_cast<float>(coordinate);
    // Setting any handle makes the curve a Bézier, even when the handles equal a preset's.
    m_curve.kind = EasingKind::kBezier;
    return true;
}

Array<String> KeyFrameEasing::GetPropertyNames()
{
    Array<String> names;
    names.Add(kEasing);
    for (const char* name : kCoordinates) names.Add(name);
    return names;
}

void KeyFrameEasing::WriteToFile(Pointer<QVFile> file)
{
    WriteInt32(file, static_cast<int32_t>(m_curve.kind));
    for (int i = 0; i < 4; ++i) WriteFloat32(file, *Coordinate(m_curve, i));
}

void KeyFrameEasing::LoadFromFile(Pointer<QVFile> file)
{
    const int32_t kind = ReadInt32(file);
    // A kind outside the enum is refused before it is cast.
    if (kind < 0 || kind >= static_cast<int32_t>(EasingKind::kCount))
        throw new Exception("Unknown easing kind %d", static_cast<int>(kind));
    EasingCurve curve;
    curve.kind = static_cast<EasingKind>(kind);
    for (int i = 0; i < 4; ++i) {
        // -1 lies outside 0..1, so if ReadFloat32 yields it the check below throws.
        const float coordinate = ReadFloat32(file, -1.0f);
        if (!IsEasingCoordinate(coordinate))
            throw new Exception("Easing control point out of range (%g)", static_cast<double>(coordinate));
        *Coordinate(curve, i) = coordinate;
    }
    // Assigned only after every field has passed its check, so a throw leaves the previous curve
    // in place.
    m_curve = curve;
}
