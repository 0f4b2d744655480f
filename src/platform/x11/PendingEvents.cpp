#include "platform/x11/PendingEvents.h"

#include "platform/x11/PropertyNotifyFilter.h"
#include "platform/x11/WindowProperties.h"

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
class SyncWatch : public PropertyNotifyFilter
{
public:
    QMultiHash<uint32_t, Waiter> waiters;
    uint32_t syncAtom = 0;

protected:
    void propertyChanged(const xcb_property_notify_event_t& event) override
    {
        if (event.atom != syncAtom || !waiters.contains(event.window))
            return;
        const QList<Waiter> due = waiters.values(event.window);
        waiters.remove(event.window);
        // The window-system events before this one reach the widgets before the timer fires.
        for (const Waiter& w : due) {
            if (w.context)
                QTimer::singleShot(0, w.context.data(), w.done);
        }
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
    SyncWatch& watch = PropertyNotifyFilter::installed<SyncWatch>();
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
