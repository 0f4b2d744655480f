#include "platform/x11/XServerTime.h"

#include "platform/x11/XAtom.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// A window of its own on a connection of its own, whose events nothing else reads: a change of
// one of the window's properties comes back as a PropertyNotify with the server's time.
struct Clock
{
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t property = 0;
};

Clock openClock()
{
    Clock clock;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return clock;
    }
    // The server's time is the same on every screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    clock.c = c;
    clock.window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, clock.window, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    clock.property = internAtom(c, "_ZEMBRANE_TIME");
    return clock;
}

} // namespace

namespace XServerTime {

uint32_t now()
{
    static const Clock clock = openClock();
    if (!clock.c || xcb_connection_has_error(clock.c))
        return XCB_CURRENT_TIME;
    // A zero-length append leaves the property as it is and is reported all the same.
    xcb_change_property(clock.c, XCB_PROP_MODE_APPEND, clock.window, clock.property,
                        XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(clock.c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(clock.c)) {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const bool ours = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                          change->window == clock.window && change->atom == clock.property;
        const uint32_t time = ours ? change->time : XCB_CURRENT_TIME;
        free(event);
        if (ours)
            return time;
    }
    return XCB_CURRENT_TIME;
}

} // namespace XServerTime
