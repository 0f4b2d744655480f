#include "platform/x11/WindowManagerCheck.h"

#include "platform/x11/WindowProperties.h"
#include "platform/x11/XAtom.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace WindowManagerCheck {

uint32_t current()
{
    if (!WindowProperties::available())
        return 0;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    uint32_t window = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        window = *static_cast<const uint32_t*>(xcb_get_property_value(r));
    free(r);
    if (!window)
        return 0;
    // A manager that ended leaves the property naming a window that is gone.
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool alive = a != nullptr;
    free(a);
    return alive ? window : 0;
}

} // namespace WindowManagerCheck
