/*
 * An application-wide filter picks out right-button events whose receiver is the target or lies
 * inside it. Presses go to the callback, and returning true ends their delivery.
 */
#include "shell/RightClickView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

RightClickView::RightClickView(QWidget* target, Callback onRightMouseDown)
    : QObject(target), m_target(target), m_onRightMouseDown(std::move(onRightMouseDown))
{
    // Application-wide, so presses on the target's children are caught before they see them.
    qApp->installEventFilter(this);
}

RightClickView::~RightClickView()
{
    qApp->removeEventFilter(this);
}

bool RightClickView::isOver(QObject* watched) const
{
    // An application filter also sees events for objects that are not widgets, which the cast
    // below must not get.
    if (!m_target || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    return w == m_target || m_target->isAncestorOf(w);
}

bool RightClickView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::RightButton || !isOver(watched))
            return false;
        // The second press of a quick pair arrives as a double click, so two fast right clicks
        // make two calls.
        if (event->type() != QEvent::MouseButtonRelease && m_onRightMouseDown)
            m_onRightMouseDown(me);
        return true;
    }
    case QEvent::ContextMenu:
        // A context menu asked for by keyboard still reaches the widget.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse &&
               isOver(watched);
    default:
        return false;
    }
}
