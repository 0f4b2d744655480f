/*
 * Tests the "Button settings" window, whose four sliders edit the size, font and columns of one
 * group. A moved slider posts its value under a single key, which the main window shows at once,
 * while the store takes the values only on OK. The tests therefore watch three places: the
 * recorded posts, the group in the store and, where needed, an open main window. openFor sets up
 * the groups and the index of the edited one before it opens the window, because the window reads
 * them as it opens.
 */
#include "appearance/ButtonView.h"

#include "AppearanceFixture.h"
#include "mainwindow/MainView.h"

#include <QSlider>

namespace {

class ButtonViewTest : public AppearanceFixture
{
protected:
    // Groups "Work" (the edited one, index 1) and "Other".
    ButtonView* openFor(qint64 width, qint64 height, qint64 font, qint64 columns)
    {
        GroupData work = makeGroup("Work", {makeButton("A")});
        work.buttonWidth = width;
        work.buttonHeight = height;
        work.fontSize = font;
        work.columns = columns;
        info->setGroups({makeGroup("Other", {}), work});
        info->setSizeGroup(1);
        // Drops whatever the setup caused, so that the list holds only what opening the window
        // posts.
        posts.clear();
        return open<ButtonView>(SceneId::size);
    }

    const GroupData& work() const { return info->groups().at(1); }

    // The main window, showing Work.
    MainView* showWork()
    {
        info->updateSettings([](SettingsData& s) { s.groupNum = 1; });
        return open<MainView>(SceneId::main);
    }

    // The base class does not dismiss the main window. That happens first, so the base's flush of
    // deferred deletions destroys it while the Info still exists.
    void TearDown() override
    {
        dismissWindow(SceneId::main);
        AppearanceFixture::TearDown();
    }

    // Key, value and whether the value travels as a floating-point number.
    static std::tuple<QString, double, bool> single(const QVariantMap& post)
    {
        EXPECT_EQ(post.size(), 1);
        const QVariant v = post.first();
        // The type is checked as well as the number: width, height and font size travel as
        // doubles, columns does not.
        return {post.firstKey(), v.toDouble(), v.typeId() == QMetaType::Double};
    }
};

using Post = std::tuple<QString, double, bool>;

TEST_F(ButtonViewTest, OpeningPostsOnlyTheValuesThatDifferFromTheInitialOnes)
{
    ButtonView* view = openFor(100, 25, 13, 5);
    ASSERT_TRUE(view);
    // 100, 25, 13 and 5 are the initial values, so a group that has them all gives nothing to
    // post.
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_TRUE(info->disableMain());
    closeByTitleBar(view);

    view = openFor(120, 25, 13, 5);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0], QVariantMap({{"width", 120.0}}));
    EXPECT_EQ(single(posts[0]), Post("width", 120, true));
    EXPECT_EQ(view->valueText(ButtonView::Width), QStringLiteral("120"));
    closeByTitleBar(view);

    posts.clear();
    openFor(100, 30, 9, 2);
    // Only the width equals its initial value here. The other three are posted, in the order
    // height, font size, columns.
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(single(posts[0]), Post("height", 30, true));
    EXPECT_EQ(single(posts[1]), Post("fontSize", 9, true));
    EXPECT_EQ(single(posts[2]), Post("columns", 2, false));
}

TEST_F(ButtonViewTest, SlidersMoveInTheirStepsAndPostOneKeyEach)
{
    ButtonView* view = openFor(100, 25, 13, 5);
    ASSERT_TRUE(view);
    view->slider(ButtonView::Width)->setValue(3); // 80 + 3 * 10
    // Slider positions count steps from the lower end: height 20 + 20 gives 40, columns 1 + 0
    // gives 1, and font size position 17 gives 24.
    view->slider(ButtonView::Height)->setValue(20);
    view->slider(ButtonView::Columns)->setValue(0);
    view->slider(ButtonView::FontSize)->setValue(17);
    ASSERT_EQ(posts.size(), 4);
    EXPECT_EQ(single(posts[0]), Post("width", 110, true));
    EXPECT_EQ(single(posts[1]), Post("height", 40, true));
    EXPECT_EQ(single(posts[2]), Post("columns", 1, false));
    EXPECT_EQ(single(posts[3]), Post("fontSize", 24, true));
    EXPECT_EQ(view->valueText(ButtonView::Height), QStringLiteral("40"));
    // A slider does not go past its ends.
    view->slider(ButtonView::Width)->setValue(99);
    // Position 99 is cut to the last one, 22, as 80 + 22 * 10 is 300.
    EXPECT_EQ(view->value(ButtonView::Width), 300);
}

TEST_F(ButtonViewTest, StoredValueOffTheGridStaysUntilTheSliderMoves)
{
    ButtonView* view = openFor(125, 25, 30, 5);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->valueText(ButtonView::Width), QStringLiteral("125"));
    EXPECT_EQ(view->valueText(ButtonView::FontSize), QStringLiteral("30"));
    EXPECT_EQ(view->slider(ButtonView::FontSize)->value(), 17); // at its end
    // OK without touching a slider has to store 125 and 30 as they were, not the nearest positions
    // the sliders can show.
    view->closeWindow(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(work().buttonWidth, 125);
    EXPECT_EQ(work().fontSize, 30);

    view = openFor(125, 25, 13, 5);
    // One step from wherever the slider stands brings the width onto the grid, a multiple of 10.
    view->slider(ButtonView::Width)->setValue(view->slider(ButtonView::Width)->value() + 1);
    EXPECT_EQ(std::fmod(view->value(ButtonView::Width), 10), 0);
}

TEST_F(ButtonViewTest, OkStoresTheValuesAndEveryOtherCloseShowsTheGroupAsStoredAgain)
{
    for (const ButtonViewClose& c : buttonViewCloses) {
        SCOPED_TRACE(c.how);
        ButtonView* view = openFor(120, 25, 13, 5);
        ASSERT_TRUE(view);
        MainView* main = showWork();
        view->slider(ButtonView::Width)->setValue(12);  // 200
        view->slider(ButtonView::Columns)->setValue(2); // 3
        // The main window already shows the new values before any close. Without that, the
        // reverting checked below would prove nothing.
        ASSERT_EQ(main->buttonWidth(), 200);
        ASSERT_EQ(main->numColumns(), 3);
        // Cleared after the slider moves, so that posts and log lines below come from the close
        // alone.
        posts.clear();
        log.lines.clear();
        c.close(view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(info->disableMain());
        EXPECT_TRUE(log.lines.contains(c.keeps ? "save size changes" : "cancel size changes"));
        EXPECT_EQ(work().buttonWidth, c.keeps ? 200 : 120);
        EXPECT_EQ(work().columns, c.keeps ? 3 : 5);
        EXPECT_EQ(main->buttonWidth(), c.keeps ? 200 : 120);
        EXPECT_EQ(main->numColumns(), c.keeps ? 3 : 5);
        // The main window takes the group from the store: no close posts anything.
        EXPECT_TRUE(posts.isEmpty());
        dismissWindow(SceneId::main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ButtonViewTest, OkOfOneOpeningDoesNotCarryOverToTheNext)
{
    ButtonView* view = openFor(100, 25, 13, 5);
    MainView* main = showWork();
    view->slider(ButtonView::Height)->setValue(10); // 30
    view->closeWindow(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(work().buttonHeight, 30);

    // Opened again on the same group without openFor, which would reset the stored height of 30.
    view = open<ButtonView>(SceneId::size);
    view->slider(ButtonView::Height)->setValue(0); // 20
    EXPECT_EQ(main->buttonHeight(), 20);
    closeByTitleBar(view);
    EXPECT_EQ(work().buttonHeight, 30);
    // The revert goes back to 30, the value the first opening stored, and not to the 25 the group
    // began with.
    EXPECT_EQ(main->buttonHeight(), 30);
}

TEST_F(ButtonViewTest, GroupsReplacedUnderTheWindowAreNeitherWrittenNorPostedFor)
{
    for (bool ok : {true, false}) {
        ButtonView* view = openFor(120, 25, 13, 5);
        ASSERT_TRUE(view);
        // Group 1 exists again, but it is another group now.
        info->setGroups({makeGroup("Restored", {}), makeGroup("Also restored", {})});
        const QList<GroupData> restored = info->groups();
        posts.clear();
        // Moving the slider is part of the test: the window must notice that its group is gone
        // even though its index is still valid, and stay silent.
        view->slider(ButtonView::Width)->setValue(0);
        view->closeWindow(ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(posts.isEmpty()) << ok;
        EXPECT_EQ(info->groups(), restored) << ok;
        EXPECT_FALSE(info->disableMain());
    }
}

TEST_F(ButtonViewTest, FindsItsOwnWindowByItsIdentifierWhateverTheTitle)
{
    Scene scene = *Scenes::find(SceneId::size);
    scene.title = QStringLiteral("Gr\u00f6\u00dfe \"1\" / columns");
    // Registered again under the same identifier, so the window opens with this title. The next
    // test's setup registers the plain table again.
    Scenes::registerScene(scene);
    ASSERT_TRUE(openFor(100, 25, 13, 5));
    EXPECT_TRUE(log.lines.contains("Remove titlebar buttons for " + scene.title));
    EXPECT_TRUE(log.lines.contains("Window found: " + scene.title));
}

} // namespace
