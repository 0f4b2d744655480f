#include "platform/desktop/DBusStatusAreaWatch.h"

#include "platform/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

QDBusMessage hostQuestion()
{
    QDBusMessage m = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    m << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return m;
}

// False for an error (no watcher) as for an answer that is not a true bool.
bool hostAnswer(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant v = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return v.typeId() == QMetaType::Bool && v.toBool();
}

} // namespace

DBusStatusAreaWatch::DBusStatusAreaWatch(StatusAreaWatch* xembed, QObject* parent)
    : DBusStatusAreaWatch(QDBusConnection::sessionBus(), xembed, parent)
{
}

DBusStatusAreaWatch::DBusStatusAreaWatch(const QDBusConnection& bus, StatusAreaWatch* xembed,
                                         QObject* parent)
    : QObject(parent), m_bus(bus), m_xembed(xembed)
{
}

bool DBusStatusAreaWatch::start(std::function<void(bool)> onChanged)
{
    if (m_watcher)
        return true;
    // The question Qt asks as it makes the icon, asked the same way.
    m_present = m_bus.isConnected() && hostAnswer(m_bus.call(hostQuestion()));
    if (!m_present && m_xembed)
        return m_xembed->start(std::move(onChanged));
    if (!m_bus.isConnected()) {
        logLine(QStringLiteral("Cannot watch the status area: no session bus"));
        return false;
    }
    m_onChanged = std::move(onChanged);
    m_watcher = new QDBusServiceWatcher(watcherService, m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                ownerChanged(newOwner);
            });
    for (const char* name : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        m_bus.connect(watcherService, watcherPath, watcherService, QString::fromLatin1(name), this,
                      SLOT(hostsChanged()));
    // A watcher that came or went between the question and the watch.
    hostsChanged();
    return true;
}

void DBusStatusAreaWatch::ownerChanged(const QString& newOwner)
{
    if (!newOwner.isEmpty()) {
        hostsChanged();
        return;
    }
    ++m_asking; // an answer on its way came from the watcher that went
    set(false);
}

void DBusStatusAreaWatch::hostsChanged()
{
    // A host that goes may leave others: the watcher's property tells.
    const int asking = ++m_asking;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(hostQuestion()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, asking](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (asking == m_asking)
                    set(hostAnswer(answered->reply()));
            });
}

void DBusStatusAreaWatch::set(bool present)
{
    if (present == m_present)
        return;
    m_present = present;
    if (m_onChanged)
        m_onChanged(present);
}
