/*
 * Follows the owner of the screen's tray selection and tells a callback when the status area comes
 * or goes. start() connects, interns the atoms and records the first owner before it serves
 * events. After that isChange() picks out tray announcements and the owner's end, and changed()
 * looks the owner up again.
 */
#include "platform/x11/XStatusAreaWatch.h"

#include "platform/x11/XAtom.h"

#include <QByteArray>
#include <cstdlib>
#include <xcb/xcb.h>

XStatusAreaWatch::XStatusAreaWatch(QObject* parent)
    : XRootWatch(QStringLiteral("the status area"), parent)
{
}

bool XStatusAreaWatch::start(std::function<void(bool)> onChanged)
{
    // A repeated call keeps the first connection and the first callback.
    if (connected())
        return true;
    // A new tray host tells the root window's structure watchers.
    if (!connectRoot(XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return false;
    m_onChanged = std::move(onChanged);
    // Screen 0 gives "_NET_SYSTEM_TRAY_S0".
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen());
    m_selection = internAtom(connection(), selection.constData());
    m_managerAtom = internAtom(connection(), "MANAGER");
    // An owner found here is recorded without a call to onChanged; only later switches are
    // reported.
    m_owner = watchOwner();
    serve();
    return true;
}

uint32_t XStatusAreaWatch::watchOwner()
{
    xcb_connection_t* c = connection();
    // An owner that ends between the question and the watch fails the watch: ask again then.
    for (int attempt = 0; attempt < 8; ++attempt) {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
        const xcb_window_t owner = r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
        free(r);
        if (owner == XCB_WINDOW_NONE)
            return 0;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, owner, XCB_CW_EVENT_MASK, &mask));
        if (!error)
            return owner;
        free(error);
    }
    return 0;
}

bool XStatusAreaWatch::isChange(const xcb_generic_event_t* event)
{
    // The top bit marks events sent by a client, as MANAGER messages are; without it the type
    // compares equal.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // In a MANAGER message data32[0] is a timestamp and data32[1] the selection that was
        // taken.
        return cm->type == m_managerAtom && cm->format == 32 && cm->data.data32[1] == m_selection;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        auto* dn = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        return m_owner && dn->window == m_owner;
    }
    return false;
}

void XStatusAreaWatch::changed()
{
    const bool wasPresent = m_owner != 0;
    m_owner = watchOwner();
    const bool present = m_owner != 0;
    // When one tray host has already replaced another, both flags are true and nothing is
    // reported.
    if (present != wasPresent && m_onChanged)
        m_onChanged(present);
}
