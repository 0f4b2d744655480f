#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

// Watches the status area of the session bus: a StatusNotifierWatcher
// (org.kde.StatusNotifierWatcher) with a host registered, which shows the icons of the
// applications that register with it.
//
// Qt shows the tray icon there when the bus has such a status area as the icon is made, and
// keeps to that for the program's life (it registers the icon again with a watcher that
// restarts); otherwise it shows the icon in the XEmbed tray. So does this watch: with a status
// area on the bus at start() it follows the bus, else it leaves the watching to `xembed`.
class DBusStatusAreaWatch : public QObject, public StatusAreaWatch
{
    Q_OBJECT
public:
    explicit DBusStatusAreaWatch(StatusAreaWatch* xembed, QObject* parent = nullptr);
    // On another bus (tests run their own).
    DBusStatusAreaWatch(const QDBusConnection& bus, StatusAreaWatch* xembed,
                        QObject* parent = nullptr);

    bool start(std::function<void(bool present)> onChanged) override;

private slots:
    void hostsChanged();

private:
    void ownerChanged(const QString& newOwner);
    void set(bool present);

    QDBusConnection m_bus;
    StatusAreaWatch* m_xembed;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_present = false;
    int m_asking = 0; // the generation of the latest question; older answers are dropped
    std::function<void(bool)> m_onChanged;
};
