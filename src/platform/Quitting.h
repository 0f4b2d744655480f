#pragma once

// Whether the program is on its way out, and why. The state goes only forward (none, then the
// user's Quit or a signal) and is safe to set from a signal handler, so a typing in progress
// sees it at its next stroke even before the event loop has noticed the signal.
namespace Quitting {

enum class Cause : int {
    none = 0,
    user = 1,   // the menu's Quit
    signal = 2, // SIGTERM, SIGINT or SIGHUP: nobody waits for an alert any more
};

// Async-signal-safe. A signal outranks the user's Quit; nothing goes back to none.
void request(Cause cause);
bool requested();
bool bySignal();

// Tests only: back to none.
void reset();

} // namespace Quitting
