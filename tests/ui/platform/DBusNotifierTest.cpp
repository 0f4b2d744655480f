#include "platform/desktop/DBusNotifier.h"

#include "../shell/TestApp.h"
#include "support/PrivateBus.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A notification server of our own, as the desktop runs one.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString app, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;

public slots:
    QStringList GetCapabilities()
    {
        // Announcing "body-markup" is what obliges the notifier to escape the body text.
        return {QStringLiteral("actions"), QStringLiteral("body-markup")};
    }
    // The parameter types have to match the D-Bus call, so the unused ones stay in the list
    // without names. The id returned is the new length of the list: 1 for the first notification
    // and 2 for the second.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int)
    {
        shown.append({app, summary, body, actions, hints});
        return uint(shown.size());
    }
};

} // namespace

TEST(DBusNotifier, PostsEachNotificationAndReportsClicksOnOurs)
{
    testApp();
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection server = bus.connect(QStringLiteral("server"));
    FakeNotificationServer fake;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

    DBusNotifier notifier(bus.connect(QStringLiteral("client")));
    QSignalSpy clicks(&notifier, &DBusNotifier::clicked);
    notifier.post(QStringLiteral("There is a new version 0.5 of Zembrane macOS available."),
                  QString(), QString(), QStringLiteral("https://zembrane.example/a"));
    notifier.post(QStringLiteral("Second"), QStringLiteral("R&D <b>"), QStringLiteral("body"),
                  QStringLiteral("https://zembrane.example/b"));
    ASSERT_TRUE(waitFor([&] { return fake.shown.size() == 2; }));
    EXPECT_EQ(fake.shown[0].app, QStringLiteral("Zembrane"));
    EXPECT_EQ(fake.shown[0].summary,
              QStringLiteral("There is a new version 0.5 of Zembrane macOS available."));
    EXPECT_TRUE(fake.shown[0].actions.contains(QStringLiteral("default")));
    EXPECT_EQ(fake.shown[0].hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
    // Plain text for a server that reads markup.
    EXPECT_EQ(fake.shown[1].body, QStringLiteral("R&amp;D &lt;b&gt;\nbody"));

    const auto invoke = [&](uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        server.send(signal);
    };
    invoke(99, QStringLiteral("default")); // another program's notification
    invoke(2, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("https://zembrane.example/b"));
}

TEST(DBusNotifier, MissingServiceIsLoggedOnly)
{
    testApp();
    // A desktop's notification server that its session would start on the first call, and that
    // never answers: the test's bus knows nothing of it, wherever the desktop installed it.
    QTemporaryDir desktop;
    const QString services = desktop.filePath(QStringLiteral("dbus-1/services"));
    ASSERT_TRUE(QDir().mkpath(services));
    QFile service(services + QStringLiteral("/org.freedesktop.Notifications.service"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/sleep 600\n");
    service.close();
    const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([&] {
        if (hadDataDirs)
            qputenv("XDG_DATA_DIRS", dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    });
    qputenv("XDG_DATA_DIRS", desktop.path().toUtf8() + ":/usr/local/share:/usr/share");

    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    LogCapture log;
    DBusNotifier notifier(bus.connect(QStringLiteral("client")));
    notifier.post(QStringLiteral("t"), QString(), QString(), QString());
    ASSERT_TRUE(waitFor([&] { return !log.lines.isEmpty(); }));
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Error scheduling notification: ")));
}

#include "DBusNotifierTest.moc"
