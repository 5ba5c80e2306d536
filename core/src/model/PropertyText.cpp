/*
 * Converts numbers to and from property text. Output uses "%d" and "%f", so a real always shows
 * six decimals: 0.5 becomes "0.500000". Parsing skips leading white space and reads only the
 * leading numeric part. It returns 0 for null text or text with no digits, and clamps integers to
 * the int range instead of failing.
 */
#include "PropertyText.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "TarnFormat.h"

String IntegerText(int value)
{
    return Format("%d", value);
}

String RealText(double value)
{
    return Format("%f", value);
}

namespace {

const char* SkipSpace(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

const char* SkipDigits(const char* p)
{
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

int ParseInteger(const char* text)
{
    if (!text) return 0;
    const char* p = SkipSpace(text);
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and still
        // lets "-2147483648" come out exact. "99999999999" ends up as INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double ParseReal(const char* text)
{
    if (!text) return 0.0;
    // Only the plain decimal form is accepted (no "inf", "nan" or hexadecimal), so the usable
    // prefix is cut out first and converted on its own.
    const char* start = SkipSpace(text);
    const char* p = start;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = p + 1;
        const char* end = SkipDigits(fraction);
        // A lone "." is not a number, but both ".5" and "5." are accepted.
        if (any || end != fraction) {
            any = true;
            p = end;
        }
    }
    if (!any) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        const char* end = SkipDigits(q);
        // An exponent counts only if it has digits, so "1e" and "1e+" convert as "1".
        if (end != q) p = end;
    }
    const std::string usable(start, p);
    return std::strtod(usable.c_str(), nullptr);
}
