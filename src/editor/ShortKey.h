#pragma once

#include <QString>
#include <cstdint>

class QKeyEvent;

// A packed key combination: the program's key code in the low 8 bits, plus 0x100 for Shift,
// 0x200 for Control, 0x400 for Option and 0x800 for Command; 0 means none.
namespace PackedKey {
inline constexpr int64_t shift = 0x100;
inline constexpr int64_t control = 0x200;
inline constexpr int64_t option = 0x400;
inline constexpr int64_t command = 0x800;
} // namespace PackedKey

// The modifier keys held at a key press, as the key-combination field reports them.
namespace ModifierSet {
inline constexpr int capsLock = 1;
inline constexpr int shift = 2;
inline constexpr int control = 4;
inline constexpr int option = 8;   // Alt
inline constexpr int command = 16; // Super
} // namespace ModifierSet

// The packed key combination of the button being edited: loaded when the editor opens, changed
// by a capture, written into the button by Close.
extern int64_t editShortKey;

// The display text: "Shift-", "Control-", "Option-", "Command-" for the bits set, in that order,
// then the character that the key gives without modifiers on the layout read at start-up. Bits
// above Command are ignored; a key the table does not name shows "?".
QString shortKeyText(int64_t packed);

// What one key press in the key-combination field does.
struct ShortKeyPress
{
    enum class Effect {
        None,      // nothing changes
        Captured,  // `display` and `packed` hold the new combination
        Cleared,   // the combination is removed
        NextField, // the focus moves to the action text
    };
    Effect effect = Effect::None;
    QString display;
    int64_t packed = 0;
};

// A key press with the modifiers held (ModifierSet bits) and the key's keysym. A letter captures
// when the set is worth 3 or more (Shift with Caps Lock, or any set holding Control, Option or
// Command); BackSpace clears; Tab moves on. A letter that is on no row of the key table captures
// nothing.
ShortKeyPress shortKeyPress(int modifiers, uint32_t keysym);

// The modifier set and the keysym of a key event. On X11 the keysym and Caps Lock come from the
// native event (Qt's text of Control+A is "\x01"); without them (offscreen) from Qt's own key
// and text.
int modifierSetOf(const QKeyEvent& event);
uint32_t keysymOf(const QKeyEvent& event);
