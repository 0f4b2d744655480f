#include "../../ui/shell/TestApp.h"
#include "XPeer.h"
#include "app/AppDelegate.h"
#include "app/MenuBarItem.h"
#include "app/SceneTable.h"
#include "mainwindow/TitleMenu.h"
#include "model/Info.h"
#include "platform/Services.h"
#include "platform/qt/QtDialogs.h"
#include "platform/x11/WindowProperties.h"
#include "platform/x11/XActiveWindowWatch.h"
#include "platform/x11/XStatusAreaWatch.h"
#include "shell/DialogKeyboardFocus.h"
#include "shell/KeyboardFocusScope.h"
#include "shell/WindowHelpers.h"
#include "typing/TriggerMatcher.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class ShellX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        sharedInfo = &info;
        Scenes::clear();
        registerSceneTable(info);
    }
    void TearDown() override
    {
        dismissWindow(SceneId::main);
        // Objects handed to deleteLater would otherwise live until an event loop gets to them.
        // They are deleted here, while the scenes, services and info that they may use are still
        // in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        services() = Services();
        sharedInfo = nullptr;
    }

    xcb_window_t openMainWindow()
    {
        QWidget* main = openWindow(SceneId::main);
        if (!main)
            return 0;
        const auto id = static_cast<xcb_window_t>(main->windowHandle()->winId());
        // The result is not checked: the id is returned even when the window is not exposed in
        // time, and the caller's own expectations then decide.
        waitFor([&] { return main->windowHandle()->isExposed(); });
        return id;
    }

    bool onAllDesktops(xcb_window_t w)
    {
        const auto desktop = peer.read32(w, "_NET_WM_DESKTOP");
        // 0xFFFFFFFF is the desktop number that stands for all desktops. A missing property reads
        // as an empty list and counts as no.
        return desktop.size() == 1 && desktop[0] == 0xFFFFFFFF;
    }

    // Text for a failure message, such as "desktop 4294967295 states _NET_WM_STATE_ABOVE". State
    // atoms are turned into names by asking the server for each one.
    std::string describe(xcb_window_t w)
    {
        std::string out = "desktop";
        for (uint32_t d : peer.read32(w, "_NET_WM_DESKTOP"))
            out += " " + std::to_string(d);
        out += " states";
        for (uint32_t a : peer.read32(w, "_NET_WM_STATE")) {
            auto* r = xcb_get_atom_name_reply(peer.c, xcb_get_atom_name(peer.c, a), nullptr);
            out += " " + std::string(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
            free(r);
        }
        return out;
    }

    // Asks for a text while another application has the keyboard; `duringDialog` gets the
    // window that had the focus while the dialog was open.
    void askWhileFocused(xcb_window_t& duringDialog)
    {
        DialogKeyboardFocus dialogFocus;
        QtDialogs dialogs{dialogFocus};
        // askText does not return while the dialog is open, so the check has to run from a timer
        // inside the dialog's own event loop. It must be started before the call.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->windowHandle())
                return;
            const auto id = static_cast<xcb_window_t>(dialog->windowHandle()->winId());
            // Either sign will do: without a window manager only the input focus can be relied on,
            // and with one the active window is named as well. Until one of them fits, the next
            // tick looks again.
            if (peer.inputFocus() != id && peer.activeWindow() != id)
                return;
            duringDialog = id;
            poll.stop();
            // Queued, so the dialog closes after this handler has returned and not in the middle
            // of it.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
        poll.start();
        Dialogs::TextPrompt prompt;
        prompt.windowTitle = QStringLiteral("Variable input");
        prompt.message = QStringLiteral("Your name");
        // A rejected dialog gives no text at all, which differs from an empty answer.
        EXPECT_EQ(dialogs.askText(prompt), std::nullopt);
    }

    Info info;
    XPeer peer;
};

} // namespace

TEST_F(ShellX11, MainWindowTakesNoInputAndStaysOnAllDesktops)
{
    // Captured before the window opens, because one of the lines expected below may be written
    // while it is being set up.
    LogCapture log;
    const xcb_window_t main = openMainWindow();
    ASSERT_NE(main, 0u);
    // WM_HINTS: flags first (InputHint = 1), then input.
    const auto hints = peer.read32(main, "WM_HINTS");
    ASSERT_GE(hints.size(), 2u);
    EXPECT_TRUE(hints[0] & 1);
    EXPECT_EQ(hints[1], 0u);
    EXPECT_TRUE(onAllDesktops(main));
    EXPECT_TRUE(peer.hasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_STICKY"));
    EXPECT_TRUE(peer.hasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(peer.hasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));

    // Something moves it to one desktop: it comes back.
    const uint32_t one = 1;
    xcb_change_property(peer.c, XCB_PROP_MODE_REPLACE, main, peer.atom("_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &one);
    xcb_flush(peer.c);
    // The write and the first read use the same connection, and the server handles them in order.
    // A pass therefore means that the 1 was seen by the server and then replaced.
    EXPECT_TRUE(waitFor([&] { return onAllDesktops(main); }));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("set notify for Zembrane")));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("updated Zembrane")));
}

// The window manager is told through the Motif hints' functions: no minimise, no maximise.
TEST_F(ShellX11, WindowsTellTheWindowManagerTheyCannotBeMinimised)
{
    constexpr uint32_t hintsFunctions = 1, funcMove = 4, funcMinimize = 8, funcMaximize = 16;
    const auto offers = [&](xcb_window_t w, uint32_t function) {
        const auto hints = peer.read32(w, "_MOTIF_WM_HINTS");
        if (hints.size() < 2 || !(hints[0] & hintsFunctions))
            return true; // no functions given: the window manager offers all
        // Bit 1 of the functions means "all", and turns the other bits into exceptions. So 25 (1 +
        // 8 + 16) still offers moving but neither minimise nor maximise, while 4 alone offers
        // nothing but moving.
        return (hints[1] & 1) ? !(hints[1] & function) : bool(hints[1] & function);
    };
    // A plain scene beside the main window, so that the hints are checked for a window with the
    // default style too.
    Scene standard;
    standard.identifier = standard.title = QStringLiteral("Framed");
    standard.factory = [] { return new QWidget; };
    Scenes::registerScene(standard);

    const xcb_window_t main = openMainWindow();
    QWidget* framed = openWindow(QStringLiteral("Framed"));
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(framed);
    const auto framedId = static_cast<xcb_window_t>(framed->windowHandle()->winId());
    for (const xcb_window_t w : {main, framedId}) {
        EXPECT_FALSE(offers(w, funcMinimize)) << w;
        EXPECT_FALSE(offers(w, funcMaximize)) << w;
        EXPECT_TRUE(offers(w, funcMove)) << w;
    }
    // Qt writes the hints anew when the flags change; the window still offers no minimise.
    removeTitlebarButtons(QStringLiteral("Framed"));
    EXPECT_FALSE(offers(framedId, funcMinimize));
    // The main window has no frame from the window manager, and keeps none.
    const auto mainHints = peer.read32(main, "_MOTIF_WM_HINTS");
    // The third value holds the decorations; the length is checked first because a missing
    // property reads as an empty list.
    ASSERT_GE(mainHints.size(), 3u);
    EXPECT_EQ(mainHints[2], 0u);
    dismissWindow(QStringLiteral("Framed"));
}

TEST_F(ShellX11, AWindowTakesInputOnlyWhileItHoldsTheFocusScope)
{
    const xcb_window_t main = openMainWindow();
    ASSERT_NE(main, 0u);
    // at() throws when the hints are missing, so that case fails the test and is not read as
    // "takes no input".
    const auto input = [&] { return peer.read32(main, "WM_HINTS").at(1); };
    {
        // The scope ends at the closing brace, and the expectations after it check what its
        // destructor puts back.
        KeyboardFocusScope focus(Scenes::window(SceneId::main));
        EXPECT_TRUE(KeyboardFocusScope::active());
        EXPECT_TRUE(waitFor([&] { return input() == 1; }));
        EXPECT_TRUE(Scenes::window(SceneId::main)->isVisible());
    }
    EXPECT_FALSE(KeyboardFocusScope::active());
    EXPECT_TRUE(waitFor([&] { return input() == 0; }));
}

TEST_F(ShellX11, ActivatingAnotherApplicationEmptiesTheTypedText)
{
    TriggerMatcher matcher(&info);
    XActiveWindowWatch watch;
    // The watch is in the services before the launch runs, so the launch code can find it there.
    services().activeWindowWatch = &watch;
    AppDelegate delegate;
    LogCapture log;
    delegate.applicationDidFinishLaunching();

    typedText = QStringLiteral("sig");
    // No window manager runs in this test, so the peer writes the active window on the root
    // itself.
    peer.setActiveWindowProperty(peer.createWindow("receiver", "Receiver"));
    ASSERT_TRUE(waitFor([] { return typedText.isEmpty(); }));

    // Another window of the same application is no activation; a second application is.
    typedText = QStringLiteral("x");
    // A new window id with the same WM_CLASS: the property does change, but the application does
    // not. The 0 after it means that no window is active.
    peer.setActiveWindowProperty(peer.createWindow("receiver", "Receiver"));
    peer.setActiveWindowProperty(0);
    peer.setActiveWindowProperty(peer.createWindow("other", "Other"));
    ASSERT_TRUE(waitFor([&] { return log.lines.contains("Application activated: Other"); }))
        << log.lines.join(QLatin1Char('\n')).toStdString();
    // The line for Other is the last one due, so by now the earlier changes have been handled. The
    // exact list shows that neither the second Receiver window nor the 0 was reported.
    EXPECT_EQ(log.lines.filter(QStringLiteral("Application activated")),
              (QStringList{"Application activated: Receiver", "Application activated: Other"}));
    EXPECT_TRUE(typedText.isEmpty());
}

TEST_F(ShellX11, TheTitleMenuFollowsATrayHostThatEndsAndComesBack)
{
    XStatusAreaWatch watch;
    services().statusAreaWatch = &watch;
    MenuBarItem item;
    AppDelegate delegate;
    LogCapture log;
    // The menu is shared between tests and the counts below are totals, so it has to start empty.
    titleMenu()->clear();
    // The private X server starts without a status area.
    delegate.applicationDidFinishLaunching(false, item.entriesAfterSettings());
    ASSERT_EQ(titleMenu()->actions().size(), 7);
    // Both texts below contain "status area", so the filter keeps them in the order they were
    // logged.
    const auto reports = [&] { return log.lines.filter(QStringLiteral("status area")); };
    const QString back = QStringLiteral(
        "A status area is back: the status menu offers Help, About Zembrane and Quit again");
    const QString gone = QStringLiteral(
        "The status area is gone: the title menu offers Help, About Zembrane and Quit");

    // Held by pointer, because a host stops being one only when its connection closes, and reset()
    // does that at a chosen moment.
    auto host = std::make_unique<XPeer>();
    host->becomeTrayHost();
    ASSERT_TRUE(waitFor([&] { return titleMenu()->actions().size() == 2; }));

    // A new host takes the status area over before the old one ends: no change. Then the last
    // host ends, as a panel that quits.
    auto next = std::make_unique<XPeer>();
    next->becomeTrayHost();
    // becomeTrayHost has already waited for the server, so the selection belongs to the next host
    // before this one's connection closes.
    host.reset();
    next.reset();
    ASSERT_TRUE(waitFor([&] { return titleMenu()->actions().size() == 7; }));
    EXPECT_EQ(reports(), (QStringList{back, gone}));

    // The panel starts again.
    XPeer again;
    again.becomeTrayHost();
    ASSERT_TRUE(waitFor([&] { return titleMenu()->actions().size() == 2; }));
    EXPECT_EQ(reports(), (QStringList{back, gone, back}));
    titleMenu()->clear();
}

TEST_F(ShellX11, AfterADialogTheFocusReturnsToTheWindowThatHadIt)
{
    const xcb_window_t editor = peer.createWindow("editor", "Editor");
    ASSERT_TRUE(waitFor([&] {
        peer.focus(editor);
        return peer.inputFocus() == editor;
    }));
    // Stays 0 unless the dialog is seen with the keyboard, as no window has that id.
    xcb_window_t duringDialog = 0;
    askWhileFocused(duringDialog);
    EXPECT_NE(duringDialog, 0u) << "the dialog never had the keyboard";
    EXPECT_TRUE(waitFor([&] { return peer.inputFocus() == editor; }));
}

TEST_F(ShellX11, UnderAWindowManagerTheFocusReturnsAndWindowsStaySticky)
{
    WindowManager wm;
    ASSERT_TRUE(wm.start(peer));
    const xcb_window_t editor = peer.createWindow("editor", "Editor");
    ASSERT_TRUE(waitFor([&] {
        // The 2 marks the request as coming from the user, as a pager would send it; window
        // managers may refuse requests that applications make for themselves.
        peer.sendToRoot(editor, "_NET_ACTIVE_WINDOW", 2);
        return peer.activeWindow() == editor;
    }));

    LogCapture log;
    const xcb_window_t main = openMainWindow();
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(waitFor([&] { return onAllDesktops(main); })) << describe(main);
    EXPECT_EQ(peer.activeWindow(), editor); // showing the window took no focus

    // The user sends it to the first desktop: it joins all desktops again.
    peer.sendToRoot(main, "_NET_WM_DESKTOP", 0, 2);
    // The log line is awaited first. The window is still on all desktops until the window manager
    // acts on the request, so the next check alone could pass before anything had happened.
    EXPECT_TRUE(waitFor([&] { return log.lines.contains(QStringLiteral("updated Zembrane")); }));
    EXPECT_TRUE(waitFor([&] { return onAllDesktops(main); }));

    xcb_window_t duringDialog = 0;
    askWhileFocused(duringDialog);
    EXPECT_NE(duringDialog, 0u) << "the dialog never had the keyboard";
    EXPECT_TRUE(waitFor([&] { return peer.activeWindow() == editor; }));
}

TEST_F(ShellX11, AfterADialogOverAWindowOfOursThatWasTypingInTheFocusReturnsToIt)
{
    WindowManager wm;
    ASSERT_TRUE(wm.start(peer));
    const xcb_window_t receiver = peer.createWindow("receiver", "Receiver");
    ASSERT_TRUE(waitFor([&] {
        peer.sendToRoot(receiver, "_NET_ACTIVE_WINDOW", 2);
        return peer.activeWindow() == receiver;
    }));

    // A window of ours that takes the keyboard while it is open, as the editor does; then an
    // alert over it, as its Help shows when no viewer opens the manual.
    // Like all of the program's windows it stands on all desktops, which the window manager
    // passes over when it chooses where the focus goes after the alert.
    QWidget editor;
    editor.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    editor.resize(200, 100);
    // Declared after the widget, so the scope ends before the widget it points to is destroyed.
    KeyboardFocusScope editing(&editor);
    editor.show();
    // Comes after show(), since a widget has no window handle before its native window is created.
    WindowProperties::joinAllDesktops(editor.windowHandle());
    const auto id = static_cast<xcb_window_t>(editor.windowHandle()->winId());
    ASSERT_TRUE(waitFor([&] { return peer.activeWindow() == id; }));
    // Both states must be reached before the dialog opens: with the window on a single desktop,
    // the window manager might hand the focus back by itself and the test would prove nothing.
    ASSERT_TRUE(waitFor([&] { return WindowProperties::isOnAllDesktops(editor.windowHandle()); }));

    xcb_window_t duringDialog = 0;
    askWhileFocused(duringDialog);
    EXPECT_NE(duringDialog, 0u) << "the dialog never had the keyboard";
    EXPECT_TRUE(waitFor([&] { return peer.activeWindow() == id; }));
}

// Window managers order the requests that carry a time by it; some refuse one without.
TEST_F(ShellX11, RequestsToTheWindowManagerCarryTheServersTime)
{
    // A manager without restacking: a window that takes no keyboard is raised by activation.
    peer.becomeWindowManager({"_NET_ACTIVE_WINDOW"});
    const xcb_window_t editor = peer.createWindow("editor", "Editor");
    peer.markManaged(editor);
    QWindow window;
    window.setFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
    window.create();
    const auto id = static_cast<xcb_window_t>(window.winId());

    const struct
    {
        const char* what;
        std::function<void()> request;
        xcb_window_t activated;
    } requests[] = {
        {"hand-back", [&] { WindowProperties::activate(editor); }, editor},
        {"raise", [&] { WindowProperties::raise(&window); }, id},
        {"yield",
         [&] {
             // The manager names our window; the keyboard stayed with the editor.
             peer.setActiveWindowProperty(id);
             ASSERT_TRUE(waitFor([&] {
                 peer.focus(editor);
                 return peer.inputFocus() == editor;
             }));
             WindowProperties::yieldActive(&window);
         },
         editor},
    };
    for (const auto& r : requests) {
        const uint32_t before = peer.serverTime();
        r.request();
        const xcb_client_message_event_t m = peer.nextRequest("_NET_ACTIVE_WINDOW");
        EXPECT_EQ(m.window, r.activated) << r.what;
        EXPECT_NE(m.data.data32[1], uint32_t(XCB_CURRENT_TIME)) << r.what;
        EXPECT_GE(m.data.data32[1], before) << r.what;
    }
}
