/*
 * Keeps windows on all desktops by reacting to Qt events and to X11 property changes. Attaching
 * installs an event filter; each showing enters the native window id in a map and makes the window
 * join all desktops. Later property changes reach the observer through that map, and it joins
 * again if the window was taken off. The id must leave the map when the native window changes or
 * the observer dies, or events would reach a deleted object.
 */
#include "shell/WindowObserver.h"

#include "platform/Log.h"
#include "platform/x11/PropertyNotifyFilter.h"
#include "platform/x11/WindowProperties.h"

#include <QEvent>
#include <QHash>
#include <QWidget>
#include <QWindow>

namespace {

// Hands property changes of observed windows to their observers.
class PropertyWatch : public PropertyNotifyFilter
{
public:
    // Keyed by native window id; the pointers are not owned, and observers enter and remove
    // themselves.
    QHash<uint32_t, WindowObserver*> observers;

protected:
    void propertyChanged(const xcb_property_notify_event_t& event) override
    {
        if (observers.isEmpty())
            return;
        // Zero means the atoms have not been looked up yet; once found they are kept.
        if (!m_desktop) {
            m_desktop = WindowProperties::atom("_NET_WM_DESKTOP");
            m_state = WindowProperties::atom("_NET_WM_STATE");
        }
        if (event.atom != m_desktop && event.atom != m_state)
            return;
        if (WindowObserver* o = observers.value(event.window))
            o->windowDidUpdate();
    }

private:
    uint32_t m_desktop = 0;
    uint32_t m_state = 0;
};

} // namespace

WindowObserver* WindowObserver::attach(QWidget* window)
{
    // The observer is a direct child of its window, so this search is also the record of an
    // earlier attachment.
    if (auto* existing = window->findChild<WindowObserver*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WindowObserver(window);
}

WindowObserver::WindowObserver(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    // A window already on screen has had its Show event, so it is hooked up at once.
    if (window->isVisible())
        hookUp();
}

WindowObserver::~WindowObserver()
{
    // Uses the saved title, because the parent widget is itself being destroyed when it deletes
    // its children.
    if (m_hookedUp)
        logLine(QStringLiteral("removed observer ") + m_title);
    if (m_windowId)
        PropertyNotifyFilter::installed<PropertyWatch>().observers.remove(m_windowId);
}

bool WindowObserver::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        hookUp();
    else if (event->type() == QEvent::WinIdChange && m_windowId) {
        // The old id is removed while m_windowId still holds it. A hidden window gets its new id
        // registered at the next Show.
        PropertyNotifyFilter::installed<PropertyWatch>().observers.remove(m_windowId);
        m_windowId = 0;
        if (m_window && m_window->isVisible())
            hookUp();
    }
    return false;
}

// Runs as the window is shown: its native window exists and is about to be mapped.
void WindowObserver::hookUp()
{
    if (!m_window)
        return;
    m_title = m_window->windowTitle();
    // Only the log line is limited to the first showing; the registration below is repeated each
    // time.
    if (!m_hookedUp) {
        logLine(QStringLiteral("set notify for ") + m_title);
        m_hookedUp = true;
    }
    if (!WindowProperties::available())
        return;
    QWindow* handle = m_window->windowHandle();
    if (!handle)
        return;
    m_windowId = static_cast<uint32_t>(handle->winId());
    PropertyNotifyFilter::installed<PropertyWatch>().observers.insert(m_windowId, this);
    WindowProperties::joinAllDesktops(handle);
}

void WindowObserver::windowDidUpdate()
{
    if (!m_window || !m_window->isVisible())
        return;
    QWindow* handle = m_window->windowHandle();
    // Joining changes the watched properties and so can lead back here; leaving a window that is
    // already on all desktops alone ends that round.
    if (!handle || WindowProperties::isOnAllDesktops(handle))
        return;
    logLine(QStringLiteral("updated ") + m_window->windowTitle());
    WindowProperties::joinAllDesktops(handle);
}
