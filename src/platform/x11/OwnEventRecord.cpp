#include "platform/x11/OwnEventRecord.h"

#include <algorithm>

namespace {
// Without a watch: how long and how many entries are kept.
constexpr qint64 unwatchedLifetimeMs = 10 * 60 * 1000;
constexpr size_t unwatchedEntries = 4096;
// The server echoes our events in the order we sent them: an entry sent this long before one
// that came back will never come back itself (the server dropped it).
constexpr qint64 lostAfterMs = 1000;
} // namespace

OwnEventRecord& OwnEventRecord::instance()
{
    static OwnEventRecord record;
    return record;
}

void OwnEventRecord::noteSent(int xKeyCode, bool press)
{
    if (!m_clock.isValid())
        m_clock.start();
    expire();
    if (!m_watched && m_sent.size() >= unwatchedEntries)
        m_sent.pop_front();
    m_sent.push_back({xKeyCode, press, m_clock.elapsed()});
}

bool OwnEventRecord::takeIfOwn(int xKeyCode, bool press)
{
    expire();
    for (auto it = m_sent.begin(); it != m_sent.end(); ++it) {
        if (it->keyCode == xKeyCode && it->press == press) {
            const qint64 at = it->at;
            const auto kept = std::remove_if(
                m_sent.begin(), it, [at](const Sent& sent) { return at - sent.at > lostAfterMs; });
            m_sent.erase(kept, it + 1);
            return true;
        }
    }
    return false;
}

void OwnEventRecord::clear()
{
    m_sent.clear();
}

void OwnEventRecord::setWatched(bool watched)
{
    m_watched = watched;
}

void OwnEventRecord::expire()
{
    if (m_watched || !m_clock.isValid())
        return;
    const qint64 now = m_clock.elapsed();
    while (!m_sent.empty() && now - m_sent.front().at > unwatchedLifetimeMs)
        m_sent.pop_front();
}
