#pragma once

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QThread>

class FakeStatusNotifierWatcher;

// A session bus of the test's own, with a StatusNotifierWatcher (the status area of a panel that
// shows icons over the bus) that the test starts, gives a host, takes it away and stops. The
// watcher answers on a thread of its own, as a panel's process would, so that the blocking
// questions of the code under test get their answers.
class StatusNotifierBus
{
public:
    StatusNotifierBus();
    ~StatusNotifierBus();

    // Empty when dbus-daemon did not start.
    QString address() const { return m_bus.address(); }
    // A connection of the code under test, named `name`.
    QDBusConnection connect(const QString& name);

    void startWatcher(bool hostRegistered);
    // A host registers or goes; the watcher tells with its signal.
    void setHost(bool registered);
    void stopWatcher();

private:
    PrivateBus m_bus;
    QThread m_thread;
    QObject m_helper; // lives on m_thread
    FakeStatusNotifierWatcher* m_watcher = nullptr;
};
