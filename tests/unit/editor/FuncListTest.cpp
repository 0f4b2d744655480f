/*
 * Fixes the size, order and texts of the command catalogue, and that the equality of its entries
 * covers the description. The list is global, so the first test empties it before and after use.
 */
#include "editor/FuncList.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(FuncList, CatalogueInItsFixedOrder)
{
    funcList.clear();
    loadFuncList();
    ASSERT_EQ(funcList.size(), 34);
    EXPECT_EQ(funcList.first(), (FuncData{"Enter", "Press the Enter (Return) key", "{Enter}"}));
    EXPECT_EQ(funcList.last(),
              (FuncData{"Switch to group", "Switch to a group", "{Group Examples}"}));
    EXPECT_EQ(funcList[23], (FuncData{"Delay", "Insert a delay (in mS)", "{Delay 100}"}));
    EXPECT_EQ(funcList[32].text, QStringLiteral("{Var1=?Question|Default}"));
    // These four stay open, with a trailing blank and no "}", because inserting them adds the
    // target and the brace.
    for (int i = 24; i <= 27; ++i) {
        EXPECT_TRUE(funcList[i].name.startsWith(QStringLiteral("Open ")));
        EXPECT_TRUE(funcList[i].text.endsWith(u' '));
        EXPECT_FALSE(funcList[i].text.contains(u'}'));
    }
    // A set drops equal entries, so a size of 34 proves there are no duplicates.
    EXPECT_EQ(QSet<FuncData>(funcList.begin(), funcList.end()).size(), 34);

    loadFuncList(); // appends, never clears
    EXPECT_EQ(funcList.size(), 68);
    funcList.clear();
}

TEST(FuncList, EntriesDifferingOnlyInDescAreDifferent)
{
    const FuncData a{"Tab", "Press the Tab key", "{Tab}"};
    FuncData b = a;
    b.desc = QStringLiteral("Another");
    EXPECT_NE(a, b);
}
