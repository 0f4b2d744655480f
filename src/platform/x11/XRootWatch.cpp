/*
 * Opens a separate X connection, selects events on the root window and hands them to a subclass
 * from the Qt event loop. connectRoot() has to succeed before serve(), which ties the socket to
 * readEvents(). That drains the queue, puts each event to isChange() and calls changed() once for
 * a batch that held a change.
 */
#include "platform/x11/XRootWatch.h"

#include "platform/Log.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>

XRootWatch::XRootWatch(QString what, QObject* parent) : QObject(parent), m_what(std::move(what)) {}

XRootWatch::~XRootWatch()
{
    // The notifier goes first because it watches the file descriptor that xcb_disconnect() closes.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XRootWatch::connectRoot(uint32_t rootEvents)
{
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        // xcb_connect() returns an object even when it fails, and that object has to be released
        // too.
        xcb_disconnect(c);
        logLine(QStringLiteral("Cannot watch %1: no X display").arg(m_what));
        return false;
    }
    m_connection = c;
    m_screen = screen;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Screen 2 takes two steps along the list; rem > 1 keeps the iterator from stepping past the
    // last screen.
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    m_root = it.data->root;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    return true;
}

void XRootWatch::serve()
{
    xcb_flush(m_connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XRootWatch::readEvents);
    QTimer::singleShot(0, this, &XRootWatch::readEvents); // events queued meanwhile
}

void XRootWatch::readEvents()
{
    // Handling a change may send requests whose replies pull further events off the socket
    // into xcb's own queue, where the socket notifier cannot see them: go on until none is left.
    for (;;) {
        bool change = false;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_connection)) {
            // isChange() stands first so that it sees each event, even after a change was found.
            change = isChange(ev) || change;
            free(ev);
        }
        if (xcb_connection_has_error(m_connection)) {
            m_notifier->setEnabled(false);
            logLine(QStringLiteral("Lost the X connection that watches %1").arg(m_what));
            return;
        }
        if (!change)
            return;
        changed();
    }
}
