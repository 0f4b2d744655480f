/*
 * Runs the search window through one whole visit under a real window manager: it takes the
 * keyboard from another application, finds a button from typed letters and gives the keyboard back
 * when it closes. XPeer plays the other application, and xdotool sends the keys from a separate
 * process. Each step waits for the one before, since keys sent too early would go to the other
 * window.
 */
#include "../../ui/shell/TestApp.h"
#include "../shell/XPeer.h"
#include "app/SceneTable.h"
#include "model/Info.h"
#include "search/SearchView.h"

#include <QLineEdit>
#include <QProcess>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Types `text` with xdotool into whatever has the keyboard, keeping this event loop running.
bool xdotoolType(const QString& text)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {"type", "--delay", "40", text});
    if (!process.waitForStarted())
        return false;
    // The exit code is read only once the process has ended; a timeout gives false without looking
    // at it.
    return waitFor([&] { return process.state() == QProcess::NotRunning; }) &&
           process.exitCode() == 0;
}

} // namespace

TEST(SearchX11, TakesTheKeyboardFindsWhatIsTypedAndHandsTheKeyboardBack)
{
    testApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    XPeer peer;
    WindowManager wm;
    ASSERT_TRUE(wm.start(peer));

    Info info;
    GroupData group(QStringLiteral("Letters"));
    ButtonData sign;
    sign.name = QStringLiteral("Sign");
    sign.text = QStringLiteral("Best regards");
    ButtonData mail;
    mail.name = QStringLiteral("Mail");
    mail.text = QStringLiteral("Dear Sir");
    group.buttons = {sign, mail};
    info.setGroups({group});
    sharedInfo = &info;
    Scenes::clear();
    registerSceneTable(info);

    // The user works in another application.
    const xcb_window_t editor = peer.createWindow("editor", "Editor");
    // The request is sent again at each check, so one that comes before the window manager handles
    // the new window does no harm.
    ASSERT_TRUE(waitFor([&] {
        peer.sendToRoot(editor, "_NET_ACTIVE_WINDOW", 2);
        return peer.activeWindow() == editor;
    }));

    auto* view = qobject_cast<SearchView*>(openWindow(SceneId::search));
    ASSERT_TRUE(view);
    const auto id = static_cast<xcb_window_t>(view->windowHandle()->winId());
    ASSERT_TRUE(waitFor([&] { return peer.activeWindow() == id; }))
        << "the search window never got the keyboard";
    ASSERT_TRUE(waitFor([&] { return view->searchField()->hasFocus(); }));

    ASSERT_TRUE(xdotoolType(QStringLiteral("mail")));
    EXPECT_TRUE(waitFor([&] { return view->results().size() == 1; }))
        << view->searchField()->text().toStdString();
    EXPECT_EQ(view->searchField()->text(), QStringLiteral("mail"));
    // Group 0, button 1: Mail is the second button of the only group.
    EXPECT_EQ(view->results(), (QList<SearchResults>{{0, 1}}));

    dismissWindow(SceneId::search);
    EXPECT_TRUE(waitFor([&] { return peer.activeWindow() == editor; }));
    EXPECT_TRUE(waitFor([&] { return peer.inputFocus() == editor; }));

    // Windows waiting for deletion go now, while info still exists; the shared pointer to this
    // local is cleared last.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scenes::clear();
    sharedInfo = nullptr;
}
