/*
 * A thread tries every 20 ms to open the pipe for writing, until the destructor stops it.
 */
#include "support/FifoGuard.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoGuard::FifoGuard(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    m_made = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_watch = std::thread([this, name] {
        while (!m_stop) {
            // Opening for writing without waiting succeeds only while there is a reader.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

FifoGuard::~FifoGuard()
{
    // The thread uses this object's flags, so it must end before they go. When mkfifo failed there
    // is no thread to join.
    m_stop = true;
    if (m_watch.joinable())
        m_watch.join();
}
