#pragma once

#include <QSize>

class QWidget;

// A short spring for a window's change of size (the title-bar double click's unroll): an eased
// animation of about 0.3 s instead of a jump, which ends at exactly the size the window takes
// without it.
class FrameSpring
{
public:
    // Plays `window`'s change of size from `from` to its size now. While it plays, the window's
    // layout does not hold it at its final size; at the end it does again.
    static void play(QWidget* window, QSize from);
    // Ends a playing spring of `window` at once, at its final size.
    static void finish(QWidget* window);
    static bool playing(const QWidget* window);
    // The size the window has when its spring has ended: its size now when none plays.
    static QSize finalSize(const QWidget* window);
};
