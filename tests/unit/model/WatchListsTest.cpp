#include "model/WatchLists.h"

#include "model/Info.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

ButtonData button(const QString& shortText, int64_t shortKey)
{
    ButtonData b;
    b.name = QStringLiteral("b");
    b.shortText = shortText;
    b.shortKey = shortKey;
    return b;
}

GroupData group(QList<ButtonData> buttons, int64_t ownShortKey = 0)
{
    GroupData g(QStringLiteral("g"));
    g.buttons = std::move(buttons);
    g.shortKey = ownShortKey;
    return g;
}

struct Rebuild
{
    std::optional<bool> hasEntries;
    std::vector<std::tuple<QString, int, int>> strings;
    std::vector<std::tuple<int64_t, int, int>> keys;
};

Rebuild rebuild(Info& info)
{
    Rebuild r;
    QObject context;
    QObject::connect(&info, &Info::watchListsRebuilt, &context,
                     [&](bool hasEntries) { r.hasEntries = hasEntries; });
    info.updateWatchLists();
    for (const WatchString& w : watchStrings)
        r.strings.emplace_back(w.watchString, w.group, w.button);
    for (const WatchKey& w : watchKeys)
        r.keys.emplace_back(w.watchKey, w.group, w.button);
    return r;
}

TEST(WatchLists, NothingToWatchLeavesBothListsEmpty)
{
    watchStrings.push_back({QStringLiteral("old"), 0, 0});
    watchKeys.push_back({0x228, 0, 0});
    Info info;
    Rebuild r = rebuild(info);
    EXPECT_EQ(r.hasEntries, false);
    EXPECT_TRUE(r.strings.empty());
    EXPECT_TRUE(r.keys.empty());

    // A group's own combination takes no part.
    info.setGroups({group({button({}, 0), button({}, 0)}, 0x228)});
    r = rebuild(info);
    EXPECT_EQ(r.hasEntries, false);
    EXPECT_TRUE(r.strings.empty());
    EXPECT_TRUE(r.keys.empty());
}

TEST(WatchLists, EntriesFollowGroupThenButtonOrder)
{
    Info info;
    info.setGroups({
        group({button({}, 0)}),
        group({button({}, 0), button({}, 0)}),
        group({button(QStringLiteral("sig"), 0x228), button(QStringLiteral(" "), 0)}),
        group({button(QStringLiteral("sig"), -5), button({}, 0x628)}),
    });
    const Rebuild r = rebuild(info);
    EXPECT_EQ(r.hasEntries, true);
    const std::vector<std::tuple<QString, int, int>> strings = {
        {QStringLiteral("sig"), 2, 0}, {QStringLiteral(" "), 2, 1}, {QStringLiteral("sig"), 3, 0}};
    const std::vector<std::tuple<int64_t, int, int>> keys = {
        {0x228, 2, 0}, {-5, 3, 0}, {0x628, 3, 1}};
    EXPECT_EQ(r.strings, strings);
    EXPECT_EQ(r.keys, keys);
}

TEST(WatchLists, RebuildAfterDeletingAGroupShiftsLaterIndices)
{
    Info info;
    info.setGroups({group({button(QStringLiteral("a"), 0)}),
                    group({button(QStringLiteral("b"), 0)}),
                    group({button({}, 0), button(QStringLiteral("c"), 0x300)})});
    rebuild(info);
    info.updateGroups([](QList<GroupData>& groups) { groups.removeAt(0); });
    const Rebuild r = rebuild(info);
    const std::vector<std::tuple<QString, int, int>> strings = {{QStringLiteral("b"), 0, 0},
                                                                {QStringLiteral("c"), 1, 1}};
    const std::vector<std::tuple<int64_t, int, int>> keys = {{0x300, 1, 1}};
    EXPECT_EQ(r.strings, strings);
    EXPECT_EQ(r.keys, keys);
}

} // namespace
