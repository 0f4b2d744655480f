#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

// The place of a frameless window as the program asks for it, apart from what a window manager
// makes of the request: some put the window a little off the place asked for as they show it
// (taking it as their own frame's place), and take later requests as they stand. A place is where
// the window shows when a start asks for it; positions are the window's own client area (no
// frame margins), in Qt's coordinates.
class WindowPlacement : public QObject
{
public:
    explicit WindowPlacement(QWidget* window);

    // Puts the window at the place `topLeft`, as our own placement.
    void place(QPoint topLeft);
    // Where the window stands, as the place that shows it there when asked for.
    QPoint askedPlace() const;
    // For each move of the window: true when it now stands somewhere neither we nor the window
    // manager's placement as the window was shown put it (the user moved it).
    bool movedElsewhere();

private:
    QPoint clientTopLeft() const;

    QWidget* m_window;
    std::optional<QPoint> m_asked;
    // The window manager's offset from the place asked for, learnt while the window is placed
    // as it is shown (until every event of its mapping has come in).
    QPoint m_offset;
    bool m_placing = false;
};
