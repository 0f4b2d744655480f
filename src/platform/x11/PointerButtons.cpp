#include "platform/x11/PointerButtons.h"

#include "platform/x11/WindowProperties.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace PointerButtons {

std::optional<bool> firstDown()
{
    if (!WindowProperties::available())
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!r)
        return std::nullopt;
    const bool down = r->mask & XCB_KEY_BUT_MASK_BUTTON_1;
    free(r);
    return down;
}

} // namespace PointerButtons
