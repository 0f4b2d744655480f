#include "MenusFixture.h"
#include "mainwindow/ButtonCell.h"
#include "mainwindow/ButtonMenu.h"
#include "mainwindow/GroupMenu.h"
#include "mainwindow/HeaderCell.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTextDocumentFragment>

namespace {

const QString odd = QStringLiteral("R&D <b>x</b>");

} // namespace

TEST_F(MenusFixture, GroupMenuEntriesWithOneAndTwoGroups)
{
    struct Case
    {
        QList<GroupData> groups;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {{makeGroup(odd, 1)}, false},
        {{makeGroup(odd, 1), makeGroup("B", 1)}, true},
    };
    for (const Case& c : cases) {
        setGroups(c.groups);
        MainView& v = open(false);
        const QString off = c.deleteEnabled ? QString() : QStringLiteral(" | off");
        EXPECT_EQ(describe(GroupMenu(v, *info).model().entries()),
                  (QStringList{
                      "New group | Create a new group",
                      "Rename group | Rename the 'R&D <b>x</b>' group",
                      "Delete group | Delete the 'R&D <b>x</b>' group" + off,
                      "-",
                      "Share | Import or export group",
                      "  Export group | Export 'R&D <b>x</b>' group to file",
                      "  Import group | Import group from file",
                      "Arrange | Arrange groups & buttons",
                      "-",
                      "Cancel | Close group menu",
                  }));
    }
}

TEST_F(MenusFixture, ButtonMenuEntriesWithOneAndTwoButtons)
{
    for (int buttons : {1, 2}) {
        GroupData shown = makeGroup("Mail", buttons);
        shown.buttons[0].name = odd;
        setGroups({makeGroup("A", 1), shown, makeGroup("C & D", 1)}, 1);
        info->updateSettings([](SettingsData& s) {
            s.favTextColors = {2, 0};
            s.favBackColors = {7, 14};
        });
        MainView& v = open(false);
        const QString off = buttons >= 2 ? QString() : QStringLiteral(" | off");
        EXPECT_EQ(describe(ButtonMenu(v, *info, 0).model().entries()),
                  (QStringList{
                      "New button | Create a new button",
                      "Edit button | Edit the 'R&D <b>x</b>' button",
                      "Delete button | Delete the 'R&D <b>x</b>' button" + off,
                      "-",
                      "Move to group | Move the 'R&D <b>x</b>' button" + off,
                      "  A | ",
                      "  Mail |  | off",
                      "  C & D | ",
                      "Copy to group | Copy the 'R&D <b>x</b>' button",
                      "  A | ",
                      "  Mail | ",
                      "  C & D | ",
                      "-",
                      "Button size & columns | Change button size and columns",
                      "Button color | Change text and button color",
                      "  Yellow on Blue | Favorite color #1",
                      "  Red on White | Favorite color #2",
                      "  -",
                      "  Color editor | Open button color editor",
                      "-",
                      "Cancel | Close button menu",
                  }))
            << buttons << " buttons";
    }
}

TEST_F(MenusFixture, BadFavouritePairsAreLeftOutAndUnequalListsEndAtTheShorter)
{
    setGroups({makeGroup("A", 1)});
    info->updateSettings([](SettingsData& s) {
        s.favTextColors = {2, 99, 3, -1, 4};
        s.favBackColors = {7, 1, 17, 5};
    });
    MainView& v = open(false);
    const MenuModel model = ButtonMenu(v, *info, 0).model();
    EXPECT_EQ(describe(model.find("Button color")->submenu),
              (QStringList{"Yellow on Blue | Favorite color #1", "-",
                           "Color editor | Open button color editor"}));
    info->updateSettings([](SettingsData& s) { s.favTextColors.clear(); });
    EXPECT_EQ(describe(ButtonMenu(v, *info, 0).model().find("Button color")->submenu),
              (QStringList{"-", "Color editor | Open button color editor"}));
}

TEST_F(MenusFixture, RightClicksOpenTheMenusOnlyWhileTheMainWindowIsFree)
{
    setGroups({makeGroup("A", 2)});
    MainView& v = open();
    // A right click on the group name goes through the header's context-menu request.
    QContextMenuEvent onName(QContextMenuEvent::Mouse, QPoint(2, 2),
                             v.headerCell()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(v.headerCell(), &onName);
    auto* groupMenu = v.findChild<QMenu*>();
    ASSERT_NE(groupMenu, nullptr);
    EXPECT_TRUE(groupMenu->isVisible());
    EXPECT_EQ(groupMenu->actions().value(0)->text(), QStringLiteral("New group"));
    groupMenu->close();

    // A right click on a cell goes through its context-menu request.
    ButtonCell* cell = v.buttonCell(1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            cell->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(cell, &event);
    auto* buttonMenu = v.findChild<QMenu*>();
    ASSERT_NE(buttonMenu, nullptr);
    EXPECT_TRUE(buttonMenu->isVisible());
    EXPECT_EQ(buttonMenu->actions().value(1)->text(), QStringLiteral("Edit button"));
    EXPECT_EQ(buttonMenu->actions().value(1)->toolTip(), QStringLiteral("Edit the 'A1' button"));
    buttonMenu->close();

    info->setDisableMain(true);
    EXPECT_EQ(v.showGroupContextMenu(QPoint()), nullptr);
    EXPECT_EQ(v.showButtonContextMenu(0, QPoint()), nullptr);
}

namespace {

// Every action of a menu and its submenus.
QList<QAction*> allActions(const QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out.append(a);
        if (a->menu())
            out.append(allActions(a->menu()));
    }
    return out;
}

// A tooltip as the user reads it.
QString shownToolTip(const QAction* action)
{
    const QString tip = action->toolTip();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

TEST_F(MenusFixture, DrawnMenusShowWholeDescriptionsAndStayOnTheScreenWithLongNames)
{
    const QString longName = QString(QStringLiteral("Long&<i>name")).repeated(25);
    for (const QString& name : {QStringLiteral("Mail"), longName}) {
        GroupData shown = makeGroup(name, 2);
        shown.buttons[0].name = name;
        setGroups({shown, makeGroup("B", 1)});
        MainView& v = open(false);
        const int screenWidth = v.screen()->availableGeometry().width();
        std::unique_ptr<QMenu> groupMenu(GroupMenu(v, *info).model().toMenu(nullptr));
        std::unique_ptr<QMenu> buttonMenu(ButtonMenu(v, *info, 0).model().toMenu(nullptr));
        for (QMenu* menu : {groupMenu.get(), buttonMenu.get()}) {
            for (QAction* a : allActions(menu)) {
                QMenu* owner = qobject_cast<QMenu*>(a->parent());
                if (a->menu())
                    owner = qobject_cast<QMenu*>(a->menu()->parent());
                ASSERT_NE(owner, nullptr);
                EXPECT_LT(owner->sizeHint().width(), screenWidth) << a->text().toStdString();
                const QString description = menuDescription(a);
                // A description is drawn whole unless it holds the long name; the tooltip
                // always holds it whole.
                if (!description.isEmpty()) {
                    EXPECT_EQ(menuDescriptionCut(owner, a), description.contains(longName))
                        << description.toStdString();
                    EXPECT_EQ(shownToolTip(a), description);
                }
            }
        }
        // In the group lists the long name is cut short; its tooltip holds it whole.
        QMenu* copyList = nullptr;
        for (QAction* a : buttonMenu->actions()) {
            if (a->text() == QStringLiteral("Copy to group"))
                copyList = a->menu();
        }
        ASSERT_NE(copyList, nullptr);
        QAction* first = copyList->actions().value(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(shownToolTip(first), name);
        EXPECT_EQ(first->text() == QString(name).replace("&", "&&"), name == "Mail");
    }
}

TEST_F(MenusFixture, TheDividerBeforeTheColourEditorShowsAlsoWithoutFavourites)
{
    setGroups({makeGroup("A", 1)});
    // The colour of the drawn divider line, at the middle of its entry.
    const auto dividerLine = [&](const QList<int64_t>& favourites) {
        info->updateSettings([&](SettingsData& s) {
            s.favTextColors = favourites;
            s.favBackColors = favourites;
        });
        MainView& v = open(false);
        std::unique_ptr<QMenu> menu(ButtonMenu(v, *info, 0).model().toMenu(nullptr));
        QMenu* colors = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text() == QStringLiteral("Button color"))
                colors = a->menu();
        }
        EXPECT_NE(colors, nullptr);
        if (!colors)
            return QRgb();
        colors->popup(QPoint(100, 100));
        QAction* divider = colors->actions().value(favourites.size());
        EXPECT_TRUE(divider && divider->isSeparator());
        const QImage image = colors->grab().toImage();
        colors->hide();
        return image.pixel(colors->actionGeometry(divider).center());
    };
    const QRgb betweenEntries = dividerLine({2});
    EXPECT_NE(betweenEntries, QColor(Qt::white).rgb());
    // First in the menu, it is drawn as it is between two entries, off the menu's frame.
    EXPECT_EQ(dividerLine({}), betweenEntries);
}
