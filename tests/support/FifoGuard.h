#pragma once

#include <QString>
#include <atomic>
#include <thread>

// A named pipe that no writer ever opens, watched while a test has the program read it. A
// reader that opens the pipe would wait for a writer for ever: the guard opens it for writing
// at once and closes it again, so the reader gets an empty file and the test goes on to fail
// instead of hanging.
class FifoGuard
{
public:
    explicit FifoGuard(const QString& path);
    ~FifoGuard();
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return m_made; }
    // Whether anything opened the pipe for reading.
    bool wasOpened() const { return m_opened; }

private:
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watch;
};
