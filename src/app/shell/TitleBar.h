#pragma once

#include <functional>

class QMenu;

// What the shell adds to the main window's own title bar. The main window draws the bar and
// the label "Zembrane"; the application delegate fills the label's menu and decides what a
// double click on the bar does.
namespace TitleBar {

// The menu of the label "Zembrane": created empty on first use, lives for the whole process.
// The application delegate adds "Search" and "Settings" at launch; the main window shows it as
// the label's context menu while Info::disableMain() is false.
QMenu* titleMenu();

// The main window calls this on a double click on its title bar. It does what the delegate set
// with setDoubleClickAction(), and nothing while no action is set.
void doubleClicked();
void setDoubleClickAction(std::function<void()> action);

} // namespace TitleBar
