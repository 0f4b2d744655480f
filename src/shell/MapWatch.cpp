/*
 * Filters a widget's events and, once it has been shown, its native window's too: a Show event
 * arms a flag and runs one callback, and the first exposure after it runs the other.
 */
#include "shell/MapWatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

MapWatch::MapWatch(QWidget* window, std::function<void()> shown, std::function<void()> mapped)
    : QObject(window), m_window(window), m_shown(std::move(shown)), m_mapped(std::move(mapped))
{
    window->installEventFilter(this);
}

bool MapWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        m_pending = true;
        // The native window comes with the first showing; it may be made anew later.
        QWindow* handle = m_window->windowHandle();
        if (handle && handle != m_handle) {
            handle->installEventFilter(this);
            m_handle = handle;
        }
        if (m_shown)
            m_shown();
    } else if (m_pending && watched == m_handle && event->type() == QEvent::Expose &&
               m_handle->isExposed()) {
        // Cleared before the callback runs, so further expose events stay silent until the next
        // Show.
        m_pending = false;
        if (m_mapped)
            m_mapped();
    }
    return false;
}
