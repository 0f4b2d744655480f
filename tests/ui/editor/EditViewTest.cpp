/*
 * Checks the button editor from opening to closing against the store it writes to. The tests store
 * groups, open an EditView on a group and button index, work its fields and compare the store
 * afterwards. The caption goes to the store with each key, the other fields only when the Close
 * button is clicked; closing the window otherwise takes the caption back or removes a new button.
 * The window's frame is stored either way. If the groups were replaced or reshaped in the
 * meantime, closing writes nothing at all.
 */
#include "EditorFixture.h"
#include "editor/ShortKey.h"
#include "editor/ShortKeyField.h"
#include "model/WatchLists.h"
#include "shell/FrameGeometry.h"
#include "support/FakeKeyWatch.h"
#include "support/RecordingKeyPoster.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The colours, watch and match are not edited in these tests, so comparing whole buttons shows
// whether Close carries them over. Shortcut and key combination stay at their defaults, so watch
// lists built from this button alone are empty.
ButtonData existingButton()
{
    ButtonData b;
    b.name = QStringLiteral("Hello");
    b.text = QStringLiteral("hi");
    b.hint = QStringLiteral("says hello");
    b.textColor = 3;
    b.backColor = 7;
    b.watch = QStringLiteral("w");
    b.match = 2;
    return b;
}

class EditViewTest : public EditorFixture
{
protected:
    // Also rebuilds the watch lists, so shortcuts stored by an earlier round do not linger in
    // watchStrings and watchKeys.
    void setUpGroups()
    {
        GroupData mail(QStringLiteral("Mail"));
        mail.buttons = {existingButton()};
        GroupData other(QStringLiteral("Other"));
        other.buttons = {existingButton()};
        info.setGroups({mail, other});
        info.updateWatchLists();
    }

    bool saved() { return QFile::exists(info.dataFileURL()); }

    // What the user does in every case: a caption typed over the old one, a hint, a text
    // shortcut, two keys in the action text and Control+K in the key-combination field.
    void edit(EditView& view)
    {
        view.nameField()->selectAll();
        QTest::keyClicks(view.nameField(), "Renamed");
        view.hintField()->setText(QStringLiteral("hint2"));
        view.textShortcutField()->setText(QStringLiteral("sc"));
        // At the end, so the keys append: "hi" becomes "hix{Tab}", as Tab here inserts a command
        // instead of moving the focus.
        view.actionText()->moveCursor(QTextCursor::End);
        QTest::keyClick(view.actionText(), Qt::Key_X);
        QTest::keyClick(view.actionText(), Qt::Key_Tab);
        QTest::keyClick(view.shortKeyField(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(view.shortKeyField()->text(), "Control-k");
    }
};

TEST_F(EditViewTest, EveryWayOfClosing)
{
    struct Case
    {
        const char* what;
        bool isNew;
        bool byClose;
    };
    const Case cases[] = {
        {"new button, Close", true, true},
        {"new button, window closed", true, false},
        {"existing button, Close", false, true},
        {"existing button, window closed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a file saved by an earlier round would make saved() true for a round that
        // saves nothing.
        QFile::remove(info.dataFileURL());
        posted.clear();
        setUpGroups();
        // Stale typed text, which has to be empty once the editor has been opened and closed.
        typedText = QStringLiteral("abc");
        // A new button must be in the store before the editor opens on it; here it gets index 1,
        // behind the existing one.
        const int index = c.isNew ? appendNewButton(0) : 0;
        const ButtonData before = info.groups()[0].buttons[index];
        EditView* view = open(0, index, c.isNew);
        ASSERT_TRUE(view);
        edit(*view);
        // The caption reaches the store with each key; nothing else does before Close.
        EXPECT_EQ(info.groups()[0].buttons[index].name, "Renamed");
        EXPECT_EQ(info.groups()[0].buttons[index].hint, before.hint);

        if (c.byClose)
            view->closeButton()->click();
        else
            view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(editor);

        const QList<ButtonData>& buttons = info.groups()[0].buttons;
        if (c.byClose) {
            ASSERT_EQ(buttons.size(), c.isNew ? 2 : 1);
            ButtonData expected = before;
            expected.name = QStringLiteral("Renamed");
            expected.hint = QStringLiteral("hint2");
            expected.text = before.text + QStringLiteral("x{Tab}");
            expected.shortText = QStringLiteral("sc");
            // Control is 0x200 and k is key 40, 0x28, which gives the 0x228 that the watch list
            // must hold.
            expected.shortKey = 0x200 + 40;
            EXPECT_EQ(buttons[index], expected);
            EXPECT_TRUE(saved());
            ASSERT_EQ(watchStrings.size(), 1u);
            EXPECT_EQ(watchStrings[0].watchString, "sc");
            EXPECT_EQ(watchStrings[0].button, index);
            ASSERT_EQ(watchKeys.size(), 1u);
            EXPECT_EQ(watchKeys[0].watchKey, 0x228);
        } else {
            ASSERT_EQ(buttons.size(), 1);
            // The old caption is back although "Renamed" had already reached the store, and a new
            // button is gone.
            EXPECT_EQ(buttons[0], existingButton());
            EXPECT_FALSE(saved());
            EXPECT_TRUE(watchStrings.empty());
            EXPECT_TRUE(watchKeys.empty());
        }
        // The main window lays the group out from the store: nothing needs posting.
        EXPECT_TRUE(posted.isEmpty());
        // The frame is kept for the next opening even when the edit is discarded.
        EXPECT_GT(info.groups()[0].editRect.width, 0);
        EXPECT_FALSE(info.disableMain());
        EXPECT_TRUE(typedText.isEmpty());
        EXPECT_TRUE(log.contains("edit close Renamed"));
    }
}

TEST_F(EditViewTest, OpeningCopiesTheButtonAndPlacesTheFocus)
{
    setUpGroups();
    info.updateGroups([](QList<GroupData>& groups) {
        groups[1].buttons[0].shortText = QStringLiteral("hs");
        groups[1].buttons[0].shortKey = 0x628;
        groups[1].buttons[0].text = QStringLiteral("a\nb\u00A0c");
    });
    EditView* view = open(1, 0, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->nameField()->text(), "Hello");
    EXPECT_EQ(view->hintField()->text(), "says hello");
    EXPECT_EQ(view->textShortcutField()->text(), "hs");
    EXPECT_EQ(view->shortKeyField()->text(), "Control-Option-k");
    // 0x400 on top of Control-k's 0x228 is Option. The global follows the button that is opened:
    // further down it is back at 0 for a new one.
    EXPECT_EQ(editShortKey, 0x628);
    // Rewritten as soon as it is shown; the no-break space stays one.
    EXPECT_EQ(view->actionText()->text(), "a{Enter}b\u00A0c");
    EXPECT_EQ(view->focusWidget(), view->actionText());
    EXPECT_EQ(view->actionText()->textCursor().position(), view->actionText()->text().size());
    EXPECT_TRUE(log.contains("edit onAppear"));

    // Close stores the rewritten text.
    view->closeButton()->click();
    EXPECT_EQ(info.groups()[1].buttons[0].text, "a{Enter}b\u00A0c");

    const int index = appendNewButton(1);
    view = open(1, index, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->focusWidget(), view->nameField());
    // Selected, so that the first key replaces the placeholder caption.
    EXPECT_EQ(view->nameField()->selectedText(), "New");
    EXPECT_TRUE(view->shortKeyField()->text().isEmpty());
    EXPECT_EQ(editShortKey, 0);
}

TEST_F(EditViewTest, CloseNeedsACaption)
{
    setUpGroups();
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->closeButton()->isEnabled());
    view->nameField()->setText(QStringLiteral("  \t "));
    EXPECT_FALSE(view->closeButton()->isEnabled());
    // end(false) clears any selection, so the letter is added behind the blanks instead of
    // replacing them.
    view->nameField()->end(false);
    QTest::keyClick(view->nameField(), Qt::Key_A);
    EXPECT_TRUE(view->closeButton()->isEnabled());
    view->closeButton()->click();
    EXPECT_EQ(info.groups()[0].buttons[0].name, "  \t a"); // stored untrimmed
}

TEST_F(EditViewTest, KeyCombinationField)
{
    setUpGroups();
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    ShortKeyField* field = view->shortKeyField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    EXPECT_EQ(field->text(), "Control-Option-Command-k");
    // Each modifier adds its own bit: Control 0x200, Option 0x400 and Command 0x800 make 0xE00.
    EXPECT_EQ(editShortKey, 0xE00 + 40);
    // A new capture replaces the old one whole.
    QTest::keyClick(field, 'A', Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(field->text(), "Shift-Control-A");
    // Shift 0x100 and Control 0x200; the key itself adds nothing, as A is key 0. Only the
    // modifiers tell this combination from 0, which stands for none.
    EXPECT_EQ(editShortKey, 0x300);
    // Nothing else edits the field.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_Return, Qt::Key_Left, Qt::Key_B})
        QTest::keyClick(field, key);
    // Shift alone does not make a combination, so this leaves the field as it is.
    QTest::keyClick(field, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "Shift-Control-A");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(view->focusWidget(), view->actionText());
    EXPECT_EQ(field->text(), "Shift-Control-A");
    // Sent to the field directly although the focus has moved on; with Control, Backspace clears
    // the field instead of being captured.
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(editShortKey, 0);
    view->closeButton()->click();
    EXPECT_EQ(info.groups()[0].buttons[0].shortKey, 0);
}

TEST_F(EditViewTest, LongFieldsComeBackWhole)
{
    setUpGroups();
    // Longer than the 32767 characters a QLineEdit accepts by default: with that limit left in
    // place, opening and closing would cut the stored texts.
    const QString name(40000, u'n'), hint(40000, u'h'), shortText(40000, u's');
    info.updateGroups([&](QList<GroupData>& groups) {
        groups[0].buttons[0].name = name;
        groups[0].buttons[0].hint = hint;
        groups[0].buttons[0].shortText = shortText;
    });
    const ButtonData stored = info.groups()[0].buttons[0];
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    view->closeButton()->click();
    EXPECT_EQ(info.groups()[0].buttons[0], stored);

    // An edit lengthens them further.
    view = open(0, 0, false);
    ASSERT_TRUE(view);
    for (QLineEdit* field : {view->nameField(), view->hintField(), view->textShortcutField()}) {
        field->end(false);
        QTest::keyClick(field, Qt::Key_X);
    }
    view->closeButton()->click();
    const ButtonData& edited = info.groups()[0].buttons[0];
    EXPECT_EQ(edited.name, name + u'x');
    EXPECT_EQ(edited.hint, hint + u'x');
    EXPECT_EQ(edited.shortText, shortText + u'x');
}

TEST_F(EditViewTest, CloseWithoutAnEditKeepsTheStoredLineBreaks)
{
    // QTextDocument::toPlainText turns line and paragraph separators and the frame marks 0xFDD0
    // and 0xFDD1 into line feeds, so a text read back that way would not equal the stored one. A
    // plain line feed is not listed, as opening the editor rewrites it to {Enter}.
    const QString texts[] = {
        QStringLiteral("a\rb"),
        QStringLiteral("a\r\nb"),
        QStringLiteral("a\u2028b"),
        QStringLiteral("a\u2029b"),
        QStringLiteral("a") + QChar(0xFDD0) + QStringLiteral("b"),
        QStringLiteral("a") + QChar(0xFDD1) + QStringLiteral("b"),
        QStringLiteral("\r\r\n\r\u2028\u2029{Enter}\r"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        setUpGroups();
        info.updateGroups([&](QList<GroupData>& groups) { groups[0].buttons[0].text = text; });
        EditView* view = open(0, 0, false);
        ASSERT_TRUE(view);
        view->closeButton()->click();
        EXPECT_EQ(info.groups()[0].buttons[0].text.toUtf8(), text.toUtf8());
    }
}

// While the key-combination field has the keyboard, a combination that another button owns is
// captured and fires nothing; once the field has let go of the keyboard it fires again.
TEST_F(EditViewTest, ACapturedCombinationFiresNoButton)
{
    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
    FakeKeyWatch watch;
    // The fakes go in before the table is built and the matcher made, so that both work on them
    // and not on a real keyboard.
    services().keyboardLayout = &layout;
    services().keyPoster = &poster;
    services().keyWatch = &watch;
    buildKeyboardLayoutTable();
    setUpGroups();
    info.updateGroups([](QList<GroupData>& groups) {
        // Button 1 owns Control-Option-k and button 0 is the one edited; a firing shows as strokes
        // in the poster.
        groups[0].buttons.append(existingButton());
        groups[0].buttons[1].text = QStringLiteral("{Ctrl x}fired");
        groups[0].buttons[1].shortKey = 0x600 + 40; // Control-Option-k
    });
    TriggerMatcher matcher(&info);
    QObject subscriptions; // ends them before the matcher goes
    MessageBus::instance().subscribe(Messages::key, &subscriptions,
                                     [&](const QVariantMap& m) { matcher.receiveKeyMessage(m); });
    MessageBus::instance().subscribe(Messages::flags, &subscriptions,
                                     [&](const QVariantMap& m) { matcher.receiveFlagsMessage(m); });
    // The combination was written straight into the groups; the watch lists have to be rebuilt for
    // the matcher to find it, or silence while capturing would prove nothing.
    info.updateWatchLists();
    ASSERT_TRUE(matcher.tapCreated());
    // Control+Option+K as the keyboard watch reports it.
    const auto pressedElsewhere = [&] {
        watch.changeFlags(KeyFlags::control | KeyFlags::option);
        watch.releaseKey(40);
        watch.changeFlags(0);
    };

    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    // hasFocus() is true only in the active window, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    ShortKeyField* field = view->shortKeyField();
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    // The same press comes in a second time through the watch; the field still has the focus, so
    // no stroke may be posted.
    pressedElsewhere();
    EXPECT_EQ(field->text(), "Control-Option-k");
    EXPECT_EQ(editShortKey, 0x600 + 40);
    EXPECT_TRUE(poster.strokes.isEmpty());

    // The keys pressed in the field are read while they still count for nothing.
    watch.catchUpsBlocked.clear();
    view->actionText()->setFocus(Qt::TabFocusReason);
    // Exactly one catch-up, made while still blocked: reading pending keys after the block had
    // ended could fire the combination just captured.
    EXPECT_EQ(watch.catchUpsBlocked, QList<bool>{true});
    pressedElsewhere();
    EXPECT_FALSE(poster.strokes.isEmpty());
    EXPECT_EQ(field->text(), "Control-Option-k");

    view->closeButton()->click();
    // Both buttons now hold the combination; capturing one that is taken is not refused.
    EXPECT_EQ(info.groups()[0].buttons[0].shortKey, 0x600 + 40);
}

TEST_F(EditViewTest, StoredFrames)
{
    setUpGroups();
    const QRect screen = mainScreenGeometry();
    const Rect stored{40, 60, 640, 420};
    info.updateGroups([&](QList<GroupData>& groups) {
        groups[0].editRect = stored;
        groups[1].editRect = Rect{}; // a group made from its name alone
    });

    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frameGeometry(), toQtFrame(stored, screen));
    view->move(view->pos() + QPoint(30, 20));
    const Rect moved = toStoredFrame(view->frameGeometry(), screen);
    view->close();
    EXPECT_EQ(info.groups()[0].editRect, moved);

    // No frame to apply: the window keeps its own size, centred; the zero frame stays stored
    // until a close stores the window's.
    view = open(1, 0, false);
    ASSERT_TRUE(view);
    EXPECT_GT(view->width(), 300);
    EXPECT_GT(view->height(), 200);
    EXPECT_EQ(info.groups()[1].editRect, Rect{});
    const Rect shown = toStoredFrame(view->frameGeometry(), screen);
    view->close();
    EXPECT_EQ(info.groups()[1].editRect, shown);

    // A frame that reaches above the top of its screen comes down to it, like the example
    // group's on a low screen.
    const Rect aboveTop{40, double(screen.height() - 300), 640, 420};
    info.updateGroups([&](QList<GroupData>& groups) { groups[0].editRect = aboveTop; });
    view = open(0, 0, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frameGeometry(), toQtFrame(aboveTop, screen).translated(0, 120));
    view->close();

    // A frame on no screen is not applied either.
    info.updateGroups([](QList<GroupData>& groups) {
        groups[1].editRect = Rect{-5000, -5000, 640, 420};
    });
    view = open(1, 0, false);
    ASSERT_TRUE(view);
    EXPECT_TRUE(screen.intersects(view->frameGeometry()));
    view->close();

    // A frame whose top lies above the screen comes down so its title bar can be reached.
    info.updateGroups([&](QList<GroupData>& groups) {
        groups[1].editRect = Rect{40, double(screen.height() - 300), 640, 420};
    });
    view = open(1, 0, false);
    ASSERT_TRUE(view);
    // x and size are kept and only the top moves, to the screen's own edge.
    EXPECT_EQ(view->frameGeometry(), QRect(screen.x() + 40, screen.y(), 640, 420));
}

TEST_F(EditViewTest, StoreChangedWhileOpenWritesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(Info&)> change;
    };
    // Setting equal groups counts as a change too, so comparing contents would not be enough to
    // notice it. Deleting button 0 moves the new one from index 1 to 0, which leaves the editor's
    // index past the end.
    const Case cases[] = {
        {"restored", [](Info& i) { i.setGroups(i.groups()); }},
        {"button deleted",
         [](Info& i) {
             i.updateGroups([](QList<GroupData>& groups) { groups[0].buttons.removeFirst(); },
                            Info::GroupsChange::Reshape);
         }},
    };
    for (bool byClose : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byClose ? ", Close" : ", window closed"));
            setUpGroups();
            const int index = appendNewButton(0);
            EditView* view = open(0, index, true);
            ASSERT_TRUE(view);
            QTest::keyClicks(view->nameField(), "Typed");
            c.change(info);
            // Taken after the change, so it holds "Typed", which had reached the store; "More" and
            // the hint must not. The new button stays even when the window is closed, as its
            // removal would be a write too.
            const QList<GroupData> changed = info.groups();
            QTest::keyClicks(view->nameField(), "More");
            view->hintField()->setText(QStringLiteral("lost"));
            if (byClose)
                view->closeButton()->click();
            else
                view->close();
            EXPECT_EQ(info.groups(), changed);
            EXPECT_FALSE(info.disableMain());
        }
    }
}

TEST_F(EditViewTest, HelpLeavesTheEditOpen)
{
    setUpGroups();
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    // An edit not yet stored, so losing it to the help click would show.
    view->hintField()->setText(QStringLiteral("kept"));
    view->helpButton()->click();
    EXPECT_TRUE(log.contains("Help"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->hintField()->text(), "kept");
}

} // namespace
