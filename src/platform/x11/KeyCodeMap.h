#pragma once

// The one fixed table between the program's key codes (the original platform's virtual key
// codes 0..127) and Linux evdev key codes. An X key code is the evdev code plus 8.
namespace KeyCodeMap {

inline constexpr int xKeyCodeOffset = 8;

// The evdev code of a program key code, or -1 when the key has no Linux counterpart.
int evdevFromMac(int macKeyCode);
// The program key code of an evdev code, or -1 when the key has no program key code.
int macFromEvdev(int evdevCode);

// The same for X key codes.
int xKeyCodeFromMac(int macKeyCode);
int macFromXKeyCode(int xKeyCode);

} // namespace KeyCodeMap
