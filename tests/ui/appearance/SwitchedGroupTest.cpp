// Windows that edit one group while a group command or the search window's "Show" switches the
// main window to another: what they preview is for their group only, and the main window shows
// the group it shows as the store holds it.
#include "AppearanceFixture.h"
#include "appearance/ButtonView.h"
#include "appearance/GroupView.h"
#include "editor/EditView.h"
#include "mainwindow/ButtonCell.h"
#include "mainwindow/ButtonMenu.h"
#include "mainwindow/GroupMenu.h"
#include "mainwindow/MainView.h"
#include "shell/MenuModel.h"
#include "shell/WindowHelpers.h"

#include <QSlider>

namespace {

// What the main window shows: its sizes, counts and the place of every cell.
struct Layout
{
    int group;
    double width, height, fontSize;
    qint64 columns, numButton, rows;
    QList<QRect> cells;
    // Memberwise and exact, doubles included: both sides are computed from the same stored sizes,
    // so no tolerance is needed, and one cell moved by a pixel makes two layouts differ.
    friend bool operator==(const Layout&, const Layout&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Layout's namespace;
// without it a failed comparison prints the raw bytes of the struct.
void PrintTo(const Layout& l, std::ostream* os)
{
    *os << "group " << l.group << ", " << l.width << "x" << l.height << " font " << l.fontSize
        << ", columns " << l.columns << ", buttons " << l.numButton << ", rows " << l.rows
        << ", cells";
    for (const QRect& r : l.cells)
        *os << " (" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}

std::string text(const Rect& r)
{
    return QString::asprintf("(%g,%g %gx%g)", r.x, r.y, r.width, r.height).toStdString();
}

// Walks the cells from index 0 until buttonCell returns null, so the list does not depend on
// numButton: a cell left over or missing makes a difference even where the counts agree.
Layout layoutOf(const MainView& v)
{
    Layout l{v.groupNum(),   v.buttonWidth(), v.buttonHeight(), v.buttonFontSize(),
             v.numColumns(), v.numButton(),   v.numPerCol(),    {}};
    for (int i = 0; ButtonCell* cell = v.buttonCell(i); ++i)
        l.cells.append(cell->geometry());
    return l;
}

// Serves both as the data stored and as the value expected later, so the same arguments must give
// equal groups. Buttons are named by index: "Work" with 2 buttons gives Work0 and Work1.
GroupData sized(const QString& name, int buttons, qint64 width, qint64 height, qint64 font,
                qint64 columns)
{
    QList<ButtonData> list;
    for (int i = 0; i < buttons; ++i)
        list.append(makeButton(name + QString::number(i)));
    GroupData g = makeGroup(name, list);
    g.buttonWidth = width;
    g.buttonHeight = height;
    g.fontSize = font;
    g.columns = columns;
    return g;
}

// Runs the first action of that title and stops; a missing entry is a failure, not a silent no-op.
// The callers pass the model of a temporary menu, which lives to the end of the full expression
// and so outlasts the action.
void choose(const MenuModel& model, const QString& title)
{
    for (const MenuModel::Entry& e : model.entries()) {
        if (e.kind == MenuModel::Entry::Kind::Action && e.title == title && e.action) {
            e.action();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << title.toStdString();
}

class SwitchedGroupTest : public AppearanceFixture
{
protected:
    // An ASSERT that fails leaves its test at once with windows still open; they are closed here,
    // the editor before the main window, while the base fixture is still up.
    void TearDown() override
    {
        dismissWindow(SceneId::editor);
        dismissWindow(SceneId::main);
        AppearanceFixture::TearDown();
    }

    // Work (index 0) and Mail, of other sizes; the main window shows Work.
    MainView* openMain(GroupData work = sized("Work", 2, 120, 25, 13, 1))
    {
        // Both groups are replaced each time, so a round of a loop starts from the same data
        // whatever the last one stored. Groups and group number are set before the window opens,
        // as it lays itself out from them.
        info->setGroups({work, sized("Mail", 6, 90, 30, 15, 2)});
        info->updateSettings([](SettingsData& s) { s.groupNum = 0; });
        main = open<MainView>(SceneId::main);
        return main;
    }

    // As a group command does it while an editing window is open.
    static void switchTo(int group)
    {
        MessageBus::instance().post(Messages::button,
                                    {{"showGroup", group}, {"showButton", qint64(-1)}});
    }

    // The layout a main window opened now on the shown group has: the store's.
    Layout storedLayout()
    {
        // Built straight from the store and gone on return, this window has seen no preview, so a
        // difference from the main window is something a preview left behind.
        MainView fresh(*info);
        return layoutOf(fresh);
    }

    // Set anew by openMain; not to be used once the main window has been dismissed.
    MainView* main = nullptr;
};

TEST_F(SwitchedGroupTest, DiscardedNewButtonLeavesTheShownGroupAsStored)
{
    for (bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "switched to Mail" : "still on Work");
        ASSERT_TRUE(openMain());
        choose(ButtonMenu(*main, *info, 0).model(), "New button");
        auto* editor = qobject_cast<EditView*>(findWindow(SceneId::editor));
        ASSERT_TRUE(editor);
        // Work's two and the new one, which shows at once. After the close Work must be back at 2
        // in the store, while a main window switched to Mail keeps its 6.
        ASSERT_EQ(main->numButton(), 3);
        if (switched)
            switchTo(1);
        closeByTitleBar(editor);

        EXPECT_EQ(info->groups().at(0).buttons.size(), 2);
        EXPECT_EQ(main->groupNum(), switched ? 1 : 0);
        EXPECT_EQ(main->numButton(), switched ? 6 : 2);
        EXPECT_EQ(layoutOf(*main), storedLayout());
        dismissWindow(SceneId::main);
    }
}

TEST_F(SwitchedGroupTest, ArrangeDropsShowOnTheGroupDroppedOnOnly)
{
    ASSERT_TRUE(openMain());
    choose(GroupMenu(*main, *info).model(), "Arrange");
    auto* arrange = qobject_cast<GroupView*>(Scenes::window(SceneId::arrange));
    ASSERT_TRUE(arrange);
    const ButtonData copied = info->groups().at(1).buttons.at(0);
    arrange->dropButtons({copied}, 0);
    EXPECT_EQ(main->numButton(), 3);
    EXPECT_EQ(layoutOf(*main), storedLayout());

    // The arrange window still takes Work for the shown group.
    switchTo(1);
    // Work grows from 3 to 5 in the store, but the main window must stay at Mail's 6; the drop on
    // Mail after it takes that to 7 at once.
    arrange->dropButtons({copied, copied}, 0);
    EXPECT_EQ(info->groups().at(0).buttons.size(), 5);
    EXPECT_EQ(main->numButton(), 6);
    EXPECT_EQ(layoutOf(*main), storedLayout());
    arrange->dropButtons({copied}, 1);
    EXPECT_EQ(main->numButton(), 7);
    EXPECT_EQ(layoutOf(*main), storedLayout());

    closeByTitleBar(arrange);
    EXPECT_EQ(layoutOf(*main), storedLayout());
    switchTo(0);
    EXPECT_EQ(main->numButton(), 5);
    EXPECT_EQ(layoutOf(*main), storedLayout());
}

TEST_F(SwitchedGroupTest, SizeWindowPreviewsOnlyItsGroupAndLeavesTheShownOneAsStored)
{
    for (const ButtonViewClose& c : buttonViewCloses) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(openMain());
        choose(ButtonMenu(*main, *info, 0).model(), "Button size & columns");
        auto* size = qobject_cast<ButtonView*>(findWindow("Button settings"));
        ASSERT_TRUE(size);
        // By the values noted beside these calls a width step is 10 from 80 (5 is 130, 12 is 200),
        // while height, columns and font size go by 1.
        size->slider(ButtonView::Width)->setValue(12); // 200
        EXPECT_EQ(main->buttonWidth(), 200);

        switchTo(1);
        // Taken once, before the sliders move again, and compared after each later step: a preview
        // that leaked would turn Mail's height 30, 2 columns and font 15 into 35, 1 and 10.
        const Layout mail = storedLayout();
        EXPECT_EQ(layoutOf(*main), mail);
        size->slider(ButtonView::Height)->setValue(15);  // 35
        size->slider(ButtonView::Columns)->setValue(0);  // 1
        size->slider(ButtonView::FontSize)->setValue(3); // 10
        EXPECT_EQ(layoutOf(*main), mail);

        c.close(size);
        // deleteLater takes effect only when its event is delivered; sending it now brings
        // whatever the window's destruction does before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(layoutOf(*main), mail);
        const GroupData& work = info->groups().at(0);
        EXPECT_EQ(work.buttonWidth, c.keeps ? 200 : 120);
        EXPECT_EQ(work.columns, 1);
        EXPECT_EQ(info->groups().at(1), sized("Mail", 6, 90, 30, 15, 2));

        // Back on Work, it is shown as stored too.
        switchTo(0);
        EXPECT_EQ(layoutOf(*main), storedLayout());
        EXPECT_EQ(main->buttonWidth(), c.keeps ? 200 : 120);
        dismissWindow(SceneId::main);
    }
}

TEST_F(SwitchedGroupTest, CancelledPreviewLeavesNoFrameInTheStoreNorInTheDataFile)
{
    // The main window leaves Work while a preview makes it wider and lower: a group command
    // switches it, or it closes first (a quit closes every window, in no set order).
    for (bool switched : {true, false}) {
        for (const ButtonViewClose& c : buttonViewCloses) {
            if (c.keeps)
                continue;
            SCOPED_TRACE(std::string(switched ? "switched, " : "main window closed, ") + c.how);
            ASSERT_TRUE(openMain());
            // Work's stored frame is the window's own.
            switchTo(1);
            switchTo(0);
            const Rect before = info->groups().at(0).winRect;
            ASSERT_EQ(main->storedFrame(), before);

            choose(ButtonMenu(*main, *info, 0).model(), "Button size & columns");
            auto* size = qobject_cast<ButtonView*>(findWindow("Button settings"));
            ASSERT_TRUE(size);
            size->slider(ButtonView::Width)->setValue(12);  // 200
            // Two buttons in one column take two rows, in three columns one, so the window gets
            // lower while cells of 200 in three columns make it wider than one of 120.
            size->slider(ButtonView::Columns)->setValue(2); // 3: one row
            // The frame may follow the sliders with a delay, so it is polled. This and the height
            // check make sure that there is a previewed frame that could leak into the store.
            ASSERT_TRUE(waitFor([&] { return main->storedFrame().width > before.width; }));
            ASSERT_LT(main->storedFrame().height, before.height);

            // After the dismissal main is not touched again in this round, and the size window
            // closes with no main window left to restore.
            if (switched)
                switchTo(1);
            else
                dismissWindow(SceneId::main);
            c.close(size);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(info->groups().at(0).winRect, before)
                << text(info->groups().at(0).winRect) << " stored, " << text(before) << " before";
            if (switched) {
                EXPECT_EQ(layoutOf(*main), storedLayout());
                dismissWindow(SceneId::main); // saves
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            // Read back with a second Info, since the store in memory could be right while the
            // file holds the previewed frame.
            Info saved;
            ASSERT_TRUE(saved.loadData(info->dataFileURL()));
            ASSERT_EQ(saved.groups().size(), 2);
            EXPECT_EQ(saved.groups().at(0).winRect, before)
                << text(saved.groups().at(0).winRect) << " saved, " << text(before) << " before";
        }
    }
}

TEST_F(SwitchedGroupTest, CloseWithoutOkShowsWhatTheStoredSizesShowEvenWhereTheyFallBack)
{
    struct Stored
    {
        const char* what;
        qint64 width, height, font, columns;
    };
    // The first three make the window fall back to sizes other than the stored ones; the last is
    // valid but beyond the sliders, so a close that restored slider positions would fail there.
    const Stored cases[] = {
        {"zeros", 0, 0, 0, 0},
        {"negative", -40, -5, -13, -3},
        {"over the limits", 5000, 9000, 600, 1},
        {"beyond any slider, in range", 1000, 200, 100, 40},
    };
    for (const Stored& s : cases) {
        for (bool byTitleBar : {false, true}) {
            SCOPED_TRACE(std::string(s.what) + (byTitleBar ? ", title bar" : ", Cancel"));
            ASSERT_TRUE(openMain(sized("Work", 5, s.width, s.height, s.font, s.columns)));
            const Layout before = layoutOf(*main);
            EXPECT_EQ(before, storedLayout());

            choose(ButtonMenu(*main, *info, 0).model(), "Button size & columns");
            auto* size = qobject_cast<ButtonView*>(findWindow("Button settings"));
            ASSERT_TRUE(size);
            size->slider(ButtonView::Width)->setValue(5);    // 130
            size->slider(ButtonView::Height)->setValue(10);  // 30
            size->slider(ButtonView::Columns)->setValue(1);  // 2
            size->slider(ButtonView::FontSize)->setValue(9); // 16
            // Makes sure the preview took effect; otherwise the equality after closing would prove
            // nothing.
            ASSERT_NE(layoutOf(*main), before);

            if (byTitleBar)
                closeByTitleBar(size);
            else
                size->closeWindow(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(layoutOf(*main), before);
            // The raw numbers stay stored: a width of -40 comes back as -40, not as the size shown
            // in its place.
            EXPECT_EQ(info->groups().at(0), sized("Work", 5, s.width, s.height, s.font, s.columns));
            dismissWindow(SceneId::main);
        }
    }
}

} // namespace
