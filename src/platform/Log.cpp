#include "platform/Log.h"

#include <cerrno>
#include <unistd.h>

namespace {
std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}
} // namespace

void logLine(const QString& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    // One unbuffered write per line: when nobody reads standard output any more (a closed pipe,
    // a full disk), the line is dropped and nothing of it waits to fail again with the next.
    const QByteArray bytes = line.toUtf8() + '\n';
    const char* at = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += n;
        left -= size_t(n);
    }
}

void Log::setSink(std::function<void(const QString&)> s)
{
    sink() = std::move(s);
}
