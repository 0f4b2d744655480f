/*
 * Two constant lists, one of printing keys and one of control keys, are copied into the table when
 * the layout is built. The first index of the table is the level and the second the key code, so a
 * lookup by code needs no search. A few entries on the higher levels are then set by hand.
 */
#include "support/FakeKeyboardLayout.h"

namespace {

// One key with its text on rows 0 and 1; keypad-style entries such as 65 repeat the same text in
// both.
struct Key
{
    int code;
    const char* plain;
    const char* shifted;
};

// Keys that print, by program key code.
constexpr Key printing[] = {
    {0, "a", "A"},   {1, "s", "S"},  {2, "d", "D"},   {3, "f", "F"},  {4, "h", "H"},
    {5, "g", "G"},   {6, "z", "Z"},  {7, "x", "X"},   {8, "c", "C"},  {9, "v", "V"},
    {11, "b", "B"},  {12, "q", "Q"}, {13, "w", "W"},  {14, "e", "E"}, {15, "r", "R"},
    {16, "y", "Y"},  {17, "t", "T"}, {18, "1", "!"},  {19, "2", "@"}, {20, "3", "#"},
    {21, "4", "$"},  {22, "6", "^"}, {23, "5", "%"},  {24, "=", "+"}, {25, "9", "("},
    {26, "7", "&"},  {27, "-", "_"}, {28, "8", "*"},  {29, "0", ")"}, {30, "]", "}"},
    {31, "o", "O"},  {32, "u", "U"}, {33, "[", "{"},  {34, "i", "I"}, {35, "p", "P"},
    {37, "l", "L"},  {38, "j", "J"}, {39, "'", "\""}, {40, "k", "K"}, {41, ";", ":"},
    {42, "\\", "|"}, {43, ",", "<"}, {44, "/", "?"},  {45, "n", "N"}, {46, "m", "M"},
    {47, ".", ">"},  {49, " ", " "}, {50, "`", "~"},  {65, ".", "."}, {67, "*", "*"},
    {69, "+", "+"},  {75, "/", "/"}, {78, "-", "-"},  {81, "=", "="}, {82, "0", "0"},
    {83, "1", "1"},  {84, "2", "2"}, {85, "3", "3"},  {86, "4", "4"}, {87, "5", "5"},
    {88, "6", "6"},  {89, "7", "7"}, {91, "8", "8"},  {92, "9", "9"},
};

// Keys that give a control character, the same with and without Shift.
constexpr std::pair<int, char16_t> control[] = {
    {36, 0x0D},  {48, 0x09},  {51, 0x08},  {53, 0x1B},  {76, 0x03},  {115, 0x01}, {116, 0x0B},
    {117, 0x7F}, {119, 0x04}, {121, 0x0C}, {123, 0x1C}, {124, 0x1D}, {125, 0x1F}, {126, 0x1E},
};

} // namespace

FakeKeyboardLayout::FakeKeyboardLayout()
{
    // For example, {18, "1", "!"} sets table[0][18] to "1" and table[1][18] to "!". Codes in
    // neither list, such as 10, are not touched.
    for (const Key& k : printing) {
        table[0][static_cast<size_t>(k.code)] = QString::fromUtf8(k.plain);
        table[1][static_cast<size_t>(k.code)] = QString::fromUtf8(k.shifted);
    }
    for (const auto& [code, ch] : control) {
        table[0][static_cast<size_t>(code)] = QString(QChar(ch));
        table[1][static_cast<size_t>(code)] = QString(QChar(ch));
    }
    // Key 0 now has text on four rows, while key 14 has none set on row 3.
    table[2][14] = QStringLiteral("€");
    table[2][0] = QStringLiteral("æ");
    table[3][0] = QStringLiteral("Æ");
}
