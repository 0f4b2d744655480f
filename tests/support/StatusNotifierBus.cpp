#include "support/StatusNotifierBus.h"

#include <QDBusMessage>
#include <QMetaObject>

namespace {
const QString watcherConnection = QStringLiteral("status-notifier-watcher");
const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString path = QStringLiteral("/StatusNotifierWatcher");
} // namespace

// Its slots, signals and properties are what clients see on the bus. Registering an item only
// appends it to the list, duplicates included, and emits no signal.
class FakeStatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    bool host = false;
    QStringList registered;

    bool hostRegistered() const { return host; }
    QStringList items() const { return registered; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& item) { registered.append(item); }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();
};

StatusNotifierBus::StatusNotifierBus()
{
    m_helper.moveToThread(&m_thread);
    m_thread.start();
}

StatusNotifierBus::~StatusNotifierBus()
{
    stopWatcher();
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(watcherConnection);
}

QDBusConnection StatusNotifierBus::connect(const QString& name)
{
    return m_bus.connect(name);
}

void StatusNotifierBus::startWatcher(bool hostRegistered)
{
    stopWatcher();
    // Made, served and ended on its thread.
    QMetaObject::invokeMethod(
        &m_helper,
        [this, hostRegistered] {
            m_watcher = new FakeStatusNotifierWatcher;
            m_watcher->host = hostRegistered;
            QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), watcherConnection);
            bus.registerObject(path, m_watcher, QDBusConnection::ExportAllContents);
            bus.registerService(service);
        },
        Qt::BlockingQueuedConnection);
}

void StatusNotifierBus::setHost(bool registered)
{
    if (!m_watcher)
        return;
    QMetaObject::invokeMethod(
        m_watcher,
        [w = m_watcher, registered] {
            // Set before the signal goes out, so a client that reads the property in response gets
            // the new value.
            w->host = registered;
            if (registered)
                emit w->StatusNotifierHostRegistered();
            else
                emit w->StatusNotifierHostUnregistered();
        },
        Qt::BlockingQueuedConnection);
}

void StatusNotifierBus::stopWatcher()
{
    if (!m_watcher)
        return;
    QMetaObject::invokeMethod(
        &m_helper,
        [this] {
            QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), watcherConnection);
            bus.unregisterService(service);
            bus.unregisterObject(path);
            delete m_watcher;
            m_watcher = nullptr;
        },
        Qt::BlockingQueuedConnection);
}

#include "StatusNotifierBus.moc"
