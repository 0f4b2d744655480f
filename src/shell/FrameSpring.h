#pragma once

#include <QPointer>
#include <QSize>

class QPropertyAnimation;
class QWidget;

// A short spring for a window's change of size (the title-bar double click's unroll): an eased
// animation of about 0.3 s instead of a jump, which ends at exactly the size the window takes
// without it. The window holds its spring.
class FrameSpring
{
public:
    explicit FrameSpring(QWidget* window) : m_window(window) {}

    // Plays the window's change of size from `from` to its size now. While it plays, the
    // window's layout does not hold it at its final size; at the end it does again.
    void play(QSize from);
    // Ends a playing spring at once, at its final size.
    void finish();
    // The size the window has when its spring has ended: its size now when none plays.
    QSize finalSize() const;

private:
    QWidget* m_window;
    QPointer<QPropertyAnimation> m_animation;
};
