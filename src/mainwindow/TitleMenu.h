#pragma once

class QMenu;

// The menu of the main window's title label "Zembrane", made empty on first use and kept for
// the rest of the process. The shell's launch handler adds its items ("Search", "Settings", and
// while the desktop has no status area the status menu's other entries, whose key equivalents
// choose them while the menu is open); the label offers the menu while it holds items and no
// editing window holds disableMain.
QMenu* titleMenu();
