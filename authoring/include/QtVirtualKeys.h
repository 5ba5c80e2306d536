// The virtual-key codes are the system's key vocabulary (accelerator records, input handlers);
// every Qt key event is translated to them here and nowhere else.
#pragma once

#include <cstdint>

#include "TarnExport.h"

inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkDelete = 0x2E;

// The virtual-key code of a Qt::Key, or 0 for keys without one.
TARN_EXPORT uint16_t VirtualKeyFromQtKey(int qtKey);
