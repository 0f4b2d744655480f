// The typing engine on the real X11 layer, typing into the key receiver on a private server.
#include "platform/Services.h"
#include "platform/qt/EventLoopSleeper.h"
#include "platform/qt/QtClipboard.h"
#include "platform/x11/OwnEventRecord.h"
#include "platform/x11/XKeyPoster.h"
#include "platform/x11/XKeyboardLayout.h"
#include "support/ReceiverProcess.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"

#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

// Xlib last: its macros (None, Bool, ...) clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned lockMask = 0x2, numLockMask = 0x10;

// The presses of keys that are not modifiers, as "keysym/state" texts.
QStringList strokes(const ReceiverProcess& receiver)
{
    QStringList out;
    for (const auto& k : receiver.presses()) {
        static const QStringList modifiers = {"Shift_L",          "Shift_R",  "Control_L",
                                              "Control_R",        "Alt_L",    "Super_L",
                                              "ISO_Level3_Shift", "Num_Lock", "Caps_Lock"};
        if (!modifiers.contains(k.keysym))
            out.append(QStringLiteral("%1/%2").arg(k.keysym).arg(k.state & ~numLockMask, 0, 16));
    }
    return out;
}

class TypingX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(receiver.start());
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        install();
    }
    void TearDown() override
    {
        services() = Services();
        keyboardLayoutTable = KeyTable{};
        poster.reset();
        if (other)
            XCloseDisplay(other);
    }
    // A poster and key tables for the keymap the server has now.
    void install()
    {
        poster = std::make_unique<XKeyPoster>();
        ASSERT_TRUE(poster->isAvailable());
        services().keyPoster = poster.get();
        services().keyboardLayout = &layout;
        buildKeyboardLayoutTable();
    }
    // Types and waits until the receiver has seen `presses` key presses.
    void type(const QString& text, int presses)
    {
        receiver.clear();
        typeText(text);
        ASSERT_TRUE(receiver.waitForPresses(presses)) << text.toStdString();
        // Nothing more arrives.
        receiver.waitUntil([] { return false; }, 200);
    }
    void holdKey(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, sym), down, 0);
        XSync(other, False);
    }
    unsigned lockedMods()
    {
        XkbStateRec state{};
        XkbGetState(other, XkbUseCoreKbd, &state);
        return state.locked_mods;
    }

    ReceiverProcess receiver;
    XKeyboardLayout layout;
    std::unique_ptr<XKeyPoster> poster;
    Display* other = nullptr;
};

} // namespace

TEST_F(TypingX11, TypesTextNamedKeysAndModifierGroups)
{
    type("Hi{Enter}{Shift 1}{Ctrl c}", 8);
    EXPECT_EQ(strokes(receiver), (QStringList{"H/1", "i/0", "Return/0", "exclam/1", "c/4"}));
    EXPECT_EQ(receiver.typedText(), "Hi\r!");
    // Option is Alt (Mod1), Command is Super (Mod4).
    type("{Option a}{Cmd {Tab}}{Shift {Ctrl x}}", 3);
    EXPECT_EQ(strokes(receiver), (QStringList{"a/8", "Tab/40", "x/4"}));
}

TEST_F(TypingX11, NamedKeysArriveAsTheirKeys)
{
    const std::pair<QString, QString> cases[] = {
        {"{Tab}", "Tab"},
        {"{Delete}", "BackSpace"},
        {"{Up}", "Up"},
        {"{Down}", "Down"},
        {"{Left}", "Left"},
        {"{Right}", "Right"},
        {"{Home}", "Home"},
        {"{End}", "End"},
        {"{PageUp}", "Prior"},
        {"{PageDown}", "Next"},
        {"{Escape}", "Escape"},
        {"{F1}", "F1"},
        {"{F12}", "F12"},
        {"{Keypad0}", "KP_0"},
        {"{Keypad5}", "KP_5"},
        {"{Keypad9}", "KP_9"},
        {"{Mute}", "XF86AudioMute"},
        {"{VolumeUp}", "XF86AudioRaiseVolume"},
        {"{VolumeDown}", "XF86AudioLowerVolume"},
    };
    QString text;
    QStringList expected;
    for (const auto& [command, keysym] : cases) {
        text += command;
        expected.append(keysym + "/0");
    }
    type(text, static_cast<int>(expected.size()));
    EXPECT_EQ(strokes(receiver), expected);
    // NumLock was switched on for the keypad digits only.
    EXPECT_EQ(lockedMods() & numLockMask, 0u);

    // F13 to F20 have no keysym of their own on this keymap: their keys are pressed.
    type("{F13}{F16}{F20}", 3);
    QList<int> keycodes;
    for (const auto& k : receiver.presses())
        keycodes.append(k.keycode);
    EXPECT_EQ(keycodes, (QList<int>{191, 194, 198}));
}

TEST_F(TypingX11, NamedKeysFollowTheirKeysymOnTheCurrentKeymap)
{
    // Put F13 on a free key, as a keymap that has it would.
    int freeKey = 0;
    for (int kc = 255; kc > 200 && !freeKey; --kc) {
        if (XkbKeycodeToKeysym(other, static_cast<KeyCode>(kc), 0, 0) == NoSymbol)
            freeKey = kc;
    }
    ASSERT_NE(freeKey, 0);
    KeySym f13 = XK_F13;
    XChangeKeyboardMapping(other, freeKey, 1, &f13, 1);
    XSync(other, False);
    type("{F13}", 1);
    ASSERT_EQ(receiver.presses().size(), 1);
    EXPECT_EQ(receiver.presses()[0].keycode, freeKey);
    EXPECT_EQ(receiver.presses()[0].keysym, "F13");
}

TEST_F(TypingX11, GermanLayout)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_EQ(std::system(("setxkbmap -display " + std::string(display) + " de").c_str()), 0);
    install();
    const QString text = QString::fromUtf8("zy@€äÖß{}|~µ");
    type(text, static_cast<int>(text.size()));
    EXPECT_EQ(receiver.typedText(), text);
    // A character the layout lacks is skipped, the rest still arrives.
    type(QString::fromUtf8("aЖb"), 2);
    EXPECT_EQ(receiver.typedText(), "ab");
}

// German as the second layout, chosen at start: Right Alt is in the Alt row of the modifier
// map (the first layout's Alt_R) but is the third-level key of the group in use.
TEST_F(TypingX11, GermanAsTheSecondLayoutInUse)
{
    const std::string display = std::getenv("DISPLAY");
    ASSERT_EQ(std::system(("setxkbmap -display " + display + " -layout us,de").c_str()), 0);
    XkbLockGroup(other, XkbUseCoreKbd, 1);
    XSync(other, False);
    install();
    const QString text = QString::fromUtf8("zy@€äÖß{}|~µ");
    type(text, static_cast<int>(text.size()));
    EXPECT_EQ(receiver.typedText(), text);
    // Option is still Alt.
    type("{Option a}", 2);
    EXPECT_EQ(strokes(receiver), QStringList{"a/2008"});
    XkbLockGroup(other, XkbUseCoreKbd, 0);
    XSync(other, False);
    ASSERT_EQ(std::system(("setxkbmap -display " + display + " us").c_str()), 0);
}

TEST_F(TypingX11, HeldModifiersDoNotLeakIntoTypedText)
{
    holdKey(XK_Control_L, true);
    holdKey(XK_Shift_L, true);
    receiver.waitUntil([] { return false; }, 100);
    type("ab{Shift c}{Ctrl d}", 4);
    EXPECT_EQ(strokes(receiver), (QStringList{"a/0", "b/0", "C/1", "d/4"}));
    // The held keys are down again afterwards.
    char down[32];
    XQueryKeymap(other, down);
    const KeyCode control = XKeysymToKeycode(other, XK_Control_L);
    EXPECT_TRUE(down[control / 8] & (1 << (control % 8)));
    holdKey(XK_Shift_L, false);
    holdKey(XK_Control_L, false);
}

TEST_F(TypingX11, CapsLockDoesNotChangeTypedText)
{
    holdKey(XK_Caps_Lock, true);
    holdKey(XK_Caps_Lock, false);
    ASSERT_TRUE(lockedMods() & lockMask);
    type("aB", 2);
    EXPECT_EQ(strokes(receiver), (QStringList{"a/0", "B/1"}));
    EXPECT_TRUE(lockedMods() & lockMask);
}

TEST_F(TypingX11, LocksAreChangedWithoutKeyEventsAndPutBack)
{
    const KeySym locks[] = {XK_Caps_Lock, XK_Num_Lock};
    for (const unsigned start : {0u, lockMask, numLockMask, lockMask | numLockMask}) {
        SCOPED_TRACE(start);
        for (int i = 0; i < 2; ++i) {
            const unsigned mask = i == 0 ? lockMask : numLockMask;
            if ((lockedMods() & mask) != (start & mask)) {
                holdKey(locks[i], true);
                holdKey(locks[i], false);
            }
        }
        ASSERT_EQ(lockedMods() & (lockMask | numLockMask), start);
        // The lock keys pressed here reach the receiver before the typing starts.
        receiver.waitUntil([] { return false; }, 200);
        type("a{Keypad5}B1", 4);
        EXPECT_EQ(strokes(receiver), (QStringList{"a/0", "KP_5/0", "B/1", "1/0"}));
        for (const auto& k : receiver.keys)
            EXPECT_TRUE(k.keysym != "Caps_Lock" && k.keysym != "Num_Lock")
                << k.keysym.toStdString();
        EXPECT_EQ(lockedMods() & (lockMask | numLockMask), start);
    }
}

TEST_F(TypingX11, EveryEventSentIsNotedAsOwn)
{
    OwnEventRecord::instance().clear();
    type("A", 1);
    const int a = XKeysymToKeycode(other, XK_a);
    const int shift = XKeysymToKeycode(other, XK_Shift_L);
    for (bool press : {true, false}) {
        EXPECT_TRUE(OwnEventRecord::instance().takeIfOwn(a, press));
        EXPECT_TRUE(OwnEventRecord::instance().takeIfOwn(shift, press));
    }
    EXPECT_FALSE(OwnEventRecord::instance().takeIfOwn(a, false));
}

TEST_F(TypingX11, TheClipboardIsServedDuringADelay)
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QtClipboard clipboard;
    EventLoopSleeper sleeper;
    services().clipboard = &clipboard;
    services().sleeper = &sleeper;
    receiver.clear();
    typeText("{Var1=pasted text}{Var1 SetClip}{Ctrl v}{Delay 500}");
    // The paste was answered while the delay ran, without any help from here.
    EXPECT_TRUE(receiver.waitUntil([&] { return !receiver.pastes.isEmpty(); }, 2000));
    EXPECT_EQ(receiver.pastes, QStringList{"pasted text"});
    services().clipboard = nullptr;
}
