#include "model/Info.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "support/FakeKeyWatch.h"
#include "typing/TriggerMatcher.h"

#include <gtest/gtest.h>

namespace {

class KeyWatchStart : public testing::Test
{
protected:
    void SetUp() override
    {
        services().keyWatch = &watch;
        Log::setSink([this](const QString& line) { lines << line; });
    }
    void TearDown() override
    {
        services().keyWatch = nullptr;
        Log::setSink({});
        typedText.clear();
    }

    void setButtons(const QString& shortText, int64_t shortKey)
    {
        GroupData g(QStringLiteral("Mail"));
        ButtonData b;
        b.shortText = shortText;
        b.shortKey = shortKey;
        g.buttons = {b};
        info.setGroups({g});
    }

    FakeKeyWatch watch;
    Info info;
    TriggerMatcher matcher{&info};
    QStringList lines;
};

TEST_F(KeyWatchStart, StartsOnlyOnceSomethingIsWatchedAndRetriesAfterAFailure)
{
    info.updateWatchLists();
    EXPECT_EQ(watch.startCalls, 0);
    EXPECT_TRUE(lines.isEmpty());

    watch.refuseStart = true;
    setButtons(QStringLiteral("sig"), 0);
    info.updateWatchLists();
    info.updateWatchLists();
    EXPECT_EQ(lines, QStringList({"creating tap", "failed to create tap", "creating tap",
                                  "failed to create tap"}));
    EXPECT_FALSE(matcher.tapCreated());

    watch.refuseStart = false;
    lines.clear();
    setButtons({}, 0x228);
    info.updateWatchLists();
    EXPECT_EQ(lines, QStringList({"creating tap", "tap created"}));
    EXPECT_TRUE(matcher.tapCreated());

    // Once running, rebuilds neither log nor start again, even with nothing left to watch.
    lines.clear();
    setButtons({}, 0);
    info.updateWatchLists();
    setButtons(QStringLiteral("x"), 0);
    info.updateWatchLists();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(watch.startCalls, 3);
}

TEST_F(KeyWatchStart, UserEventsArePostedAndOwnKeyUpsOnlyEmptyTheBuffer)
{
    setButtons(QStringLiteral("sig"), 0);
    info.updateWatchLists();
    QObject context;
    QList<QPair<QString, QVariantMap>> posted;
    for (const QString& name : {Messages::key, Messages::flags}) {
        MessageBus::instance().subscribe(name, &context, [&posted, name](const QVariantMap& m) {
            posted.append({name, m});
        });
    }

    watch.releaseKey(0);
    watch.changeFlags(0x20000);
    watch.changeFlags(0);
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted[0].first, Messages::key);
    EXPECT_EQ(Payload::readInt(posted[0].second, "keyValue"), 0);
    EXPECT_EQ(posted[1].first, Messages::flags);
    EXPECT_EQ(Payload::readInt(posted[1].second, "flagsValue"), 0x20000);
    EXPECT_EQ(Payload::readInt(posted[2].second, "flagsValue"), 0);

    posted.clear();
    typedText = QStringLiteral("si");
    watch.releaseKey(5, true);
    watch.changeFlags(0x40000, true);
    EXPECT_TRUE(typedText.isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

} // namespace
