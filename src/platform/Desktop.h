#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

// The desktop's services besides keys and dialogs: clipboard, opening, time, waiting,
// notifications and the active application.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual QString text() = 0;
    // False when the clipboard refused the text.
    virtual bool setText(const QString& text) = 0;
};

// Opens documents through the desktop. Nothing goes through a shell.
class Opener
{
public:
    // The outcome of launching an application: its display name when it started, else why not.
    struct Launch
    {
        bool started = false;
        QString applicationName;     // may be empty
        QString error;               // a readable description when it did not start
        bool nameIsFileName = false; // the name is the target's own file name
    };

    virtual ~Opener() = default;
    virtual bool openUrl(const QUrl& url) = 0; // files, folders, websites
    // `target`: a desktop entry (a path to a .desktop file or its id, with or without
    // ".desktop") or the path of an executable, which is started directly.
    virtual Launch openApplication(const QString& target) = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
};

class Sleeper
{
public:
    virtual ~Sleeper() = default;
    // Waits, keeping the program responsive enough to serve the clipboard it owns.
    virtual void sleepMs(int milliseconds) = 0;
};

// Local user notifications with a link.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void post(const QString& title, const QString& subtitle, const QString& body,
                      const QString& link) = 0;
};

// Reports when another application becomes active.
class ActiveWindowWatch
{
public:
    virtual ~ActiveWindowWatch() = default;
    virtual bool start(std::function<void(const QString& applicationName)> onActivated) = 0;
};

// Tells whether the desktop has a status area (a system tray) to show the program's icon in,
// and reports when one comes or goes while the program runs (a panel that quits or restarts).
class StatusAreaWatch
{
public:
    virtual ~StatusAreaWatch() = default;
    // Starts watching; `onChanged` gets each change, with whether a status area is there now.
    // False when the desktop cannot be watched: nothing is reported then.
    virtual bool start(std::function<void(bool present)> onChanged) = 0;
};
