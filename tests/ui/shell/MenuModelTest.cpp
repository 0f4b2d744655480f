/*
 * Builds menus from MenuModel values with toMenu() and checks them as a user meets them: texts,
 * enabled state, row sizes and the moment an action runs. The resulting QActions are read through
 * entriesOf(), so an index counts entries and not dividers. An entry's action runs from the event
 * loop and not inside trigger(), so events have to be processed before its effect is checked.
 */
#include "shell/MenuModel.h"

#include "TestApp.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<QAction*> entriesOf(QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            out.append(a);
    }
    return out;
}

TEST(MenuModel, NamesShowAsTypedInTitleDescriptionAndTooltip)
{
    testApp();
    MenuModel sub;
    sub.addEntry(QStringLiteral("R&D <b>x</b>"), QString());
    MenuModel model;
    model.addEntry(QStringLiteral("Button size & columns"),
                   QStringLiteral("Edit 'R&D' <b>now</b>"));
    model.addDivider();
    // The last argument is the enabled state: false greys the entry, but its submenu is still
    // built.
    model.addSubmenu(QStringLiteral("Move"), QStringLiteral("Move it"), sub, false);

    QWidget parent;
    QMenu* menu = model.toMenu(&parent);
    const QList<QAction*> actions = entriesOf(menu);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(menu->actions().size(), 3); // with the divider

    // QMenu's text with every '&' doubled shows each as typed and makes no mnemonic.
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Button size && columns"));
    EXPECT_EQ(menuDescription(actions[0]), QStringLiteral("Edit 'R&D' <b>now</b>"));
    // The tooltip is the description, escaped so that "<b>" is not bold.
    EXPECT_NE(actions[0]->toolTip(), QStringLiteral("Edit 'R&D' <b>now</b>"));
    EXPECT_TRUE(actions[0]->toolTip().contains(QStringLiteral("&lt;b&gt;now&lt;/b&gt;")));
    EXPECT_TRUE(actions[0]->isEnabled());

    ASSERT_NE(actions[1]->menu(), nullptr);
    EXPECT_FALSE(actions[1]->isEnabled());
    const QList<QAction*> inner = entriesOf(actions[1]->menu());
    ASSERT_EQ(inner.size(), 1);
    // The doubling of '&' reaches submenus too, while the tags stay as they are in an action's
    // text.
    EXPECT_EQ(inner[0]->text(), QStringLiteral("R&&D <b>x</b>"));
    EXPECT_TRUE(menuDescription(inner[0]).isEmpty());
}

TEST(MenuModel, DescribedEntryIsTallerAndPaints)
{
    testApp();
    MenuModel model;
    model.addEntry(QStringLiteral("One line"), QString());
    model.addEntry(QStringLiteral("Two lines"), QStringLiteral("A longer description line below"));
    QWidget parent;
    QMenu* menu = model.toMenu(&parent);
    // popup() returns at once, where exec() would block here until the menu closed.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QList<QAction*> actions = entriesOf(menu);
    const QRect plain = menu->actionGeometry(actions[0]);
    const QRect described = menu->actionGeometry(actions[1]);
    EXPECT_GT(described.height(), plain.height());
    // Only the start of the description is measured, a loose lower bound that leaves room for a
    // smaller font than the menu's.
    EXPECT_GE(described.width(),
              QFontMetrics(menu->font()).horizontalAdvance(QStringLiteral("A longer description")));
    // With the described entry active, grab() paints the menu into a pixmap, so the highlighted
    // drawing runs as well.
    menu->setActiveAction(actions[1]);
    EXPECT_FALSE(menu->grab().isNull());
    menu->close();
}

TEST(MenuModel, ActionRunsAfterTheMenuClosedAndEmptyActionOnlyCloses)
{
    testApp();
    int runs = 0;
    MenuModel model;
    model.addEntry(QStringLiteral("Go"), QStringLiteral("Do it"), [&runs] { ++runs; });
    model.addEntry(QStringLiteral("Cancel"), QStringLiteral("Close menu"));
    QWidget parent;
    QMenu* menu = model.toMenu(&parent);
    const QList<QAction*> actions = entriesOf(menu);
    actions[0]->trigger();
    // Still 0 straight after the trigger: the action is only queued, so that the menu can close
    // first.
    EXPECT_EQ(runs, 0);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    // This entry was added without an action, so triggering it must leave the count at 1.
    actions[1]->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    EXPECT_NE(model.find(QStringLiteral("Cancel")), nullptr);
    EXPECT_EQ(model.find(QStringLiteral("Missing")), nullptr);
}

} // namespace
