/*
 * Sends notifications over the bus without waiting for the server. A post() passes through a timer
 * to send(), which first finds out how the server reads the body, and then to notify(), which
 * builds the message. The id in the server's reply ties the notification to its link in m_links; a
 * click looks the link up there, and closing the notification removes it.
 */
#include "platform/desktop/DBusNotifier.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DBusNotifier::DBusNotifier(QObject* parent) : DBusNotifier(QDBusConnection::sessionBus(), parent) {}

DBusNotifier::DBusNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // The slots are found by their text signature at run time, so a change to a slot's name or
    // parameters must be repeated here.
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

void DBusNotifier::post(const QString& title, const QString& subtitle, const QString& body,
                        const QString& link)
{
    // The texts are captured by value because the caller's references may be gone when the timer
    // fires. With this object as context, nothing is sent once it is destroyed.
    QTimer::singleShot(100, this,
                       [this, title, subtitle, body, link] { send(title, subtitle, body, link); });
}

void DBusNotifier::send(const QString& title, const QString& subtitle, const QString& body,
                        const QString& link)
{
    if (!m_bus.isConnected()) {
        logLine(QStringLiteral("Error scheduling notification: ") + m_bus.lastError().message());
        return;
    }
    // Tests whether an answer is stored, not whether it is true: a known false also skips the
    // question.
    if (m_bodyIsMarkup) {
        notify(title, subtitle, body, link);
        return;
    }
    // Ask once whether the server reads the body as markup; never block on the server.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    // Notifications sent before the first reply arrives each ask for themselves.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, subtitle, body, link](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<QStringList> reply = *w;
                // After an error the answer stays unset: this notification goes out unescaped, and
                // the next one asks again.
                if (!reply.isError())
                    m_bodyIsMarkup = reply.value().contains(QStringLiteral("body-markup"));
                w->deleteLater();
                notify(title, subtitle, body, link);
            });
}

void DBusNotifier::notify(const QString& title, const QString& subtitle, const QString& body,
                          const QString& link)
{
    // Subtitle "A" and body "B" give two lines; when either is empty, the other stands alone
    // without a line break.
    QString text = subtitle;
    if (!body.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + body;
    // A server that reads the body as markup gets it escaped: our texts are plain.
    if (m_bodyIsMarkup.value_or(false))
        text = text.toHtmlEscaped();

    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QStringList actions{QStringLiteral("default"), QStringLiteral("Open")};
    // The sound theme's sound for a new message: the sound a notification makes by default.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("zembrane")},
                            {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}};
    // The explicit uint and int fix the D-Bus types of the arguments. The 0 replaces no earlier
    // notification, and -1 leaves the display time to the server.
    call << QStringLiteral("Zembrane") << uint(0) << QString() << title << text << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, link](QDBusPendingCallWatcher* w) {
                // The id is known only from this reply, so the link is stored here; a failed call
                // leaves no entry.
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError())
                    logLine(QStringLiteral("Error scheduling notification: ") +
                            reply.error().message());
                else
                    m_links.insert(reply.value(), link);
                w->deleteLater();
            });
}

void DBusNotifier::actionInvoked(uint id, const QString& actionKey)
{
    // The signal can also concern other programs' notifications; their ids are not in m_links. The
    // link stays stored after a click, until the notification closes.
    if (actionKey != QLatin1String("default") || !m_links.contains(id))
        return;
    emit clicked(m_links.value(id));
}

void DBusNotifier::notificationClosed(uint id, uint)
{
    // Keeps m_links from growing; an id that is not in it changes nothing.
    m_links.remove(id);
}
