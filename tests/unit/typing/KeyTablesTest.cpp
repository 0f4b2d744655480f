/*
 * Checks the two lookups between text and keys: keyData, which finds the key and modifiers for a
 * character in a table built from the current layout, and KeyCodeMap, which converts between the
 * program's key codes, evdev codes and X key codes. The layout table is global and changes only
 * when buildKeyboardLayoutTable runs, so a test that alters the layout has to build it again
 * before looking anything up.
 */
#include "typing/KeyTables.h"

#include "platform/Services.h"
#include "platform/x11/KeyCodeMap.h"
#include "support/FakeKeyboardLayout.h"

#include <gtest/gtest.h>

namespace {

class KeyTablesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        services().keyboardLayout = &layout;
        buildKeyboardLayoutTable();
    }
    void TearDown() override
    {
        services().keyboardLayout = nullptr;
        // Built again without a layout, so that the global table keeps nothing of this one for
        // later tests.
        buildKeyboardLayoutTable();
    }
    FakeKeyboardLayout layout;
};

} // namespace

TEST_F(KeyTablesTest, LooksUpRowByRowLowestKeyFirst)
{
    struct Case
    {
        QString character;
        // -1 when no key gives the character, as for é, the emoji and the empty text; the flags
        // are then 0.
        int keyCode;
        uint64_t flags;
    };
    const Case cases[] = {
        {"a", 0, 0},
        {"A", 0, KeyFlags::shift},
        {"{", 33, KeyFlags::shift},
        {"1", 18, 0}, // the main row wins over the keypad (83)
        {"*", 67, 0}, // row 0 of the keypad wins over Shift+8
        {"€", 14, KeyFlags::level3},
        {"Æ", 0, KeyFlags::level3 | KeyFlags::shift},
        {"\r", 36, 0},
        {"é", -1, 0},
        {"😀", -1, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        const KeyData d = keyData(c.character);
        EXPECT_EQ(d.keyCode(), c.keyCode) << c.character.toStdString();
        EXPECT_EQ(d.flags(), c.flags) << c.character.toStdString();
    }
}

TEST_F(KeyTablesTest, ComparesCanonicallyEquivalentTexts)
{
    layout.table[2][14] = QString::fromUtf8("e\u0301"); // decomposed é
    layout.table[1][41] = QString(QChar(0x212A));       // KELVIN SIGN, equivalent to K
    buildKeyboardLayoutTable();
    // Looks for the composed é while the layout holds e plus a combining accent; both spellings
    // must lead to key 14.
    EXPECT_EQ(keyData(QString(QChar(0xE9))).keyCode(), 14);
    EXPECT_EQ(keyData(QString::fromUtf8("e\u0301")).keyCode(), 14);
    EXPECT_EQ(keyData("K").keyCode(), 40); // the K key in row 1 still wins over key 41
}

TEST_F(KeyTablesTest, EmptyWithoutALayout)
{
    services().keyboardLayout = nullptr;
    // SetUp has already filled the table, so this shows that building without a layout empties it
    // instead of leaving it alone.
    buildKeyboardLayoutTable();
    EXPECT_EQ(keyData("a").keyCode(), -1);
    EXPECT_TRUE(keyboardLayoutTable[0][0].isEmpty());
}

TEST(KeyCodeMap, MapsBothWaysAndLeavesUnknownKeysOut)
{
    // Each pair is the program's code and the evdev code for the same key, checked in both
    // directions.
    const std::pair<int, int> pairs[] = {{0, 30},   {36, 28}, {48, 15},   {49, 57},   {51, 14},
                                         {53, 1},   {76, 96}, {123, 105}, {126, 103}, {64, 187},
                                         {90, 190}, {82, 82}, {92, 73},   {72, 115},  {74, 113},
                                         {10, 86},  {50, 41}, {117, 111}, {55, 125}};
    for (const auto& [mac, evdev] : pairs) {
        EXPECT_EQ(KeyCodeMap::evdevFromMac(mac), evdev) << mac;
        EXPECT_EQ(KeyCodeMap::macFromEvdev(evdev), mac) << evdev;
    }
    // X key codes lie 8 above evdev codes: key 0 is evdev 30 and therefore 38 in X.
    EXPECT_EQ(KeyCodeMap::xKeyCodeFromMac(0), 38);
    EXPECT_EQ(KeyCodeMap::macFromXKeyCode(38), 0);
    // Besides unmapped keys these include 128 and -1, just outside the range walked below.
    for (int none : {52, 63, 66, 127, 128, -1})
        EXPECT_EQ(KeyCodeMap::evdevFromMac(none), -1) << none;
    EXPECT_EQ(KeyCodeMap::macFromEvdev(464), -1); // KEY_FN: beyond X key codes
    EXPECT_EQ(KeyCodeMap::macFromEvdev(0), -1);
    // Every mapped key comes back to itself.
    for (int mac = 0; mac < 128; ++mac) {
        const int e = KeyCodeMap::evdevFromMac(mac);
        if (e >= 0) {
            // Fails if two of the program's codes shared one evdev code, since only one of them
            // could come back.
            EXPECT_EQ(KeyCodeMap::macFromEvdev(e), mac) << mac;
        }
    }
}
