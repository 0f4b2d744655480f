#pragma once

#include <sys/types.h>

// A private Xvfb server on a free display number. start() points DISPLAY at it; the server
// ends with stop(), with this object, or with the process that started it, however that ends.
class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { stop(); }

    bool start(const char* screen = "1440x900x24");
    void stop();

private:
    pid_t m_pid = 0;
};
