// NumberExpression: what a number field of the inspector accepts — a number, or arithmetic on
// numbers with + - * / and parentheses ("2.5*2", "-(1 + 0.5)/3").
#pragma once

#include <QString>

#include "TarnExport.h"

// The value of `text`; false with the reason in `reason` when it is not a finite number an
// expression of this kind can give.
TARN_EXPORT bool EvaluateNumber(const QString& text, double& value, QString& reason);
