/*
 * Tests how AcceleratorManagerStdImpl turns Qt key presses into menu commands. Each test registers
 * arrays of AcceleratorEntry records and then sends events through Press. Press clears the
 * commands the SkeletonWindow received, translates one event and returns the single command that
 * reached the window, or 0. Press also checks that the manager's return value agrees with whether
 * any command arrived.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "MenuTestSupport.h"
#include "VirtualKeys.h"
#include "menus/AcceleratorManagerStdImpl.h"

namespace {

// Fills the record in its field order, with the second field always set to 0.
AcceleratorEntry Entry(uint8_t flags, uint16_t key, uint16_t command)
{
    return AcceleratorEntry{flags, 0, key, command};
}

class AcceleratorManagerTest : public testing::Test {
  protected:
    SkeletonWindow m_window;
    Pointer<AcceleratorManager> m_manager = new AcceleratorManagerStdImpl;

    // The command a key press became, or 0 when it was not translated.
    int Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        m_window.m_commands.clear();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        const bool translated = m_manager->TranslateAccelerators(&press);
        EXPECT_EQ(translated, !m_window.m_commands.empty());
        // More than one command from a single press also yields 0, so such a case fails its
        // expected value.
        return translated && m_window.m_commands.size() == 1 ? m_window.m_commands[0] : 0;
    }
};

TEST_F(AcceleratorManagerTest, KeysMatchTheirCodeAndExactlyTheirModifiers)
{
    // The two 'S' records share a key and differ only in flags, so the cases below show that the
    // modifiers must match exactly.
    const AcceleratorEntry block[] = {
        Entry(0x0B, 'S', 103),       Entry(0x0F, 'S', 104),     Entry(0x03, kVkReturn, 110),
        Entry(0x03, kVkEscape, 111), Entry(0x03, kVkBack, 113), Entry(0x0B, 'Q', 115),
    };
    m_manager->AddAccelerators(block, 6);
    // Key_Enter with the keypad modifier must reach the Return record, while an extra modifier,
    // such as Shift on Return or Alt on Ctrl+S, must prevent a match.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, 103},    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 104},
        {Qt::Key_S, Qt::NoModifier, 0},           {Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, 0},
        {Qt::Key_Return, Qt::NoModifier, 110},    {Qt::Key_Enter, Qt::KeypadModifier, 110},
        {Qt::Key_Return, Qt::ShiftModifier, 0},   {Qt::Key_Escape, Qt::NoModifier, 111},
        {Qt::Key_Backspace, Qt::NoModifier, 113}, {Qt::Key_Q, Qt::ControlModifier, 115},
        {Qt::Key_W, Qt::ControlModifier, 0},
    };
    for (const auto& c : cases) {
        // Names the key combination in any failure message, so each failing case can be told
        // apart.
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        EXPECT_EQ(Press(c.key, c.modifiers), c.command);
    }
}

TEST_F(AcceleratorManagerTest, TheTableRegisteredFirstKeepsAKeyBoundTwice)
{
    const AcceleratorEntry empty[] = {Entry(0x0B, 'N', 90)};
    const AcceleratorEntry first[] = {Entry(0x0B, 'N', 101)};
    const AcceleratorEntry second[] = {Entry(0x0B, 'N', 201), Entry(0x0B, 'O', 202)};
    // Registered first but with a count of 0, so Ctrl+N gives 101 from the next table, not 90.
    m_manager->AddAccelerators(empty, 0);  // a table without records never matches
    m_manager->AddAccelerators(first, 1);
    m_manager->AddAccelerators(second, 2);
    EXPECT_EQ(Press(Qt::Key_N, Qt::ControlModifier), 101);
    EXPECT_EQ(Press(Qt::Key_O, Qt::ControlModifier), 202);
}

TEST_F(AcceleratorManagerTest, RecordsAreCopiedAtRegistration)
{
    AcceleratorEntry block[] = {Entry(0x03, kVkReturn, 101)};
    m_manager->AddAccelerators(block, 1);
    // Changing the caller's array after AddAccelerators must leave the command of a press
    // unchanged.
    block[0].command = 999;
    EXPECT_EQ(Press(Qt::Key_Return), 101);
}

TEST_F(AcceleratorManagerTest, CharacterRecordsMatchTheTypedCharacter)
{
    // This record is matched against the event's typed text, so "?" matches while "/" does not.
    const AcceleratorEntry block[] = {Entry(0x00, '?', 120)};
    m_manager->AddAccelerators(block, 1);
    EXPECT_EQ(Press(Qt::Key_Question, Qt::ShiftModifier, "?"), 120);
    EXPECT_EQ(Press(Qt::Key_Slash, Qt::NoModifier, "/"), 0);
}

TEST_F(AcceleratorManagerTest, OnlyKeyPressesToAnExistingMainWindowAreTranslated)
{
    const AcceleratorEntry block[] = {Entry(0x03, kVkReturn, 101)};
    m_manager->AddAccelerators(block, 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(m_manager->TranslateAccelerators(&release));
    // Once the window's main-window property is false, even a press that matches a record is
    // ignored.
    m_window.setProperty(kMainWindowProperty, false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(m_manager->TranslateAccelerators(&press));
    EXPECT_TRUE(m_window.m_commands.empty());
}

}  // namespace
