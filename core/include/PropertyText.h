// Property values are text everywhere: integers as "%d", reals as "%f" (six decimals). These are
// the one set of conversions every holder of every module uses.
#pragma once

#include "TarnString.h"

// "%d" text of an integer.
TARN_EXPORT String IntegerText(int value);
// "%f" text of a real: fixed notation, six decimals.
TARN_EXPORT String RealText(double value);
// Decimal integer: leading white space, optional sign, digits up to the first other character;
// no digits give 0. Values beyond the 32-bit range saturate.
TARN_EXPORT int ParseInteger(const char* text);
// Decimal real: leading white space, optional sign, digits, optional fraction and exponent,
// stopping at the first unusable character; nothing usable gives 0.0.
TARN_EXPORT double ParseReal(const char* text);
