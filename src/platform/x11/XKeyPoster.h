#pragma once

#include "platform/Keyboard.h"

#include <memory>

// Posts key strokes with XTest on an X connection of its own. A stroke reaches the focused
// window with exactly the modifiers asked for: modifier keys that it must not carry and that
// the user holds on the keyboard are waited for (up to two seconds, then released without
// being pressed again); ones held through XTest are released around it and pressed again
// afterwards. Caps Lock is set to what the flags say for the stroke, through XKB (no key events
// reach the focused window), and put back when the typing is over. The third-level flag presses
// the layout's ISO_Level3_Shift (AltGr) key. F13 to F20, the keypad digits, volume and mute are
// found by keysym on the current keymap (with NumLock switched on for the keypad digits), so they
// give their keys whatever the keymap. Every event sent is noted in OwnEventRecord.
class XKeyPoster : public KeyPoster
{
public:
    XKeyPoster();
    ~XKeyPoster() override;
    XKeyPoster(const XKeyPoster&) = delete;
    XKeyPoster& operator=(const XKeyPoster&) = delete;

    void postKeyStroke(uint16_t keyCode, uint64_t flags) override;
    void flush() override;
    void finishTyping() override;

    // False when no display or no XTest extension is available.
    bool isAvailable();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
