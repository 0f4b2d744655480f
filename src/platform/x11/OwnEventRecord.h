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
    // While a keyboard watch runs, every entry waits until its event comes back (or a later one
    // shows it was lost), however long the typing and however many events it sent. Without a
    // watch nothing comes back, and only the most recent entries are kept.
    void setWatched(bool watched);

private:
    struct Sent
    {
        int keyCode;
        bool press;
        qint64 at;
    };
    void expire();
    std::deque<Sent> m_sent;
    bool m_watched = false;
    QElapsedTimer m_clock;
};
