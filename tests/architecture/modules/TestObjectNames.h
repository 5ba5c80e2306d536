// The display names the test modules publish their shared objects under, declared once for the
// modules and for the tests that find them.
#pragma once

inline constexpr const char* kShutdownHubName = "Shutdown Hub";
inline constexpr const char* kDynPartName = "Dyn Part";
