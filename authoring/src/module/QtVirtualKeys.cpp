/*
 * Maps Qt key codes onto virtual-key codes. Ranges that line up are passed through or offset, the
 * remaining keys are picked out one by one, and any key without a code gives 0.
 */
#include "QtVirtualKeys.h"

#include <Qt>

uint16_t VirtualKeyFromQtKey(int qtKey)
{
    // Letters and digits share their codes with Qt's keys (upper-case letters, ASCII digits).
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    // Function keys get consecutive codes from 0x70, so F1 gives 0x70, F3 gives 0x72 and F24 gives
    // 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Tab:
        // Backtab, which Qt reports for Shift+Tab, shares Tab's code, so both arrive as the same
        // key.
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Clear:
            return 0x0C;
        case Qt::Key_Return:
        // The keypad's Enter and the main Return key give the same code.
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Space:
            return kVkSpace;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return kVkEnd;
        case Qt::Key_Home:
            return kVkHome;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return kVkDelete;
        case Qt::Key_Equal:
        // Equal and Plus both give kVkPlus, so the key reads the same with or without Shift.
        case Qt::Key_Plus:
            return kVkPlus;
        case Qt::Key_Comma:
            return kVkComma;
        case Qt::Key_Minus:
            return kVkMinus;
        case Qt::Key_Period:
            return kVkPeriod;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        // Keys not listed here, such as most punctuation and media keys, give 0, the header's
        // value for a key without a code.
        default:
            return 0;
    }
}
