#include "platform/x11/OwnEventRecord.h"

namespace {
// An event the server never echoed back (the watch was not running) is forgotten after this.
constexpr qint64 lifetimeMs = 5000;
constexpr size_t maxEntries = 4096;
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
            m_sent.erase(it);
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
