#include "shell/WindowObserver.h"

#include "platform/Log.h"
#include "platform/x11/WindowProperties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// Hands property changes of observed windows to their observers.
class PropertyWatch : public QAbstractNativeEventFilter
{
public:
    static PropertyWatch& instance()
    {
        static PropertyWatch* watch = [] {
            auto* w = new PropertyWatch;
            QCoreApplication::instance()->installNativeEventFilter(w);
            return w;
        }();
        return *watch;
    }

    QHash<uint32_t, WindowObserver*> observers;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || observers.isEmpty())
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(ev);
        if (!m_desktop) {
            m_desktop = WindowProperties::atom("_NET_WM_DESKTOP");
            m_state = WindowProperties::atom("_NET_WM_STATE");
        }
        if (pn->atom != m_desktop && pn->atom != m_state)
            return false;
        if (WindowObserver* o = observers.value(pn->window))
            o->windowDidUpdate();
        return false;
    }

private:
    uint32_t m_desktop = 0;
    uint32_t m_state = 0;
};

} // namespace

WindowObserver* WindowObserver::attach(QWidget* window)
{
    if (auto* existing = window->findChild<WindowObserver*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WindowObserver(window);
}

WindowObserver::WindowObserver(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    if (window->isVisible())
        hookUp();
}

WindowObserver::~WindowObserver()
{
    if (m_hookedUp)
        logLine(QStringLiteral("removed observer ") + m_title);
    if (m_windowId)
        PropertyWatch::instance().observers.remove(m_windowId);
}

bool WindowObserver::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        hookUp();
    else if (event->type() == QEvent::WinIdChange && m_windowId) {
        PropertyWatch::instance().observers.remove(m_windowId);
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
    PropertyWatch::instance().observers.insert(m_windowId, this);
    WindowProperties::joinAllDesktops(handle);
}

void WindowObserver::windowDidUpdate()
{
    if (!m_window || !m_window->isVisible())
        return;
    QWindow* handle = m_window->windowHandle();
    if (!handle || WindowProperties::isOnAllDesktops(handle))
        return;
    logLine(QStringLiteral("updated ") + m_window->windowTitle());
    WindowProperties::joinAllDesktops(handle);
}
