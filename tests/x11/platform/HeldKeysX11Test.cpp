// Modifier keys that the user holds on the keyboard itself, while the program types through
// its XTEST device into the key receiver on a private server.
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/x11/XKeyPoster.h"
#include "platform/x11/XKeyboardLayout.h"
#include "support/ReceiverProcess.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

// Xlib last: its macros (None, Bool, ...) clash with the headers above.
#include "PhysicalKeyboard.h"

#include <X11/keysym.h>

// Readable test failures.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace {

// The presses of keys that are not modifiers, as "keysym/state" texts.
QStringList strokes(const ReceiverProcess& receiver)
{
    QStringList out;
    for (const auto& k : receiver.presses()) {
        if (!k.keysym.startsWith("Control") && !k.keysym.startsWith("Alt"))
            out.append(QStringLiteral("%1/%2").arg(k.keysym).arg(k.state, 0, 16));
    }
    return out;
}

// Whether the key is down on the named device, as the server keeps it.
bool downOn(Display* display, const char* deviceName, KeySym sym)
{
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int id = -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(devices[i].name, deviceName) == 0)
            id = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    XDevice* device = id >= 0 ? XOpenDevice(display, static_cast<XID>(id)) : nullptr;
    if (!device)
        return false;
    const int keycode = XKeysymToKeycode(display, sym);
    bool down = false;
    XDeviceState* state = XQueryDeviceState(display, device);
    auto* c = state ? state->data : nullptr;
    for (int i = 0; state && i < state->num_classes; ++i) {
        if (c->c_class == KeyClass)
            down = reinterpret_cast<XKeyState*>(c)->keys[keycode / 8] & (1 << (keycode % 8));
        c = reinterpret_cast<XInputClass*>(reinterpret_cast<char*>(c) + c->length);
    }
    if (state)
        XFreeDeviceState(state);
    XCloseDevice(display, device);
    return down;
}

class HeldKeysX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keyboard.isAvailable());
        ASSERT_TRUE(receiver.start());
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        poster = std::make_unique<XKeyPoster>();
        ASSERT_TRUE(poster->isAvailable());
        services().keyPoster = poster.get();
        services().keyboardLayout = &layout;
        buildKeyboardLayoutTable();
        Log::setSink([this](const QString& line) { logged.append(line); });
    }
    void TearDown() override
    {
        Log::setSink({});
        services() = Services();
        keyboardLayoutTable = KeyTable{};
        poster.reset();
        if (display)
            XCloseDisplay(display);
    }
    // Waits until the receiver has seen `presses` presses and nothing more arrives.
    void settle(int presses)
    {
        ASSERT_TRUE(receiver.waitForPresses(presses));
        receiver.waitUntil([] { return false; }, 200);
    }
    bool stuck(KeySym sym)
    {
        char core[32];
        XQueryKeymap(display, core);
        const int keycode = XKeysymToKeycode(display, sym);
        return downOn(display, "Virtual core XTEST keyboard", sym) ||
               (core[keycode / 8] & (1 << (keycode % 8)));
    }

    long heldLines() const
    {
        return std::count_if(logged.begin(), logged.end(),
                             [](const QString& line) { return line.contains("held"); });
    }

    PhysicalKeyboard keyboard;
    ReceiverProcess receiver;
    XKeyboardLayout layout;
    std::unique_ptr<XKeyPoster> poster;
    Display* display = nullptr;
    QStringList logged;
};

} // namespace

// Confirming a hint with Control: typing starts while the key is down and the user lets go
// soon after. The typed text waits for that, then carries exactly its own modifiers.
TEST_F(HeldKeysX11, TypingWaitsUntilTheUserLetsGoOfControl)
{
    keyboard.press(XK_Control_L);
    std::thread user([] {
        PhysicalKeyboard hand;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hand.release(XK_Control_L);
    });
    typeText("a{Ctrl c}");
    user.join();
    settle(4);
    EXPECT_EQ(strokes(receiver), (QStringList{"a/0", "c/4"}));
    EXPECT_FALSE(stuck(XK_Control_L));

    // Later strokes still get their modifiers.
    receiver.clear();
    typeText("{Ctrl d}{Option e}f");
    settle(5);
    EXPECT_EQ(strokes(receiver), (QStringList{"d/4", "e/8", "f/0"}));
    EXPECT_EQ(heldLines(), 0);
}

// A hold that outlasts the wait: the text is typed anyway without the held keys, one line is
// logged, and nothing stays down on the program's device once the user lets go.
TEST_F(HeldKeysX11, AHoldOutlastingTheWaitIsTypedThroughOnce)
{
    keyboard.press(XK_Control_L);
    keyboard.press(XK_Alt_L);
    typeText("ab{Ctrl c}");
    keyboard.release(XK_Alt_L);
    keyboard.release(XK_Control_L);
    settle(5);
    EXPECT_EQ(strokes(receiver), (QStringList{"a/0", "b/0", "c/4"}));
    EXPECT_EQ(heldLines(), 1);
    EXPECT_FALSE(stuck(XK_Control_L));
    EXPECT_FALSE(stuck(XK_Alt_L));

    receiver.clear();
    typeText("{Ctrl d}{Option e}f");
    settle(5);
    EXPECT_EQ(strokes(receiver), (QStringList{"d/4", "e/8", "f/0"}));
}
