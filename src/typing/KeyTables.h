#pragma once

#include "platform/Keyboard.h"

#include <QString>
#include <cstdint>

// The texts that the key codes 0..127 give under no modifier, Shift, the third level and Shift
// with the third level, on the layout that was current when the table was built.
extern KeyTable keyboardLayoutTable;

// Fills keyboardLayoutTable from services().keyboardLayout (all empty when there is none).
void buildKeyboardLayoutTable();

// The key and modifier flags that produce one character.
class KeyData
{
public:
    KeyData() = default;

    int keyCode() const { return m_keyCode; }
    void setKeyCode(int keyCode) { m_keyCode = keyCode; }
    uint64_t flags() const { return m_flags; }
    void setFlags(uint64_t flags) { m_flags = flags; }

private:
    int m_keyCode = -1; // -1: the character is on no row of the table
    uint64_t m_flags = 0;
};

// The flags that keyData() reports for each row of the table.
uint64_t keyTableRowFlags(int row);

// Looks the character up row by row (no modifier, Shift, third level, Shift + third level),
// lowest key code first within a row; canonically equivalent texts count as equal.
KeyData keyData(const QString& character);
