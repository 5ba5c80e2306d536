// Every Qt key event is translated to the system's virtual-key codes here and nowhere else.
#pragma once

#include <cstdint>

#include "TarnExport.h"
#include "VirtualKeys.h"

// The virtual-key code of a Qt::Key, or 0 for keys without one.
TARN_EXPORT uint16_t VirtualKeyFromQtKey(int qtKey);
