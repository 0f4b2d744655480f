#include "platform/x11/XStatusAreaWatch.h"

#include "platform/Log.h"
#include "platform/x11/XAtom.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

XStatusAreaWatch::XStatusAreaWatch(QObject* parent) : QObject(parent) {}

XStatusAreaWatch::~XStatusAreaWatch()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XStatusAreaWatch::start(std::function<void(bool)> onChanged)
{
    if (m_connection)
        return true;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        logLine(QStringLiteral("Cannot watch the status area: no X display"));
        return false;
    }
    m_connection = c;
    m_onChanged = std::move(onChanged);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    m_selection = internAtom(c, selection.constData());
    m_managerAtom = internAtom(c, "MANAGER");
    // A new tray host tells the root window's structure watchers.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    m_owner = watchOwner();
    xcb_flush(c);

    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XStatusAreaWatch::readEvents);
    QTimer::singleShot(0, this, &XStatusAreaWatch::readEvents); // events queued meanwhile
    return true;
}

uint32_t XStatusAreaWatch::watchOwner()
{
    // An owner that ends between the question and the watch fails the watch: ask again then.
    for (int attempt = 0; attempt < 8; ++attempt) {
        xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const xcb_window_t owner = r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
        free(r);
        if (owner == XCB_WINDOW_NONE)
            return 0;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, owner, XCB_CW_EVENT_MASK, &mask));
        if (!error)
            return owner;
        free(error);
    }
    return 0;
}

void XStatusAreaWatch::readEvents()
{
    // Watching a new owner may pull further events off the socket into xcb's own queue, where
    // the socket notifier cannot see them: go on until none is left.
    for (;;) {
        bool changed = false;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_connection)) {
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
                if (cm->type == m_managerAtom && cm->format == 32 &&
                    cm->data.data32[1] == m_selection)
                    changed = true;
            } else if (type == XCB_DESTROY_NOTIFY) {
                auto* dn = reinterpret_cast<xcb_destroy_notify_event_t*>(ev);
                if (m_owner && dn->window == m_owner)
                    changed = true;
            }
            free(ev);
        }
        if (xcb_connection_has_error(m_connection)) {
            m_notifier->setEnabled(false);
            logLine(QStringLiteral("Lost the X connection that watches the status area"));
            return;
        }
        if (!changed)
            return;
        const bool wasPresent = m_owner != 0;
        m_owner = watchOwner();
        const bool present = m_owner != 0;
        if (present != wasPresent && m_onChanged)
            m_onChanged(present);
    }
}
