#include "shell/WindowPlacement.h"

#include "platform/x11/PendingEvents.h"
#include "shell/MapWatch.h"

#include <QWidget>

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), m_window(window)
{
    new MapWatch(
        window,
        [this] {
            // Each showing is placed afresh, by a window manager that may have changed.
            m_offset = {};
            m_placing = true;
        },
        [this] {
            // Mapped: what the window manager did to map it is among the events before now.
            if (!PendingEvents::whenHandled(m_window->windowHandle(), this,
                                            [this] { m_placing = false; }))
                m_placing = false;
        });
}

QPoint WindowPlacement::clientTopLeft() const
{
    return m_window->geometry().topLeft();
}

void WindowPlacement::place(QPoint topLeft)
{
    m_asked = topLeft;
    // A window manager may shift a window as it shows it, and then take later requests as they
    // stand: a shown window is asked for the place it showed at for `topLeft`.
    const QPoint request = m_window->isVisible() && !m_placing ? topLeft + m_offset : topLeft;
    // The client area, not the frame: a window manager may give a frameless window a frame for
    // a moment, and frame margins read then would shift the window for good.
    m_window->setGeometry(QRect(request, m_window->size()));
}

QPoint WindowPlacement::askedPlace() const
{
    return clientTopLeft() - m_offset;
}

bool WindowPlacement::movedElsewhere()
{
    if (m_placing) {
        if (m_asked)
            m_offset = clientTopLeft() - *m_asked;
        return false;
    }
    return !m_asked || clientTopLeft() != *m_asked + m_offset;
}
