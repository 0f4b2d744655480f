/*
 * Works out which text each program key code gives on the current X layout, without sending any
 * key event. buildTable() fetches the core keyboard's keymap and its layout in use over a
 * short-lived connection and hands them to tableFromKeymap(), which plays the modifiers on a
 * simulated keyboard state and asks it for the text of each key. A failure on the way leaves the
 * table, or the rows concerned, without texts.
 */
#include "platform/x11/XKeyboardLayout.h"

#include "platform/x11/KeyCodeMap.h"

#include <memory>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// What the original platform gives for keys that produce no text on X.
char16_t controlCharacterForKeysym(xkb_keysym_t sym)
{
    switch (sym) {
    case XKB_KEY_Return:
        return 0x0D;
    case XKB_KEY_KP_Enter:
        return 0x03;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
        return 0x09;
    case XKB_KEY_BackSpace:
        return 0x08;
    case XKB_KEY_Escape:
        return 0x1B;
    case XKB_KEY_Delete:
        return 0x7F;
    case XKB_KEY_Home:
        return 0x01;
    case XKB_KEY_End:
        return 0x04;
    case XKB_KEY_Prior:
        return 0x0B;
    case XKB_KEY_Next:
        return 0x0C;
    case XKB_KEY_Left:
        return 0x1C;
    case XKB_KEY_Right:
        return 0x1D;
    case XKB_KEY_Up:
        return 0x1E;
    case XKB_KEY_Down:
        return 0x1F;
    case XKB_KEY_Help:
    case XKB_KEY_Insert:
        return 0x05;
    default:
        // Zero means no fixed character; the caller then goes on to the function keys and the
        // key's own text.
        return 0;
    }
}

// The function keys F1 to F20 by program key code: they give 0x10 whatever X maps there.
bool isFunctionKey(int macKeyCode)
{
    // In order from F1: 105 comes thirteenth and is F13, the same code XKeyMap uses for it.
    static constexpr int codes[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
    for (int c : codes) {
        if (c == macKeyCode)
            return true;
    }
    return false;
}

// The key that produces `sym` on its first level, preferring `preferred`.
xkb_keycode_t findKey(xkb_keymap* keymap, unsigned layout, xkb_keysym_t sym,
                      xkb_keycode_t preferred)
{
    auto hasSym = [&](xkb_keycode_t kc) {
        const xkb_keysym_t* syms = nullptr;
        // Gives no symbols for a keycode the keymap lacks, so the preferred key can be tried
        // without checking that it exists.
        const int n = xkb_keymap_key_get_syms_by_level(keymap, kc, layout, 0, &syms);
        for (int i = 0; i < n; ++i) {
            if (syms[i] == sym)
                return true;
        }
        return false;
    };
    if (hasSym(preferred))
        return preferred;
    const xkb_keycode_t min = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t max = xkb_keymap_max_keycode(keymap);
    // Going up from the lowest keycode, the first match wins.
    for (xkb_keycode_t kc = min; kc <= max; ++kc) {
        if (hasSym(kc))
            return kc;
    }
    return XKB_KEYCODE_INVALID;
}

struct StateDeleter
{
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
using StatePtr = std::unique_ptr<xkb_state, StateDeleter>;

// A lock modifier stays set after the release, so one tap on a fresh state switches it on; a
// second tap would switch it off.
void tapKey(xkb_state* state, xkb_keycode_t kc)
{
    xkb_state_update_key(state, kc, XKB_KEY_DOWN);
    xkb_state_update_key(state, kc, XKB_KEY_UP);
}

} // namespace

KeyTable XKeyboardLayout::tableFromKeymap(xkb_keymap* keymap, unsigned layoutIndex)
{
    KeyTable table;
    // buildTable() passes null when the keymap could not be read.
    if (!keymap)
        return table;
    const xkb_keycode_t shiftKey = findKey(keymap, layoutIndex, XKB_KEY_Shift_L, 50);
    const xkb_keycode_t level3Key = findKey(keymap, layoutIndex, XKB_KEY_ISO_Level3_Shift, 108);
    const xkb_keycode_t numLockKey = findKey(keymap, layoutIndex, XKB_KEY_Num_Lock, 77);

    // Row 0 is plain, 1 has Shift, 2 the third level and 3 both.
    for (int row = 0; row < 4; ++row) {
        const bool shifted = row == 1 || row == 3;
        const bool third = row >= 2;
        // Without the key that makes this row's modifier the row stays empty, rather than
        // repeating the texts of another row.
        if ((shifted && shiftKey == XKB_KEYCODE_INVALID) ||
            (third && level3Key == XKB_KEYCODE_INVALID))
            continue;
        // Each row starts from a new state, so neither the previous row's modifiers nor the user's
        // present Caps Lock affect its texts.
        StatePtr state(xkb_state_new(keymap));
        if (!state)
            continue;
        // Sets the layout as the locked one. This has to come before the key updates, because the
        // call replaces the whole modifier state and its zeros would undo NumLock, Shift and the
        // third level.
        if (layoutIndex > 0)
            xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, layoutIndex);
        // The original platform's keypad always gives digits.
        if (numLockKey != XKB_KEYCODE_INVALID)
            tapKey(state.get(), numLockKey);
        // Pressed without a release, so that it is held while the whole row is read.
        if (shifted)
            xkb_state_update_key(state.get(), shiftKey, XKB_KEY_DOWN);
        if (third)
            xkb_state_update_key(state.get(), level3Key, XKB_KEY_DOWN);

        auto& texts = table[static_cast<size_t>(row)];
        for (int mac = 0; mac < 128; ++mac) {
            const int x = KeyCodeMap::xKeyCodeFromMac(mac);
            if (x < 0)
                continue;
            const auto kc = static_cast<xkb_keycode_t>(x);
            const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), kc);
            // Goes by the symbol the row's modifiers give: Tab with Shift is usually ISO_Left_Tab
            // and still yields 0x09.
            if (const char16_t c = controlCharacterForKeysym(sym)) {
                texts[static_cast<size_t>(mac)] = QString(QChar(c));
                continue;
            }
            if (isFunctionKey(mac)) {
                texts[static_cast<size_t>(mac)] = QString(QChar(0x10));
                continue;
            }
            char buffer[64];
            const int n = xkb_state_key_get_utf8(state.get(), kc, buffer, sizeof buffer);
            // n is the length in bytes without the terminator, so "é" gives 2. From 64 up the text
            // was cut short, and the entry stays empty as it does for a key with no text.
            if (n > 0 && n < static_cast<int>(sizeof buffer))
                texts[static_cast<size_t>(mac)] = QString::fromUtf8(buffer, n);
        }
    }
    return table;
}

KeyTable XKeyboardLayout::buildTable()
{
    KeyTable table;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // A connection that failed still has to be disconnected to free it.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return table;
    }
    // The extension has to be set up on this connection before the xkb_x11 calls below can use it.
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (device >= 0 && context) {
            xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection, device,
                                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
            // Needed only to learn the layout in use; the table is built on states of its own.
            xkb_state* state =
                keymap ? xkb_x11_state_new_from_device(keymap, connection, device) : nullptr;
            // Counts from 0: with "us,de" and German in use it is 1.
            const unsigned layout =
                state ? xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE) : 0;
            // The texts are copied into the table, so the keymap can be released afterwards.
            table = tableFromKeymap(keymap, layout);
            if (state)
                xkb_state_unref(state);
            if (keymap)
                xkb_keymap_unref(keymap);
        }
        if (context)
            xkb_context_unref(context);
    }
    xcb_disconnect(connection);
    return table;
}
