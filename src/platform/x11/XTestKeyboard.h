#pragma once

#include <array>
#include <memory>
#include <optional>

struct _XDisplay;

// The core keyboard's XTEST device, the one XTestFakeKeyEvent types through. The server keeps
// the key state of each keyboard device apart: a key down on the core keyboard may be down on
// this device (pressed through XTest) or on another one (the user's keyboard).
class XTestKeyboard
{
public:
    XTestKeyboard();
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // Finds the device. False without the input extension.
    bool open(_XDisplay* display);
    // While on, key releases on any keyboard reach the connection as events, so that a wait
    // for one can sleep on it.
    void watchReleases(bool on);
    // Lets go of the device; due before the connection closes.
    void close();
    // The device's keys as a bit vector like XQueryKeymap's; none when it could not be read.
    std::optional<std::array<char, 32>> keys() const;

private:
    struct Device;
    std::unique_ptr<Device> m_device;
};
