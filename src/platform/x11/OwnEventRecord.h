#pragma once

#include <QElapsedTimer>

#include <deque>

// The key events this program sent through XTest, kept until the keyboard watch sees them
// come back, so the watch can tell the program's own strokes from the user's.
class OwnEventRecord
{
public:
    static OwnEventRecord& instance();

    void noteSent(int xKeyCode, bool press);
    // True, and the entry is consumed, when this event from the XTEST device is one we sent.
    bool takeIfOwn(int xKeyCode, bool press);
    void clear();

private:
    struct Sent
    {
        int keyCode;
        bool press;
        qint64 at;
    };
    void expire();
    std::deque<Sent> m_sent;
    QElapsedTimer m_clock;
};
