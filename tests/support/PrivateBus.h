#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon with a configuration written here, whose only
// folder of services to start on demand is an empty one of its own. The services that the
// system or a desktop installed (a notification server among them) are unknown to it, so a
// call to a name that nobody owns fails at once instead of starting such a service and waiting
// for it.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when dbus-daemon did not start.
    QString address() const { return m_address; }
    // A connection named `name`, closed when the bus ends.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
