/*
 * Covers looking up a group's index by name, ignoring case and Unicode composition.
 */
#include "mainwindow/FindGroup.h"

#include <gtest/gtest.h>

TEST(FindGroup, MatchesNamesIgnoringCase)
{
    QList<GroupData> groups;
    for (const char* name : {"Work", "Mail", "work", "", "Caf\xc3\xa9", "STRASSE"})
        groups.append(GroupData(QString::fromUtf8(name)));
    struct Case
    {
        const char* name;
        int index;
    };
    // The first match wins, so "work" gives 0 although index 2 matches too. An empty name finds
    // the group with the empty name, and no match gives -1.
    const Case cases[] = {
        {"mail", 1},
        {"MAIL", 1},
        {"work", 0},
        {"", 3},
        {"nothing", -1},
        // Canonically equivalent: e with a combining accent.
        {"cafe\xcc\x81", 4},
        {"strasse", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findGroup(groups, QString::fromUtf8(c.name)), c.index) << c.name;
    EXPECT_EQ(findGroup({}, QStringLiteral("Mail")), -1);
}
