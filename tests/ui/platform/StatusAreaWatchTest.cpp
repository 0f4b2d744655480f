#include "../shell/TestApp.h"
#include "platform/desktop/DBusStatusAreaWatch.h"
#include "support/FakeStatusAreaWatch.h"
#include "support/StatusNotifierBus.h"
#include "support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

namespace {

// What a watch told, in order.
struct Reports
{
    std::vector<bool> told;
    std::function<void(bool)> sink()
    {
        return [this](bool present) { told.push_back(present); };
    }
    bool waitForCount(size_t count)
    {
        return waitFor([&] { return told.size() >= count; }) && told.size() == count;
    }
};

// Anything the bus had for `client` before now has been handed out.
void settle(QDBusConnection client)
{
    client.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
    QCoreApplication::processEvents();
}

} // namespace

TEST(DBusStatusAreaWatch, FollowsAWatcherThatComesGetsAHostLosesItAndGoes)
{
    testApp();
    StatusNotifierBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    DBusStatusAreaWatch watch(client, nullptr);
    Reports reports;
    ASSERT_TRUE(watch.start(reports.sink()));

    // A watcher without a host shows no icon.
    bus.startWatcher(false);
    settle(client);
    bus.setHost(true);
    ASSERT_TRUE(reports.waitForCount(1));
    bus.setHost(false);
    ASSERT_TRUE(reports.waitForCount(2));
    bus.setHost(true);
    ASSERT_TRUE(reports.waitForCount(3));
    // The panel quits, and starts again with its host.
    bus.stopWatcher();
    ASSERT_TRUE(reports.waitForCount(4));
    bus.startWatcher(true);
    ASSERT_TRUE(reports.waitForCount(5));
    // A host that registers while there is one already changes nothing.
    bus.setHost(true);
    bus.stopWatcher();
    ASSERT_TRUE(reports.waitForCount(6));
    EXPECT_EQ(reports.told, (std::vector<bool>{true, false, true, false, true, false}));
}

// As Qt's icon does: over the bus when the bus has a status area at start, else in the XEmbed
// tray, for good.
TEST(DBusStatusAreaWatch, FollowsTheTrayTheIconIsShownIn)
{
    testApp();
    struct Case
    {
        const char* name;
        bool watcherAtStart;
        bool hostAtStart;
        bool followsBus;
    };
    for (const Case& c : {Case{"no watcher", false, false, false},
                          Case{"a watcher without a host", true, false, false},
                          Case{"a watcher with a host", true, true, true}}) {
        SCOPED_TRACE(c.name);
        StatusNotifierBus bus;
        ASSERT_FALSE(bus.address().isEmpty());
        if (c.watcherAtStart)
            bus.startWatcher(c.hostAtStart);
        QDBusConnection client = bus.connect(QStringLiteral("client"));
        FakeStatusAreaWatch xembed;
        DBusStatusAreaWatch watch(client, &xembed);
        Reports reports;
        ASSERT_TRUE(watch.start(reports.sink()));
        EXPECT_EQ(xembed.starts, c.followsBus ? 0 : 1);

        // The bus's status area goes and comes, with its host.
        const auto step = [&](const std::function<void()>& change, size_t count) {
            change();
            if (c.followsBus)
                return reports.waitForCount(count);
            settle(client);
            return reports.told.empty();
        };
        ASSERT_TRUE(step([&] { bus.stopWatcher(); }, 1));
        ASSERT_TRUE(step([&] { bus.startWatcher(true); }, 2));
        ASSERT_TRUE(step([&] { bus.setHost(false); }, 3));
        ASSERT_TRUE(step([&] { bus.setHost(true); }, 4));
        if (c.followsBus) {
            EXPECT_EQ(reports.told, (std::vector<bool>{false, true, false, true}));
        } else {
            xembed.report(false);
            EXPECT_EQ(reports.told, (std::vector<bool>{false}));
        }
    }
}
