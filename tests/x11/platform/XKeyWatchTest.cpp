/*
 * Plays keys from a second X connection and compares what the watch reports, in order, with an
 * expected list. The two handlers append to the shared vector `seen`; settle() closes a sequence
 * with a marker key and removes that marker, so a comparison covers just the strokes before it.
 * Strokes entered in OwnEventRecord before they are sent are expected back flagged as own. The
 * start test does without the fixture because it needs a watch that has not been started.
 */
#include "platform/x11/XKeyWatch.h"

#include "platform/x11/OwnEventRecord.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// X11 headers last: their macros clash with Qt's.
#include "support/XUser.h"

#include <X11/keysym.h>
#include <vector>

namespace {

// One handler call. The defaulted equality lets whole vectors be compared, so order, value and
// ownership must all match.
struct Seen
{
    enum Kind { Up, Flags } kind;
    uint64_t value;
    bool own;
    bool operator==(const Seen&) const = default;
};

// Must stay in the namespace of Seen, where gtest finds it by argument-dependent lookup. Both
// kinds print in hex: key code 111 shows as "up 6f".
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << (s.kind == Seen::Up ? "up " : "flags 0x") << std::hex << s.value << std::dec
        << (s.own ? " own" : "");
}

void application()
{
    // Qt keeps references to argc and argv, so they have to live as long as the application
    // object.
    static int argc = 1;
    static char name[] = "xkeywatch_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: its clean-up at exit would talk to a display that is gone by then.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

class XKeyWatchTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        // The record is shared by the whole process; entries left by an earlier test could mark
        // this test's strokes as own.
        OwnEventRecord::instance().clear();
        KeyWatch::Handlers handlers;
        handlers.keyUp = [this](int code, bool own) {
            seen.push_back({Seen::Up, uint64_t(code), own});
        };
        handlers.flagsChanged = [this](uint64_t f, bool own) {
            seen.push_back({Seen::Flags, f, own});
        };
        ASSERT_TRUE(watch.start(handlers));
        ASSERT_TRUE(watch.isRunning());
    }

    // A marker key the test taps last, so everything before it has been read.
    void settle()
    {
        // The size check also keeps back() from being called on an empty vector. 111 is the code
        // reported for F12.
        const size_t before = seen.size();
        user.tap(XK_F12);
        ASSERT_TRUE(waitFor([&] {
            return seen.size() > before && seen.back() == Seen{Seen::Up, 111, false};
        }));
        seen.pop_back();
    }

    XUser user;
    XKeyWatch watch;
    std::vector<Seen> seen;
};

TEST_F(XKeyWatchTest, ReportsKeyUpsAndModifierChangesWithTheProgramsValues)
{
    user.tap(XK_a);
    user.press(XK_Shift_L);
    user.tap(XK_s);
    user.release(XK_Shift_L);
    user.press(XK_Control_L);
    user.press(XK_Alt_L);
    user.press(XK_Super_L);
    user.tap(XK_k);
    user.release(XK_Super_L);
    user.release(XK_Alt_L);
    user.release(XK_Control_L);
    user.tap(XK_Return);
    user.tap(XK_Left);
    settle();
    // A modifier yields a Flags entry with the complete mask after the change, and no Up entry.
    // Control gives 0x40000, Alt adds 0x80000 (0xC0000), Super adds 0x100000 (0x1C0000); the
    // releases undo this step by step.
    const std::vector<Seen> expected = {
        {Seen::Up, 0, false},           {Seen::Flags, 0x20000, false},
        {Seen::Up, 1, false},           {Seen::Flags, 0, false},
        {Seen::Flags, 0x40000, false},  {Seen::Flags, 0xC0000, false},
        {Seen::Flags, 0x1C0000, false}, {Seen::Up, 40, false},
        {Seen::Flags, 0xC0000, false},  {Seen::Flags, 0x40000, false},
        {Seen::Flags, 0, false},        {Seen::Up, 36, false},
        {Seen::Up, 123, false},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(XKeyWatchTest, CapsLockIsReportedAsALockedFlag)
{
    user.tap(XK_Caps_Lock);
    user.press(XK_Control_L);
    user.release(XK_Control_L);
    // The second tap also unlocks the keyboard again for later tests.
    user.tap(XK_Caps_Lock);
    settle();
    const std::vector<Seen> expected = {{Seen::Flags, 0x10000, false},
                                        {Seen::Flags, 0x50000, false},
                                        {Seen::Flags, 0x10000, false},
                                        {Seen::Flags, 0, false}};
    EXPECT_EQ(seen, expected);
}

TEST_F(XKeyWatchTest, OwnStrokesAreMarkedAndNeverChangeTheUsersModifiers)
{
    // The user holds Control while the program releases it, types a capital and presses it
    // again, as the key posting does. Like the real program, it posts only after it has seen
    // the user's press (both come from the XTEST device here).
    user.press(XK_Control_L);
    ASSERT_TRUE(waitFor([&] { return !seen.empty(); }));
    const int control = user.keyCode(XK_Control_L);
    const int shift = user.keyCode(XK_Shift_L);
    const int b = user.keyCode(XK_b);
    XUser program;
    auto own = [&](int code, bool down) {
        // Noted before sending, so that the entry exists by the time the watch reads the event.
        OwnEventRecord::instance().noteSent(code, down);
        XTestFakeKeyEvent(program.display(), code, down, CurrentTime);
    };
    own(control, false);
    own(shift, true);
    own(b, true);
    own(b, false);
    own(shift, false);
    own(control, true);
    // The two connections have no common order on the server; without this round trip the user's
    // next tap could overtake the program's strokes.
    XSync(program.display(), False);
    user.tap(XK_b);
    user.release(XK_Control_L);
    settle();
    // Of the six own events just the release of B appears; own Shift and Control changes give no
    // Flags entry. The same key from the user right after is not own.
    const std::vector<Seen> expected = {{Seen::Flags, 0x40000, false},
                                        {Seen::Up, 11, true},
                                        {Seen::Up, 11, false},
                                        {Seen::Flags, 0, false}};
    EXPECT_EQ(seen, expected);
}

TEST(XKeyWatchStart, FailsWithoutADisplayAndCanBeTriedAgain)
{
    // Has to come before DISPLAY is changed, since the application object needs a display that
    // works.
    application();
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4095");
    XKeyWatch watch;
    EXPECT_FALSE(watch.start({}));
    EXPECT_FALSE(watch.isRunning());
    qputenv("DISPLAY", display);
    EXPECT_TRUE(watch.start({}));
    EXPECT_TRUE(watch.isRunning());
}

} // namespace
