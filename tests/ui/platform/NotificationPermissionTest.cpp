#include "platform/desktop/DBusNotificationPermission.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

namespace {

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
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    // Only what the test registers is on its bus.
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    DBusNotificationPermission permission(bus.connect(QStringLiteral("client")));

    Answer before = ask(permission);
    EXPECT_FALSE(before.granted);
    EXPECT_TRUE(before.error.contains("org.freedesktop.Notifications"));

    QDBusConnection service = bus.connect(QStringLiteral("service"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    Answer after = ask(permission);
    EXPECT_TRUE(after.granted);
    EXPECT_TRUE(after.error.isEmpty());
}
