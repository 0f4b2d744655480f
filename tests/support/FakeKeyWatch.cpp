/*
 * Events reach the stored handlers only after a start that succeeded; before that they are
 * dropped, as they are when the handler is empty.
 */
#include "support/FakeKeyWatch.h"

#include "platform/InputBlock.h"

bool FakeKeyWatch::start(Handlers handlers)
{
    ++startCalls;
    // A refused start still counts in `startCalls`.
    if (refuseStart)
        return false;
    m_handlers = std::move(handlers);
    m_running = true;
    return true;
}

void FakeKeyWatch::releaseKey(int keyCode, bool own)
{
    if (m_running && m_handlers.keyUp)
        m_handlers.keyUp(keyCode, own);
}

void FakeKeyWatch::changeFlags(uint64_t flags, bool own)
{
    if (m_running && m_handlers.flagsChanged)
        m_handlers.flagsChanged(flags, own);
}

void FakeKeyWatch::catchUp()
{
    catchUpsBlocked.append(InputBlock::active());
}
