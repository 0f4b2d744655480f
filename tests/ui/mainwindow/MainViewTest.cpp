#include "MainViewFixture.h"
#include "mainwindow/ButtonCell.h"
#include "mainwindow/GroupSwitcher.h"
#include "mainwindow/HeaderCell.h"
#include "mainwindow/MainTitleBar.h"
#include "mainwindow/TitleMenu.h"
#include "platform/MessageBus.h"
#include "shell/FrameGeometry.h"
#include "shell/Scenes.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Uses the main screen's geometry for the conversion, so expected frames hold on a screen of any
// size.
Rect storedAt(int x, int y, int w, int h)
{
    return toStoredFrame(QRect(x, y, w, h), mainScreenGeometry());
}

} // namespace

TEST_F(MainViewFixture, GridFillsColumnByColumnWithTheHeaderFirst)
{
    setGroups({makeGroup("Mail", 11, 5, 100, 20)});
    MainView& v = open();
    // 11 buttons and the header are 12 cells. Spread over at most 5 columns they need 3 rows, and
    // 3 rows fill only 4 columns, which is why the width below counts 4 and not 5.
    EXPECT_EQ(v.numPerCol(), 3);
    // Cell k stands in row k % 3, column k / 3; columns 1 point apart, rows 3 points apart.
    EXPECT_EQ(v.headerCell()->pos(), QPoint(0, 1));
    // The header is cell 0, so button i is cell i + 1. Button 10 is cell 11, in column 3 and row
    // 2: x is 3 * 101 = 303 and y is 1 + 2 * 23 = 47.
    EXPECT_EQ(v.buttonCell(0)->pos(), QPoint(0, 1 + 23));
    EXPECT_EQ(v.buttonCell(2)->pos(), QPoint(101, 1));
    EXPECT_EQ(v.buttonCell(10)->pos(), QPoint(303, 1 + 46));
    EXPECT_EQ(v.buttonCell(10)->size(), QSize(100, 20));
    EXPECT_EQ(v.buttonCell(11), nullptr);
    EXPECT_EQ(v.headerCell()->shownName(), QStringLiteral("Mail"));
    // The window takes the size of its content below the title bar.
    EXPECT_EQ(v.width(), 4 * 100 + 3);
    // One point lies above the first row, then come 3 rows of 20 with 2 gaps of 3 between them.
    EXPECT_EQ(v.height(), v.titleBar()->height() + 1 + 3 * 20 + 2 * 3);
    // A button added to the store shows at once; the rows follow with the next grid update.
    info->updateGroups([](QList<GroupData>& g) { g[0].buttons.append(ButtonData{}); });
    ASSERT_NE(v.buttonCell(11), nullptr);
    // Now there are 13 cells, still 3 rows for 5 columns. The new button is cell 12 and opens the
    // fifth column at x = 4 * 101 = 404.
    EXPECT_EQ(v.numPerCol(), 3);
    EXPECT_EQ(v.buttonCell(11)->pos(), QPoint(404, 1));
    ASSERT_TRUE(waitFor([&] { return v.width() == 5 * 100 + 4; }));
}

TEST_F(MainViewFixture, ReorderedGroupsAreLaidOutAsTheGroupNowShown)
{
    setGroups({makeGroup("Wide", 5, 2, 90, 30, 11), makeGroup("Small", 1)}, 1);
    MainView& v = open();
    ASSERT_EQ(v.headerCell()->shownName(), QStringLiteral("Small"));

    // The arrange window swaps the two groups: the window stays at position 1, which now
    // holds the wide group, and takes that group's size and columns.
    info->updateGroups([](QList<GroupData>& g) { g.swapItemsAt(0, 1); },
                       Info::GroupsChange::Reshape);
    EXPECT_EQ(v.groupNum(), 1);
    EXPECT_EQ(v.headerCell()->shownName(), QStringLiteral("Wide"));
    EXPECT_EQ(v.numButton(), 5);
    EXPECT_EQ(v.numColumns(), 2);
    // 5 buttons and the header make 6 cells in 2 columns.
    EXPECT_EQ(v.numPerCol(), 3);
    EXPECT_EQ(v.buttonWidth(), 90);
    EXPECT_EQ(v.buttonHeight(), 30);
    EXPECT_EQ(v.buttonFontSize(), 11);
    ASSERT_NE(v.buttonCell(4), nullptr);
    EXPECT_EQ(v.buttonCell(4)->size(), QSize(90, 30));
    ASSERT_TRUE(waitFor([&] { return v.width() == 2 * 90 + 1; }));
    // The setting holds a position, not an identity, so it stays 1 although another group now
    // stands there.
    EXPECT_EQ(info->settings().groupNum, 1);
}

TEST_F(MainViewFixture, OutOfRangeStoredValuesAreUsedClampedAndKept)
{
    // Columns, width and font size are 0 and the height is -5, none of them usable for a layout.
    // The selected group 7 does not exist either.
    GroupData odd = makeGroup("Odd", 3, 0, 0, -5, 0);
    setGroups({makeGroup("A", 1), odd}, 7);
    MainView& v = open();
    EXPECT_EQ(v.groupNum(), 1);  // the last group
    EXPECT_EQ(v.numPerCol(), 4); // columns 0 counts as 1
    // Unusable sizes are replaced by 120 x 25 and font 13.
    EXPECT_EQ(v.buttonWidth(), 120);
    EXPECT_EQ(v.buttonHeight(), 25);
    EXPECT_EQ(v.buttonFontSize(), 13);
    // The corrections live in the view alone: opening must not rewrite what the user's file holds.
    EXPECT_EQ(info->settings().groupNum, 7);
    EXPECT_EQ(info->groups().at(1), odd);
}

TEST_F(MainViewFixture, SelectGroupStoresTheOldFrameAndAppliesTheNewOne)
{
    GroupData second = makeGroup("Second", 2);
    second.winRect = storedAt(300, 200, 121, 80);
    setGroups({makeGroup("First", 4), second});
    MainView& v = open();
    v.move(40, 60);
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(40, 60); }));
    const QSize firstSize = v.size();
    // Opening has already chosen a group, so the flag is lowered to show that selectGroup() raises
    // it.
    groupChanged = false;

    // With true, the frame of the group being left is stored before the new group's frame is
    // applied.
    v.selectGroup(1, true);
    EXPECT_EQ(info->groups().at(0).winRect,
              storedAt(40, 60, firstSize.width(), firstSize.height()));
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(300, 200); }));
    EXPECT_EQ(v.groupNum(), 1);
    EXPECT_EQ(v.numButton(), 2);
    EXPECT_EQ(info->settings().groupNum, 1);
    EXPECT_TRUE(groupChanged);

    // Without the frame store the group shown so far keeps what it had.
    const Rect kept = info->groups().at(1).winRect;
    // Moves the window away from its stored place; otherwise a frame stored by mistake would equal
    // the kept one and go unnoticed.
    v.move(10, 10);
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(10, 10); }));
    v.selectGroup(0, false);
    EXPECT_EQ(info->groups().at(1).winRect, kept);
    // Group 0 returns to the place that the first switch stored for it.
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(40, 60); }));
}

TEST_F(MainViewFixture, AStoredFrameOnNoScreenIsNotApplied)
{
    GroupData far = makeGroup("Far", 1);
    // No screen reaches this point, and a window placed there would be out of the user's reach.
    far.winRect = storedAt(9000, 9000, 121, 50);
    setGroups({makeGroup("Near", 1), far});
    MainView& v = open();
    v.move(30, 40);
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(30, 40); }));
    v.selectGroup(1, true);
    // There is no change to wait for, so events get a short time in which a wrong move would show.
    QTest::qWait(20);
    EXPECT_EQ(v.pos(), QPoint(30, 40));
}

TEST_F(MainViewFixture, RollUpThenUnrollRestoresTheFrame)
{
    setGroups({makeGroup("Mail", 6, 2)});
    MainView& v = open();
    v.move(120, 90);
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(120, 90); }));
    // Taken before rolling up, which shrinks the window to its title bar.
    const QSize full = v.size();

    MessageBus::instance().post(Messages::rollup);
    EXPECT_FALSE(v.showInterface());
    ASSERT_TRUE(waitFor([&] { return v.height() == v.titleBar()->height(); }));
    // The stored frame is the full one from before the roll-up. Storing the shrunken height would
    // lose the size to return to.
    EXPECT_EQ(info->groups().at(0).winRect, storedAt(120, 90, full.width(), full.height()));
    // While rolled up, "ButtonMessage" is not heard.
    MessageBus::instance().post(Messages::button, {{"width", 200.0}});
    EXPECT_EQ(v.buttonWidth(), 120);

    MessageBus::instance().post(Messages::unroll, {{"reset", false}});
    EXPECT_TRUE(v.showInterface());
    ASSERT_TRUE(waitFor([&] { return v.size() == full; }));
    ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(120, 90); }));
    // Putting the frame back must not count as a move that still has to be saved.
    EXPECT_FALSE(windowMoved);
}

TEST_F(MainViewFixture, DisableMainDropsRollUpAndUnrollAndTakesTheMenusAway)
{
    setGroups({makeGroup("A", 2), makeGroup("B", 2)});
    MainView& v = open();
    info->setDisableMain(true);
    EXPECT_TRUE(log.contains("disableMain changed to true"));
    EXPECT_FALSE(v.titleBar()->menuEnabled());
    EXPECT_FALSE(v.headerCell()->switcher()->isEnabled());
    // A disabled widget does not act on clicks, so the group must stay the same.
    QTest::mouseClick(v.headerCell()->switcher(), Qt::RightButton);
    EXPECT_EQ(v.groupNum(), 0);
    MessageBus::instance().post(Messages::rollup);
    // The roll-up message is dropped, not kept for later: the buttons stay visible.
    EXPECT_TRUE(v.showInterface());

    // A write of the same value is no change.
    log.clear();
    info->setDisableMain(true);
    EXPECT_TRUE(log.isEmpty());
    info->setDisableMain(false);
    EXPECT_EQ(log, QStringList{"disableMain changed to false"});
    EXPECT_TRUE(v.titleBar()->menuEnabled());
    EXPECT_TRUE(v.headerCell()->switcher()->isEnabled());
}

TEST_F(MainViewFixture, ResetUnrollFollowsRestoredGroupsEvenWhileDisabled)
{
    // The last of three groups is shown, so after the restore to a single group the index 2 points
    // past the end and must be brought back to 0.
    setGroups({makeGroup("A", 1), makeGroup("B", 1), makeGroup("C", 5)}, 2);
    MainView& v = open();
    MessageBus::instance().post(Messages::rollup);
    ASSERT_FALSE(v.showInterface());
    // A restore brings back fewer groups while an editing window is open.
    info->setGroups({makeGroup("Restored", 3)});
    info->setDisableMain(true);
    log.clear();
    // A reset has two parts. Reading the groups again happens even while the main window is
    // disabled, because the old lists no longer fit the store; showing the buttons does not.
    MessageBus::instance().post(Messages::unroll, {{"reset", true}});
    EXPECT_TRUE(log.contains("reset"));
    EXPECT_EQ(v.numGroup(), 1);
    EXPECT_EQ(v.groupNum(), 0);
    EXPECT_EQ(v.numButton(), 3);
    EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("Restored"));
    EXPECT_FALSE(v.showInterface()); // the showing waits for disableMain

    info->setDisableMain(false);
    int rebuilds = 0;
    // Connected after the first reset, so the count covers the second one alone: one reset, one
    // rebuild.
    QObject::connect(info.get(), &Info::watchListsRebuilt, [&] { ++rebuilds; });
    MessageBus::instance().post(Messages::unroll, {{"reset", true}});
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(v.showInterface());
    EXPECT_EQ(v.buttonCell(2)->caption(), QStringLiteral("Restored2"));
}

TEST_F(MainViewFixture, SwitcherRightClickCyclesThroughTheGroups)
{
    // A plain right click goes forward and Shift goes back, both wrapping round: from 2 of 3
    // groups forward to 0, and from 0 back to 2. Control and Meta count as no modifier, and a
    // single group leads to itself.
    struct Case
    {
        int groups, start;
        Qt::KeyboardModifiers modifiers;
        int target;
    };
    const Case cases[] = {
        {3, 2, Qt::NoModifier, 0},      {3, 0, Qt::ShiftModifier, 2}, {3, 1, Qt::ShiftModifier, 0},
        {3, 1, Qt::ControlModifier, 2}, {3, 0, Qt::MetaModifier, 1},  {1, 0, Qt::NoModifier, 0},
        {1, 0, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases) {
        QList<GroupData> groups;
        // Each group gets a different number of buttons, so the window also changes its size on a
        // switch.
        for (int i = 0; i < c.groups; ++i)
            groups.append(makeGroup(QStringLiteral("G%1").arg(i), i + 1));
        setGroups(groups, c.start);
        MainView& v = open();
        v.move(50, 70);
        ASSERT_TRUE(waitFor([&] { return v.pos() == QPoint(50, 70); }));
        QTest::mouseClick(v.headerCell()->switcher(), Qt::RightButton, c.modifiers);
        EXPECT_EQ(v.groupNum(), c.target) << c.groups << " groups from " << c.start;
        EXPECT_EQ(v.headerCell()->groupName(), QStringLiteral("G%1").arg(c.target));
        // The frame went into the group shown before.
        EXPECT_EQ(info->groups().at(c.start).winRect.x, 50);
    }
}

TEST_F(MainViewFixture, SwitcherShowsItsLabelOverTheIcon)
{
    // Pixels of the label's dark blue: darker than the square's blue, and no mix with the
    // white chevron.
    const auto labelPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The condition adds 1 for a matching pixel and 0 for another.
                count += c.red() < 30 && c.green() < 100 && c.blue() > 120;
            }
        }
        return count;
    };
    // Covers the usual button height and a taller one, since the switcher is drawn for the height
    // of its group.
    for (int height : {25, 40}) {
        setGroups({makeGroup("A", 1, 1, 120, height)});
        MainView& v = open();
        GroupSwitcher* switcher = v.headerCell()->switcher();
        const QImage image = switcher->grab().toImage();
        EXPECT_GT(labelPixels(image), 0) << "button height " << height;
    }
}

TEST_F(MainViewFixture, SwitcherMenuListsTheGroupsVerbatimAndSelects)
{
    setGroups({makeGroup("R&D", 1), makeGroup("Mail", 2)});
    MainView& v = open();
    // An action's iconText() is its text with mnemonic marks removed. It can only read "R&D" when
    // the ampersand was escaped in the text itself.
    QMenu* menu = v.buildGroupMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    // The shown text keeps the ampersand instead of making it a mnemonic.
    EXPECT_EQ(menu->actions().at(0)->iconText(), QStringLiteral("R&D"));
    EXPECT_EQ(v.headerCell()->shownName(), QStringLiteral("R&D"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(v.groupNum(), 1);
    EXPECT_EQ(v.numButton(), 2);

    // A very long name ends in an ellipsis, so the menu fits on the screen; the tooltip has it.
    const QString longName = QString(300, QLatin1Char('W'));
    setGroups({makeGroup("R&D", 1), makeGroup(longName, 1)});
    // Built again after the groups changed, so that the menu lists the new names.
    menu = v.buildGroupMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_LT(menu->sizeHint().width(), QGuiApplication::primaryScreen()->availableSize().width());
    EXPECT_TRUE(menu->actions().at(1)->iconText().endsWith(QChar(0x2026)));
    // The full name stays available although the entry is cut.
    EXPECT_EQ(menu->actions().at(1)->toolTip(), longName);
}

TEST_F(MainViewFixture, TitleBarOffersTheTitleMenuAndReportsDoubleClicks)
{
    setGroups({makeGroup("A", 1)});
    MainView& v = open();
    EXPECT_EQ(v.titleBar()->label()->text(), QStringLiteral("Zembrane"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Zembrane"));
    // Clicking a button must leave the keyboard focus with the window that is to receive the typed
    // keys.
    EXPECT_TRUE(v.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(v.windowFlags() & Qt::WindowStaysOnTopHint);
    // The window is never the active one; Qt shows hints only for active windows otherwise.
    EXPECT_TRUE(v.testAttribute(Qt::WA_AlwaysShowToolTips));

    int doubleClicks = 0;
    QObject::connect(&v, &MainView::titleBarDoubleClicked, [&] { ++doubleClicks; });
    // The click lands on the label, which covers part of the bar, and must still be reported by
    // the main window.
    QTest::mouseDClick(v.titleBar()->label(), Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);

    // This menu is shared and not owned by the view, so it is emptied here for a known start and
    // again at the end for the tests that follow.
    QMenu* menu = titleMenu();
    menu->clear();
    EXPECT_FALSE(v.titleBar()->popupMenu(QPoint(10, 10))); // nothing to offer yet
    menu->addAction(QStringLiteral("Search"));
    EXPECT_TRUE(v.titleBar()->popupMenu(QPoint(10, 10)));
    menu->hide();
    info->setDisableMain(true);
    // The menu still has its entry, so the refusal comes from the disabled state alone.
    EXPECT_FALSE(v.titleBar()->popupMenu(QPoint(10, 10)));
    menu->clear();
}

TEST_F(MainViewFixture, SearchAndSettingsMessagesOpenTheirWindows)
{
    // Registers plain widgets under the two identifiers, so the test sees which scene a message
    // opens without building the real windows.
    for (const char* id : {"Zembrane Settings", "Button Search"}) {
        Scene scene;
        scene.identifier = scene.title = QString::fromLatin1(id);
        scene.factory = [] { return new QWidget; };
        Scenes::registerScene(scene);
    }
    setGroups({makeGroup("A", 1)});
    open();
    MessageBus::instance().post(Messages::settings);
    EXPECT_NE(Scenes::window("Zembrane Settings"), nullptr);
    // The settings message must open its own window and no other.
    EXPECT_EQ(Scenes::window("Button Search"), nullptr);
    MessageBus::instance().post(Messages::search);
    EXPECT_NE(Scenes::window("Button Search"), nullptr);
    for (const char* id : {"Zembrane Settings", "Button Search"})
        dismissWindow(QString::fromLatin1(id));
    Scenes::clear();
}

TEST_F(MainViewFixture, ClosingSavesOnlyAfterAMoveOrAGroupChoice)
{
    setGroups({makeGroup("A", 2), makeGroup("B", 1)});
    const QString path = info->dataFileURL();
    ASSERT_FALSE(path.isEmpty());

    // Opening selects the group, so closing at once saves.
    open().close();
    EXPECT_TRUE(QFile::exists(path));
    // Closing has saved the choice, so the flag is down again.
    EXPECT_FALSE(groupChanged);

    // Right after a save, without a move, closing saves nothing.
    MainView& v = open();
    // Saving clears the flags that opening raised. The file is then removed, so its presence after
    // the close can only come from the close itself.
    ASSERT_TRUE(info->saveData(path));
    ASSERT_TRUE(QFile::remove(path));
    v.close();
    EXPECT_FALSE(QFile::exists(path));

    // A move makes the close store the new frame and save.
    MainView& moved = open();
    ASSERT_TRUE(info->saveData(path));
    ASSERT_TRUE(QFile::remove(path));
    moved.move(77, 66);
    // The flag rises when the window learns of its move; closing before that would find nothing to
    // save.
    ASSERT_TRUE(waitFor([&] { return windowMoved; }));
    moved.close();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(info->groups().at(0).winRect.x, 77);
    EXPECT_FALSE(windowMoved);

    // What was saved is what the next start reads.
    Info reread;
    // Reads into a second store, so the comparison tests the file and not values still in memory.
    ASSERT_TRUE(reread.loadData(path));
    EXPECT_EQ(reread.groups().at(0).winRect, info->groups().at(0).winRect);
}

TEST_F(MainViewFixture, ASaveBetweenAMoveAndTheCloseKeepsTheMovedPlace)
{
    setGroups({makeGroup("A", 2)});
    const QString path = info->dataFileURL();
    MainView& v = open();
    // Settles what opening left to be saved, so the move is the one change outstanding.
    ASSERT_TRUE(info->saveData(path));
    v.move(88, 55);
    ASSERT_TRUE(waitFor([&] { return windowMoved; }));
    // A save of its own (a renamed group, a backup) clears the flag: the place goes with it.
    info->updateGroups([](QList<GroupData>& groups) { groups[0].name = QStringLiteral("B"); });
    ASSERT_TRUE(info->saveData(path));
    EXPECT_FALSE(windowMoved);
    // With the flag cleared, the close has no reason to store the frame any more, so the save
    // itself must have taken the window's current place into the group.
    EXPECT_EQ(info->groups().at(0).winRect, v.storedFrame());
    v.close();
    Info reread;
    ASSERT_TRUE(reread.loadData(path));
    // The file must hold both changes, the place from the move and the name from the edit, even
    // after the close.
    EXPECT_EQ(reread.groups().at(0).winRect.x, 88);
    EXPECT_EQ(reread.groups().at(0).name, QStringLiteral("B"));
}

TEST_F(MainViewFixture, ASaveWhileASizePreviewShowsStoresTheMovedPlaceAtTheStoredLayout)
{
    // The preview makes the window wider and lower; the stored layout is the grid's width, or
    // the title bar's where the grid is narrower.
    for (const int width : {120, 40}) {
        SCOPED_TRACE(width);
        setGroups({makeGroup("A", 4, 1, width)});
        const QString path = info->dataFileURL();
        MainView& v = open();
        ASSERT_TRUE(info->saveData(path));
        v.move(88, 55);
        ASSERT_TRUE(waitFor([&] { return windowMoved; }));
        info->setDisableMain(true);
        MessageBus::instance().post(Messages::button, {{"width", 200.0}});
        MessageBus::instance().post(Messages::button, {{"columns", 3}});
        ASSERT_TRUE(waitFor([&] { return v.storedFrame().width > 200; }));

        // A backup while the preview shows: the save clears the flag, and the place goes into
        // the store with it. The preview stays on show.
        QTemporaryDir backups;
        ASSERT_TRUE(info->saveData(backups.filePath("backup")));
        EXPECT_FALSE(windowMoved);
        EXPECT_EQ(v.buttonWidth(), 200);
        const Rect stored = info->groups().at(0).winRect;

        // The preview ends: the window shows the stored layout, at the frame stored.
        info->setDisableMain(false);
        EXPECT_TRUE(waitFor([&] { return v.storedFrame() == stored; }))
            << v.storedFrame().width << "x" << v.storedFrame().height << " shown, " << stored.width
            << "x" << stored.height << " stored";
        EXPECT_EQ(v.pos(), QPoint(88, 55));
        // The backup holds it, and the store keeps it for the save at quit.
        v.close();
        EXPECT_EQ(info->groups().at(0).winRect, stored);
        Info backup;
        ASSERT_TRUE(backup.loadData(backups.filePath("backup")));
        EXPECT_EQ(backup.groups().at(0).winRect, stored);
    }
}
