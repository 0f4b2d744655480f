/*
 * Compiles keymaps from layout names, turns them into key tables and checks which key code and
 * flags keyData() gives for a character. NamedLayout installs its table in the global
 * keyboardLayoutTable, which both the lookups and the direct row checks read, so it has to stay in
 * scope for the whole test.
 */
#include "platform/x11/XKeyboardLayout.h"

#include "platform/Services.h"
#include "typing/KeyTables.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The key table of a keymap compiled from rule names, installed as the program's table.
struct NamedLayout
{
    NamedLayout(const char* layout, const char* variant)
    {
        // The flag keeps environment variables from supplying rule names, so the table depends
        // only on the names given here.
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        const xkb_rule_names names{"evdev", "pc105", layout, variant, ""};
        xkb_keymap* keymap =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        EXPECT_NE(keymap, nullptr) << layout;
        // The table is read long after the keymap and context are released, so it must not depend
        // on them.
        keyboardLayoutTable = XKeyboardLayout::tableFromKeymap(keymap);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    // Leaves an empty table, so that no later test sees this layout.
    ~NamedLayout() { keyboardLayoutTable = KeyTable{}; }
};

struct Case
{
    const char* character;
    int keyCode;
    uint64_t flags;
};

// A key code of -1 with no flags is expected for a character the layout cannot type, such as "é"
// on the plain us layout.
void expectLookups(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const KeyData d = keyData(QString::fromUtf8(c.character));
        EXPECT_EQ(d.keyCode(), c.keyCode) << c.character;
        EXPECT_EQ(d.flags(), c.flags) << c.character;
    }
}

constexpr uint64_t shift = KeyFlags::shift;
constexpr uint64_t level3 = KeyFlags::level3;

} // namespace

TEST(XKeyboardLayout, UsLayout)
{
    NamedLayout us("us", "");
    expectLookups({{"a", 0, 0},
                   {"A", 0, shift},
                   {"{", 33, shift},
                   {"1", 18, 0},
                   {"!", 18, shift},
                   {"~", 50, shift},
                   {" ", 49, 0},
                   {"\t", 48, 0},
                   {"é", -1, 0}});
    const auto& row0 = keyboardLayoutTable[0];
    // These keys give control characters in the unmodified row; codes 122 and 64 share 0x10.
    const std::pair<int, char16_t> control[] = {
        {36, 0x0D},  {48, 0x09},  {51, 0x08},  {53, 0x1B},  {76, 0x03},  {117, 0x7F},
        {115, 0x01}, {119, 0x04}, {116, 0x0B}, {121, 0x0C}, {123, 0x1C}, {124, 0x1D},
        {125, 0x1F}, {126, 0x1E}, {122, 0x10}, {64, 0x10},
    };
    for (const auto& [code, ch] : control)
        EXPECT_EQ(row0[static_cast<size_t>(code)], QString(QChar(ch))) << code;
    // The keypad gives digits; modifier keys and unmapped codes give nothing.
    EXPECT_EQ(row0[83], "1");
    EXPECT_EQ(row0[92], "9");
    EXPECT_EQ(row0[67], "*");
    EXPECT_TRUE(row0[56].isEmpty());
    EXPECT_TRUE(row0[52].isEmpty());
    EXPECT_EQ(keyboardLayoutTable[1][36], QString(QChar(0x0D)));
}

TEST(XKeyboardLayout, GermanLayoutUsesTheThirdLevel)
{
    NamedLayout de("de", "");
    // Key codes name positions, not letters: "z" is on 16 and "y" on 6. The brace needs level3 on
    // key 26 here, but shift on key 33 in the us layout.
    expectLookups({{"@", 12, level3},
                   {"€", 14, level3},
                   {"z", 16, 0},
                   {"y", 6, 0},
                   {"ä", 39, 0},
                   {"Ä", 39, shift},
                   {"ß", 27, 0},
                   {"{", 26, level3},
                   {"\"", 19, shift}});
    // The circumflex key is a dead key on this layout: no text without a following key.
    EXPECT_TRUE(keyboardLayoutTable[0][50].isEmpty());
}

TEST(XKeyboardLayout, InternationalVariantHasAccentsOnTheThirdLevel)
{
    NamedLayout intl("us", "intl");
    // The flags add up: "É" is on the same key as "é" and needs shift together with level3.
    expectLookups({{"é", 14, level3}, {"É", 14, level3 | shift}, {"a", 0, 0}});
    // The apostrophe key is dead here, so the row 0 entry is empty.
    EXPECT_TRUE(keyboardLayoutTable[0][39].isEmpty());
}
