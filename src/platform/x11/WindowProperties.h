#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

class QWindow;

// EWMH window properties of our own windows, on Qt's own X connection. Every function does
// nothing (or answers 0/false) unless Qt runs on its xcb platform.
namespace WindowProperties {

inline constexpr uint32_t allDesktops = 0xFFFFFFFF;

bool available();

// On a window that no window manager has taken over (not mapped yet, or no manager runs):
// _NET_WM_DESKTOP = all desktops, and _NET_WM_STATE gains STICKY and SKIP_TASKBAR (other states
// stay). On a managed window, mapped or not, the same is asked of the window manager with
// client messages; the properties then show what the manager made of it.
void joinAllDesktops(QWindow* window);
// True when the window's _NET_WM_DESKTOP is all desktops. (STICKY is only asked for: some
// window managers express "all desktops" by the desktop number alone and drop the state.)
bool isOnAllDesktops(QWindow* window);

// Tells the window manager, through the functions of _MOTIF_WM_HINTS, that the window cannot be
// minimised or maximised; its other functions and its decorations stay as they are.
void withholdMinimize(QWindow* window);

// Asks the window manager to move the window with the pointer, as from `grab`, the pointer's
// place in native root coordinates when the button went down: the point grabbed stays under the
// pointer however far it has gone since. The caller's pointer grab ends. False, with nothing
// asked, when no window manager that moves windows runs, or when it withholds the move from this
// window (_NET_WM_ALLOWED_ACTIONS without _NET_WM_ACTION_MOVE); the caller then moves it itself.
bool startMove(QWindow* window, QPoint grab);
// Ends a move that startMove() asked for and that the window manager may still carry out,
// without the button that began it (it went up before the manager took the move over).
void cancelMove(QWindow* window);

// Brings the window in front of the other windows of its layer, without giving it the keyboard:
// through the window manager as a pager asks (_NET_RESTACK_WINDOW) where it offers that, since
// some ignore a raise that a window shown without activation asks for itself. Where it offers
// none, a window that takes no keyboard is also activated through it, as some bring a window
// forward only then; the keyboard stays with the application that has it (and yieldActive()
// tells the manager so as the window goes).
void raise(QWindow* window);

// The window that has the keyboard now: _NET_ACTIVE_WINDOW when a window manager keeps it,
// the X input focus otherwise, and also where the manager names a window of ours that takes no
// keyboard or one that is gone (then the managed window that holds the focus). 0 when none, as
// when the focus is parked in a window of the manager's own.
uint32_t activeWindow();
// Gives the keyboard to `window` (another application's, usually): through the window manager
// when one runs, with SetInputFocus otherwise. Returns false when the window no longer exists.
bool activate(uint32_t window);
// To call as `window`, one of ours, is about to go. Where the window manager names it the active
// window although the keyboard is elsewhere (it takes no keyboard and was brought forward or
// clicked), the manager is told that the window that holds the input focus is active: as the
// window goes it would choose another one itself, which may take no keyboard either, and the
// keyboard would go nowhere. Nothing otherwise.
void yieldActive(QWindow* window);
// Which window manager runs: the check window it names on the root (_NET_SUPPORTING_WM_CHECK)
// while that window lives; a manager that starts or takes over names another one. 0 when none.
uint32_t windowManager();
// True while the pointer's first button is down, as the X server has it now: also while another
// client (a window manager moving a window) holds the pointer. Nothing without X.
std::optional<bool> firstButtonDown();

// True when `window` is one of this process's windows.
bool isOwnWindow(uint32_t window);

// The atom of `name` on Qt's connection (0 when unavailable), for code that reads or sets
// properties of our windows itself, as the window observer and PendingEvents do.
uint32_t atom(const char* name);

} // namespace WindowProperties
