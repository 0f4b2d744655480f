#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <optional>

// Desktop notifications through org.freedesktop.Notifications on the session bus. Each
// notification is sent 0.1 s after post() and carries a default action; when the user clicks
// it, clicked() gives its link. A missing bus or service is logged ("Error scheduling
// notification: ..."), nothing else.
class DBusNotifier : public QObject, public Notifier
{
    Q_OBJECT
public:
    explicit DBusNotifier(QObject* parent = nullptr);
    // On another bus (tests run their own).
    explicit DBusNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    void post(const QString& title, const QString& subtitle, const QString& body,
              const QString& link) override;

signals:
    void clicked(const QString& link);

private slots:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    void send(const QString& title, const QString& subtitle, const QString& body,
              const QString& link);

    void notify(const QString& title, const QString& subtitle, const QString& body,
                const QString& link);

    QDBusConnection m_bus;
    std::optional<bool> m_bodyIsMarkup;
    QHash<uint, QString> m_links; // our notifications still shown, by the server's id
};
