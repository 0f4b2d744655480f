/*
 * Decides from what the session bus reports and calls the answer before request() returns, so a
 * caller must be ready for it at once.
 */
#include "platform/desktop/DBusNotificationPermission.h"

#include <QDBusConnectionInterface>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
}

DBusNotificationPermission::DBusNotificationPermission() : m_bus(QDBusConnection::sessionBus()) {}

DBusNotificationPermission::DBusNotificationPermission(const QDBusConnection& bus) : m_bus(bus) {}

void DBusNotificationPermission::request(Answer answer)
{
    QDBusConnectionInterface* daemon = m_bus.isConnected() ? m_bus.interface() : nullptr;
    if (!daemon) {
        answer(false, QStringLiteral("There is no session bus."));
        return;
    }
    // Both questions wait for the bus's reply; the second is asked only when the service is not
    // running yet.
    if (daemon->isServiceRegistered(service).value() ||
        daemon->activatableServiceNames().value().contains(service)) {
        answer(true, QString());
        return;
    }
    answer(false, QStringLiteral("The session bus has no notification service (%1).").arg(service));
}
