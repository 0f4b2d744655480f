/*
 * Checks that a message reaches the subscribers of its name while their context object lives, and
 * that the Payload readers give a value only when the stored type fits.
 */
#include "platform/MessageBus.h"

#include <gtest/gtest.h>

TEST(MessageBus, DeliversSynchronouslyToNamedSubscribersUntilContextDies)
{
    auto* ctx = new QObject;
    QList<QVariantMap> got;
    MessageBus::instance().subscribe(Messages::button, ctx,
                                     [&](const QVariantMap& m) { got.append(m); });
    // Nothing listens for this name, so the single entry below comes from the second post. No
    // event loop runs, which means the delivery happens inside post().
    MessageBus::instance().post(Messages::rollup);
    MessageBus::instance().post(Messages::button, {{"buttons", 3}});
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].value("buttons").toInt(), 3);
    delete ctx;
    MessageBus::instance().post(Messages::button, {{"buttons", 4}});
    EXPECT_EQ(got.size(), 1);
}

TEST(Payload, ReadsValuesOnlyAsTheirOwnType)
{
    // The number 3.0 is whole and reads as an int; 2.5 is not, and 1.0e300 is out of range. Text
    // such as "5" is not parsed.
    const QVariantMap m{{"whole", 3.0},   {"frac", 2.5},   {"int", 7},        {"text", "5"},
                        {"yes", true},    {"str", "Mail"}, {"big", 1.0e300}};
    EXPECT_EQ(Payload::readInt(m, "whole"), 3);
    EXPECT_EQ(Payload::readInt(m, "frac"), std::nullopt);
    EXPECT_EQ(Payload::readInt(m, "int"), 7);
    EXPECT_EQ(Payload::readInt(m, "text"), std::nullopt);
    EXPECT_EQ(Payload::readInt(m, "big"), std::nullopt);
    EXPECT_EQ(Payload::readInt(m, "missing"), std::nullopt);
    EXPECT_EQ(Payload::readDouble(m, "int"), 7.0);
    EXPECT_EQ(Payload::readDouble(m, "text"), std::nullopt);
    EXPECT_EQ(Payload::readBool(m, "yes"), true);
    EXPECT_EQ(Payload::readBool(m, "int"), std::nullopt);
    EXPECT_EQ(Payload::readString(m, "str"), QStringLiteral("Mail"));
    EXPECT_EQ(Payload::readString(m, "whole"), std::nullopt);
}
