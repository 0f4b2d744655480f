#include "platform/x11/XKeyPoster.h"

#include "platform/Log.h"
#include "platform/x11/KeyCodeMap.h"
#include "platform/x11/OwnEventRecord.h"
#include "platform/x11/XKeyMap.h"
#include "platform/x11/XTestKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <poll.h>
#include <vector>

namespace {

// How long a stroke waits for the user to let go of modifier keys held on the keyboard.
constexpr std::chrono::milliseconds userReleaseBound{2000};

bool isDown(const char* keys, int keycode)
{
    return keys[keycode / 8] & (1 << (keycode % 8));
}

} // namespace

struct XKeyPoster::Private
{
    Display* display = nullptr;
    bool tried = false;
    XKeyMap keys;
    XTestKeyboard xtest;
    bool xtestKnown = false;
    // A wait for the user's keys ran out; strokes don't wait again until they are up.
    bool gaveUp = false;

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
        xtestKnown = xtest.open(display);
        return true;
    }

    void send(int keycode, bool press)
    {
        XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), press ? True : False, 0);
        OwnEventRecord::instance().noteSent(keycode, press);
    }

    // The lock bits the typing changed, and what they were before it.
    unsigned changedLocks = 0;
    unsigned locksBefore = 0;

    void changeLocks(unsigned on, unsigned off)
    {
        const unsigned fresh = (on | off) & ~changedLocks;
        locksBefore |= off & fresh;
        locksBefore &= ~(on & fresh);
        changedLocks |= on | off;
        XkbLockModifiers(display, XkbUseCoreKbd, on | off, on);
    }

    // Puts the lock bits back, unless the user changed them meanwhile.
    void restoreLocks()
    {
        if (!changedLocks)
            return;
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        // Only the bits still as the typing left them, that is, unlike before it.
        const unsigned back = changedLocks & (locksBefore ^ state.locked_mods);
        if (back)
            XkbLockModifiers(display, XkbUseCoreKbd, back, locksBefore & back);
        changedLocks = 0;
        locksBefore = 0;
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

    // Whether a modifier key that the stroke must not carry is down on the core keyboard
    // through another device than ours: the user's keyboard.
    bool userHoldsUnwanted(unsigned wanted)
    {
        char down[32];
        XQueryKeymap(display, down);
        const auto own = xtestKnown ? xtest.keys() : std::nullopt;
        if (!own)
            return false;
        for (const XKeyMap::ModifierKey& m : keys.modifierKeys()) {
            if ((m.mask & ~wanted & ~LockMask) && isDown(down, m.keycode) &&
                !isDown(own->data(), m.keycode))
                return true;
        }
        return false;
    }

    // Sleeps on the connection until the user lets go of the modifier keys the stroke must not
    // carry, for a bounded time. False when the time ran out.
    bool waitForUserRelease(unsigned wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + userReleaseBound;
        xtest.watchReleases(true);
        bool released = false;
        while (!(released = !userHoldsUnwanted(wanted))) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            if (XQLength(display) == 0) {
                XFlush(display);
                pollfd p{ConnectionNumber(display), POLLIN, 0};
                poll(&p, 1, static_cast<int>(left.count()) + 1);
            }
            followKeymapChanges();
        }
        xtest.watchReleases(false);
        followKeymapChanges();
        return released;
    }

    unsigned wantedMask(const XKeyMap::Target& target, uint64_t flags) const
    {
        return keys.modifierMask(flags) | (target.needsShift ? ShiftMask : 0u);
    }

    // Before a stroke: modifier keys that it must not carry and that the user holds on the
    // keyboard (e.g. the Control that confirmed a hint) are waited for, once per hold.
    void awaitUserModifiers(const XKeyMap::Target& target, uint64_t flags);
    void stroke(int macKeyCode, uint64_t flags);
};

void XKeyPoster::Private::awaitUserModifiers(const XKeyMap::Target& target, uint64_t flags)
{
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const unsigned wanted = wantedMask(target, flags);
    if (!(state.base_mods & ~LockMask) || !userHoldsUnwanted(wanted)) {
        gaveUp = false;
        return;
    }
    if (!gaveUp && !waitForUserRelease(wanted)) {
        gaveUp = true;
        logLine(QStringLiteral("Modifier keys still held: typing without them"));
    }
}

void XKeyPoster::Private::stroke(int macKeyCode, uint64_t flags)
{
    followKeymapChanges();
    if (const XKeyMap::Target first = keys.target(macKeyCode); first.keycode >= 0)
        awaitUserModifiers(first, flags);
    // The wait may have brought a keymap change.
    const XKeyMap::Target target = keys.target(macKeyCode);
    if (target.keycode < 0)
        return;

    const unsigned wanted = wantedMask(target, flags);
    const unsigned lockMask = LockMask;

    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const unsigned held = state.base_mods;
    const unsigned locked = state.locked_mods;

    // Held modifier keys that the stroke must not carry are released now. Ours (held through
    // XTest) are pressed again afterwards; the user's, still held after the wait ran out, are
    // not: pressed through our device they would stay down there once the user lets go, and
    // our next press of such a key would be dropped as a repeat. Held ones that the stroke
    // wants simply stay down.
    std::vector<int> released;
    unsigned provided = 0;
    if (held & ~lockMask) {
        char down[32];
        XQueryKeymap(display, down);
        const auto own = xtestKnown ? xtest.keys() : std::nullopt;
        for (const XKeyMap::ModifierKey& m : keys.modifierKeys()) {
            if (!isDown(down, m.keycode))
                continue;
            if (m.mask & wanted & ~lockMask) {
                provided |= m.mask;
            } else if (m.mask & ~lockMask) {
                send(m.keycode, false);
                if (!own || isDown(own->data(), m.keycode))
                    released.push_back(m.keycode);
            }
        }
    }

    // Locks: Caps Lock as the flags say; NumLock on for keypad digits. Set through XKB, which
    // sends no key events, and left so until the typing is over.
    unsigned lockOn = 0;
    unsigned lockOff = 0;
    if ((locked & lockMask) && !(wanted & lockMask))
        lockOff |= lockMask;
    else if (!(locked & lockMask) && (wanted & lockMask))
        lockOn |= lockMask;
    if (target.needsNumLock && keys.numLockMask() && !(locked & keys.numLockMask()))
        lockOn |= keys.numLockMask();
    if (lockOn | lockOff)
        changeLocks(lockOn, lockOff);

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
    for (int keycode : released)
        send(keycode, true);
}

XKeyPoster::XKeyPoster() : d(std::make_unique<Private>()) {}

XKeyPoster::~XKeyPoster()
{
    if (d->display) {
        XFlush(d->display);
        d->xtest.close();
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

void XKeyPoster::finishTyping()
{
    if (!d->display)
        return;
    d->restoreLocks();
    XSync(d->display, False);
}
