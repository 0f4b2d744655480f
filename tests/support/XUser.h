#pragma once

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>

// Plays the user on a second X connection: key presses and releases through XTest, which the
// program's own record does not know, so the watch takes them for the user's.
class XUser
{
public:
    XUser() : m_display(XOpenDisplay(nullptr)) {}
    ~XUser()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    Display* display() const { return m_display; }
    int keyCode(KeySym sym) const { return XKeysymToKeycode(m_display, sym); }

    void press(KeySym sym) { send(sym, true); }
    void release(KeySym sym) { send(sym, false); }
    void tap(KeySym sym)
    {
        press(sym);
        release(sym);
    }

private:
    void send(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(m_display, keyCode(sym), down, CurrentTime);
        XSync(m_display, False);
    }
    Display* m_display;
};
