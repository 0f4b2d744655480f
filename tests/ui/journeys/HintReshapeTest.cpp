// A hint holds a group and a button index. Every change that reshapes or replaces the groups
// while it shows closes it, and Control then types nothing: the index may name another button.
#include "../shell/TestApp.h"
#include "app/SceneTable.h"
#include "appearance/GroupView.h"
#include "mainwindow/ButtonMenu.h"
#include "mainwindow/GroupMenu.h"
#include "mainwindow/HintView.h"
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "platform/Services.h"
#include "settings/BackupRestore.h"
#include "shell/MenuModel.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"
#include "support/FakeKeyboardLayout.h"
#include "support/RecordingKeyPoster.h"
#include "support/ScriptedDialogs.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"
#include "typing/TypeText.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Key codes for s, i and g. typeShortcut() sends them in that order, which spells Sig's short
// text.
constexpr int keyS = 1, keyI = 34, keyG = 5;
// Modifier bits for flagsMessage(): this value presses Control, and a following 0 releases it.
constexpr uint64_t control = 0x40000;

ButtonData button(const QString& name, const QString& text, const QString& shortText = {})
{
    ButtonData b;
    b.name = name;
    b.text = text;
    b.shortText = shortText;
    return b;
}

// numButtons is a field apart from the list, so it is set from the list's size here to keep the
// two in step.
GroupData group(const QString& name, const QList<ButtonData>& buttons)
{
    GroupData g(name);
    g.buttons = buttons;
    g.numButtons = buttons.size();
    return g;
}

// Alpha: First, Sig (on "sig"), Combo; Beta: Other, Later, Last.
QList<GroupData> groups()
{
    // Sig is at group 0, button 1, with a neighbour on each side. Once Sig leaves that place,
    // another button takes it, and a hint that kept the pair (0, 1) would type the wrong text.
    return {group("Alpha", {button("First", "first"), button("Sig", "signature", "sig"),
                            button("Combo", "combo fired")}),
            group("Beta",
                  {button("Other", "other"), button("Later", "later"), button("Last", "last")})};
}

// Runs the entry at `path` of a menu.
void choose(const MenuModel& model, const QStringList& path)
{
    // Goes down one submenu for each title and runs the action of the last one. The model may be a
    // temporary of the caller's expression; it lives until this function returns, so the pointers
    // into it hold while the action runs.
    const QList<MenuModel::Entry>* level = &model.entries();
    for (const QString& title : path) {
        const MenuModel::Entry* found = nullptr;
        for (const MenuModel::Entry& e : *level) {
            if (e.kind != MenuModel::Entry::Kind::Divider && e.title == title)
                found = &e;
        }
        // A fatal failure returns from this helper only. A caller that must not go on needs
        // ASSERT_NO_FATAL_FAILURE around the call.
        ASSERT_NE(found, nullptr) << title.toStdString();
        if (title == path.last()) {
            ASSERT_TRUE(bool(found->action)) << title.toStdString();
            found->action();
        }
        level = &found->submenu;
    }
}

// The main window on groups(), the hint scene and the trigger matcher, with keys recorded.
class HintReshapeTest : public ::testing::Test
{
public:
    // The members are public because the case lambdas reach them through a HintReshapeTest
    // reference, which protected access would not allow from a test's own derived class.
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        start();
    }
    void TearDown() override { stop(); }

    // Also called between the cases of a loop, after stop(). The scenes are registered on the new
    // store before the main window opens, and the hint is tied to the new matcher before any key
    // arrives.
    void start()
    {
        services().keyboardLayout = &layout;
        services().keyPoster = &poster;
        services().dialogs = &dialogs;
        buildKeyboardLayoutTable();
        typedText.clear();
        info = std::make_unique<Info>();
        info->setGroups(groups());
        info->updateWatchLists();
        Scenes::clear();
        registerSceneTable(*info);
        matcher = std::make_unique<TriggerMatcher>(info.get());
        HintView::serve(*matcher);
        view = dynamic_cast<MainView*>(openWindow(SceneId::main));
        ASSERT_TRUE(view);
    }

    // Takes down in reverse what start() built: the windows and scenes work on the store, so they
    // go before the matcher and the store do.
    void stop()
    {
        for (const QString& id : {SceneId::arrange, SceneId::hint, SceneId::main})
            dismissWindow(id);
        // Delivers the pending deleteLater() calls now, while the store that the windows refer to
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        matcher.reset();
        info.reset();
        // The services point at members of this fixture, so they are reset before those members
        // end.
        services() = Services();
        typedText.clear();
    }

    // Looked up afresh on each call, so a hint that has closed reads as null and not as a stale
    // pointer.
    HintView* hint() const { return qobject_cast<HintView*>(findWindow(SceneId::hint)); }

    // The user types "sig" in another application: the hint names Sig.
    void typeShortcut()
    {
        for (int key : {keyS, keyI, keyG})
            matcher->keyMessage(key);
        QCoreApplication::processEvents();
        ASSERT_TRUE(hint());
        ASSERT_TRUE(info->hintActive());
        ASSERT_EQ(hint()->buttonGroup(), QStringLiteral("Sig button in the Alpha group."));
    }

    // The strokes that typing `text` would post. A second poster stands in for the fixture's
    // during the call, so poster.strokes stays untouched. The fixture's poster must be back before
    // the local one goes out of scope.
    QList<RecordingKeyPoster::Stroke> strokesOf(const QString& text)
    {
        RecordingKeyPoster reference;
        services().keyPoster = &reference;
        typeText(text, 0);
        services().keyPoster = &poster;
        return reference.strokes;
    }

    // Written from a store of its own, so the one under test does not change. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString writeBackup(const QList<GroupData>& content)
    {
        Info other;
        other.setGroups(content);
        const QString path = dir.filePath("restore.datafile.zembrane");
        EXPECT_TRUE(other.saveData(path));
        return path;
    }

    QTemporaryDir dir;
    LogCapture log;
    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
    ScriptedDialogs dialogs;
    std::unique_ptr<Info> info;
    std::unique_ptr<TriggerMatcher> matcher;
    // Not owned: the window goes in stop(), and start() sets the pointer again.
    MainView* view = nullptr;
};

TEST_F(HintReshapeTest, ReshapeUnderAnOpenHintClosesItAndControlTypesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(HintReshapeTest&)> change;
    };
    // After each change the pair (0, 1) no longer means Sig. It means Combo after the move, the
    // deletion of First, the rearrangement and the restore, and Later once Alpha is deleted or
    // placed behind Beta.
    const Case cases[] = {
        {"Sig moved to another group",
         [](HintReshapeTest& t) {
             choose(ButtonMenu(*t.view, *t.info, 1).model(), {"Move to group", "Beta"});
         }},
        {"the button before Sig deleted",
         [](HintReshapeTest& t) {
             t.dialogs.confirmAnswers.push_back(true);
             choose(ButtonMenu(*t.view, *t.info, 0).model(), {"Delete button"});
         }},
        {"Sig's group deleted",
         [](HintReshapeTest& t) {
             t.dialogs.confirmAnswers.push_back(true);
             choose(GroupMenu(*t.view, *t.info).model(), {"Delete group"});
         }},
        {"Sig moved to the end in the arrange window",
         [](HintReshapeTest& t) {
             // The arrange window works on the group set here, so it is set before the window
             // opens. Target 3 is one past Alpha's last index: First, Combo, Sig results.
             t.info->setArrangeGroup(0);
             auto* arrange = dynamic_cast<GroupView*>(openWindow(SceneId::arrange));
             ASSERT_TRUE(arrange);
             arrange->moveButtons({1}, 3);
         }},
        {"the groups reordered in the arrange window",
         [](HintReshapeTest&) {
             auto* arrange = dynamic_cast<GroupView*>(openWindow(SceneId::arrange));
             ASSERT_TRUE(arrange);
             arrange->moveGroups({0}, 2);
         }},
        {"a backup restored",
         [](HintReshapeTest& t) {
             QList<GroupData> restored = groups();
             // Without Sig, Alpha's button 1 in the backup is Combo. The file is handed over
             // through chosenFile(), so no open panel takes part.
             restored[0].buttons.removeAt(1);
             BackupRestore::chosenFile() = t.writeBackup(restored);
             BackupRestore::restoreData(*t.info);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() has already started once, so each case first stops what is running and then
        // begins with fresh groups, windows and matcher.
        stop();
        start();
        ASSERT_NO_FATAL_FAILURE(typeShortcut());
        ASSERT_NO_FATAL_FAILURE(c.change(*this));
        QCoreApplication::processEvents();
        EXPECT_FALSE(hint());
        EXPECT_FALSE(info->hintActive());

        // A press and a release of Control. The poster is not emptied between cases, so a stroke
        // typed in one case would fail the later ones too.
        matcher->flagsMessage(control);
        matcher->flagsMessage(0);
        EXPECT_EQ(poster.strokes, QList<RecordingKeyPoster::Stroke>());
        dismissWindow(SceneId::arrange);
    }
}

TEST_F(HintReshapeTest, AChangeThatKeepsEveryIndexKeepsTheHint)
{
    ASSERT_NO_FATAL_FAILURE(typeShortcut());
    // The colour editor's kind of change.
    info->updateGroups([](QList<GroupData>& all) { all[0].buttons[1].textColor = 3; });
    ASSERT_TRUE(hint());
    EXPECT_TRUE(info->hintActive());

    matcher->flagsMessage(control);
    EXPECT_FALSE(hint());
    // Three deletes take back the typed "sig" before the button's text is typed.
    EXPECT_EQ(poster.strokes, strokesOf(QStringLiteral("{Delete}{Delete}{Delete}signature")));
}

TEST_F(HintReshapeTest, TheShortcutTypedAgainAfterAMoveNamesTheMovedButton)
{
    ASSERT_NO_FATAL_FAILURE(typeShortcut());
    choose(ButtonMenu(*view, *info, 1).model(), {"Move to group", "Beta"});
    ASSERT_FALSE(hint());

    // A key outside the shortcut separates the first "sig" from the second.
    matcher->keyMessage(49); // Space
    // The lambda gives ASSERT_TRUE a scope to return from before a null hint is used, and the
    // outer macro then ends the test. typeShortcut() does not fit here, since it expects Sig in
    // Alpha.
    ASSERT_NO_FATAL_FAILURE([&] {
        for (int key : {keyS, keyI, keyG})
            matcher->keyMessage(key);
        QCoreApplication::processEvents();
        ASSERT_TRUE(hint());
        EXPECT_EQ(hint()->buttonGroup(), QStringLiteral("Sig button in the Beta group."));
    }());
    matcher->flagsMessage(control);
    EXPECT_EQ(poster.strokes, strokesOf(QStringLiteral("{Delete}{Delete}{Delete}signature")));
}

} // namespace
