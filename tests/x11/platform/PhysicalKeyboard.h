#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <cstring>

// Plays the user's own keyboard: the server's keyboard device under the core keyboard (not an
// XTEST one), driven through XTest on a connection of its own. Its keys are down on another
// device than the one the key poster types through, as on a real desktop.
class PhysicalKeyboard
{
public:
    PhysicalKeyboard() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllDevices, &count);
        int core = -1;
        for (int i = 0; i < count; ++i) {
            if (devices[i].use == XIMasterKeyboard &&
                std::strcmp(devices[i].name, "Virtual core keyboard") == 0)
                core = devices[i].deviceid;
        }
        for (int i = 0; i < count && !m_device; ++i) {
            if (devices[i].use == XISlaveKeyboard && devices[i].attachment == core &&
                !std::strstr(devices[i].name, "XTEST"))
                m_device = XOpenDevice(m_display, static_cast<XID>(devices[i].deviceid));
        }
        XIFreeDeviceInfo(devices);
    }
    ~PhysicalKeyboard()
    {
        if (m_device)
            XCloseDevice(m_display, m_device);
        if (m_display)
            XCloseDisplay(m_display);
    }
    PhysicalKeyboard(const PhysicalKeyboard&) = delete;
    PhysicalKeyboard& operator=(const PhysicalKeyboard&) = delete;

    bool isAvailable() const { return m_device != nullptr; }
    void press(KeySym sym) { send(sym, true); }
    void release(KeySym sym) { send(sym, false); }

private:
    void send(KeySym sym, bool down)
    {
        XTestFakeDeviceKeyEvent(m_display, m_device, XKeysymToKeycode(m_display, sym),
                                down ? True : False, nullptr, 0, CurrentTime);
        XSync(m_display, False);
    }

    Display* m_display;
    XDevice* m_device = nullptr;
};
