#include "platform/x11/WindowProperties.h"

#include "platform/x11/XAtom.h"
#include "platform/x11/XServerTime.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The 32-bit values of a property; empty when it is absent.
std::vector<uint32_t> read32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r));
        values.assign(data, data + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return values;
}

bool exists(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool ok = r != nullptr;
    free(r);
    return ok;
}

bool isMapped(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool mapped = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
    free(r);
    return mapped;
}

// The window manager has taken the window over: it keeps WM_STATE on it from then on, also
// while it unmaps the window (another desktop, minimised), and erases it when it lets go.
bool isManaged(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t wmState = internAtom(c, "WM_STATE");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr);
    const bool managed = r && r->type == wmState && xcb_get_property_value_length(r) >= 4;
    free(r);
    return managed;
}

// The window that has the X input focus; 0 when none or the root.
xcb_window_t inputFocus(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t w = r ? r->focus : 0;
    free(r);
    if (w == XCB_INPUT_FOCUS_POINTER_ROOT || w == rootOf(c))
        w = 0;
    return w;
}

// The managed window that `w` is or lies in (an application may focus a child window of its
// own); 0 when none is, as for a window of the window manager's own.
xcb_window_t clientOf(xcb_connection_t* c, xcb_window_t w)
{
    for (xcb_window_t at = w; at && at != rootOf(c);) {
        if (isManaged(c, at))
            return at;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        at = r ? r->parent : 0;
        free(r);
    }
    return 0;
}

// The check window of the window manager that follows EWMH and runs: the root's
// _NET_SUPPORTING_WM_CHECK while it points at a live window (a manager that ended leaves it
// behind); 0 when none runs.
xcb_window_t managerCheck(xcb_connection_t* c)
{
    const auto check = read32(c, rootOf(c), internAtom(c, "_NET_SUPPORTING_WM_CHECK"));
    return !check.empty() && check[0] != 0 && exists(c, check[0]) ? check[0] : 0;
}

bool windowManagerRuns(xcb_connection_t* c)
{
    return managerCheck(c) != 0;
}

// The running window manager lists the atom `name` in _NET_SUPPORTED.
bool supports(xcb_connection_t* c, const char* name)
{
    const auto supported = read32(c, rootOf(c), internAtom(c, "_NET_SUPPORTED"));
    return std::find(supported.begin(), supported.end(), internAtom(c, name)) != supported.end();
}

void sendToRoot(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, uint32_t d0, uint32_t d1,
                uint32_t d2, uint32_t d3 = 0, uint32_t d4 = 0)
{
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    ev.data.data32[4] = d4;
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

// The source of our requests to the window manager: a pager's, which managers carry out without
// their checks against focus stealing.
constexpr uint32_t sourcePager = 2;

// Asks the window manager to make `w` the active window. The request carries the server's time:
// some managers refuse one without.
void activateThroughManager(xcb_connection_t* c, xcb_window_t w)
{
    sendToRoot(c, w, internAtom(c, "_NET_ACTIVE_WINDOW"), sourcePager, XServerTime::now(), 0);
}

xcb_window_t idOf(QWindow* window)
{
    return window && window->handle() ? static_cast<xcb_window_t>(window->winId()) : 0;
}

// This process's window of that id, or null.
QWindow* ownWindow(xcb_window_t id)
{
    if (!id)
        return nullptr;
    const auto windows = QGuiApplication::allWindows();
    for (QWindow* w : windows) {
        if (idOf(w) == id)
            return w;
    }
    return nullptr;
}

} // namespace

namespace WindowProperties {

bool available()
{
    return connection() != nullptr;
}

uint32_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    return c ? internAtom(c, name) : 0;
}

void joinAllDesktops(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w)
        return;
    const xcb_atom_t desktop = internAtom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t sticky = internAtom(c, "_NET_WM_STATE_STICKY");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // A window the manager has taken over is changed only through it: it ignores direct writes
    // then, and a direct write would read back as if the repair had worked. Before that, the
    // properties are written directly, and the manager reads them when it takes the window.
    const bool viaManager = windowManagerRuns(c) && (isMapped(c, w) || isManaged(c, w));
    if (viaManager) {
        sendToRoot(c, w, desktop, allDesktops, 1, 0);
        sendToRoot(c, w, state, 1 /* add */, sticky, skipTaskbar, 1);
    } else {
        const uint32_t all = allDesktops;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
        std::vector<uint32_t> states = read32(c, w, state);
        for (xcb_atom_t a : {sticky, skipTaskbar}) {
            if (std::find(states.begin(), states.end(), a) == states.end())
                states.push_back(a);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(c);
}

void withholdMinimize(QWindow* window)
{
    // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
    constexpr uint32_t hintsFunctions = 1;
    constexpr uint32_t funcAll = 1, funcResize = 2, funcMove = 4, funcMinimize = 8,
                       funcMaximize = 16, funcClose = 32;
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w)
        return;
    const xcb_atom_t motif = internAtom(c, "_MOTIF_WM_HINTS");
    std::vector<uint32_t> hints = read32(c, w, motif);
    hints.resize(5, 0);
    uint32_t functions = (hints[0] & hintsFunctions) ? hints[1] : funcAll;
    // "All" lists the functions that are not offered.
    if (functions & funcAll)
        functions = (funcResize | funcMove | funcMinimize | funcMaximize | funcClose) & ~functions;
    functions &= ~(funcMinimize | funcMaximize);
    if (hints[0] & hintsFunctions && hints[1] == functions)
        return;
    hints[0] |= hintsFunctions;
    hints[1] = functions;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motif, motif, 32,
                        static_cast<uint32_t>(hints.size()), hints.data());
    xcb_flush(c);
}

bool startMove(QWindow* window, QPoint grab)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w || !windowManagerRuns(c) || !supports(c, "_NET_WM_MOVERESIZE"))
        return false;
    // A manager that lists the actions it allows and leaves the move out ignores the request.
    const auto allowed = read32(c, w, internAtom(c, "_NET_WM_ALLOWED_ACTIONS"));
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(),
                                      internAtom(c, "_NET_WM_ACTION_MOVE")) == allowed.end())
        return false;
    constexpr uint32_t directionMove = 8, sourceApplication = 1;
    // The manager grabs the pointer for the move; ours (the button's) must end first.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    sendToRoot(c, w, internAtom(c, "_NET_WM_MOVERESIZE"), static_cast<uint32_t>(grab.x()),
               static_cast<uint32_t>(grab.y()), directionMove, XCB_BUTTON_INDEX_1,
               sourceApplication);
    xcb_flush(c);
    return true;
}

void cancelMove(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w || !windowManagerRuns(c))
        return;
    constexpr uint32_t directionCancel = 11, sourceApplication = 1;
    sendToRoot(c, w, internAtom(c, "_NET_WM_MOVERESIZE"), 0, 0, directionCancel, 0,
               sourceApplication);
    xcb_flush(c);
}

void raise(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w)
        return;
    const bool managed = windowManagerRuns(c);
    if (managed && supports(c, "_NET_RESTACK_WINDOW")) {
        constexpr uint32_t noSibling = 0;
        sendToRoot(c, w, internAtom(c, "_NET_RESTACK_WINDOW"), sourcePager, noSibling,
                   XCB_STACK_MODE_ABOVE);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // A manager without the restack may bring a window forward only as it activates it. One
        // that takes no input (WM_HINTS input False) keeps the keyboard where it is all the same.
        if (managed && window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
            supports(c, "_NET_ACTIVE_WINDOW"))
            activateThroughManager(c, w);
    }
    xcb_flush(c);
}

bool isOnAllDesktops(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w)
        return true;
    const auto desktop = read32(c, w, internAtom(c, "_NET_WM_DESKTOP"));
    return !desktop.empty() && desktop[0] == allDesktops;
}

uint32_t activeWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    if (windowManagerRuns(c)) {
        const auto v = read32(c, rootOf(c), internAtom(c, "_NET_ACTIVE_WINDOW"));
        const uint32_t active = v.empty() ? 0 : v[0];
        if (!active)
            return 0;
        // Some managers name a window of ours that takes no keyboard once it is clicked or
        // brought forward, and a window that has just gone until they choose the next one: the
        // keyboard is where the input focus is. Focus parked in a window of the manager's own
        // (some keep one for the purpose) is in no window.
        const QWindow* own = ownWindow(active);
        const bool takesNone = own && own->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
        if (!takesNone && exists(c, active))
            return active;
        return clientOf(c, inputFocus(c));
    }
    return inputFocus(c);
}

bool activate(uint32_t window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !exists(c, window))
        return false;
    if (windowManagerRuns(c)) {
        // The user asked for this window before our dialog took the keyboard.
        activateThroughManager(c, window);
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
    return true;
}

void yieldActive(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t w = idOf(window);
    if (!c || !w || !windowManagerRuns(c))
        return;
    const auto active = read32(c, rootOf(c), internAtom(c, "_NET_ACTIVE_WINDOW"));
    if (active.empty() || active[0] != w)
        return;
    // The keyboard is where the input focus is: the window that takes none never had it.
    const xcb_window_t holder = clientOf(c, inputFocus(c));
    if (!holder || holder == w)
        return;
    activateThroughManager(c, holder);
    xcb_flush(c);
}

uint32_t windowManager()
{
    xcb_connection_t* c = connection();
    return c ? managerCheck(c) : 0;
}

std::optional<bool> firstButtonDown()
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    xcb_query_pointer_reply_t* r =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, rootOf(c)), nullptr);
    if (!r)
        return std::nullopt;
    const bool down = r->mask & XCB_KEY_BUT_MASK_BUTTON_1;
    free(r);
    return down;
}

bool isOwnWindow(uint32_t window)
{
    return ownWindow(window) != nullptr;
}

} // namespace WindowProperties
