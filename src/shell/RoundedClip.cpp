/*
 * Gives a window a rounded-rectangle mask, at construction and again on each resize event, which
 * still reaches the window.
 */
#include "shell/RoundedClip.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

RoundedClip::RoundedClip(QWidget* window, int radius)
    : QObject(window), m_window(window), m_radius(radius)
{
    window->installEventFilter(this);
    apply();
}

bool RoundedClip::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        apply();
    return false;
}

void RoundedClip::apply()
{
    const QRect r = m_window->rect();
    // Without an area there is no shape to cut, so an earlier mask is removed.
    if (r.isEmpty()) {
        m_window->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(r), m_radius, m_radius);
    m_window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
