#include "platform/Quitting.h"

#include <atomic>

namespace {
// Lock-free, so reading and writing it from a signal handler is defined.
std::atomic<int> state{0};
static_assert(std::atomic<int>::is_always_lock_free);
} // namespace

namespace Quitting {

void request(Cause cause)
{
    const int wanted = static_cast<int>(cause);
    int current = state.load();
    while (current < wanted && !state.compare_exchange_weak(current, wanted)) {
    }
}

bool requested()
{
    return state.load() != static_cast<int>(Cause::none);
}

bool bySignal()
{
    return state.load() == static_cast<int>(Cause::signal);
}

void reset()
{
    state.store(static_cast<int>(Cause::none));
}

} // namespace Quitting
