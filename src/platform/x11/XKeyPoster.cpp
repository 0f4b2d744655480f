#include "platform/x11/XKeyPoster.h"

#include "platform/x11/KeyCodeMap.h"
#include "platform/x11/OwnEventRecord.h"
#include "platform/x11/XKeyMap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <vector>

struct XKeyPoster::Private
{
    Display* display = nullptr;
    bool tried = false;
    XKeyMap keys;

    bool open()
    {
        if (display || tried)
            return display != nullptr;
        tried = true;
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        int event, error, major, minor;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            display = nullptr;
            return false;
        }
        // Our events must not wait for a grab that another client holds on the server.
        XTestGrabControl(display, True);
        keys.load(display);
        return true;
    }

    void send(int keycode, bool press)
    {
        XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), press ? True : False, 0);
        OwnEventRecord::instance().noteSent(keycode, press);
    }

    void tap(int keycode)
    {
        send(keycode, true);
        send(keycode, false);
    }

    // A keymap change reaches every client as an event; drop what we read of the old one.
    void followKeymapChanges()
    {
        bool changed = false;
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MappingNotify) {
                XRefreshKeyboardMapping(&e.xmapping);
                changed = true;
            } else if (e.type == keys.xkbEventBase()) {
                changed = true;
            }
        }
        if (changed)
            keys.load(display);
    }

    void stroke(int macKeyCode, uint64_t flags);
};

void XKeyPoster::Private::stroke(int macKeyCode, uint64_t flags)
{
    followKeymapChanges();
    const XKeyMap::Target target = keys.target(macKeyCode);
    if (target.keycode < 0)
        return;

    unsigned wanted = keys.modifierMask(flags);
    if (target.needsShift)
        wanted |= ShiftMask;
    const unsigned lockMask = LockMask;

    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const unsigned held = state.base_mods;
    const unsigned locked = state.locked_mods;

    // Held modifier keys that the stroke must not carry are released now and pressed again
    // afterwards; held ones that it wants simply stay down.
    std::vector<int> released;
    unsigned provided = 0;
    if (held & ~lockMask) {
        char down[32];
        XQueryKeymap(display, down);
        for (const XKeyMap::ModifierKey& m : keys.modifierKeys()) {
            if (!(down[m.keycode / 8] & (1 << (m.keycode % 8))))
                continue;
            if (m.mask & wanted & ~lockMask) {
                provided |= m.mask;
            } else if (m.mask & ~lockMask) {
                send(m.keycode, false);
                released.push_back(m.keycode);
            }
        }
    }

    // Locks: Caps Lock as the flags say; NumLock on for keypad digits.
    const bool toggleCaps =
        keys.capsLockKey() >= 0 && ((locked & lockMask) != 0) != ((wanted & lockMask) != 0);
    const bool toggleNum =
        target.needsNumLock && keys.numLockKey() >= 0 && !(locked & keys.numLockMask());
    if (toggleCaps)
        tap(keys.capsLockKey());
    if (toggleNum)
        tap(keys.numLockKey());

    std::vector<int> pressed;
    for (const auto& [mask, keycode] : keys.pressKeys()) {
        if ((wanted & mask) && !(provided & mask) && keycode >= 0) {
            send(keycode, true);
            pressed.push_back(keycode);
            provided |= mask;
        }
    }

    send(target.keycode, true);
    send(target.keycode, false);

    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        send(*it, false);
    if (toggleNum)
        tap(keys.numLockKey());
    if (toggleCaps)
        tap(keys.capsLockKey());
    for (int keycode : released)
        send(keycode, true);
}

XKeyPoster::XKeyPoster() : d(std::make_unique<Private>()) {}

XKeyPoster::~XKeyPoster()
{
    if (d->display) {
        XFlush(d->display);
        XCloseDisplay(d->display);
    }
}

bool XKeyPoster::isAvailable()
{
    return d->open();
}

void XKeyPoster::postKeyStroke(uint16_t keyCode, uint64_t flags)
{
    if (!d->open())
        return;
    d->stroke(keyCode, flags);
}

void XKeyPoster::flush()
{
    if (d->display)
        XSync(d->display, False);
}
