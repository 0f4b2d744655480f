/*
 * An event filter on the window and its direct child widgets keeps the masks current. A resize of
 * the window recomputes the clipping through apply(), while a move or resize of one child redoes
 * only that child's mask. The frame flag is read afresh each time, so nothing about the mode is
 * cached.
 */
#include "shell/RoundedClip.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

RoundedClip::RoundedClip(QWidget* window, int radius)
    : QObject(window), m_window(window), m_radius(radius)
{
    window->installEventFilter(this);
    // The list includes this object, a QObject child of the window; watch() skips it as no widget.
    for (QObject* child : window->children())
        watch(child);
    apply();
}

bool RoundedClip::framed() const
{
    return !m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QRegion RoundedClip::shape() const
{
    const QRect r = m_window->rect();
    if (r.isEmpty())
        return {};
    QPainterPath path;
    path.addRoundedRect(QRectF(r), m_radius, m_radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void RoundedClip::watch(QObject* child)
{
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow())
        widget->installEventFilter(this);
}

bool RoundedClip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            apply();
        } else if (event->type() == QEvent::ChildAdded) {
            watch(static_cast<QChildEvent*>(event)->child());
        } else if (event->type() == QEvent::ChildRemoved) {
            // A widget moved to another parent would otherwise keep a mask cut for this window's
            // corners.
            if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                widget->removeEventFilter(this);
                widget->clearMask();
            }
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto* child = static_cast<QWidget*>(watched);
        if (framed() && !child->isWindow())
            clip(child, shape());
    }
    // Events are only observed; the widgets still have to handle them.
    return false;
}

void RoundedClip::apply()
{
    const QRegion rounded = shape();
    if (!framed()) {
        if (rounded.isEmpty())
            m_window->clearMask();
        else
            m_window->setMask(rounded);
        return;
    }
    // Drops a mask left from a time when the window was frameless.
    m_window->clearMask();
    for (QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            clip(child, rounded);
    }
}

// Translating by the negated position puts the shape into the child's coordinates. With radius 4
// in a 100 x 100 window, a 100 x 30 child at (0, 20) misses the corners and stays unmasked; at (0,
// 0) it loses its top corners.
void RoundedClip::clip(QWidget* child, const QRegion& shape)
{
    // A child away from the corners keeps no mask.
    const QRegion part = shape.translated(-child->pos()) & QRegion(child->rect());
    if (shape.isEmpty() || part == QRegion(child->rect()))
        child->clearMask();
    else
        child->setMask(part);
}
