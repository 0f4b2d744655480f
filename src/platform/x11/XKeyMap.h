#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct _XDisplay;

// What the key poster needs to know of the server's current keymap: the modifier keys, the
// keys that set each modifier, the lock keys, and the keys of the named keys found by keysym.
class XKeyMap
{
public:
    struct ModifierKey
    {
        int keycode;
        unsigned mask; // the X modifier bit the key sets
    };
    // The X key to press for a program key code.
    struct Target
    {
        int keycode = -1;
        bool needsNumLock = false;
        bool needsShift = false;
    };

    void load(_XDisplay* display);

    Target target(int macKeyCode) const;
    // The X modifier mask for the program's flags.
    unsigned modifierMask(uint64_t flags) const;
    // Every key in the modifier map with its bit.
    const std::vector<ModifierKey>& modifierKeys() const { return m_modifierKeys; }
    // For each X modifier bit the key that we press to set it, in pressing order.
    const std::vector<std::pair<unsigned, int>>& pressKeys() const { return m_pressKeys; }
    int numLockKey() const { return m_numLockKey; }
    unsigned numLockMask() const { return m_numLockMask; }
    int xkbEventBase() const { return m_xkbEventBase; }

private:
    struct Found
    {
        int keycode = -1;
        int level = -1;
    };
    Found findKeysym(unsigned long keysym) const;

    std::vector<ModifierKey> m_modifierKeys;
    std::vector<std::pair<unsigned, int>> m_pressKeys;
    // keysyms of levels 1 and 2 of every key in the current group
    std::vector<std::pair<unsigned long, unsigned long>> m_symbols;
    int m_minKeycode = 8;
    int m_numLockKey = -1;
    unsigned m_numLockMask = 0;
    unsigned m_altMask = 0;
    unsigned m_superMask = 0;
    unsigned m_level3Mask = 0;
    int m_xkbEventBase = -1;
};
