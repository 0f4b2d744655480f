/*
 * Turns a signal into a call in the event loop. onSignal() marks the quit and writes one byte to a
 * socket pair; the notifier then wakes, drains the pair and runs the callback. The pair is shared
 * by the whole process, so one QuitOnSignal at a time can use it.
 */
#include "app/QuitOnSignal.h"

#include "platform/Quitting.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] written by the handler (non-blocking: a burst of signals never blocks it), [1] read by
// the event loop.
int fds[2] = {-1, -1};

void onSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    Quitting::request(Quitting::Cause::signal);
    if (fds[0] >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(fds[0], &c, 1);
    }
    errno = saved;
}

} // namespace

void QuitOnSignal::installHandlers()
{
    // The constructor's second call keeps an existing pair, and with it the byte of an earlier
    // signal.
    if (fds[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        fds[0] = fds[1] = -1;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : quitSignals)
        sigaction(sig, &sa, nullptr);
}

QuitOnSignal::QuitOnSignal(std::function<void()> onSignal, QObject* parent) : QObject(parent)
{
    installHandlers();
    if (fds[1] < 0)
        return;
    m_notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [onSignal = std::move(onSignal)] {
        char buffer[64];
        // Several waiting bytes give one callback.
        while (::read(fds[1], buffer, sizeof buffer) > 0) {
        }
        if (onSignal)
            onSignal();
    });
}

QuitOnSignal::~QuitOnSignal()
{
    for (int sig : quitSignals)
        std::signal(sig, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(fds[0]);
    ::close(fds[1]);
    fds[0] = fds[1] = -1;
}
