#include "platform/x11/KeyCodeMap.h"

#include <array>
#include <cstddef>

namespace {

// Index: program key code; value: evdev code (linux/input-event-codes.h), -1 for none.
// On ISO keyboards the key between the left Shift and Z is code 10 and the key left of 1 is
// code 50, which is why 10 maps to KEY_102ND and 50 to KEY_GRAVE.
// clang-format off
constexpr std::array<short, 128> macToEvdev = {
    30,  31,  32,  33,  35,  34,  44,  45,  46,  47,  // 0-9: A S D F H G Z X C V
    86,  48,  16,  17,  18,  19,  21,  20,  2,   3,   // 10-19: ISO extra, B Q W E R Y T 1 2
    4,   5,   7,   6,   13,  10,  8,   12,  9,   11,  // 20-29: 3 4 6 5 = 9 7 - 8 0
    27,  24,  22,  26,  23,  25,  28,  38,  36,  40,  // 30-39: ] O U [ I P Return L J '
    37,  39,  43,  51,  53,  49,  50,  52,  15,  57,  // 40-49: K ; \ , / N M . Tab Space
    41,  14,  -1,  1,   126, 125, 42,  58,  56,  29,  // 50-59: ` Delete - Esc RCmd Cmd Shift Caps Opt Ctrl
    54,  100, 97,  -1,  187, 83,  -1,  55,  -1,  78,  // 60-69: RShift ROpt RCtrl Fn F17 KP. - KP* - KP+
    -1,  69,  115, 114, 113, 98,  96,  -1,  74,  188, // 70-79: - Clear VolUp VolDown Mute KP/ KPEnter - KP- F18
    189, 117, 82,  79,  80,  81,  75,  76,  77,  71,  // 80-89: F19 KP= KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7
    190, 72,  73,  124, 89,  95,  63,  64,  65,  61,  // 90-99: F20 KP8 KP9 Yen Ro KP, F5 F6 F7 F3
    66,  67,  123, 87,  122, 183, 186, 184, -1,  68,  // 100-109: F8 F9 Eisu F11 Kana F13 F16 F14 - F10
    127, 88,  -1,  185, 110, 102, 104, 111, 62,  107, // 110-119: Menu F12 - F15 Help/Insert Home PgUp FwdDel F4 End
    60,  109, 59,  105, 106, 108, 103, -1,            // 120-127: F2 PgDown F1 Left Right Down Up -
};
// clang-format on

constexpr std::array<short, 256> buildReverse()
{
    std::array<short, 256> r{};
    for (auto& v : r)
        v = -1;
    for (int mac = 0; mac < 128; ++mac) {
        const int e = macToEvdev[static_cast<size_t>(mac)];
        if (e >= 0 && r[static_cast<size_t>(e)] < 0)
            r[static_cast<size_t>(e)] = static_cast<short>(mac);
    }
    return r;
}

constexpr std::array<short, 256> evdevToMac = buildReverse();

} // namespace

namespace KeyCodeMap {

int evdevFromMac(int macKeyCode)
{
    if (macKeyCode < 0 || macKeyCode >= 128)
        return -1;
    return macToEvdev[static_cast<size_t>(macKeyCode)];
}

int macFromEvdev(int evdevCode)
{
    if (evdevCode < 0 || evdevCode >= 256)
        return -1;
    return evdevToMac[static_cast<size_t>(evdevCode)];
}

int xKeyCodeFromMac(int macKeyCode)
{
    const int e = evdevFromMac(macKeyCode);
    return e < 0 ? -1 : e + xKeyCodeOffset;
}

int macFromXKeyCode(int xKeyCode)
{
    return macFromEvdev(xKeyCode - xKeyCodeOffset);
}

} // namespace KeyCodeMap
