#pragma once

#include "platform/NotificationPermission.h"

#include <QDBusConnection>

// Desktop notifications are allowed when the session bus has a notification service, running
// or ready to be started by the bus. There is nothing to ask the user.
class DBusNotificationPermission : public NotificationPermission
{
public:
    DBusNotificationPermission();
    explicit DBusNotificationPermission(const QDBusConnection& bus);

    void request(Answer answer) override;

private:
    QDBusConnection m_bus;
};
