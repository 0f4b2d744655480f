/*
 * Drives a live SearchView beside a MainView, both fed by one Info that holds the groups Work
 * (Hello, Bye) and Mail (Sign, Mail, Address). The fixture opens the two windows through the scene
 * table and records each Messages::button payload. The tests type into the field, click rows and
 * step the blink by hand or wait for its timers. They then compare the hits, the posted messages
 * and the colours drawn in the main window with what the store holds. Hits are pairs of group and
 * button index, so a change of the groups can make them stale.
 */
#include "search/SearchView.h"

#include "../shell/TestApp.h"
#include "app/SceneTable.h"
#include "appearance/ButtonStyle.h"
#include "mainwindow/ButtonCell.h"
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "platform/MessageBus.h"
#include "shell/KeyboardFocusScope.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Just one button in the fixture departs from the default colours: Mail, with 3 on 7. A swap of
// its colours can therefore be told from its own look and from its neighbours.
ButtonData button(const QString& name, const QString& text, qint64 textColor = 16,
                  qint64 backColor = 15)
{
    ButtonData b;
    b.name = name;
    b.text = text;
    b.textColor = textColor;
    b.backColor = backColor;
    return b;
}

class SearchWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(dir.isValid());
        // Set before the windows open, so that paths derived from the XDG base directories lie
        // inside the temporary directory.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        // The global pointer refers to a fixture member, so TearDown must reset it before info is
        // destroyed.
        sharedInfo = &info;
        Scenes::clear();
        registerSceneTable(info);
        GroupData work(QStringLiteral("Work"));
        work.buttons = {button("Hello", "Hello there"), button("Bye", "See you")};
        GroupData mail(QStringLiteral("Mail"));
        mail.buttons = {button("Sign", "Best regards"), button("Mail", "Dear mail", 3, 7),
                        button("Address", "12 Main St")};
        info.setGroups({work, mail});
        // The focus scope is sampled inside the handler because its state at the moment of posting
        // cannot be recovered later. The two lists grow in step: entry i of one belongs to entry i
        // of the other.
        MessageBus::instance().subscribe(Messages::button, &receiver, [this](const QVariantMap& m) {
            posted.append(m);
            focusScopeWhenPosted.append(KeyboardFocusScope::active());
        });
        main = qobject_cast<MainView*>(openWindow(SceneId::main));
        view = qobject_cast<SearchView*>(openWindow(SceneId::search));
        // qobject_cast gives null for a window of another class, so this also stops a test whose
        // scene built the wrong view.
        ASSERT_TRUE(main && view);
    }

    void TearDown() override
    {
        dismissWindow(SceneId::search);
        dismissWindow(SceneId::main);
        // No event loop runs here, so deletions queued by closing the windows are carried out by
        // hand. They must be done while info is still alive, since the scenes were registered with
        // a reference to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        sharedInfo = nullptr;
    }

    void type(const QString& text) { QTest::keyClicks(view->searchField(), text); }

    // One "group|button|text" string per row, in list order, so a single comparison covers content
    // and order.
    QStringList rows() const
    {
        QStringList out;
        QTreeWidget* list = view->resultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            out.append(item->text(0) + "|" + item->text(1) + "|" + item->text(2));
        }
        return out;
    }

    // The colours the main window draws button `index` of its shown group with.
    std::pair<QColor, QColor> drawn(int index) const
    {
        const ButtonCell* cell = main->buttonCell(index);
        // An index without a cell gives two invalid colours instead of a null dereference.
        return cell ? std::pair{cell->look().text, cell->look().fill} : std::pair<QColor, QColor>{};
    }

    // Expected colours go through conditionalButtonLook, so the tests can speak in stored colour
    // numbers: lookOf(7, 3) is the swapped state of lookOf(3, 7).
    static std::pair<QColor, QColor> lookOf(qint64 textColor, qint64 backColor)
    {
        const ButtonLook look = conditionalButtonLook(textColor, backColor);
        return {look.text, look.fill};
    }

    // Selects by a real mouse click on the centre of the row, counted from 0 among the hits. A
    // failed ASSERT in here returns from this helper only; the calling test goes on.
    void selectHit(const QString& search, int row)
    {
        type(search);
        QTreeWidget* list = view->resultList();
        ASSERT_LT(row, list->topLevelItemCount());
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(view->selectedIndex(), row);
    }

    QTemporaryDir dir;
    Info info;
    QObject receiver;
    QList<QVariantMap> posted;
    QList<bool> focusScopeWhenPosted;
    QPointer<MainView> main;
    QPointer<SearchView> view;
};

// The payload that a search, the clear button and closing the window post: index -1 names no
// button.
const QVariantMap clearShown{{"showButton", -1}};

} // namespace

TEST_F(SearchWindow, OpensWithItsTextsAndTheFieldGetsTheKeyboard)
{
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Button Search"));
    EXPECT_GE(view->minimumSizeHint().width(), 400);
    EXPECT_GE(view->minimumSizeHint().height(), 300);
    EXPECT_EQ(view->searchField()->placeholderText(), QStringLiteral("Search"));
    EXPECT_EQ(view->resultsLabel()->text(), QStringLiteral("Results: 0"));
    const QTreeWidgetItem* header = view->resultList()->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
              QStringList({"Group", "Button", "Text"}));
    EXPECT_EQ(view->showButton()->text(), QStringLiteral("Show"));
    EXPECT_EQ(view->closeButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(view->showButton()->isEnabled());
    // The list must not take focus on a click, or typing would stop reaching the search field.
    EXPECT_EQ(view->resultList()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(KeyboardFocusScope::active());
    EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(waitFor([&] { return view->searchField()->hasFocus(); }));
}

TEST_F(SearchWindow, EachKeyReleaseSearchesOnceAndAnAutoRepeatDoesNot)
{
    type(QStringLiteral("MAI"));
    // Three keys mean three releases, hence three searches with one message each.
    EXPECT_EQ(posted, QList<QVariantMap>(3, clearShown));
    // Case is ignored, and the group name is not searched: Sign also lies in group Mail but has no
    // "mai" in its own name or text.
    EXPECT_EQ(rows(), QStringList({"Mail|Mail|Dear mail", "Mail|Address|12 Main St"}));
    EXPECT_EQ(view->resultsLabel()->text(), QStringLiteral("Results: 2"));

    // Auto-repeated keys reach the field but search nothing until a real release.
    posted.clear();
    // The last argument marks the event as an auto-repeat, which QTest::keyClicks does not
    // produce.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true);
    QCoreApplication::sendEvent(view->searchField(), &press);
    QCoreApplication::sendEvent(view->searchField(), &release);
    EXPECT_EQ(view->searchField()->text(), QStringLiteral("MAIl"));
    EXPECT_TRUE(posted.isEmpty());
    // Still the two hits for "MAI", although the field already reads "MAIl".
    EXPECT_EQ(view->results().size(), 2);

    // Any released key, Return and arrows included, drops the selection and searches again.
    view->selectResult(1);
    EXPECT_TRUE(view->showButton()->isEnabled());
    // This release runs the search that the repeated key left out. "12 Main St" contains "mai" but
    // not "mail", so one of the two hits drops away.
    QTest::keyClick(view->searchField(), Qt::Key_Left);
    EXPECT_EQ(posted, QList<QVariantMap>{clearShown});
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_FALSE(view->showButton()->isEnabled());
    EXPECT_EQ(rows(), QStringList({"Mail|Mail|Dear mail"}));
}

TEST_F(SearchWindow, TheClearButtonEmptiesFieldListAndSelection)
{
    // All five buttons have an "e" in their name or text, so row 2 exists and there is a selection
    // to lose.
    selectHit(QStringLiteral("e"), 2);
    posted.clear();
    view->clearButton()->click();
    EXPECT_EQ(posted, QList<QVariantMap>{clearShown});
    EXPECT_TRUE(view->searchField()->text().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_EQ(view->resultsLabel()->text(), QStringLiteral("Results: 0"));
}

TEST_F(SearchWindow, OnlyAClickSelectsARowAndOnlyTheSelectedRowIsMarked)
{
    type(QStringLiteral("e"));
    QTreeWidget* list = view->resultList();
    ASSERT_GE(list->topLevelItemCount(), 3);
    // Looks at both ways a row can appear selected: Qt's own selection state and a background
    // brush set on the item.
    auto marked = [&] {
        QList<int> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected() ||
                list->topLevelItem(i)->background(0).style() != Qt::NoBrush)
                rows.append(i);
        }
        return rows;
    };
    auto centre = [&](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };

    // Pressed on one row and released on another: no click, so nothing may look selected.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
    // Built by hand so that the move carries the held left button. NoButton is the button that
    // caused the event, LeftButton the state during it.
    QMouseEvent drag(QEvent::MouseMove, centre(2), list->viewport()->mapToGlobal(centre(2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drag);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(view->selectedIndex(), -1);
    EXPECT_TRUE(marked().isEmpty()) << marked().size();
    EXPECT_FALSE(view->showButton()->isEnabled());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(view->selectedIndex(), 1);
    EXPECT_EQ(marked(), QList<int>{1});
    // Column 2 is checked because marked() looks at the brush of column 0 only; the mark has to
    // span the whole row. Alpha 77 of 255 is about 30 percent.
    EXPECT_EQ(list->topLevelItem(1)->background(2).color(), QColor(0, 0, 255, 77));
    EXPECT_TRUE(view->showButton()->isEnabled());
}

TEST_F(SearchWindow, ShowSwitchesGroupAndBlinksAsViewState)
{
    selectHit(QStringLiteral("dear"), 0); // button 1 of group 1, colours 3 on 7
    ASSERT_EQ(view->results(), (QList<SearchResults>{{1, 1}}));
    posted.clear();
    view->showButton()->click();
    // Group and button travel in one message, so a receiver never sees the button index without
    // its group.
    EXPECT_EQ(posted, (QList<QVariantMap>{{{"showGroup", 1}, {"showButton", 1}}}));
    EXPECT_EQ(main->groupNum(), 1);
    // Still the plain look: the click only schedules the blink.
    EXPECT_EQ(drawn(1), lookOf(3, 7));

    // The deferred start (driven here), then a second start while it runs: ignored.
    view->startBlinking(1, 1);
    EXPECT_TRUE(view->isBlinking());
    EXPECT_FALSE(view->showButton()->isEnabled());
    view->blinkTick();
    view->startBlinking(1, 0);
    // The second start neither reset the count nor moved the blink to button 0, which keeps its 16
    // on 15.
    EXPECT_EQ(view->blinkCount(), 1);
    EXPECT_EQ(drawn(1), lookOf(7, 3));
    EXPECT_EQ(drawn(0), lookOf(16, 15));

    // A save mid-blink stores the colours as they are in the store, which never changed.
    ASSERT_TRUE(info.saveData(info.dataFileURL()));
    Info reloaded;
    ASSERT_TRUE(reloaded.loadData(reloaded.dataFileURL()));
    EXPECT_EQ(reloaded.groups().at(1).buttons.at(1).textColor, 3);
    EXPECT_EQ(reloaded.groups().at(1).buttons.at(1).backColor, 7);

    // Tick 1 has already run above. Odd ticks draw the swapped colours and even ticks the stored
    // ones: tick 2 gives 3 on 7, tick 3 gives 7 on 3. Since the blink has to end on the stored
    // look, blinkTicks must be even.
    for (int tick = 2; tick <= SearchView::blinkTicks; ++tick) {
        view->blinkTick();
        EXPECT_EQ(drawn(1), tick % 2 ? lookOf(7, 3) : lookOf(3, 7)) << tick;
    }
    EXPECT_FALSE(view->isBlinking());
    EXPECT_EQ(view->blinkCount(), 0);
    EXPECT_TRUE(view->showButton()->isEnabled());
    EXPECT_EQ(drawn(1), lookOf(3, 7));
    EXPECT_EQ(info.groups().at(1).buttons.at(1).textColor, 3);
    EXPECT_EQ(info.groups().at(1).buttons.at(1).backColor, 7);
    // The save left the store unmodified, and the ticks after it must not mark it as changed.
    EXPECT_FALSE(info.isDirty());
}

TEST_F(SearchWindow, TheBlinkRunsOnItsOwnTimersToTheEnd)
{
    selectHit(QStringLiteral("dear"), 0);
    view->showSelected();
    bool sawSwapped = false;
    // Waits for the deferred start first. Without this the next wait would succeed at once,
    // because isBlinking() is also false before the blink begins.
    ASSERT_TRUE(waitFor([&] {
        sawSwapped = sawSwapped || drawn(1) == lookOf(7, 3);
        return view->isBlinking();
    }));
    // The swapped look is short-lived, so both waits sample it on each poll and keep a sighting
    // from either.
    ASSERT_TRUE(waitFor([&] {
        sawSwapped = sawSwapped || drawn(1) == lookOf(7, 3);
        return !view->isBlinking();
    }));
    EXPECT_TRUE(sawSwapped);
    EXPECT_EQ(drawn(1), lookOf(3, 7));
}

TEST_F(SearchWindow, ClosingMidBlinkPostsFirstThenRestoresButtonAndKeyboard)
{
    selectHit(QStringLiteral("dear"), 0);
    view->showSelected();
    // Started directly instead of waiting for the deferred start, so exactly one tick has run when
    // the window closes.
    view->startBlinking(1, 1);
    view->blinkTick();
    ASSERT_EQ(drawn(1), lookOf(7, 3));
    posted.clear();
    focusScopeWhenPosted.clear();
    LogCapture log;
    view->closeButton()->click();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Close search window")));
    EXPECT_EQ(posted, QList<QVariantMap>{clearShown});
    EXPECT_EQ(focusScopeWhenPosted, QList<bool>{true}); // the message comes first
    EXPECT_FALSE(KeyboardFocusScope::active());
    EXPECT_EQ(drawn(1), lookOf(3, 7));
    EXPECT_EQ(info.groups().at(1).buttons.at(1).textColor, 3);
    // Closing may hide the window or delete it; the QPointer turns null in the second case.
    EXPECT_TRUE(view.isNull() || !view->isVisible());
}

TEST_F(SearchWindow, HitsFollowTheGroupsAndAGoneHitIsNeitherShownNorBlinked)
{
    selectHit(QStringLiteral("dear"), 0);
    view->showSelected();
    view->startBlinking(1, 1);
    view->blinkTick();

    // A rename keeps every index: the hit stays selected and the blink runs on.
    info.updateGroups([](QList<GroupData>& g) { g[1].name = QStringLiteral("Letters"); });
    // The row text is refreshed from the store, though the search was not typed again.
    EXPECT_EQ(rows(), QStringList({"Letters|Mail|Dear mail"}));
    EXPECT_EQ(view->selectedIndex(), 0);
    EXPECT_TRUE(view->isBlinking());

    // Deleting the button before it shifts the hit: the blink stops, the button next to it is
    // drawn as stored, and the list is searched again.
    info.updateGroups([](QList<GroupData>& g) { g[1].buttons.removeAt(0); },
                      Info::GroupsChange::Reshape);
    EXPECT_FALSE(view->isBlinking());
    EXPECT_EQ(drawn(0), lookOf(3, 7));
    // With Sign removed, Mail moves from {1, 1} to {1, 0}. The repeated search for "dear" finds it
    // there, but the selection is not carried over.
    EXPECT_EQ(view->results(), (QList<SearchResults>{{1, 0}}));
    EXPECT_EQ(view->selectedIndex(), -1);

    // A restore that drops the group: nothing left to show.
    view->selectResult(0);
    GroupData only(QStringLiteral("Only"));
    only.buttons = {button("One", "1")};
    info.setGroups({only});
    // Group 1 no longer exists, and the one remaining button does not contain "dear".
    EXPECT_TRUE(view->results().isEmpty());
    EXPECT_FALSE(view->showButton()->isEnabled());
    posted.clear();
    // Both calls must do nothing: there is no selected hit to show, and startBlinking names a
    // group index past the end.
    view->showSelected();
    view->startBlinking(1, 0);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_FALSE(view->isBlinking());
}
