#include "platform/x11/PendingEvents.h"

#include "platform/x11/WindowProperties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

struct Waiter
{
    QPointer<QObject> context;
    std::function<void()> done;
};

// A change of a property of our own on the window comes back as a PropertyNotify after every
// event the server queued before it.
class SyncWatch : public QAbstractNativeEventFilter
{
public:
    static SyncWatch& instance()
    {
        static SyncWatch* watch = [] {
            auto* w = new SyncWatch;
            QCoreApplication::instance()->installNativeEventFilter(w);
            return w;
        }();
        return *watch;
    }

    QMultiHash<uint32_t, Waiter> waiters;
    uint32_t syncAtom = 0;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || waiters.isEmpty())
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(ev);
        if (pn->atom != syncAtom || !waiters.contains(pn->window))
            return false;
        const QList<Waiter> due = waiters.values(pn->window);
        waiters.remove(pn->window);
        // The window-system events before this one reach the widgets before the timer fires.
        for (const Waiter& w : due) {
            if (w.context)
                QTimer::singleShot(0, w.context.data(), w.done);
        }
        return false;
    }
};

} // namespace

namespace PendingEvents {

bool whenHandled(QWindow* window, QObject* context, std::function<void()> done)
{
    if (!WindowProperties::available() || !window || !window->handle())
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    SyncWatch& watch = SyncWatch::instance();
    if (!watch.syncAtom)
        watch.syncAtom = WindowProperties::atom("_ZEMBRANE_SYNC");
    const auto w = static_cast<uint32_t>(window->winId());
    watch.waiters.insert(w, Waiter{context, std::move(done)});
    const uint32_t value = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, watch.syncAtom, XCB_ATOM_CARDINAL, 32, 1,
                        &value);
    xcb_flush(c);
    return true;
}

} // namespace PendingEvents
