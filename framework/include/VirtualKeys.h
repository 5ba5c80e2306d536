// The virtual-key codes that are the system's key vocabulary (accelerator records, input
// handlers, the viewer platform's input): each user-interface layer translates its own key events
// to them. Letters and digits are their upper-case character codes.
#pragma once

#include <cstdint>

inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkSpace = 0x20;
inline constexpr uint16_t kVkEnd = 0x23;
inline constexpr uint16_t kVkHome = 0x24;
inline constexpr uint16_t kVkDelete = 0x2E;
inline constexpr uint16_t kVkF1 = 0x70;
// The keys of "=" (or "+"), ",", "-" and "."; the keypad's "+", "-" and "." give the same codes.
inline constexpr uint16_t kVkPlus = 0xBB;
inline constexpr uint16_t kVkComma = 0xBC;
inline constexpr uint16_t kVkMinus = 0xBD;
inline constexpr uint16_t kVkPeriod = 0xBE;
