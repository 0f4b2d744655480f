#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// The place of a frameless window: where it shows when a start asks for it, apart from what a
// window manager makes of the request. Some put the window a little off the place asked for as
// they show it (taking it as their own frame's place), and take later requests as they stand;
// some push a window that would stand partly off the screen onto it as they show it, which is no
// offset; some move it by themselves later (one that starts while the window is shown). The
// place changes with our own placements and with the user's drags only. Positions are the
// window's own client area (no frame margins), in Qt's coordinates.
class WindowPlacement : public QObject
{
public:
    // `userMoved` runs for each move of the shown window by the user.
    WindowPlacement(QWidget* window, std::function<void()> userMoved);

    // Puts the window at the place `topLeft`, as our own placement.
    void place(QPoint topLeft);
    // The window's place: the one that shows it where it stands, or where it would stand but
    // for a window manager's own moves.
    QPoint askedPlace() const;

    // The user drags the window with the first button: its moves until the button is up
    // again, and until every move made by then has come in, are the user's.
    void dragStarted();
    // That drag, pressed at `pressedAt` (global), went to the window manager to carry out.
    // Where it has not moved the window when the button comes up, the window goes where the
    // drag would have taken it: by the pointer's way from `pressedAt`.
    void dragHandedOver(QPoint pressedAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placed();
    void moved();
    void learn(QPoint at);
    bool isUsersMove();
    void pollDrag();
    void dragEnded();
    QPoint clientTopLeft() const;
    bool withinScreens(QPoint topLeft, bool available) const;

    QWidget* m_window;
    std::function<void()> m_userMoved;
    std::optional<QPoint> m_place;
    // Where we asked the window system to put the window last, or where the user put it.
    QPoint m_requested;
    // Where the window stands for its place, as far as we know.
    QPoint m_expected;
    // The window manager's offset from the place asked for, learnt while the window is placed
    // as it is shown (until every event of its mapping has come in), and when another window
    // manager takes the window over; `m_manager` is the one it is of.
    QPoint m_offset;
    uint32_t m_manager = 0;
    bool m_placing = false;

    // The user's drag: the button's state is polled, as a window manager that carries out the
    // drag holds the pointer.
    QTimer m_dragPoll;
    bool m_dragging = false;
    int m_drag = 0;
    int m_upPolls = 0;
    bool m_movedInDrag = false;
    std::optional<QPoint> m_handedOverAt;
    QPoint m_dragStart;
    QPoint m_releasedAt;
};
