/*
 * Covers the shortcut field: which key presses it captures, clears or passes on, and how a stored
 * shortcut reads as text. A shortcut is packed into one integer, with the key code in the low byte
 * and the modifier bits above it. Both directions look keys up in the global keyboardLayoutTable,
 * which the fixture fills before each test and empties afterwards.
 */
#include "editor/ShortKey.h"

#include "support/FakeKeyboardLayout.h"
#include "typing/KeyTables.h"

#include <gtest/gtest.h>

namespace {

using Effect = ShortKeyPress::Effect;
constexpr int caps = ModifierSet::capsLock, shift = ModifierSet::shift,
              control = ModifierSet::control, option = ModifierSet::option,
              command = ModifierSet::command;
// Keysyms as X reports them.
constexpr uint32_t xa = 0x61, xA = 0x41, xk = 0x6b, x1 = 0x31, xReturn = 0xff0d,
                   xBackSpace = 0xff08, xTab = 0xff09, xLeftTab = 0xfe20, xae = 0xe6,
                   xCyrillicZhe = 0x6d6;
// Program key codes of the fake U.S. layout.
constexpr int64_t keyA = 0, keyK = 40;

class ShortKeyTest : public testing::Test
{
protected:
    // The key codes expected below hold for this layout only, so the table must not depend on the
    // machine's own keyboard.
    void SetUp() override { keyboardLayoutTable = FakeKeyboardLayout().table; }
    void TearDown() override { keyboardLayoutTable = KeyTable(); }
};

TEST_F(ShortKeyTest, KeyPressesInTheField)
{
    struct Case
    {
        const char* what;
        int modifiers;
        uint32_t keysym;
        Effect effect;
        const char* display;
        int64_t packed;
    };
    // Packed values add 0x100 for Shift, 0x200 for Control, 0x400 for Option and 0x800 for
    // Command, so the last three together give 0xE00. Shift or Caps Lock alone is ordinary typing
    // and captures nothing. Caps Lock may raise the displayed letter but adds no bit: with Control
    // and k the field shows "Control-K" and packs 0x200 + 40.
    const Case cases[] = {
        {"Shift and a letter", shift, xA, Effect::None, "", 0},
        {"Caps Lock and a letter", caps, xA, Effect::None, "", 0},
        {"Shift with Caps Lock", shift | caps, xA, Effect::Captured, "Shift-A", 0x100 + keyA},
        {"Shift with Caps Lock as X reports it", shift | caps, xa, Effect::Captured, "Shift-A",
         0x100 + keyA},
        {"Control alone", control, xa, Effect::Captured, "Control-a", 0x200 + keyA},
        {"Control, Option, Command", command | option | control, xk, Effect::Captured,
         "Control-Option-Command-k", 0xE00 + keyK},
        {"Caps Lock is never stored", caps | control, xk, Effect::Captured, "Control-K",
         0x200 + keyK},
        {"a third-level letter", option, xae, Effect::Captured, "Option-æ", 0x400 + keyA},
        {"a digit", control, x1, Effect::None, "", 0},
        {"Return", control, xReturn, Effect::None, "", 0},
        {"a letter the layout does not hold", control, xCyrillicZhe, Effect::None, "", 0},
        {"no keysym", control, 0, Effect::None, "", 0},
        {"Backspace", 0, xBackSpace, Effect::Cleared, "", 0},
        {"Backspace with modifiers", control | shift, xBackSpace, Effect::Cleared, "", 0},
        {"Tab", 0, xTab, Effect::NextField, "", 0},
        {"Shift+Tab", shift, xLeftTab, Effect::NextField, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShortKeyPress press = shortKeyPress(c.modifiers, c.keysym);
        EXPECT_EQ(press.effect, c.effect);
        EXPECT_EQ(press.display, QString::fromUtf8(c.display));
        EXPECT_EQ(press.packed, c.packed);
    }
}

TEST_F(ShortKeyTest, DisplayText)
{
    // The first value, 0x628, splits into 0x600, Control and Option, and 0x28, key code 40, which
    // is k. 0 means no shortcut and gives an empty text.
    const std::pair<int64_t, const char*> cases[] = {
        {0, ""},
        {0x628, "Control-Option-k"},
        {0x100 + keyA, "Shift-a"}, // the key's character without modifiers
        {0xF00 + keyK, "Shift-Control-Option-Command-k"},
        {0x7F000 + 0x200 + keyK, "Control-k"}, // bits above Command are ignored
        {0x200 + 0xFF, "Control-?"},           // key codes outside the table
        {0x200 + 0x80, "Control-?"},
    };
    for (const auto& [packed, text] : cases)
        EXPECT_EQ(shortKeyText(packed), QString::fromUtf8(text)) << std::hex << packed;

    // With an empty table the key has no character, so the same shortcut that read "Control-k" now
    // ends in "?".
    keyboardLayoutTable = KeyTable();
    EXPECT_EQ(shortKeyText(0x200 + keyK), "Control-?");
}

} // namespace
