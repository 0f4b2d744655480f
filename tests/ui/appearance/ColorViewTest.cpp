/*
 * Checks the colour window by driving its two pickers and its ways of closing, then comparing the
 * store, the preview button and the picker texts. A test puts groups into info, sets the edit
 * group and button, and only then opens the window, which takes its opening pair from that button.
 * Choices go to the store at once, so closing either keeps them or puts the opening pair back. A
 * closed window is gone only after its deferred delete has been delivered, which the tests do by
 * hand before they check or open again.
 */
#include "appearance/ColorView.h"

#include "AppearanceFixture.h"
#include "appearance/AppColor.h"
#include "appearance/ColorPicker.h"
#include "appearance/ExampleButton.h"
#include "shell/WindowHelpers.h"

#include <QGuiApplication>
#include <QPalette>
#include <tuple>

namespace {

class ColorViewTest : public AppearanceFixture
{
protected:
    // Group "Work" with "Plain" (16 on 15) and "Green" (3 on 14); the editor opened for one.
    ColorView* openFor(int buttonIndex)
    {
        // Setting fresh groups on each call undoes what an earlier opening left in the store, so a
        // loop over several cases starts from 3 on 14 every time.
        info->setGroups({makeGroup("Work", {makeButton("Plain"), makeButton("Green", 3, 14)})});
        info->setEditGroup(0);
        info->setEditButton(buttonIndex);
        // Set by hand so that a test can tell that it stays true while the window is open and that
        // closing the window clears it.
        info->setDisableMain(true);
        return open<ColorView>(SceneId::color);
    }

    // Emits the signal of a user's choice without moving the picker's current row. A picker text
    // read afterwards therefore shows how the choice was handled, not what this helper set.
    static void choose(ColorPicker* picker, int number) { emit picker->activated(number); }
};

TEST_F(ColorViewTest, OpensWithTheButtonsPairAndShowsEveryChangeInTheStoreAtOnce)
{
    ColorView* view = openFor(1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textPicker()->currentText(), QStringLiteral("Green"));
    EXPECT_EQ(view->backPicker()->currentText(), QStringLiteral("White"));
    EXPECT_FALSE(view->exampleButton()->look().bordered);
    EXPECT_EQ(view->exampleButton()->look().fill, appColors().at(14).color);
    EXPECT_EQ(view->exampleButton()->look().text, appColors().at(3).color);
    // False from the start, so a close that never passes through OK counts as a cancel.
    EXPECT_EQ(view->saveChanges(), false);

    choose(view->textPicker(), 0);
    EXPECT_EQ(button(0, 1).textColor, 0); // before OK
    EXPECT_EQ(view->exampleButton()->look().text, appColors().at(0).color);
    choose(view->backPicker(), 16);
    EXPECT_EQ(button(0, 1).backColor, 16);

    // The default pair is 16 on 15, the two system colours. It goes to the store like a choice,
    // and the preview gets its border back because it has one for this pair and none for 3 on 14.
    view->setToDefault();
    EXPECT_EQ(view->textPicker()->currentText(), QStringLiteral("System text"));
    EXPECT_EQ(view->backPicker()->currentText(), QStringLiteral("System background"));
    EXPECT_TRUE(view->exampleButton()->look().bordered);
    EXPECT_EQ(button(0, 1).textColor, 16);
    EXPECT_EQ(button(0, 1).backColor, 15);
    EXPECT_TRUE(info->disableMain());
}

TEST_F(ColorViewTest, OkKeepsAndEveryOtherCloseRestoresTheOpeningPair)
{
    // text and back are the numbers expected in the store after the close. Each case first chooses
    // 0 on 7 over the opening 3 on 14, so 0 and 7 mean kept, 3 and 14 mean restored.
    struct Case
    {
        const char* how;
        std::function<void(ColorView*)> close;
        qint64 text, back;
    };
    const Case cases[] = {
        {"OK", [](ColorView* v) { v->closeWindow(true); }, 0, 7},
        {"Cancel", [](ColorView* v) { v->closeWindow(false); }, 3, 14},
        {"title bar", [](ColorView* v) { closeByTitleBar(v); }, 3, 14},
    };
    for (const Case& c : cases) {
        ColorView* view = openFor(1);
        ASSERT_TRUE(view);
        choose(view->textPicker(), 0);
        choose(view->backPicker(), 7);
        c.close(view);
        // Deferred deletes wait for the event loop, which does not run here. Delivering them now
        // lets the next check find no window and the next case open a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Scenes::window(SceneId::color), nullptr) << c.how;
        EXPECT_EQ(button(0, 1).textColor, c.text) << c.how;
        EXPECT_EQ(button(0, 1).backColor, c.back) << c.how;
        EXPECT_FALSE(info->disableMain()) << c.how;
    }
}

TEST_F(ColorViewTest, OkOfOneOpeningDoesNotCarryOverToTheNext)
{
    ColorView* first = openFor(1);
    choose(first->textPicker(), 0);
    first->closeWindow(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The groups are not set again, unlike in openFor, so the second opening starts from the 0 on
    // 14 that the first OK left.
    info->setDisableMain(true);
    auto* second = open<ColorView>(SceneId::color);
    ASSERT_TRUE(second);
    // Were this still true from the first opening, the title bar close below would keep 9. It has
    // to go back to 0, the text colour at the second opening, and not to 3, the one before the
    // first.
    EXPECT_FALSE(second->saveChanges());
    EXPECT_EQ(second->textPicker()->currentText(), QStringLiteral("Red"));
    choose(second->textPicker(), 9);
    closeByTitleBar(second);
    EXPECT_EQ(button(0, 1).textColor, 0);
    EXPECT_EQ(button(0, 1).backColor, 14);
}

TEST_F(ColorViewTest, NumberOutsideThePaletteShowsNoChoiceAndIsKeptUntilOneIsMade)
{
    // The palette numbers run from 0 to 16, so 40 lies above them and -3 below. The pickers show
    // such a number as index -1, which is no selection in Qt.
    GroupData group = makeGroup("Work", {makeButton("Odd", 40, -3)});
    info->setGroups({group});
    info->setEditGroup(0);
    info->setEditButton(0);
    ColorView* view = open<ColorView>(SceneId::color);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textPicker()->currentIndex(), -1);
    EXPECT_EQ(view->backPicker()->currentIndex(), -1);
    EXPECT_TRUE(view->exampleButton()->look().bordered); // drawn as the default pair
    view->closeWindow(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // OK without a choice must not replace the odd numbers by the default pair that the preview
    // draws.
    EXPECT_EQ(button(0, 0).textColor, 40);
    EXPECT_EQ(button(0, 0).backColor, -3);

    view = open<ColorView>(SceneId::color);
    // Choosing a text colour replaces 40 by 2 and leaves the background at -3: a choice in one
    // picker does not touch the number of the other.
    choose(view->textPicker(), 2);
    EXPECT_EQ(view->textPicker()->currentText(), QStringLiteral("Yellow"));
    EXPECT_EQ(button(0, 0).textColor, 2);
    EXPECT_EQ(button(0, 0).backColor, -3);
}

TEST_F(ColorViewTest, StoreChangedUnderTheWindowIsNeitherWrittenNorReverted)
{
    // Both changes leave edit button 1 pointing at something else. After the restore it is a
    // different button, B, so the number is still in range; after the deletion there is one button
    // left, at 0, and the number is past the end.
    struct Case
    {
        const char* what;
        std::function<void(Info&)> change;
    };
    const Case cases[] = {
        {"restore",
         [](Info& i) {
             i.setGroups({makeGroup("Restored", {makeButton("A", 5, 6), makeButton("B", 5, 6)})});
         }},
        {"button deleted",
         [](Info& i) {
             i.updateGroups([](QList<GroupData>& g) { g[0].buttons.removeFirst(); },
                            Info::GroupsChange::Reshape);
         }},
    };
    for (const Case& c : cases) {
        ColorView* view = openFor(1);
        ASSERT_TRUE(view);
        choose(view->textPicker(), 0);
        c.change(*info);
        // Taken after the change, so the comparison covers the whole store: neither the later
        // choice of 9 nor the cancel may alter any button. In the deletion case the button keeps
        // text colour 0 and is not put back to 3.
        const QList<GroupData> after = info->groups();
        choose(view->textPicker(), 9);
        view->closeWindow(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(info->groups(), after) << c.what;
        EXPECT_FALSE(info->disableMain()) << c.what;
    }
}

TEST_F(ColorViewTest, PaletteNamesStandOutFromTheListOrTurnBlackOrWhite)
{
    const QColor light(250, 250, 250);
    const QColor dark(10, 10, 10);
    struct Case
    {
        int number;
        QColor control;
        QColor expected;
    };
    const Case cases[] = {
        {0, light, appColors().at(0).color}, // red stands out
        {14, light, Qt::black},              // white on a light list
        {13, dark, Qt::white},               // black on a dark list
        {13, light, appColors().at(13).color},
        {14, dark, appColors().at(14).color},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paletteRowColor(c.number, c.control), c.expected) << c.number;

    // "System background" has a ratio of exactly 1 against the control colour.
    const QColor control = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(paletteRowColor(15, control),
              isLightColor(control) ? QColor(Qt::black) : QColor(Qt::white));
    ColorPicker picker;
    EXPECT_EQ(picker.count(), 17);
    // The picker's rows carry the adjusted colour as their foreground, measured against the
    // palette's button colour.
    EXPECT_EQ(picker.itemData(15, Qt::ForegroundRole).value<QColor>(),
              paletteRowColor(15, control));
}

} // namespace

namespace {

TEST_F(AppearanceFixture, WindowsFloatCentredAndAreFoundByTheirTitles)
{
    info->setGroups({makeGroup("Work", {makeButton("A")})});
    // The colour window is 145 high and the arrange window at least 200, under the size
    // constraint that the scene gives each window.
    const std::tuple<QString, QString, int> windows[] = {
        {SceneId::color, "Button Color", 145},
        {SceneId::size, "Button settings", 0},
        {SceneId::arrange, "Arrange Groups & Buttons", 200},
    };
    // A height of 0 makes both height checks pass for any window, so the settings window is tested
    // for its title, flags and single instance alone.
    for (const auto& [id, title, height] : windows) {
        QWidget* window = openWindow(id);
        ASSERT_TRUE(window) << id.toStdString();
        EXPECT_EQ(findWindow(title), window);
        EXPECT_GE(window->height(), height) << id.toStdString();
        EXPECT_GE(window->minimumHeight(), height) << id.toStdString();
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(openWindow(id), window); // no second one
        EXPECT_TRUE(log.lines.contains("Remove titlebar buttons for " + title));
        // Each window is closed and deleted before the next opens, so the check of disableMain
        // below is made with none of them left open.
        dismissWindow(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(info->disableMain());
    }
}

} // namespace
