/*
 * Searches a fixed list of two groups and compares the hits, each a group index followed by a
 * button index. twoGroups() places its words so that a hit must come from a caption or a text,
 * while hints and shortcuts hold words that must not count. The same list provides the bounds for
 * hitExists().
 */
#include "search/ButtonSearch.h"

#include <gtest/gtest.h>

namespace {

ButtonData button(const QString& name, const QString& text, const QString& hint = {},
                  const QString& shortText = {})
{
    ButtonData b;
    b.name = name;
    b.text = text;
    b.hint = hint;
    b.shortText = shortText;
    return b;
}

QList<GroupData> twoGroups()
{
    GroupData work(QStringLiteral("Work"));
    work.buttons = {
        button("Mail", "Dear Sir"),                     // caption
        button("Sign", "Best regards, the MAIL team"),  // text
        button("Mailbox", "my mail"),                   // caption and text
        button("Other", "x", "mail hint", "mailshort"), // hint and shortcut only
    };
    GroupData home(QStringLiteral("Home"));
    home.buttons = {
        button("Send mail", "{Enter}"),
        button(QString::fromUtf8("Caf\u00e9"), QString::fromUtf8("\u00dcber")),
    };
    return {work, home};
}

} // namespace

TEST(ButtonSearch, FindsCaptionsAndTextsInGroupThenButtonOrder)
{
    const QList<GroupData> groups = twoGroups();
    struct Case
    {
        const char* what;
        QString search;
        QList<SearchResults> hits;
    };
    // For "MAIL" the third button matches in caption and text but is listed once. The fourth has
    // the word only in its hint and shortcut, so {0, 3} is absent.
    const Case cases[] = {
        {"empty finds nothing", "", {}},
        {"nothing contains it", "zebra", {}},
        {"capitals find any case, each button once, in order",
         "MAIL",
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}}},
        {"text only", "regards", {{0, 1}}},
        {"hint alone finds nothing", "hint", {}},
        {"shortcut alone finds nothing", "mailshort", {}},
        {"a command in the text", "{enter}", {{1, 0}}},
        // "e" followed by a combining acute accent is the same text as the composed letter.
        {"canonically equivalent", QString::fromUtf8("cafe\u0301"), {{1, 1}}},
        {"non-ASCII lower-casing", QString::fromUtf8("\u00fcBER"), {{1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchButtons(groups, c.search), c.hits) << c.what;
}

TEST(ButtonSearch, AHitExistsOnlyWhileItsGroupAndButtonDo)
{
    const QList<GroupData> groups = twoGroups();
    // The second group has two buttons, so {1, 1} is the last valid hit and {1, 2} lies one past
    // the end. Negative indexes are refused as well.
    EXPECT_TRUE(hitExists(groups, {1, 1}));
    EXPECT_FALSE(hitExists(groups, {1, 2}));
    EXPECT_FALSE(hitExists(groups, {2, 0}));
    EXPECT_FALSE(hitExists(groups, {-1, 0}));
    EXPECT_FALSE(hitExists(groups, {0, -1}));
}
