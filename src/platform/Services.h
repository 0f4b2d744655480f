#pragma once

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/LoginItem.h"
#include "platform/NotificationPermission.h"

#include <functional>

// The platform services of the running program. Start-up fills them with the X11, desktop and
// Qt implementations; tests fill them with the recording in-memory ones (tests/support).
struct Services
{
    Dialogs* dialogs = nullptr;
    KeyboardLayout* keyboardLayout = nullptr;
    KeyPoster* keyPoster = nullptr;
    KeyWatch* keyWatch = nullptr;
    Clipboard* clipboard = nullptr;
    Opener* opener = nullptr;
    Clock* clock = nullptr;
    Sleeper* sleeper = nullptr;
    Notifier* notifier = nullptr;
    ActiveWindowWatch* activeWindowWatch = nullptr;
    StatusAreaWatch* statusAreaWatch = nullptr;
    LoginItem* loginItem = nullptr;
    NotificationPermission* notificationPermission = nullptr;
    // Opens the user manual (the shell provides it; the first run calls it).
    std::function<void()> openUserManual;
};

Services& services();

// The time of the services' clock, or the system's when none is set.
QDateTime currentTime();
