/*
 * Checks the in-memory store: its starting values, the changed signal, the dirty flag and the
 * groups generation counter. Setters report a write even when the value stays the same, and the
 * generation tells replaced or reshaped group lists from edits inside a group.
 */
#include "model/Info.h"

#include <gtest/gtest.h>

TEST(Info, FreshStoreDefaults)
{
    Info info;
    EXPECT_TRUE(info.groups().isEmpty());
    EXPECT_EQ(info.settings(), SettingsData());
    EXPECT_EQ(info.settings().numGroups, 1);
    EXPECT_EQ(info.settings().lastCheck, distantPast());
    EXPECT_EQ(info.editGroup() + info.editButton() + info.hintGroup() + info.hintButton() +
                  info.sizeGroup() + info.arrangeGroup(),
              0);
    EXPECT_FALSE(info.editNew() || info.hintActive() || info.disableMain() || info.isDirty());
}

TEST(Info, EveryWriteNotifiesAndOnlyStoredPropertiesMakeItDirty)
{
    Info info;
    QList<Info::Property> seen;
    QObject::connect(&info, &Info::changed, [&](Info::Property p) { seen.append(p); });
    // Both values equal the defaults, yet each call must emit changed. Neither property is a
    // stored one, so the store stays clean.
    info.setHintActive(false);
    info.setEditGroup(0);
    EXPECT_EQ(seen, (QList<Info::Property>{Info::Property::HintActive, Info::Property::EditGroup}));
    EXPECT_FALSE(info.isDirty());
    // Writing back the very same settings is enough to make the store dirty.
    info.setSettings(info.settings());
    EXPECT_TRUE(info.isDirty());
    info.updateGroups([](QList<GroupData>& g) { g.append(GroupData(QStringLiteral("x"))); });
    EXPECT_EQ(seen.last(), Info::Property::Groups);
    EXPECT_EQ(info.groups().first().columns, 1);
}

TEST(Info, GenerationMovesOnReplacementAndReshapeOnly)
{
    Info info;
    const quint64 start = info.groupsGeneration();
    info.updateGroups([](QList<GroupData>& g) { g.append(GroupData(QStringLiteral("x"))); },
                      Info::GroupsChange::Reshape);
    const quint64 reshaped = info.groupsGeneration();
    EXPECT_GT(reshaped, start);
    // Without the Reshape argument the counter stands still, so code that changes the list's shape
    // has to pass it. setGroups moves the counter even for an equal list.
    info.updateGroups([](QList<GroupData>& g) { g[0].name = QStringLiteral("y"); });
    EXPECT_EQ(info.groupsGeneration(), reshaped);
    info.setGroups(info.groups());
    EXPECT_GT(info.groupsGeneration(), reshaped);
}
