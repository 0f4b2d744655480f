/*
 * Finds the XTEST slave of the core keyboard through XInput 2, opens it and reads its own key
 * state, apart from other keyboards. open() has to succeed first: until then, and after close(),
 * watchReleases() does nothing and keys() returns no value. The display pointer is kept but not
 * owned.
 */
#include "platform/x11/XTestKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <cstring>

struct XTestKeyboard::Device
{
    Display* display;
    XDevice* device;
};

XTestKeyboard::XTestKeyboard() = default;

XTestKeyboard::~XTestKeyboard()
{
    close();
}

void XTestKeyboard::close()
{
    if (m_device)
        XCloseDevice(m_device->display, m_device->device);
    m_device.reset();
}

bool XTestKeyboard::open(Display* display)
{
    // major and minor carry the wanted version 2.0 in and the server's version out.
    int opcode, event, error, major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2)
        return false;

    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    if (!devices)
        return false;
    // The master is looked up first because a slave's attachment holds the id of its master.
    int core = -1;
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XIMasterKeyboard &&
            std::strcmp(devices[i].name, "Virtual core keyboard") == 0)
            core = devices[i].deviceid;
    }
    int id = -1;
    for (int i = 0; i < count && id < 0; ++i) {
        if (devices[i].use == XISlaveKeyboard && devices[i].attachment == core &&
            std::strstr(devices[i].name, "XTEST"))
            id = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    if (id < 0)
        return false;
    XDevice* device = XOpenDevice(display, static_cast<XID>(id));
    if (!device)
        return false;
    m_device = std::make_unique<Device>(Device{display, device});
    return true;
}

void XTestKeyboard::watchReleases(bool on)
{
    if (!m_device)
        return;
    // An all-zero mask, sent when `on` is false, ends the selection.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on)
        XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    XISelectEvents(m_device->display, DefaultRootWindow(m_device->display), &mask, 1);
}

std::optional<std::array<char, 32>> XTestKeyboard::keys() const
{
    if (!m_device)
        return std::nullopt;
    // The reply is allocated by Xlib, so it is freed once the keys are copied out.
    XDeviceState* state = XQueryDeviceState(m_device->display, m_device->device);
    if (!state)
        return std::nullopt;
    std::optional<std::array<char, 32>> out;
    const XInputClass* c = state->data;
    for (int i = 0; i < state->num_classes; ++i) {
        if (c->c_class == KeyClass) {
            const auto* k = reinterpret_cast<const XKeyState*>(c);
            out.emplace();
            // 32 bytes hold one bit for each of 256 keycodes: keycode 38 is bit 6 of byte 4.
            std::memcpy(out->data(), k->keys, out->size());
        }
        // Classes differ in size, so the next one is reached by this one's length in bytes.
        c = reinterpret_cast<const XInputClass*>(reinterpret_cast<const char*>(c) + c->length);
    }
    XFreeDeviceState(state);
    return out;
}
