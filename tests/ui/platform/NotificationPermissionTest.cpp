/*
 * Asks for notification permission on a bus without a notification service, then again after the
 * test has registered one, and expects the answer to change from refused to granted. The bus is a
 * private daemon whose configuration is a trimmed copy of the system's session file, so that
 * nothing starts a real service on demand.
 */
#include "platform/desktop/DBusNotificationPermission.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bus of the test's own that knows no services to start, so that only what the test
// registers is there.
class BareBus
{
public:
    BareBus()
    {
        // The session bus's own configuration without its folders of services to start.
        QFile standard(QStringLiteral("/usr/share/dbus-1/session.conf"));
        QFile config(dir.filePath("bus.conf"));
        // Returning early leaves address empty, and the test stops at its check of it.
        if (!standard.open(QIODevice::ReadOnly) || !config.open(QIODevice::WriteOnly))
            return;
        QByteArray text = standard.readAll();
        // The replacements match the exact spelling of the tags, including the space before the
        // slash.
        text.replace("<standard_session_servicedirs />", "");
        text.replace("<listen>unix:tmpdir=/tmp</listen>",
                     "<listen>unix:tmpdir=" + dir.path().toUtf8() + "</listen>");
        config.write(text);
        // Closing writes out buffered text, so the daemon reads the whole file.
        config.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
        if (daemon.waitForStarted() && daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~BareBus()
    {
        for (const char* name : {"service", "client"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(address, name);
    }

    // Declared before daemon and therefore destroyed after it, since the configuration and the
    // socket lie in this folder.
    QTemporaryDir dir;
    QProcess daemon;
    QString address;
};

struct Answer
{
    bool granted = false;
    QString error;
};

Answer ask(NotificationPermission& permission)
{
    Answer a;
    // Works only with a request() that calls back before it returns: the answer is read right
    // afterwards, and the callback holds a reference to this local.
    permission.request([&](bool granted, const QString& error) { a = {granted, error}; });
    return a;
}

} // namespace

TEST(NotificationPermission, GrantedOnlyWhileTheBusHasANotificationService)
{
    // A process may have just one application object, and another test may have made it already.
    // QCoreApplication keeps references to argc and argv, so they are static and outlive this
    // block.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    BareBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    DBusNotificationPermission permission(bus.connect(QStringLiteral("client")));

    Answer before = ask(permission);
    EXPECT_FALSE(before.granted);
    EXPECT_TRUE(before.error.contains("org.freedesktop.Notifications"));

    QDBusConnection service = bus.connect(QStringLiteral("service"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    // The same permission object is asked again, so it must look at the bus on each request and
    // not remember the first answer.
    Answer after = ask(permission);
    EXPECT_TRUE(after.granted);
    EXPECT_TRUE(after.error.isEmpty());
}
