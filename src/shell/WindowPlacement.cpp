#include "shell/WindowPlacement.h"

#include "platform/x11/PendingEvents.h"
#include "platform/x11/WindowProperties.h"
#include "shell/FrameGeometry.h"
#include "shell/MapWatch.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace {
// Often enough to follow a button, seldom enough to cost nothing.
constexpr int dragPollMs = 40;
} // namespace

WindowPlacement::WindowPlacement(QWidget* window, std::function<void()> userMoved)
    : QObject(window), m_window(window), m_userMoved(std::move(userMoved))
{
    new MapWatch(
        window,
        [this] {
            // Each showing is placed afresh, by a window manager that may have changed.
            m_offset = {};
            m_expected = m_requested;
            m_placing = true;
        },
        [this] {
            // Mapped: what the window manager did to map it is among the events before now.
            if (!PendingEvents::whenHandled(m_window->windowHandle(), this, [this] { placed(); }))
                placed();
        });
    window->installEventFilter(this);
    m_dragPoll.setInterval(dragPollMs);
    connect(&m_dragPoll, &QTimer::timeout, this, &WindowPlacement::pollDrag);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Move)
        moved();
    return false;
}

void WindowPlacement::placed()
{
    m_placing = false;
    // Shown where no place was asked for: where it shows is its place.
    if (!m_place) {
        m_place = clientTopLeft() - m_offset;
        m_requested = m_expected = clientTopLeft();
    }
}

QPoint WindowPlacement::clientTopLeft() const
{
    return m_window->geometry().topLeft();
}

bool WindowPlacement::withinScreens(QPoint topLeft, bool available) const
{
    const QRect frame(topLeft, m_window->size());
    const QList<QRect> screens = available ? availableScreenGeometries() : screenGeometries();
    for (const QRect& screen : screens) {
        if (screen.contains(frame))
            return true;
    }
    return false;
}

void WindowPlacement::place(QPoint topLeft)
{
    const bool shown = m_window->isVisible() && !m_placing;
    // A shown window that has its place already stays where it stands for it, also where a
    // window manager pushed it onto the screen.
    if (shown && m_place == topLeft) {
        m_window->setGeometry(QRect(m_expected, m_window->size()));
        return;
    }
    m_place = topLeft;
    // A window manager may shift a window as it shows it, and then take later requests as they
    // stand: a shown window is asked for the place it showed at for `topLeft`.
    const QPoint request = shown ? topLeft + m_offset : topLeft;
    m_requested = request;
    m_expected = request;
    // The client area, not the frame: a window manager may give a frameless window a frame for
    // a moment, and frame margins read then would shift the window for good.
    m_window->setGeometry(QRect(request, m_window->size()));
}

QPoint WindowPlacement::askedPlace() const
{
    return m_place ? *m_place : clientTopLeft() - m_offset;
}

void WindowPlacement::learn(QPoint at)
{
    m_manager = WindowProperties::windowManager();
    if (!m_place)
        return;
    m_expected = at;
    // A place that the window manager could not show whole, and that it showed on the screen
    // instead, was pushed there: no offset of the manager's, and still the place.
    if (!withinScreens(m_requested, true) && withinScreens(at, false))
        return;
    m_offset = at - *m_place;
}

void WindowPlacement::moved()
{
    const QPoint at = clientTopLeft();
    if (m_placing) {
        // Where the window manager shows the window is its answer to the place asked for.
        learn(at);
        return;
    }
    if (!m_window->isVisible())
        return;
    if (m_dragging)
        m_movedInDrag = true;
    if (m_place && at == m_expected)
        return;
    if (isUsersMove()) {
        m_place = at - m_offset;
        m_requested = at;
        m_expected = at;
        if (m_userMoved)
            m_userMoved();
        return;
    }
    // No drag of the user's: a window manager (or another program) moved the window by itself,
    // and the place stays. One that has taken the window over since the place was learnt shows
    // it with an offset of its own.
    if (m_place && WindowProperties::windowManager() != m_manager)
        learn(at);
    else
        m_expected = at;
}

bool WindowPlacement::isUsersMove()
{
    if (m_dragging)
        return true;
    const std::optional<bool> down = WindowProperties::firstButtonDown();
    // Where the pointer cannot be asked, every move counts as the user's.
    if (!down)
        return true;
    // A drag that the window manager began by itself (with a modifier key held, anywhere on the
    // window).
    if (*down) {
        dragStarted();
        m_movedInDrag = true;
    }
    return *down;
}

void WindowPlacement::dragStarted()
{
    if (!WindowProperties::firstButtonDown())
        return;
    ++m_drag;
    m_dragging = true;
    m_upPolls = 0;
    m_movedInDrag = false;
    m_handedOverAt.reset();
    m_dragPoll.start();
}

void WindowPlacement::dragHandedOver(QPoint pressedAt)
{
    if (!m_dragging)
        return;
    m_handedOverAt = pressedAt;
    m_dragStart = clientTopLeft();
    m_movedInDrag = false;
}

void WindowPlacement::pollDrag()
{
    const std::optional<bool> down = WindowProperties::firstButtonDown();
    if (down && *down) {
        m_upPolls = 0;
        return;
    }
    if (++m_upPolls == 1) {
        m_releasedAt = QCursor::pos();
        return;
    }
    // Up for a whole tick: a window manager has had its time for the drag's last motion, and
    // what it did is among the events before now.
    m_dragPoll.stop();
    const int drag = m_drag;
    const auto ended = [this, drag] {
        if (drag == m_drag && !m_dragPoll.isActive())
            dragEnded();
    };
    if (!PendingEvents::whenHandled(m_window->windowHandle(), this, ended))
        ended();
}

void WindowPlacement::dragEnded()
{
    m_dragging = false;
    const std::optional<QPoint> pressedAt = m_handedOverAt;
    m_handedOverAt.reset();
    // The drag's only motion came before the window manager took it over: it never moved the
    // window, and the window goes where the pointer was let go.
    if (!pressedAt || m_movedInDrag || !m_window->isVisible() || clientTopLeft() != m_dragStart)
        return;
    // A manager that took the move over once the button was up would carry it on without it.
    WindowProperties::cancelMove(m_window->windowHandle());
    if (m_releasedAt == *pressedAt)
        return;
    place(m_dragStart + (m_releasedAt - *pressedAt) - m_offset);
    if (m_userMoved)
        m_userMoved();
}
