// Keyboard shortcuts: plug-ins register blocks of accelerator records with the "KBAccel Manager",
// which the main window offers every key press to before anything else sees it.
#pragma once

#include <cstdint>

#include "TarnClass.h"

class QEvent;

// The flags of an accelerator record.
enum AcceleratorFlags : uint8_t {
    kAccelVirtualKey = 0x01,  // `key` is a virtual-key code, not a character
    kAccelNoInvert = 0x02,    // no menu highlighting
    kAccelShift = 0x04,
    kAccelControl = 0x08,
    kAccelAlt = 0x10,
};

// One accelerator record, laid out as the six-byte record of the key vocabulary we keep.
struct AcceleratorEntry {
    uint8_t flags;  // AcceleratorFlags
    uint8_t pad;
    uint16_t key;      // virtual-key code (0x0D Enter, 0x1B Escape, letters as upper-case codes)
    uint16_t command;  // the command id AddMenuItem returned
};
static_assert(sizeof(AcceleratorEntry) == 6, "accelerator records are six bytes");

// The name the accelerator manager is published under.
inline constexpr const char* kAcceleratorManagerName = "KBAccel Manager";

class TARN_EXPORT AcceleratorManager : public virtual BaseObject {
    TARN_INTERFACE(AcceleratorManager)
  public:
    // Makes one table of `count` entries (copied) and appends it to the tables.
    virtual void AddAccelerators(const AcceleratorEntry* entries, int count) = 0;
    // Offers a key message to the tables in registration order. True when one matched: its command
    // has then been sent to the main window and the message must go no further.
    virtual bool TranslateAccelerators(QEvent* message) = 0;
};
