#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual QString text() = 0;
    virtual void setText(const QString& text) = 0;
};

// Opens documents through the desktop. Nothing goes through a shell.
class Opener
{
public:
    virtual ~Opener() = default;
    virtual bool openUrl(const QUrl& url) = 0;  // files, folders, websites
    virtual bool openApplication(const QString& name) = 0;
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
