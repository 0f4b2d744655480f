/*
 * Clicks cells of a shown main window and compares the key strokes that reach a recording poster,
 * using a fake keyboard layout in place of the system's. A test sets its groups and calls open()
 * before click(), which returns the strokes of that one click.
 */
#include "MainViewFixture.h"
#include "mainwindow/ButtonCell.h"
#include "platform/Services.h"
#include "support/FakeKeyboardLayout.h"
#include "support/RecordingKeyPoster.h"
#include "typing/KeyTables.h"

using Stroke = RecordingKeyPoster::Stroke;

class ButtonClick : public MainViewFixture
{
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        services().keyboardLayout = &layout;
        services().keyPoster = &poster;
        // Comes after the layout service is set, so that the key table is built for the fake
        // layout.
        buildKeyboardLayoutTable();
    }
    void TearDown() override
    {
        // The base class destroys the view first, so no cell is left that could type. The two
        // pointers are then cleared because they refer to members that die with this fixture.
        MainViewFixture::TearDown();
        services().keyboardLayout = nullptr;
        services().keyPoster = nullptr;
    }
    QList<Stroke> click(int index)
    {
        // Drops the strokes of earlier clicks, so the result belongs to this click alone.
        poster.strokes.clear();
        QTest::mouseClick(view->buttonCell(index), Qt::LeftButton);
        return poster.strokes;
    }

    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
};

TEST_F(ButtonClick, TypesTheButtonsCurrentTextWithNoFlagOfItsOwn)
{
    GroupData work = makeGroup("Work", 3);
    work.buttons[0].text = QStringLiteral("abc");
    work.buttons[1].text = QStringLiteral("{Shift a}");
    work.buttons[2].text = QString();
    setGroups({work});
    open();
    // A stroke is a key code with its flags. In this layout a, b and c are keys 0, 11 and 8, so
    // "abc" gives three strokes without flags, while "{Shift a}" gives key 0 with the shift flag.
    EXPECT_EQ(click(0), (QList<Stroke>{{0, 0}, {11, 0}, {8, 0}}));
    EXPECT_EQ(click(1), (QList<Stroke>{{0, KeyFlags::shift}}));
    EXPECT_TRUE(click(2).isEmpty());

    // The text is read at the click: an edit takes effect at once.
    info->updateGroups([](QList<GroupData>& g) { g[0].buttons[0].text = QStringLiteral("b"); });
    EXPECT_EQ(click(0), (QList<Stroke>{{11, 0}}));
    // An editing window takes the menus away, not the click.
    info->setDisableMain(true);
    EXPECT_EQ(click(0), (QList<Stroke>{{11, 0}}));
}

TEST_F(ButtonClick, AGroupCommandSwitchesTheShownGroup)
{
    GroupData work = makeGroup("Work", 2);
    // The letter after the command checks that the rest of the text is still typed although the
    // group changes midway.
    work.buttons[1].text = QStringLiteral("{Group mail}a");
    setGroups({work, makeGroup("Mail", 5)});
    MainView& v = open();
    // The switch happens while the clicked cell is still handling its click.
    EXPECT_EQ(click(1), (QList<Stroke>{{0, 0}}));
    EXPECT_EQ(v.groupNum(), 1);
    EXPECT_EQ(v.numButton(), 5);
    EXPECT_EQ(v.buttonCell(4)->caption(), QStringLiteral("Mail4"));
}
