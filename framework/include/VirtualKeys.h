// The virtual-key codes that are the system's key vocabulary (accelerator records, input
// handlers, the viewer platform's input): each user-interface layer translates its own key events
// to them. Letters and digits are their upper-case character codes.
#pragma once

#include <cstdint>

inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkDelete = 0x2E;
inline constexpr uint16_t kVkF1 = 0x70;
