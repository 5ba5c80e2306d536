// What a call throws, as text: tests compare the descriptions of the Exception* the system throws.
#pragma once

#include <string>

#include "TarnException.h"

// Runs `f` and returns the description of the Exception* it throws ("" when none).
template <class F>
std::string DescriptionOfThrow(F f)
{
    try {
        f();
    } catch (Exception* e) {
        ExceptionGuard guard(e);
        return e->GetDescription().c_str();
    }
    return "";
}
