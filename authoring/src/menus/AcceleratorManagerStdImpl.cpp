/*
 * Matches Qt key presses against registered accelerator records. AddAccelerators wraps each
 * registered block in an AcceleratorTable and appends it to m_tables. On each key press,
 * TranslateAccelerators tries those tables in order and sends the command of the first record that
 * matches. A record names either a virtual key with an exact modifier set, or a typed character
 * for which only Alt must agree.
 */
#include "AcceleratorManagerStdImpl.h"

#include <QKeyEvent>

#include "AtelierWindow.h"
#include "module/QtVirtualKeys.h"

TARN_REGISTER_SINGLE_INSTANCE_CLASS(AcceleratorManagerStdImpl, AcceleratorManager, AcceleratorManagerStdImpl,
                                    SharedObject, StaticInstancePlugin, BasePlugin);

namespace {

// Only Shift, Control and Alt are mapped; any other modifier is dropped, so Ctrl+Meta+S compares
// as Ctrl+S.
uint8_t ModifierFlags(Qt::KeyboardModifiers modifiers)
{
    uint8_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kAccelShift;
    if (modifiers & Qt::ControlModifier) flags |= kAccelControl;
    if (modifiers & Qt::AltModifier) flags |= kAccelAlt;
    return flags;
}

}  // namespace

AcceleratorTable::AcceleratorTable(const AcceleratorEntry* entries, int count)
{
    // A null pointer or a count of zero or less leaves the table empty. HasHandle is then false,
    // and TranslateAccelerators skips the table.
    if (entries && count > 0) m_entries.assign(entries, entries + count);
}

const AcceleratorEntry* AcceleratorTable::Match(const QKeyEvent& key) const
{
    const uint16_t virtualKey = VirtualKeyFromQtKey(key.key());
    const uint8_t modifiers = ModifierFlags(key.modifiers());
    const QString text = key.text();
    for (const AcceleratorEntry& entry : m_entries) {
        if (entry.flags & kAccelVirtualKey) {
            // The modifier state must be exactly the one the record asks for: Ctrl+S is not
            // Ctrl+Shift+S.
            if (virtualKey != 0 && entry.key == virtualKey &&
                (entry.flags & (kAccelShift | kAccelControl | kAccelAlt)) == modifiers)
                return &entry;
        } else if (text.size() == 1 && text[0].unicode() == entry.key &&
                   ((entry.flags & kAccelAlt) != 0) == ((modifiers & kAccelAlt) != 0)) {
            // A character record matches the character typed, whatever Shift or Ctrl made it.
            return &entry;
        }
    }
    return nullptr;
}

void AcceleratorManagerStdImpl::AddAccelerators(const AcceleratorEntry* entries, int count)
{
    // Writing at index GetSize appends, which keeps the tables in order of registration.
    m_tables.SetAt(m_tables.GetSize(), new AcceleratorTable(entries, count));
}

bool AcceleratorManagerStdImpl::TranslateAccelerators(QEvent* message)
{
    // Anything but a key press, including a key release, returns false without looking at the
    // tables.
    if (!message || message->type() != QEvent::KeyPress) return false;
    const QKeyEvent& key = *static_cast<QKeyEvent*>(message);
    for (int i = 0; i < m_tables.GetSize(); ++i) {
        const AcceleratorTable* table = m_tables[i];
        if (!table || !table->HasHandle()) continue;
        if (const AcceleratorEntry* entry = table->Match(key)) return SendCommand(entry->command);
    }
    return false;
}
