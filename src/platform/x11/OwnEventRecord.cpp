#include "platform/x11/OwnEventRecord.h"

#include <algorithm>

namespace {
// The watch reads nothing while the program types (a long text, a delay), so an entry waits as
// long as that takes. This only bounds what is kept while no watch runs.
constexpr qint64 lifetimeMs = 10 * 60 * 1000;
constexpr size_t maxEntries = 4096;
// The server echoes our events in the order we sent them: an entry sent this long before one
// that came back will never come back itself (the server dropped it, or no watch was running).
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
    if (m_sent.size() >= maxEntries)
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

void OwnEventRecord::expire()
{
    if (!m_clock.isValid())
        return;
    const qint64 now = m_clock.elapsed();
    while (!m_sent.empty() && now - m_sent.front().at > lifetimeMs)
        m_sent.pop_front();
}
