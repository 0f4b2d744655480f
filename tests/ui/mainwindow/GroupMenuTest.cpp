#include "mainwindow/GroupMenu.h"

#include "MenusFixture.h"
#include "mainwindow/HeaderCell.h"
#include "model/EncryptedText.h"
#include "model/RecordsJson.h"
#include "model/WatchLists.h"
#include "shell/Scenes.h"

TEST_F(MenusFixture, NewGroupTrimsTheNameAppendsShowsAndSaves)
{
    GroupData a = makeGroup("A", 2);
    a.editRect = {5, 6, 300, 200};
    setGroups({a, makeGroup("B", 1)});
    MainView& v = open();
    dialogs.textAnswers = {QStringLiteral("  Mail  ")};
    choose(GroupMenu(v, *info).model(), {"New group"});

    ASSERT_EQ(dialogs.prompts.size(), 1);
    const Dialogs::TextPrompt& p = dialogs.prompts[0];
    EXPECT_EQ(p.message, QStringLiteral("Create a new group"));
    EXPECT_EQ(p.information, QStringLiteral("Please enter a name for the new group."));
    EXPECT_EQ(p.defaultText, QStringLiteral("New"));
    EXPECT_EQ(p.placeholder, QStringLiteral("Group name"));
    EXPECT_TRUE(p.requireText);

    EXPECT_EQ(groupNames(), (QStringList{"A", "B", "Mail"}));
    const GroupData& added = info->groups().at(2);
    ASSERT_EQ(added.buttons.size(), 1);
    EXPECT_EQ(added.buttons[0].name, QStringLiteral("New"));
    EXPECT_EQ(added.buttons[0].hint, QStringLiteral("Right click to edit"));
    EXPECT_EQ(added.buttons[0].textColor, 16);
    EXPECT_EQ(added.buttons[0].backColor, 15);
    // It takes the shown group's frame, just stored from the window, and its editor frame.
    EXPECT_EQ(added.winRect, v.storedFrame());
    EXPECT_EQ(info->groups().at(0).winRect, v.storedFrame());
    EXPECT_EQ(added.editRect, a.editRect);
    EXPECT_EQ(v.groupNum(), 2);
    EXPECT_EQ(v.numGroup(), 3);
    EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("Mail"));
    EXPECT_EQ(savedGroups(*info).size(), 3);

    // A second group of the same name is allowed.
    dialogs.textAnswers = {QStringLiteral("Mail")};
    choose(GroupMenu(v, *info).model(), {"New group"});
    EXPECT_EQ(groupNames(), (QStringList{"A", "B", "Mail", "Mail"}));
    EXPECT_EQ(v.groupNum(), 3);
}

TEST_F(MenusFixture, RenameTrimsBlanksAndLineBreaksAndCancelChangesNothing)
{
    setGroups({makeGroup("A", 1), makeGroup("B", 1)}, 1);
    MainView& v = open();

    dialogs.textAnswers = {std::nullopt, QStringLiteral(" \n "), QStringLiteral(" Work\n")};
    choose(GroupMenu(v, *info).model(), {"Rename group"});
    EXPECT_EQ(dialogs.prompts.at(0).defaultText, QStringLiteral("B"));
    EXPECT_EQ(dialogs.prompts.at(0).message, QStringLiteral("Rename a group"));
    EXPECT_EQ(dialogs.prompts.at(0).information,
              QStringLiteral("Please enter a new name for the group."));
    EXPECT_EQ(groupNames(), (QStringList{"A", "B"}));
    EXPECT_FALSE(dataFileSaved());
    // A blank name is no name (the real alert keeps OK disabled for it).
    choose(GroupMenu(v, *info).model(), {"Rename group"});
    EXPECT_EQ(groupNames(), (QStringList{"A", "B"}));
    EXPECT_FALSE(dataFileSaved());

    choose(GroupMenu(v, *info).model(), {"Rename group"});
    EXPECT_EQ(groupNames(), (QStringList{"A", "Work"}));
    EXPECT_EQ(v.groupNum(), 1);
    EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("Work"));
    EXPECT_EQ(savedGroups(*info).at(1).name, QStringLiteral("Work"));
}

TEST_F(MenusFixture, DeleteGroupAsksThenShowsTheFirstGroupRebuildsAndSaves)
{
    GroupData b = makeGroup("B", 1);
    b.buttons[0].shortKey = 0x40000 | 3;
    GroupData c = makeGroup("C", 1);
    c.buttons[0].shortKey = 0x40000 | 5;
    setGroups({makeGroup("A", 2), b, c}, 1);
    MainView& v = open();
    info->updateWatchLists();
    bool rebuilt = false;
    QObject::connect(info.get(), &Info::watchListsRebuilt, [&rebuilt] { rebuilt = true; });

    dialogs.confirmAnswers = {false, true};
    choose(GroupMenu(v, *info).model(), {"Delete group"});
    EXPECT_EQ(dialogs.asked.at(0).message,
              QStringLiteral("Are you sure you want to delete the B group?"));
    EXPECT_EQ(groupNames(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(dataFileSaved());

    choose(GroupMenu(v, *info).model(), {"Delete group"});
    EXPECT_EQ(groupNames(), (QStringList{"A", "C"}));
    EXPECT_EQ(v.groupNum(), 0);
    EXPECT_EQ(v.numGroup(), 2);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(savedGroups(*info).size(), 2);
}

TEST_F(MenusFixture, StaleGroupConfirmationDeletesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(MainView&, Info&)> meanwhile;
        QStringList after;
    };
    const Case cases[] = {
        {"another group shown",
         [](MainView& v, Info&) { v.selectGroup(2, false); },
         {"A", "B", "C"}},
        {"groups restored",
         [](MainView&, Info& i) {
             i.setGroups({makeGroup("A", 1), makeGroup("X", 1)});
         },
         {"A", "X"}},
        {"groups reordered",
         [](MainView&, Info& i) {
             i.updateGroups([](QList<GroupData>& g) { g.move(0, 2); }, Info::GroupsChange::Reshape);
         },
         {"B", "C", "A"}},
    };
    for (const Case& c : cases) {
        setGroups({makeGroup("A", 1), makeGroup("B", 1), makeGroup("C", 1)}, 1);
        MainView& v = open();
        dialogs.confirmAnswers = {true};
        dialogs.whileConfirming = [&] { c.meanwhile(v, *info); };
        choose(GroupMenu(v, *info).model(), {"Delete group"});
        EXPECT_EQ(groupNames(), c.after) << c.what;
        EXPECT_FALSE(dataFileSaved()) << c.what;
    }
}

TEST_F(MenusFixture, ADataFileWithNoGroupKeepsItsSettingsAndGivesAGroupToWorkIn)
{
    SettingsData settings;
    settings.numGroups = 0;
    settings.groupNum = 3;
    settings.showOnStart = false;
    settings.checkForUpdates = false;
    settings.favTextColors = {3, 4};
    ASSERT_TRUE(EncryptedText::writeFile(info->dataFileURL(), RecordsJson::settingsLine(settings)));
    info->loadData(info->dataFileURL()); // as the start-up does

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked.at(0).kind, QStringLiteral("alert"));
    EXPECT_EQ(dialogs.asked.at(0).message.toStdString(), "The data file holds no group.");
    SettingsData expected = settings;
    expected.groupNum = 0;
    EXPECT_EQ(info->settings(), expected);
    // On disk: the settings, and the group shown.
    Info reader;
    ASSERT_TRUE(reader.loadData(info->dataFileURL()));
    EXPECT_EQ(reader.settings(), expected);
    EXPECT_EQ(reader.groups(), info->groups());

    // The window shows the example group, and the user works on from there.
    MainView& v = open();
    EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("Examples"));
    EXPECT_EQ(v.numGroup(), 1);
    EXPECT_EQ(v.numButton(), 2);
    dialogs.textAnswers = {QStringLiteral("Mail")};
    choose(GroupMenu(v, *info).model(), {"New group"});
    EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("Mail"));
    EXPECT_EQ(savedGroups(*info).size(), 2);
}

TEST_F(MenusFixture, ArrangeStoresTheShownGroupAndOpensItsWindowByIdentifier)
{
    setGroups({makeGroup("A", 1), makeGroup("B", 1)}, 1);
    MainView& v = open();
    Scenes::clear();
    // No arrange window yet: only the store field changes.
    choose(GroupMenu(v, *info).model(), {"Arrange"});
    EXPECT_EQ(info->arrangeGroup(), 1);
    EXPECT_FALSE(info->disableMain());

    Scene arrange;
    arrange.identifier = QStringLiteral("Arrange");
    arrange.title = QStringLiteral("Arrange Groups & Buttons");
    arrange.factory = [] { return new QWidget; };
    Scenes::registerScene(arrange);
    choose(GroupMenu(v, *info).model(), {"Arrange"});
    QWidget* window = Scenes::window(QStringLiteral("Arrange"));
    ASSERT_NE(window, nullptr);
    delete window;
    Scenes::clear();
}
