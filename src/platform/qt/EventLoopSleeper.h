#pragma once

#include "platform/Desktop.h"

// Waits while the Qt event loop goes on serving the X connection, so the clipboard this program
// owns is answered during a delay ("{Var1 SetClip}{Ctrl v}" pastes). User input and socket
// notifiers (the keyboard watch) wait until the typing is over, so nothing starts typing in
// the middle of a text. Without a Qt application it sleeps plainly.
class EventLoopSleeper : public Sleeper
{
public:
    void sleepMs(int milliseconds) override;
};
