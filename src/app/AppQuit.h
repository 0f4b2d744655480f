#pragma once

#include "platform/Quitting.h"

class Info;

// How the program ends. The menu's Quit and the signals come here; whatever runs at that moment
// (a typing, a dialog, the start-up) sees Quitting::requested() and stops.
namespace AppQuit {

// Marks the quit, closes the program's open dialogs (the code that waits in them carries on,
// sees the quit and goes no further) and ends the event loop when it runs. Before the event
// loop runs, start-up checks Quitting::requested() between its steps instead.
void request(Quitting::Cause cause);

// The quit steps after the event loop: closes the open windows (their own closing steps run,
// the main window's save included), then saves the store when it still differs from the data
// file, unless a save failed during these steps already: a failing save is tried once and
// reported once.
void finish(Info& info);

} // namespace AppQuit
