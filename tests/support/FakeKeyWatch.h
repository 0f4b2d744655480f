#pragma once

#include "platform/Keyboard.h"

#include <QList>

// A keyboard watch the test drives by hand. `refuseStart` makes start() fail, as a server
// without the needed extension would.
class FakeKeyWatch : public KeyWatch
{
public:
    bool start(Handlers handlers) override;
    bool isRunning() const override { return m_running; }
    void catchUp() override;

    void releaseKey(int keyCode, bool own = false);
    void changeFlags(uint64_t flags, bool own = false);

    bool refuseStart = false;
    int startCalls = 0;
    // Each catch-up, with whether the user's keys were still blocked at that moment.
    QList<bool> catchUpsBlocked;

private:
    Handlers m_handlers;
    bool m_running = false;
};
