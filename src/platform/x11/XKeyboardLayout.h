#pragma once

#include "platform/Keyboard.h"

struct xkb_keymap;

// The key tables of the X server's current keymap, read with xkbcommon. Rows 2 and 3 hold the
// layout's third level (AltGr). Keys for which X gives no text but the original platform gives
// a control character (Return, Tab, Delete, Escape, the arrows, Home, End, Page Up/Down,
// forward delete, keypad Enter, the function keys) hold that character, so everything that
// reads the table sees the same texts on both platforms. Keypad keys give their digits.
class XKeyboardLayout : public KeyboardLayout
{
public:
    KeyTable buildTable() override;

    // The table of one layout (group) of a keymap.
    static KeyTable tableFromKeymap(xkb_keymap* keymap, unsigned layoutIndex = 0);
};
