/*
 * Converts window frames between the stored bottom-left coordinates and Qt's, and checks or moves
 * them against a list of screens. The conversions undo each other for whole numbers; the last
 * three functions supply the screen rectangles the others take.
 */
#include "shell/FrameGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QRect toQtFrame(const Rect& stored, const QRect& mainScreen)
{
    const int width = int(std::lround(stored.width));
    const int height = int(std::lround(stored.height));
    const int x = mainScreen.x() + int(std::lround(stored.x));
    // With a main screen 1000 high at y 0, a stored y of 100 and height of 300 give bottom 900 and
    // top 600; toStoredFrame() turns 600 back into 100.
    const int bottom = mainScreen.y() + mainScreen.height() - int(std::lround(stored.y));
    return QRect(x, bottom - height, width, height);
}

Rect toStoredFrame(const QRect& frame, const QRect& mainScreen)
{
    Rect r;
    r.x = frame.x() - mainScreen.x();
    // Adds y and height because QRect::bottom() is one less than that sum.
    r.y = mainScreen.y() + mainScreen.height() - (frame.y() + frame.height());
    r.width = frame.width();
    r.height = frame.height();
    return r;
}

bool frameOnSomeScreen(const QRect& frame, const QList<QRect>& screens)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    for (const QRect& screen : screens) {
        if (screen.intersects(frame))
            return true;
    }
    return false;
}

QRect keepTopOnScreen(const QRect& frame, const QList<QRect>& screens)
{
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect overlap = screen.intersected(frame);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        // Equal overlaps keep the first screen; with no overlap best stays null and the frame is
        // returned unmoved.
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    if (!best || frame.top() >= best->top())
        return frame;
    return frame.translated(0, best->top() - frame.top());
}

QRect mainScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QList<QRect> screenGeometries()
{
    QList<QRect> list;
    for (const QScreen* screen : QGuiApplication::screens())
        list.append(screen->geometry());
    return list;
}

QList<QRect> availableScreenGeometries()
{
    QList<QRect> list;
    for (const QScreen* screen : QGuiApplication::screens())
        list.append(screen->availableGeometry());
    return list;
}
