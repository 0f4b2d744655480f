/*
 * Finds the key and modifiers for a character by searching a table of the texts each key gives.
 * keyData() reads the table as it was last built, so buildKeyboardLayoutTable() must run before
 * the first lookup and again for a new layout to take effect.
 */
#include "typing/KeyTables.h"

#include "platform/Services.h"

KeyTable keyboardLayoutTable;

void buildKeyboardLayoutTable()
{
    if (KeyboardLayout* layout = services().keyboardLayout)
        keyboardLayoutTable = layout->buildTable();
    else
        keyboardLayoutTable = KeyTable{};
}

uint64_t keyTableRowFlags(int row)
{
    switch (row) {
    case 1:
        return KeyFlags::shift;
    case 2:
        return KeyFlags::level3;
    case 3:
        return KeyFlags::level3 | KeyFlags::shift;
    default:
        return 0;
    }
}

namespace {

bool isAscii(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Canonical equivalence: both sides in composed normal form. Plain ASCII is already normal.
bool canonicallyEqual(const QString& entry, const QString& character, const QString& normalized)
{
    if (entry == character)
        return true;
    if (entry.isEmpty())
        return false;
    if (isAscii(entry))
        return entry == normalized;
    // An "e" followed by a combining acute accent thus finds a key whose text is the single
    // character "é".
    return entry.normalized(QString::NormalizationForm_C) == normalized;
}

} // namespace

KeyData keyData(const QString& character)
{
    KeyData result;
    // Keys without a text have empty entries, and an empty character would match the first of
    // them.
    if (character.isEmpty())
        return result;
    // Normalized once here, since the loops may compare it with 4 * 128 = 512 entries.
    const QString normalized = character.normalized(QString::NormalizationForm_C);
    for (int row = 0; row < 4; ++row) {
        const auto& texts = keyboardLayoutTable[static_cast<size_t>(row)];
        for (int k = 0; k < 128; ++k) {
            if (canonicallyEqual(texts[static_cast<size_t>(k)], character, normalized)) {
                result.setKeyCode(k);
                result.setFlags(keyTableRowFlags(row));
                return result;
            }
        }
    }
    return result;
}
