// The display names the core's test module publishes its shared objects under, declared once for
// the module and for the tests that find them.
#pragma once

inline constexpr const char* kFrameCounterName = "Frame Counter";
