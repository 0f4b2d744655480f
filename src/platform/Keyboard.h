#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The program's own modifier flag values (those of the original platform).
namespace KeyFlags {
inline constexpr uint64_t capsLock = 0x10000;
inline constexpr uint64_t shift = 0x20000;
inline constexpr uint64_t control = 0x40000;
inline constexpr uint64_t option = 0x80000;
inline constexpr uint64_t command = 0x100000;
// Private to the keyboard layer: the character sits on the layout's third level (AltGr).
inline constexpr uint64_t level3 = 0x1000000000ULL;
} // namespace KeyFlags

// The texts that key codes 0..127 give under no modifier, Shift, the third level, and
// Shift with the third level.
using KeyTable = std::array<std::array<QString, 128>, 4>;

class KeyboardLayout
{
public:
    virtual ~KeyboardLayout() = default;
    // The four rows for the layout that is current now; empty entries where a key gives nothing.
    virtual KeyTable buildTable() = 0;
};

class KeyPoster
{
public:
    virtual ~KeyPoster() = default;
    // One key-down and key-up of the (macOS) key code, reaching the focused window with exactly
    // `flags`, whatever modifier keys the user holds.
    virtual void postKeyStroke(uint16_t keyCode, uint64_t flags) = 0;
    // Pushes everything posted so far to the server.
    virtual void flush() = 0;
    // The typing is over (or waits for the user): puts back what it changed of the keyboard's
    // lock state, then flushes.
    virtual void finishTyping() { flush(); }
};

// The listen-only keyboard watch.
class KeyWatch
{
public:
    struct Handlers
    {
        // A released key (macOS key code); `own` when the program posted it itself.
        std::function<void(int keyCode, bool own)> keyUp;
        // The modifier state changed; flags in the program's values.
        std::function<void(uint64_t flags, bool own)> flagsChanged;
    };
    virtual ~KeyWatch() = default;
    virtual bool start(Handlers handlers) = 0;
    virtual bool isRunning() const = 0;
    // Handles now, before returning, every event that has reached the server so far.
    virtual void catchUp() {}
};
