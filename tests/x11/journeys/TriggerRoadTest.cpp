// Text shortcuts and key combinations on the real X11 layer: a second connection plays the user
// with XTest while the key receiver has the focus; the watch, the matcher, the hint window and
// the key posting all run as in the program.
#include "mainwindow/HintView.h"
#include "model/Info.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "shell/Scenes.h"
#include "support/ScriptedDialogs.h"
#include "support/X11KeyRoad.h"
#include "typing/TriggerMatcher.h"
#include "typing/TypeText.h"
#include "typing/Variables.h"

#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>

// X11 headers last: their macros clash with Qt's.
#include "shell/SceneId.h"
#include "support/XUser.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned controlMask = 0x4, mod1Mask = 0x8;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "trigger_road_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its clean-up at exit would talk to a display that is gone by then.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// What the receiver's text field would hold: printable presses appended, BackSpace removing.
QString edited(const ReceiverProcess& receiver)
{
    QString text;
    for (const ReceiverProcess::Key& k : receiver.presses()) {
        if (k.keysym == "BackSpace")
            text.chop(1);
        else if (!(k.state & (controlMask | mod1Mask)) && !k.text.isEmpty() && k.text[0] >= ' ')
            text += k.text;
    }
    return text;
}

class TriggerRoad : public testing::Test, protected X11KeyRoad
{
protected:
    void SetUp() override
    {
        application();
        ASSERT_NO_FATAL_FAILURE(startKeyRoad());

        GroupData mail(QStringLiteral("Mail"));
        auto add = [&mail](const char* name, const char* shortText, int64_t shortKey,
                           const char* text) {
            ButtonData b;
            b.name = QString::fromUtf8(name);
            b.shortText = QString::fromUtf8(shortText);
            b.shortKey = shortKey;
            b.text = QString::fromUtf8(text);
            mail.buttons.append(b);
        };
        add("Greeting", "sig", 0, "Best regards");
        add("Combo", "", 0x628, "Hello"); // Control-Option-K
        add("Echo", "", 0x607, " sig");   // Control-Option-X: types the first shortcut
        // Control-Option-L: the same, then a pause longer than the watch used to wait for them.
        add("Late", "", 0x625, " sig{Delay 6000}");
        add("Control A", "", 0x200, "fired"); // Control-A
        info.setGroups({mail});

        Scene scene;
        scene.identifier = SceneId::hint;
        scene.title = SceneId::hint;
        scene.style = Scene::Style::HiddenTitleBar;
        scene.factory = [this] { return new HintView(info); };
        Scenes::registerScene(scene);
        HintView::serve(matcher);
        matcher.showHint = [this, open = matcher.showHint] {
            ++hintOpens;
            open();
        };
        // As the main window does.
        MessageBus::instance().subscribe(Messages::key, &context, [this](const QVariantMap& m) {
            matcher.receiveKeyMessage(m);
        });
        MessageBus::instance().subscribe(Messages::flags, &context, [this](const QVariantMap& m) {
            matcher.receiveFlagsMessage(m);
            flagMessages.append(Payload::readInt(m, "flagsValue").value_or(-1));
        });
        info.updateWatchLists();
        ASSERT_TRUE(matcher.tapCreated());
    }

    void TearDown() override
    {
        setVariableInputWindowCheck(nullptr);
        Scenes::clear();
        services() = Services();
        typedText.clear();
    }

    // Taps the right Shift key (which changes neither the buffer nor the hint) and waits until
    // the watch has reported its press and release: everything before them has been handled.
    // The test never holds Shift otherwise.
    void settle()
    {
        const qsizetype from = flagMessages.size();
        user.tap(XK_Shift_R);
        ASSERT_TRUE(receiver.waitUntil([&] {
            bool shifted = false;
            for (qsizetype i = from; i < flagMessages.size(); ++i)
                shifted = shifted || (flagMessages[i] & 0x20000);
            // Caps Lock may be on.
            return shifted && (flagMessages.last() & ~0x10000) == 0;
        }));
    }

    bool receiverHasFocus()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(user.display(), &focus, &revert);
        return focus == receiver.window();
    }

    // The presses of these characters (the program's text) that carry Control or Option.
    int pressesWithModifiers(const QString& characters)
    {
        int n = 0;
        for (const ReceiverProcess::Key& k : receiver.presses()) {
            if (k.text.size() == 1 && characters.contains(k.text) &&
                (k.state & (controlMask | mod1Mask)))
                ++n;
        }
        return n;
    }

    unsigned lockedMods()
    {
        XkbStateRec state{};
        XkbGetState(user.display(), XkbUseCoreKbd, &state);
        return state.locked_mods;
    }

    // Whether the watch ever reported Control as held by the user.
    bool controlReported() const
    {
        return std::any_of(flagMessages.begin(), flagMessages.end(),
                           [](int64_t f) { return f > 0 && (f & 0x40000); });
    }

    Info info;
    TriggerMatcher matcher{&info};
    QObject context;
    XUser user;
    int hintOpens = 0;
    QList<int64_t> flagMessages;
};

TEST_F(TriggerRoad, ShortcutConfirmedWithControlReplacesItsCharactersWithTheText)
{
    for (KeySym key : {XK_space, XK_s, XK_i, XK_g})
        user.tap(key);
    ASSERT_TRUE(receiver.waitUntil([&] { return info.hintActive(); }));
    EXPECT_EQ(typedText, "sig");
    QWidget* hint = Scenes::window(SceneId::hint);
    ASSERT_TRUE(hint);
    EXPECT_EQ(static_cast<HintView*>(hint)->buttonGroup(), "Greeting button in the Mail group.");
    settle();
    EXPECT_TRUE(receiverHasFocus());
    EXPECT_EQ(edited(receiver), " sig");

    user.press(XK_Control_L);
    ASSERT_TRUE(receiver.waitUntil([&] { return edited(receiver) == " Best regards"; }))
        << edited(receiver).toStdString();
    // Typed while the user still holds Control, yet none of it arrives with Control.
    EXPECT_EQ(pressesWithModifiers("Best regards"), 0);
    user.release(XK_Control_L);
    settle();
    EXPECT_EQ(edited(receiver), " Best regards");
    EXPECT_FALSE(info.hintActive());
    EXPECT_FALSE(Scenes::window(SceneId::hint));
    EXPECT_TRUE(typedText.isEmpty());
    EXPECT_EQ(hintOpens, 1);
}

TEST_F(TriggerRoad, KeyCombinationTypesItsButtonWithoutTheHeldModifiers)
{
    user.press(XK_Control_L);
    user.press(XK_Alt_L);
    user.tap(XK_k);
    ASSERT_TRUE(receiver.waitUntil([&] { return edited(receiver) == "Hello"; }))
        << edited(receiver).toStdString();
    EXPECT_EQ(pressesWithModifiers("Hello"), 0);
    user.release(XK_Alt_L);
    user.release(XK_Control_L);
    settle();
    EXPECT_EQ(edited(receiver), "Hello");
    EXPECT_EQ(hintOpens, 0);
}

TEST_F(TriggerRoad, OwnTypingNeverTriggersAShortcutItsTextContains)
{
    user.press(XK_Control_L);
    user.press(XK_Alt_L);
    user.tap(XK_x);
    user.release(XK_Alt_L);
    user.release(XK_Control_L);
    ASSERT_TRUE(receiver.waitUntil([&] { return edited(receiver) == " sig"; }))
        << edited(receiver).toStdString();
    settle();
    EXPECT_EQ(hintOpens, 0);
    EXPECT_FALSE(info.hintActive());
    EXPECT_TRUE(typedText.isEmpty());

    // The user's own typing still counts afterwards.
    for (KeySym key : {XK_s, XK_i, XK_g})
        user.tap(key);
    ASSERT_TRUE(receiver.waitUntil([&] { return info.hintActive(); }));
    EXPECT_EQ(hintOpens, 1);
}

TEST_F(TriggerRoad, OwnStrokesStayOwnWhenTheTypingTakesLong)
{
    user.press(XK_Control_L);
    user.press(XK_Alt_L);
    user.tap(XK_l);
    user.release(XK_Alt_L);
    user.release(XK_Control_L);
    ASSERT_TRUE(receiver.waitUntil([&] { return edited(receiver) == " sig"; }, 20000))
        << edited(receiver).toStdString();
    settle();
    EXPECT_EQ(hintOpens, 0);
    EXPECT_TRUE(typedText.isEmpty());
}

// Answers the variable input dialog after `whileOpen` has run, as a user would type into it.
class TypingUserDialogs : public ScriptedDialogs
{
public:
    std::function<void()> whileOpen;
    std::optional<QString> askText(const TextPrompt& prompt) override
    {
        if (whileOpen)
            whileOpen();
        return ScriptedDialogs::askText(prompt);
    }
};

TEST_F(TriggerRoad, LongTextsNeverCountAsTheUsersTypingWithAnyLockState)
{
    // A combination that the text presses, and a shortcut that its last characters spell.
    QString body;
    while (body.size() < 20'000)
        body += QStringLiteral(" sig xyzzy");
    body += QStringLiteral(" sig");
    for (const bool capsLock : {false, true}) {
        SCOPED_TRACE(capsLock ? "Caps Lock on" : "Caps Lock off");
        if (bool(lockedMods() & LockMask) != capsLock)
            user.tap(XK_Caps_Lock);
        settle();
        const unsigned before = lockedMods();
        ASSERT_EQ(bool(before & LockMask), capsLock);
        receiver.clear();
        flagMessages.clear();

        typeText(QStringLiteral("{Ctrl a}") + body);
        ASSERT_TRUE(receiver.waitForPresses(int(body.size()) + 1, 60000))
            << receiver.presses().size();
        settle();

        EXPECT_TRUE(edited(receiver) == body); // (a long text: not printed)
        EXPECT_EQ(hintOpens, 0);
        EXPECT_FALSE(info.hintActive());
        EXPECT_FALSE(receiver.typedText().contains("fired"));
        EXPECT_FALSE(controlReported());
        EXPECT_TRUE(typedText.isEmpty());
        // The lock state was changed without key events, and is back.
        EXPECT_EQ(lockedMods(), before);
        for (const ReceiverProcess::Key& k : receiver.keys)
            EXPECT_TRUE(k.keysym != "Caps_Lock" && k.keysym != "Num_Lock")
                << k.keysym.toStdString();
    }
    user.tap(XK_Caps_Lock);
}

TEST_F(TriggerRoad, ShortcutAndControlTypedIntoTheVariableDialogTypeNothing)
{
    TypingUserDialogs dialogs;
    services().dialogs = &dialogs;
    setVariableInputWindowCheck([] { return true; });
    dialogs.textAnswers.push_back(QStringLiteral("Anna"));
    dialogs.whileOpen = [this] {
        for (KeySym key : {XK_space, XK_s, XK_i, XK_g})
            user.tap(key);
        user.press(XK_Control_L);
        user.release(XK_Control_L);
        // Key combinations count for nothing either.
        user.press(XK_Control_L);
        user.tap(XK_a);
        user.release(XK_Control_L);
        settle();
    };
    typeText(QStringLiteral("{Var1=?Name}{Var1}"));
    ASSERT_EQ(dialogs.prompts.size(), 1);
    ASSERT_TRUE(receiver.waitUntil([&] { return edited(receiver) == " sigAnna"; }))
        << edited(receiver).toStdString();
    settle();
    EXPECT_EQ(edited(receiver), " sigAnna");
    EXPECT_EQ(hintOpens, 0);
    EXPECT_FALSE(info.hintActive());

    // Afterwards the user's keys count again.
    for (KeySym key : {XK_space, XK_s, XK_i, XK_g})
        user.tap(key);
    ASSERT_TRUE(receiver.waitUntil([&] { return info.hintActive(); }));
    EXPECT_EQ(hintOpens, 1);
}

} // namespace
