/*
 * Checks the arrange window, which reorders groups and buttons and copies buttons to a group when
 * they are dropped on it. The tests call the view's methods or send mouse and drag events to its
 * two lists, then compare the rows and headings with the groups in info, the watch lists and the
 * posts to the main window. Three numbers are kept apart: arrangeGroup in info is the main
 * window's group, groupNum the group whose buttons are shown, and selectedGroup the highlighted
 * row, which is unset until shortly after opening. The first test covers the list move that such
 * reordering needs, without a window.
 */
#include "appearance/GroupView.h"

#include "AppearanceFixture.h"
#include "appearance/ArrangeList.h"
#include "appearance/ListMoves.h"
#include "model/ButtonDrag.h"
#include "model/WatchLists.h"

#include <QAbstractEventDispatcher>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>

namespace {

TEST(MoveOffsets, MovesTheEntriesBeforeTheDestinationInTheirOrder)
{
    struct Case
    {
        // Positions in the list before the move. The destination to is counted there too, as a
        // gap: 0 is before the first entry and 5 after the last of five.
        std::set<int> from;
        int to;
        QString expected;
    };
    // With entries 0 and 4 moved to gap 2, A and E are put before C, which gives BAECD. An entry
    // taken from before the gap ends up lower than the gap's number, as A does when it moves from
    // 0 to gap 2 and lands at 1.
    const Case cases[] = {
        {{0}, 2, "BACDE"},                          // down one: before the entry that stood at 2
        {{0}, 5, "BCDEA"},                          // to the end
        {{4}, 0, "EABCD"},                          // to the front
        {{3}, 1, "ADBCE"},    {{1, 3}, 0, "BDACE"}, // several keep their order
        {{0, 4}, 2, "BAECD"}, {{2}, 2, "ABCDE"},    // onto itself
        {{2}, 3, "ABCDE"},                          // just after itself
        {{1}, 6, "ABCDE"},                          // beyond the end: refused
        {{7}, 0, "ABCDE"},                          // no such entry
    };
    for (const Case& c : cases) {
        // Built anew for each case, since moveOffsets changes the list in place.
        QList<QChar> list = {'A', 'B', 'C', 'D', 'E'};
        moveOffsets(list, c.from, c.to);
        EXPECT_EQ(QString(list.constData(), list.size()), c.expected) << c.to;
    }
}

class GroupViewTest : public AppearanceFixture
{
protected:
    void SetUp() override
    {
        AppearanceFixture::SetUp();
        // Sign fills the hint, shortcut and watch fields as well, so a copy that loses one of them
        // compares unequal, and it gives both watch lists an entry to follow.
        ButtonData shortcut = makeButton("Sign", 0, 7);
        shortcut.hint = "hint";
        shortcut.shortText = "zq1";
        shortcut.shortKey = 0x200 | 40;
        shortcut.watch = "w";
        shortcut.match = 3;
        info->setGroups({makeGroup("Work", {makeButton("Hello"), shortcut}),
                         makeGroup("Mail", {makeButton("Reply")}), makeGroup("Home", {})});
        // Fills the watch lists from the groups just set. An entry names its button by group and
        // button number, here group 0 and button 1, so it goes stale when either is reordered
        // without an update.
        info->updateWatchLists();
    }

    GroupView* openArrange(int arrangeGroup)
    {
        // Set before opening, because the window picks this group up shortly after it appears.
        info->setArrangeGroup(arrangeGroup);
        return open<GroupView>(SceneId::arrange);
    }

    QStringList names(ArrangeList* list) const
    {
        // Reads the rows on screen, whereas groupNames() reads the store; comparing both shows
        // that the list follows a move.
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    QStringList groupNames() const
    {
        QStringList out;
        for (const GroupData& g : info->groups())
            out.append(g.name);
        return out;
    }

    static QMimeData* text(const QByteArray& bytes)
    {
        // The caller owns the result and has to put it in a unique_ptr.
        auto* data = new QMimeData;
        data->setData("text/plain", bytes);
        return data;
    }
};

TEST_F(GroupViewTest, PicksUpTheMainWindowsGroupAfterATenthOfASecond)
{
    GroupView* view = openArrange(1);
    ASSERT_TRUE(view);
    // openArrange() does not set this, so it is the opening of the window that turns it on.
    EXPECT_TRUE(info->disableMain());
    EXPECT_TRUE(log.lines.contains("GroupView Appeared"));
    EXPECT_EQ(view->groupsHeading(), QStringLiteral("Groups (3)"));
    EXPECT_EQ(view->groupList()->toolTip(),
              QStringLiteral("Drag and drop groups to reorder.\nDouble click to switch to group."));
    EXPECT_EQ(view->buttonList()->toolTip(),
              QStringLiteral("Drag and drop buttons to reorder.\nDrag and drop on group to copy."));
    // At first the first group, no row highlighted.
    EXPECT_EQ(names(view->buttonList()), QStringList({"Hello", "Sign"}));
    EXPECT_FALSE(view->selectedGroup());
    EXPECT_NE(view->groupList()->item(1)->foreground().color(), QColor(Qt::blue));

    // Waits with the event loop running, since the pick-up comes by itself some time after
    // opening. Buttons, heading and highlight then change to group 1 together.
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 1; }));
    EXPECT_EQ(view->groupNum(), 1);
    EXPECT_EQ(names(view->buttonList()), QStringList({"Reply"}));
    EXPECT_EQ(view->buttonsHeading(), QStringLiteral("Buttons (1)"));
    EXPECT_EQ(view->groupList()->item(1)->foreground().color(), QColor(Qt::blue));

    closeByTitleBar(view);
    EXPECT_FALSE(info->disableMain());
    EXPECT_TRUE(log.lines.contains("GroupView Dissappeared"));
}

TEST_F(GroupViewTest, TheHelpTextsShowAlthoughTheWindowIsNeverActive)
{
    GroupView* view = openArrange(0);
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The result is kept so that the other window stays alive while the help texts are read.
    const std::unique_ptr<QWidget> elsewhere = activeWindowElsewhere();
    ASSERT_FALSE(view->isActiveWindow());
    for (ArrangeList* list : {view->groupList(), view->buttonList()}) {
        // On a row and on the empty part below the rows.
        const QRect firstRow = list->visualItemRect(list->item(0));
        const QPoint below(10, list->viewport()->height() - 5);
        EXPECT_EQ(restingToolTip(list->viewport(), firstRow.center()).toStdString(),
                  list->toolTip().toStdString());
        EXPECT_EQ(restingToolTip(list->viewport(), below).toStdString(),
                  list->toolTip().toStdString());
    }
}

TEST_F(GroupViewTest, ClickChoosesAndDoubleClickShowsTheGroupInTheMainWindow)
{
    GroupView* view = openArrange(0);
    // Choosing changes what this window shows and nothing else: the main window's group stays 0
    // and no post goes out.
    view->chooseGroup(2);
    EXPECT_EQ(view->groupNum(), 2);
    EXPECT_EQ(view->buttonsHeading(), QStringLiteral("Buttons (0)"));
    EXPECT_EQ(info->arrangeGroup(), 0);
    EXPECT_TRUE(posts.isEmpty());

    // Switching is the reverse: it posts the group to the main window and records it in info,
    // while this window keeps showing group 2.
    view->switchToGroup(1);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0], QVariantMap({{"showGroup", 1}, {"showButton", -1}}));
    EXPECT_EQ(info->arrangeGroup(), 1);
    EXPECT_EQ(view->groupNum(), 2);
    EXPECT_EQ(view->selectedGroup(), 2);

    // With the mouse: one click chooses once no second click follows.
    ArrangeList* list = view->groupList();
    const QPoint mail = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mail);
    ASSERT_TRUE(waitFor([&] { return view->groupNum() == 1; }));

    // A double click only switches the main window; its clicks choose nothing.
    posts.clear();
    const QPoint home = list->visualItemRect(list->item(2)).center();
    // As the window system delivers it: press, release, press, double click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, home);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, home);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, home);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, home);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0], QVariantMap({{"showGroup", 2}, {"showButton", -1}}));
    // The condition is never met, so this just lets time pass. A choice still pending from one of
    // the clicks would be made within the double-click interval and would move groupNum from 1 to
    // 2.
    waitFor([] { return false; }, QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(view->groupNum(), 1);
    EXPECT_EQ(view->selectedGroup(), 1);
}

TEST_F(GroupViewTest, DroppedButtonsAreCopiedWithEveryFieldAndTheirTriggers)
{
    GroupView* view = openArrange(1);
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 1; }));
    // Copies taken before the drop, so that the results can be compared with the buttons as they
    // were.
    const ButtonData sign = button(0, 1);
    const ButtonData hello = button(0, 0);
    ASSERT_EQ(watchStrings.size(), 1u);

    // The buttons are appended in the order given, not in that of their source: after Reply at 0,
    // Sign becomes 1 and Hello 2.
    EXPECT_TRUE(view->dropButtons({sign, hello}, 1));
    ASSERT_EQ(info->groups().at(1).buttons.size(), 3);
    EXPECT_EQ(button(1, 1), sign);
    EXPECT_EQ(button(1, 2), hello);
    EXPECT_EQ(info->groups().at(0).buttons.size(), 2); // the sources stay
    // Only Sign has triggers, so the copy adds one entry to each watch list, pointing at group 1,
    // button 1.
    ASSERT_EQ(watchStrings.size(), 2u);
    EXPECT_EQ(watchStrings[1].group, 1);
    EXPECT_EQ(watchStrings[1].button, 1);
    ASSERT_EQ(watchKeys.size(), 2u);
    EXPECT_EQ(view->buttonsHeading(), QStringLiteral("Buttons (3)"));

    view->dropButtons({sign}, 0); // on its own group: a copy at the end
    EXPECT_EQ(info->groups().at(0).buttons.size(), 3);
    EXPECT_EQ(button(0, 2), sign);
    EXPECT_TRUE(info->isDirty());
    // The main window lays its group out from the store: nothing needs posting.
    EXPECT_TRUE(posts.isEmpty());
}

TEST_F(GroupViewTest, ReorderedGroupsKeepThePositionsAndTheTriggersFollowTheirButtons)
{
    GroupView* view = openArrange(0);
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 0; }));
    // Gap 3 is the end of three groups, so Work goes from 0 to 2. The window and the main window
    // keep position 0, not the group that was there, and so now show Mail. The watch entry goes
    // along with Work to group 2.
    view->moveGroups({0}, 3);
    EXPECT_EQ(groupNames(), QStringList({"Mail", "Home", "Work"}));
    EXPECT_EQ(names(view->groupList()), QStringList({"Mail", "Home", "Work"}));
    EXPECT_EQ(view->groupNum(), 0);
    EXPECT_EQ(info->arrangeGroup(), 0);
    EXPECT_EQ(names(view->buttonList()), QStringList({"Reply"}));
    EXPECT_EQ(view->buttonsHeading(), QStringLiteral("Buttons (1)"));
    ASSERT_EQ(watchStrings.size(), 1u);
    EXPECT_EQ(watchStrings[0].group, 2);

    // moveButtons() works on the group shown, so Work has to be chosen first at its new place.
    // Sign then moves from 1 to 0, and both its watch entries with it.
    view->chooseGroup(2);
    view->moveButtons({1}, 0);
    EXPECT_EQ(names(view->buttonList()), QStringList({"Sign", "Hello"}));
    EXPECT_EQ(watchStrings[0].button, 0);
    EXPECT_EQ(watchKeys[0].button, 0);
    EXPECT_TRUE(posts.isEmpty());
}

TEST_F(GroupViewTest, RowDragsRoundTripAndForeignTextIsRefused)
{
    GroupView* view = openArrange(0);
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 0; }));
    ArrangeList* groups = view->groupList();
    ArrangeList* buttons = view->buttonList();

    // A button row dropped on a group row: copied there, the drop is a copy.
    std::unique_ptr<QMimeData> drag(view->buttonDragData(1));
    ASSERT_TRUE(drag);
    // The drag carries the whole button as text, and reading it back has to give an equal one.
    EXPECT_EQ(*ButtonDrag::fromData(drag->data("text/plain")), button(0, 1));
    // The first number is the row under the pointer, or -1 between rows, and the second the gap
    // for a move. Then comes the list the drag started in, null for one from elsewhere. With false
    // as the last argument the call reports what a drop would do and changes nothing.
    EXPECT_EQ(view->dropOnGroups(drag.get(), 2, 2, buttons, false), Qt::CopyAction);
    EXPECT_EQ(info->groups().at(2).buttons.size(), 0); // only asked
    EXPECT_EQ(view->dropOnGroups(drag.get(), 2, 2, buttons, true), Qt::CopyAction);
    ASSERT_EQ(info->groups().at(2).buttons.size(), 1);
    EXPECT_EQ(button(2, 0), button(0, 1));
    // Between rows it is no copy.
    EXPECT_EQ(view->dropOnGroups(drag.get(), -1, 3, buttons, true), Qt::IgnoreAction);

    // Its own rows reorder the button list; dropped on the list itself the copy is refused.
    drag.reset(view->buttonDragData(0));
    // The source is the list itself, so the data counts as a row to move: row 0 to gap 2, the end
    // of two rows.
    EXPECT_EQ(view->dropOnButtons(drag.get(), 2, buttons, true), Qt::MoveAction);
    EXPECT_EQ(names(buttons), QStringList({"Sign", "Hello"}));
    // The data was made for the order before the move. Row 0 is now another button, so accepting
    // it again would move the wrong one.
    EXPECT_EQ(view->dropOnButtons(drag.get(), 0, buttons, true), Qt::IgnoreAction); // stale
    // Home, at row 2, goes to gap 0 and comes before Work and Mail.
    drag.reset(view->groupDragData(2));
    EXPECT_EQ(view->dropOnGroups(drag.get(), 0, 0, groups, true), Qt::MoveAction);
    EXPECT_EQ(groupNames(), QStringList({"Home", "Work", "Mail"}));

    // From anywhere else, only one whole button object of bounded size counts.
    const QList<GroupData> before = info->groups();
    const QByteArray valid = ButtonDrag::toData(makeButton("Foreign"));
    // In order: no object at all, an object inside an array, two objects in a row, an unknown key,
    // missing fields, and padding that alone reaches the size limit. Cutting the last character
    // removes the closing brace, so that a further key can be put in.
    const QByteArray foreign[] = {
        "hello world",
        "[" + valid + "]",
        valid + valid,
        valid.left(valid.size() - 1) + ",\"extra\":1}",
        "{\"name\":\"x\"}",
        valid.left(valid.size() - 1) + ",\"pad\":\"" + QByteArray(ButtonDrag::maxDataSize, 'x') +
            "\"}",
    };
    for (const QByteArray& bytes : foreign) {
        std::unique_ptr<QMimeData> data(text(bytes));
        EXPECT_EQ(view->dropOnGroups(data.get(), 0, 0, nullptr, true), Qt::IgnoreAction)
            << bytes.left(60).toStdString();
        EXPECT_EQ(view->dropOnButtons(data.get(), 0, nullptr, true), Qt::IgnoreAction);
    }
    // A group row counts only when it comes from the group list itself; the same data without that
    // source is refused.
    std::unique_ptr<QMimeData> rows(view->groupDragData(1));
    EXPECT_EQ(view->dropOnGroups(rows.get(), 0, 0, nullptr, true), Qt::IgnoreAction);
    EXPECT_EQ(info->groups(), before);

    // The counterpart to the refusals: one plain button object from elsewhere is accepted and
    // appended to the group in row 1.
    std::unique_ptr<QMimeData> ok(text(valid));
    EXPECT_EQ(view->dropOnGroups(ok.get(), 1, 1, nullptr, true), Qt::CopyAction);
    EXPECT_EQ(info->groups().at(1).buttons.last().name, QStringLiteral("Foreign"));
}

TEST_F(GroupViewTest, AButtonDragThatEntersBelowTheGroupRowsStillDropsOnARow)
{
    GroupView* view = openArrange(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QWidget* area = view->groupList()->viewport();
    const QPoint mail = view->groupList()->visualItemRect(view->groupList()->item(1)).center();
    const QPoint belowTheRows(mail.x(), area->height() - 5);
    // The test needs a point that lies on no row, so a list with rows down to its lower edge would
    // make it meaningless.
    ASSERT_FALSE(view->groupList()->indexAt(belowTheRows).isValid());

    std::unique_ptr<QMimeData> data(text(ButtonDrag::toData(makeButton("Dragged"))));
    // Sends the event straight to the viewport, without a real drag, and returns whether it was
    // accepted, which is how a widget says that a drop is possible at that point.
    const auto send = [&](QEvent::Type type, const QPoint& at) {
        QDragMoveEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier, type);
        QApplication::sendEvent(area, &event);
        return event.isAccepted();
    };
    // Qt passes moves on only to a widget that accepted the enter. Refusing the enter here, where
    // there is no row, would therefore also rule out the drop on Mail later in the same drag.
    send(QEvent::DragEnter, belowTheRows);
    EXPECT_FALSE(send(QEvent::DragMove, belowTheRows)); // no group there
    EXPECT_TRUE(send(QEvent::DragMove, mail));
    QDropEvent drop(mail, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    ASSERT_EQ(info->groups().at(1).buttons.size(), 2);
    // Appended after Reply, which stays at 0.
    EXPECT_EQ(button(1, 1).name, QStringLiteral("Dragged"));
}

TEST_F(GroupViewTest, ADragHeldAtAnEdgeOfALongListScrollsIt)
{
    QList<ButtonData> many;
    // Enough rows to overflow the list at any usual window height; the check of the scroll bar's
    // maximum below makes sure of it.
    for (int i = 0; i < 200; ++i)
        many.append(makeButton(QStringLiteral("Button %1").arg(i)));
    info->setGroups({makeGroup("Long", many)});
    GroupView* view = openArrange(0);
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 0; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ArrangeList* list = view->buttonList();
    QWidget* area = list->viewport();
    QScrollBar* scroll = list->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);

    // A row of this list carried to its bottom edge and held there, then to its top edge.
    // The list's auto-scroll runs on a timer of the list that a move to an edge starts.
    const auto timersOfList = [&] {
        // Collects the ids of the timers now registered for the list object. The list may have
        // other timers, so a running timer alone does not prove that it is scrolling.
        QSet<int> ids;
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(list))
            ids.insert(timer.timerId);
        return ids;
    };
    QSet<int> startedByMoves;
    const auto autoScrolling = [&] { return timersOfList().intersects(startedByMoves); };
    std::unique_ptr<QMimeData> data(view->buttonDragData(0));
    const auto dragTo = [&](QEvent::Type type, const QPoint& at) {
        // Timers that appear while the move is handled are taken as auto-scroll timers and
        // remembered. autoScrolling() is then true while one of them is still registered.
        const QSet<int> before = timersOfList();
        QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier, type);
        QApplication::sendEvent(area, &move);
        startedByMoves += timersOfList() - before;
    };
    dragTo(QEvent::DragEnter, area->rect().center());
    EXPECT_EQ(scroll->value(), 0);
    dragTo(QEvent::DragMove, QPoint(area->width() / 2, area->height() - 2));
    // The pointer does not move again while this waits, so the scrolling has to go on by the timer
    // alone.
    ASSERT_TRUE(waitFor([&] { return scroll->value() >= 30; }));

    dragTo(QEvent::DragMove, QPoint(area->width() / 2, 1));
    ASSERT_TRUE(waitFor([&] { return scroll->value() == 0; }));

    // Away from the edges, and once the drag has left, the list stays where it is: its
    // auto-scroll has stopped.
    dragTo(QEvent::DragMove, area->rect().center());
    ASSERT_TRUE(waitFor([&] { return !autoScrolling(); })); // the step under way runs out
    // Away from both ends, so that a scroll step in either direction would show as a change from
    // 50.
    scroll->setValue(50);
    dragTo(QEvent::DragMove, area->rect().center() + QPoint(0, 5));
    EXPECT_FALSE(autoScrolling());
    dragTo(QEvent::DragMove, QPoint(area->width() / 2, area->height() - 2));
    ASSERT_TRUE(autoScrolling());
    // The leave follows the move at once, with no event loop in between. No timer step can run
    // before it, so the value has to be 50 still, and a timer left running would be seen.
    QDragLeaveEvent leave;
    QApplication::sendEvent(area, &leave);
    EXPECT_FALSE(autoScrolling());
    EXPECT_EQ(scroll->value(), 50);
}

TEST_F(GroupViewTest, GroupNumberBeyondARestoreShowsAnEmptyButtonList)
{
    GroupView* view = openArrange(2);
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 2; }));
    // The window shows group 2 and the store now has one group, number 0. The window does not fall
    // back to that group: its button list becomes empty while the group heading counts the new
    // store.
    info->setGroups({makeGroup("Only", {makeButton("One")})});
    EXPECT_EQ(view->buttonList()->count(), 0);
    EXPECT_EQ(view->buttonsHeading(), QStringLiteral("Buttons (0)"));
    EXPECT_EQ(view->groupsHeading(), QStringLiteral("Groups (1)"));
    // With no group behind the number there is no button to drag and none to move, so the first
    // call returns null and the second leaves the remaining group as it is.
    EXPECT_EQ(view->buttonDragData(0), nullptr);
    view->moveButtons({0}, 1);
    EXPECT_EQ(info->groups().at(0).buttons.size(), 1);
}

} // namespace
