/*
 * Runs entries of the button menu on a store and an open main window, and checks what they leave
 * behind: the groups, the trigger list, the cells shown, and whether the data file was written or
 * the store only marked dirty. A test sets the groups, opens the window and then builds a new
 * ButtonMenu for a button index before each choice, since a choice can shift the indices. Where a
 * test saves before a change, a dirty store afterwards speaks for that change alone. For the
 * entries that open editors, plain widgets are registered as scenes, so the same entries run with
 * and without a window to open.
 */
#include "mainwindow/ButtonMenu.h"

#include "MenusFixture.h"
#include "mainwindow/ButtonCell.h"
#include "model/WatchLists.h"
#include "shell/Scenes.h"

#include <QSet>

namespace {

// Registers a stand-in window for a scene, so that opening it by identifier works.
void registerStandIn(const QString& identifier)
{
    Scene scene;
    scene.identifier = identifier;
    scene.title = identifier;
    scene.factory = [] { return new QWidget; };
    Scenes::registerScene(scene);
}

// Gives the buttons consecutive combinations: withKeys("A", 3, 1) sets 0x40001, 0x40002 and
// 0x40003. Groups used together need ranges that do not overlap, or an entry that names the wrong
// button could still match by its key.
GroupData withKeys(const QString& name, int buttons, int firstKey)
{
    GroupData group = makeGroup(name, buttons);
    for (int i = 0; i < buttons; ++i)
        group.buttons[i].shortKey = 0x40000 | (firstKey + i);
    return group;
}

// Every trigger entry names the button that holds its key combination.
void expectKeysPointAtTheirButtons(const Info& info)
{
    // The count and the loop work together: the count fails when an entry is lost or left over,
    // the loop when an entry holds an old index.
    qsizetype withKey = 0;
    for (const GroupData& g : info.groups()) {
        for (const ButtonData& b : g.buttons)
            withKey += b.shortKey != 0;
    }
    EXPECT_EQ(qsizetype(watchKeys.size()), withKey);
    for (const WatchKey& k : watchKeys) {
        // Both bounds are asserted before at() uses them, because an entry left from before a move
        // can point past the end.
        ASSERT_LT(k.group, info.groups().size());
        ASSERT_LT(k.button, info.groups().at(k.group).buttons.size());
        EXPECT_EQ(info.groups().at(k.group).buttons.at(k.button).shortKey, k.watchKey);
    }
}

} // namespace

class ButtonMenuFixture : public MenusFixture
{
protected:
    void TearDown() override
    {
        // The windows are found through their scenes, so they are deleted before the scenes are
        // cleared. Deleting null does nothing, which covers tests that open neither window.
        for (const QString& id : {QStringLiteral("Edit Button"), QStringLiteral("Button Color")})
            delete Scenes::window(id);
        Scenes::clear();
        MenusFixture::TearDown();
    }
};

TEST_F(ButtonMenuFixture, MoveKeepsEveryKeyCombinationOnItsButton)
{
    // "Mail" and "mail" differ only in case, which the move must still treat as a clash. The key
    // ranges start at 1 and 10 and stay apart.
    GroupData a = withKeys("A", 3, 1);
    a.buttons[0].name = QStringLiteral("Mail");
    GroupData b = withKeys("B", 1, 10);
    b.buttons[0].name = QStringLiteral("mail");
    setGroups({a, b});
    MainView& v = open();
    info->updateWatchLists();
    // Leaves the store clean, so that isDirty() below is the work of the move.
    ASSERT_TRUE(info->saveData(info->dataFileURL()));
    const ButtonData moved = a.buttons[0];

    choose(ButtonMenu(v, *info, 0).model(), {"Move to group", "B"});
    EXPECT_EQ(buttonNames(0), (QStringList{"A1", "A2"}));
    EXPECT_EQ(buttonNames(1), (QStringList{"mail", "Mail1"}));
    ButtonData arrived = info->groups().at(1).buttons.at(1);
    EXPECT_EQ(arrived.name, QStringLiteral("Mail1"));
    // The new name is the one difference expected, so it is put back before the whole button is
    // compared.
    arrived.name = moved.name;
    EXPECT_EQ(arrived, moved); // every other field travels
    EXPECT_EQ(v.numButton(), 2);
    expectKeysPointAtTheirButtons(*info);
    // Not saved now, but the save at quit sees it.
    EXPECT_TRUE(info->isDirty());

    // With fewer than 2 buttons left, the button cannot leave.
    choose(ButtonMenu(v, *info, 0).model(), {"Move to group", "B"});
    // The second move took Mail1's former neighbour A1 away, so A2 is alone in its group and can
    // neither leave nor be deleted.
    const MenuModel last = ButtonMenu(v, *info, 0).model();
    EXPECT_FALSE(last.find("Move to group")->enabled);
    EXPECT_FALSE(last.find("Delete button")->enabled);
    EXPECT_EQ(buttonNames(0), (QStringList{"A2"}));
    expectKeysPointAtTheirButtons(*info);
}

TEST_F(ButtonMenuFixture, CopyAppendsUniqueNamesAndMarksTheStoreForTheQuitSave)
{
    GroupData a = withKeys("A", 2, 1);
    a.buttons[0].name = QStringLiteral("Mail");
    setGroups({a, makeGroup("B", 1)});
    MainView& v = open();
    ASSERT_TRUE(info->saveData(info->dataFileURL()));

    // Copies go to the end of the target: index 0 gives Mail1 and then Mail2. Index 2 is by then
    // Mail1 itself, whose copy gets a digit after its whole name, Mail11. A1 keeps its name in B,
    // because names need to be unique only within a group.
    choose(ButtonMenu(v, *info, 0).model(), {"Copy to group", "A"});
    choose(ButtonMenu(v, *info, 0).model(), {"Copy to group", "A"});
    choose(ButtonMenu(v, *info, 2).model(), {"Copy to group", "A"});
    choose(ButtonMenu(v, *info, 1).model(), {"Copy to group", "B"});
    EXPECT_EQ(buttonNames(0), (QStringList{"Mail", "A1", "Mail1", "Mail2", "Mail11"}));
    EXPECT_EQ(buttonNames(1), (QStringList{"B0", "A1"}));
    // A copy keeps the key combination of its source, so two buttons now hold the same one.
    EXPECT_EQ(info->groups().at(0).buttons.at(2).shortKey, a.buttons[0].shortKey);
    EXPECT_EQ(v.numButton(), 5);
    ASSERT_NE(v.buttonCell(4), nullptr);
    EXPECT_TRUE(info->isDirty());
}

TEST_F(ButtonMenuFixture, FavouriteColourAppliesAtOnceWithoutSaving)
{
    setGroups({makeGroup("A", 2)});
    info->updateSettings([](SettingsData& s) {
        // The two lists pair up by index: text colour 2 and back colour 7, both at index 1, make
        // the entry "Yellow on Blue".
        s.favTextColors = {0, 2};
        s.favBackColors = {14, 7};
    });
    MainView& v = open();
    ASSERT_TRUE(info->saveData(info->dataFileURL()));
    choose(ButtonMenu(v, *info, 1).model(), {"Button color", "Yellow on Blue"});
    EXPECT_EQ(info->groups().at(0).buttons.at(1).textColor, 2);
    EXPECT_EQ(info->groups().at(0).buttons.at(1).backColor, 7);
    EXPECT_FALSE(v.buttonCell(1)->look().bordered);
    // The cell on screen already has the new look, with no reopening of the window. Button 0 keeps
    // its colours.
    EXPECT_EQ(v.buttonCell(1)->look().fill, conditionalButtonLook(2, 7).fill);
    EXPECT_EQ(info->groups().at(0).buttons.at(0).backColor, 15);
    EXPECT_TRUE(info->isDirty());
}

TEST_F(ButtonMenuFixture, DeleteButtonAsksRebuildsAndSavesAndAStaleConfirmationDeletesNothing)
{
    setGroups({withKeys("A", 3, 1), makeGroup("B", 1)});
    MainView& v = open();
    info->updateWatchLists();

    dialogs.confirmAnswers = {true};
    choose(ButtonMenu(v, *info, 1).model(), {"Delete button"});
    EXPECT_EQ(dialogs.asked.at(0).message,
              QStringLiteral("Are you sure you want to delete the A1 button?"));
    EXPECT_EQ(buttonNames(0), (QStringList{"A0", "A2"}));
    EXPECT_EQ(v.numButton(), 2);
    expectKeysPointAtTheirButtons(*info);
    // Unlike a move or a copy, a deletion is written at once, so nothing is left for the save at
    // quit.
    EXPECT_TRUE(dataFileSaved());
    EXPECT_FALSE(info->isDirty());

    // Changes made while the question is open: another group shown, the buttons reordered, and the
    // groups replaced by equal ones. After each, the index asked about can no longer be relied on,
    // so even a yes must delete nothing.
    const std::function<void()> meanwhile[] = {
        [&] { v.selectGroup(1, false); },
        [&] {
            info->updateGroups([](QList<GroupData>& g) { g[0].buttons.move(0, 1); },
                               Info::GroupsChange::Reshape);
        },
        [&] { info->setGroups(info->groups()); },
    };
    for (const auto& change : meanwhile) {
        // The first change leaves group 1 shown, so each round goes back to group 0.
        v.selectGroup(0, false);
        const QStringList before = buttonNames(0);
        dialogs.confirmAnswers = {true};
        dialogs.whileConfirming = change;
        choose(ButtonMenu(v, *info, 0).model(), {"Delete button"});
        const QStringList after = buttonNames(0);
        EXPECT_EQ(after.size(), 2);
        // Compared as sets, since one of the changes swaps the two buttons.
        EXPECT_EQ(QSet<QString>(after.begin(), after.end()),
                  QSet<QString>(before.begin(), before.end()));
    }
}

TEST_F(ButtonMenuFixture, OpenersSetTheStoreFieldsAndAMissingWindowLeavesNothingBehind)
{
    setGroups({makeGroup("A", 1), makeGroup("B", 2)}, 1);
    MainView& v = open();
    // With no scenes registered, the entries below find no window to open.
    Scenes::clear();

    // No editor yet: the new button goes again and the main window stays usable.
    choose(ButtonMenu(v, *info, 0).model(), {"New button"});
    EXPECT_EQ(buttonNames(1), (QStringList{"B0", "B1"}));
    EXPECT_FALSE(info->disableMain());
    choose(ButtonMenu(v, *info, 0).model(), {"Edit button"});
    choose(ButtonMenu(v, *info, 0).model(), {"Button color", "Color editor"});
    EXPECT_FALSE(info->disableMain());
    choose(ButtonMenu(v, *info, 0).model(), {"Button size & columns"});
    // The size entry records its group even though no window came up.
    EXPECT_EQ(info->sizeGroup(), 1);

    registerStandIn(QStringLiteral("Edit Button"));
    registerStandIn(QStringLiteral("Button Color"));
    // A button called "new" makes the next new button avoid the name regardless of case, so it
    // becomes New1.
    info->updateGroups([](QList<GroupData>& g) { g[1].buttons[0].name = QStringLiteral("new"); });
    choose(ButtonMenu(v, *info, 0).model(), {"New button"});
    EXPECT_EQ(buttonNames(1), (QStringList{"new", "B1", "New1"}));
    EXPECT_EQ(v.numButton(), 3);
    EXPECT_EQ(info->editGroup(), 1);
    EXPECT_EQ(info->editButton(), 2);
    EXPECT_TRUE(info->editNew());
    EXPECT_TRUE(info->disableMain());
    EXPECT_NE(Scenes::window(QStringLiteral("Edit Button")), nullptr);
    EXPECT_FALSE(dataFileSaved());

    // The opener before this one set the flag. Without the reset, the check below would pass
    // whatever "Edit button" did.
    info->setDisableMain(false);
    choose(ButtonMenu(v, *info, 1).model(), {"Edit button"});
    EXPECT_EQ(info->editButton(), 1);
    EXPECT_FALSE(info->editNew());
    EXPECT_TRUE(info->disableMain());

    info->setDisableMain(false);
    // Set to true beforehand to show that the colour editor does not touch it, whereas "Edit
    // button" above cleared it.
    info->setEditNew(true);
    choose(ButtonMenu(v, *info, 0).model(), {"Button color", "Color editor"});
    EXPECT_EQ(info->editGroup(), 1);
    EXPECT_EQ(info->editButton(), 0);
    EXPECT_TRUE(info->editNew()); // left as it was
    EXPECT_TRUE(info->disableMain());
    EXPECT_NE(Scenes::window(QStringLiteral("Button Color")), nullptr);
}
