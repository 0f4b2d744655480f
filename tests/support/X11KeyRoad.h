#pragma once

#include "platform/Services.h"
#include "platform/qt/EventLoopSleeper.h"
#include "platform/x11/OwnEventRecord.h"
#include "platform/x11/XKeyPoster.h"
#include "platform/x11/XKeyWatch.h"
#include "platform/x11/XKeyboardLayout.h"
#include "support/ReceiverProcess.h"
#include "typing/KeyTables.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The program's key road on the test's X server: keys posted, the layout read and the keyboard
// watched through X11, and the key receiver, pumped by this process's event loop, to type into.
// Only for x11 tests, which link the X11 layer and the typing tables.
class X11KeyRoad
{
protected:
    // Starts the receiver and puts the road behind the services.
    void startKeyRoad()
    {
        OwnEventRecord::instance().clear();
        ASSERT_TRUE(receiver.start());
        receiver.pump = [] { QCoreApplication::processEvents(); };
        ASSERT_TRUE(poster.isAvailable());
        services().keyPoster = &poster;
        services().keyboardLayout = &layout;
        services().keyWatch = &watch;
        services().sleeper = &sleeper;
        buildKeyboardLayoutTable();
    }

    ReceiverProcess receiver;
    XKeyPoster poster;
    XKeyboardLayout layout;
    XKeyWatch watch;
    EventLoopSleeper sleeper;
};
