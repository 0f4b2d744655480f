// Time from a user's key-up to the hint window on screen: the key-up goes through the X
// server to the keyboard watch, the message bus and the matcher, which shows the hint window;
// the clock stops when the server has mapped and exposed it. Runs on $DISPLAY, or on a private
// Xvfb when none is set.
#include "mainwindow/HintView.h"
#include "model/Info.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "platform/x11/XKeyWatch.h"
#include "support/XvfbServer.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// X11 headers last: their macros clash with Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

int run(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Info info;
    GroupData group(QStringLiteral("Mail"));
    ButtonData button;
    button.name = QStringLiteral("Greeting");
    button.shortText = QStringLiteral("s");
    group.buttons = {button};
    info.setGroups({group});
    keyboardLayoutTable[0][1] = QStringLiteral("s");

    XKeyWatch watch;
    services().keyWatch = &watch;
    TriggerMatcher matcher(&info);
    HintView hint(info);
    matcher.showHint = [&] { hint.show(); };
    matcher.hideHint = [&] { hint.hide(); };
    QObject context;
    MessageBus::instance().subscribe(Messages::key, &context,
                                     [&](const QVariantMap& m) { matcher.receiveKeyMessage(m); });
    info.updateWatchLists();
    if (!matcher.tapCreated()) {
        std::fprintf(stderr, "no keyboard watch\n");
        return 1;
    }

    Display* user = XOpenDisplay(nullptr);
    const KeyCode s = XKeysymToKeycode(user, XK_s);
    const KeyCode space = XKeysymToKeycode(user, XK_space);
    auto tap = [&](KeyCode code, bool down) {
        XTestFakeKeyEvent(user, code, down, CurrentTime);
        XFlush(user);
    };
    auto exposed = [&] { return hint.windowHandle() && hint.windowHandle()->isExposed(); };

    constexpr int rounds = 200;
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        tap(s, true);
        clock.start();
        tap(s, false);
        if (!waitFor(exposed)) {
            std::fprintf(stderr, "the hint window did not appear\n");
            return 1;
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
        tap(space, true);
        tap(space, false);
        if (!waitFor([&] { return !hint.isVisible() && !exposed(); })) {
            std::fprintf(stderr, "the hint window did not close\n");
            return 1;
        }
    }
    XCloseDisplay(user);
    std::sort(ms.begin(), ms.end());
    std::printf(
        "key-up to hint window exposed, %d rounds: median %.3f ms, p95 %.3f ms, max %.3f ms\n",
        rounds, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    XvfbServer server;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !server.start()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    return run(argc, argv);
}
