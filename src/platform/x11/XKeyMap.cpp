/*
 * Takes a snapshot of the server's keyboard map and answers from it which key and modifier bits
 * make up a stroke. load() stores the symbols of the group in use, derives the modifier bits from
 * them and the modifier map, then picks the keys to press; these steps build on each other, so
 * their order matters. target() and modifierMask() only read the snapshot, so load() has to run
 * before them, and again after a keymap change.
 */
#include "platform/x11/XKeyMap.h"

#include "platform/Keyboard.h"
#include "platform/x11/KeyCodeMap.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Named keys that are looked up by keysym, by program key code.
struct NamedKey
{
    int macKeyCode;
    KeySym keysym;
};
// Codes listed here are searched by keysym first; other codes go straight to KeyCodeMap.
constexpr NamedKey namedKeys[] = {
    {105, XK_F13},
    {107, XK_F14},
    {113, XK_F15},
    {106, XK_F16},
    {64, XK_F17},
    {79, XK_F18},
    {80, XK_F19},
    {90, XK_F20},
    {82, XK_KP_0},
    {83, XK_KP_1},
    {84, XK_KP_2},
    {85, XK_KP_3},
    {86, XK_KP_4},
    {87, XK_KP_5},
    {88, XK_KP_6},
    {89, XK_KP_7},
    {91, XK_KP_8},
    {92, XK_KP_9},
    {72, XF86XK_AudioRaiseVolume},
    {73, XF86XK_AudioLowerVolume},
    {74, XF86XK_AudioMute},
};

bool isKeypadDigit(KeySym sym)
{
    return sym >= XK_KP_0 && sym <= XK_KP_9;
}

} // namespace

void XKeyMap::load(Display* display)
{
    *this = XKeyMap();
    int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
    // XKB events arrive with this base as their type, which is how the poster notices a new
    // keymap; -1 matches no event.
    if (XkbQueryExtension(display, &opcode, &m_xkbEventBase, &error, &major, &minor))
        XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                        XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
    else
        m_xkbEventBase = -1;

    // Starts zeroed, so the first group is used if the state can't be read.
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XkbDescPtr xkb = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (xkb) {
        m_minKeycode = xkb->min_key_code;
        for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
            const int groups = XkbKeyNumGroups(xkb, kc);
            // A key can have fewer groups than the keymap: with group 1 in use, a key with one
            // group gives 1 % 1 = 0.
            int group = groups > 0 ? state.group % groups : 0;
            auto sym = [&](int level) -> KeySym {
                if (groups == 0 || level >= XkbKeyGroupWidth(xkb, kc, group))
                    return NoSymbol;
                return XkbKeySymEntry(xkb, kc, level, group);
            };
            // Keycodes without symbols get an entry too, so that index i stands for keycode
            // m_minKeycode + i.
            m_symbols.emplace_back(sym(0), sym(1));
        }
        XkbFreeKeyboard(xkb, 0, True);
    }

    // Which X modifier bit stands for Alt, Super, NumLock and the third level.
    XModifierKeymap* modmap = XGetModifierMapping(display);
    if (modmap) {
        for (int mod = 0; mod < 8; ++mod) {
            const unsigned mask = 1u << mod;
            for (int i = 0; i < modmap->max_keypermod; ++i) {
                // The map holds eight rows of max_keypermod keycodes each; unused slots are 0.
                const int kc = modmap->modifiermap[mod * modmap->max_keypermod + i];
                if (kc == 0)
                    continue;
                m_modifierKeys.push_back({kc, mask});
                // A keycode below the minimum wraps to a huge index and fails the size test.
                const size_t index = static_cast<size_t>(kc - m_minKeycode);
                const KeySym s = index < m_symbols.size() ? m_symbols[index].first : NoSymbol;
                if (s == XK_Alt_L || s == XK_Alt_R || s == XK_Meta_L || s == XK_Meta_R)
                    m_altMask |= mask;
                else if (s == XK_Super_L || s == XK_Super_R)
                    m_superMask |= mask;
                else if (s == XK_Num_Lock)
                    m_numLockMask |= mask;
                else if (s == XK_ISO_Level3_Shift || s == XK_Mode_switch)
                    m_level3Mask |= mask;
            }
        }
        XFreeModifiermap(modmap);
    }
    // A key's row in the modifier map can come from another layout group than the one in use:
    // with "us,de" Right Alt sits in Alt's row (the first group's Alt_R) while the second group
    // gives it the third level. A row that holds an Alt key is Alt.
    m_level3Mask &= ~m_altMask;
    // The customary bits stand in for what the modifier map didn't tell, also when it could not be
    // read. A third-level bit that was only Alt's has just been cleared, so it becomes Mod5Mask.
    if (!m_altMask)
        m_altMask = Mod1Mask;
    if (!m_superMask)
        m_superMask = Mod4Mask;
    if (!m_level3Mask)
        m_level3Mask = Mod5Mask;

    // Takes only a key that gives the symbol without Shift. The second symbol is the fallback; -1
    // makes the poster skip that modifier.
    auto keyFor = [&](KeySym first, KeySym second) {
        const Found a = findKeysym(first);
        if (a.level == 0)
            return a.keycode;
        const Found b = findKeysym(second);
        return b.level == 0 ? b.keycode : -1;
    };
    m_pressKeys = {
        {ShiftMask, keyFor(XK_Shift_L, XK_Shift_R)},
        {ControlMask, keyFor(XK_Control_L, XK_Control_R)},
        {m_altMask, keyFor(XK_Alt_L, XK_Alt_R)},
        {m_superMask, keyFor(XK_Super_L, XK_Super_R)},
        {m_level3Mask, keyFor(XK_ISO_Level3_Shift, XK_Mode_switch)},
    };
    m_numLockKey = keyFor(XK_Num_Lock, XK_Num_Lock);
}

XKeyMap::Found XKeyMap::findKeysym(unsigned long keysym) const
{
    Found found;
    // The first level of all keys is searched before the second, so a key that needs no Shift wins
    // over a lower keycode that does. Within a level the lowest keycode wins; a keysym found
    // nowhere leaves both fields at -1.
    for (int level = 0; level < 2 && found.keycode < 0; ++level) {
        for (size_t i = 0; i < m_symbols.size(); ++i) {
            const KeySym s = level == 0 ? m_symbols[i].first : m_symbols[i].second;
            if (s == keysym) {
                found = {m_minKeycode + static_cast<int>(i), level};
                break;
            }
        }
    }
    return found;
}

XKeyMap::Target XKeyMap::target(int macKeyCode) const
{
    Target t;
    for (const NamedKey& named : namedKeys) {
        if (named.macKeyCode != macKeyCode)
            continue;
        const Found f = findKeysym(named.keysym);
        if (f.keycode >= 0) {
            t.keycode = f.keycode;
            // On the second level, keypad digits are reached through NumLock and the others
            // through Shift: code 82 with XK_KP_0 there sets needsNumLock, code 105 with XK_F13
            // there sets needsShift.
            if (f.level == 1) {
                t.needsNumLock = isKeypadDigit(named.keysym);
                t.needsShift = !t.needsNumLock;
            }
            return t;
        }
        // Not on this keymap: press the key that a real keyboard has there.
        t.keycode = KeyCodeMap::xKeyCodeFromMac(macKeyCode);
        t.needsNumLock = isKeypadDigit(named.keysym);
        return t;
    }
    // Can be negative, and then the poster sends nothing.
    t.keycode = KeyCodeMap::xKeyCodeFromMac(macKeyCode);
    // Keypad keys give digits in the key table, as on the original platform.
    if (macKeyCode == 65 || (macKeyCode >= 82 && macKeyCode <= 92))
        t.needsNumLock = true;
    return t;
}

unsigned XKeyMap::modifierMask(uint64_t flags) const
{
    unsigned mask = 0;
    if (flags & KeyFlags::shift)
        mask |= ShiftMask;
    if (flags & KeyFlags::control)
        mask |= ControlMask;
    if (flags & KeyFlags::option)
        mask |= m_altMask;
    if (flags & KeyFlags::command)
        mask |= m_superMask;
    if (flags & KeyFlags::level3)
        mask |= m_level3Mask;
    // Caps Lock has no entry in m_pressKeys: the poster sets this bit as a lock instead of
    // pressing a key.
    if (flags & KeyFlags::capsLock)
        mask |= LockMask;
    return mask;
}
