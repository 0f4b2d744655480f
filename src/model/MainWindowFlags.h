#pragma once

// Flags of the main window: a frame or a group choice that is not saved yet. They belong to the
// main window, which sets them; every successful Info::saveData clears both.
extern bool windowMoved;
extern bool groupChanged;
