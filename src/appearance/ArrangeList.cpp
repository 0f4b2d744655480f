#include "appearance/ArrangeList.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

ArrangeList::ArrangeList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setDragEnabled(false); // the drag starts here, not in the item view
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    // While a drag scrolls the list, the insertion mark stays under the pointer.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_insertionMark >= 0)
            showInsertionAt(dropSpotAt(m_dragPos).insertBefore);
    });
}

void ArrangeList::setRows(const QStringList& names, int highlighted)
{
    const int scroll = verticalScrollBar()->value();
    clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names.at(i), this);
        item->setFlags(Qt::ItemIsEnabled);
        item->setForeground(i == highlighted ? QBrush(Qt::blue) : palette().brush(QPalette::Text));
    }
    verticalScrollBar()->setValue(scroll);
}

ArrangeList::DropSpot ArrangeList::dropSpotAt(const QPoint& viewportPos) const
{
    DropSpot spot;
    spot.insertBefore = count();
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return spot;
    spot.row = index.row();
    const QRect rect = visualRect(index);
    spot.insertBefore = viewportPos.y() < rect.center().y() ? spot.row : spot.row + 1;
    return spot;
}

void ArrangeList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        const QModelIndex index = indexAt(m_pressPos);
        m_pressRow = index.isValid() ? index.row() : -1;
    }
    QListWidget::mousePressEvent(event);
}

void ArrangeList::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressRow >= 0 && dragData &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int row = m_pressRow;
        m_pressRow = -1;
        startRowDrag(row);
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void ArrangeList::startRowDrag(int row)
{
    QMimeData* data = dragData(row);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The preview is the row's text as plain text.
    const QString text = item(row) ? item(row)->text() : QString();
    const QFontMetrics metrics(font());
    QPixmap preview(QSize(std::max(1, metrics.horizontalAdvance(text) + 8), metrics.height() + 4) *
                    devicePixelRatioF());
    preview.setDevicePixelRatio(devicePixelRatioF());
    preview.fill(Qt::transparent);
    {
        QPainter painter(&preview);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(4, 2, metrics.horizontalAdvance(text), metrics.height()),
                         Qt::TextSingleLine, text);
    }
    drag->setPixmap(preview);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    showInsertionAt(-1);
}

void ArrangeList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!dropHandler) {
        event->ignore();
        return;
    }
    // A drag over the list: its auto-scroll keeps the pointer's place in the viewport.
    setState(DraggingState);
    dragMoveEvent(event);
    // Taken whatever the entry point: the moves that follow decide where a drop may land, and
    // a list that refused the entry would hear of no move of this drag at all.
    event->accept();
}

void ArrangeList::dragMoveEvent(QDragMoveEvent* event)
{
    // The item view's own handler keeps the pointer's place for its auto-scroll and starts it
    // when the pointer is held at an edge; whether and how a drop lands is decided below.
    QListWidget::dragMoveEvent(event);
    m_dragPos = event->position().toPoint();
    const DropSpot spot = dropSpotAt(event->position().toPoint());
    const Qt::DropAction action = dropAction(event, spot, false);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        showInsertionAt(-1);
        return;
    }
    event->setDropAction(action);
    event->accept();
    showInsertionAt(action == Qt::MoveAction ? spot.insertBefore : -1);
}

Qt::DropAction ArrangeList::dropAction(const QDropEvent* event, const DropSpot& spot,
                                       bool drop) const
{
    if (!dropHandler)
        return Qt::IgnoreAction;
    return dropHandler(event->mimeData(), spot, event->source(), drop);
}

void ArrangeList::dragLeaveEvent(QDragLeaveEvent* event)
{
    QListWidget::dragLeaveEvent(event); // ends the auto-scroll and the drag state
    showInsertionAt(-1);
    event->accept();
}

void ArrangeList::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    setState(NoState);
    showInsertionAt(-1);
    const DropSpot spot = dropSpotAt(event->position().toPoint());
    const Qt::DropAction action = dropAction(event, spot, true);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void ArrangeList::showInsertionAt(int position)
{
    if (position == m_insertionMark)
        return;
    m_insertionMark = position;
    viewport()->update();
}

void ArrangeList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_insertionMark < 0)
        return;
    int y = 0;
    if (m_insertionMark < count())
        y = visualItemRect(item(m_insertionMark)).top();
    else if (count() > 0)
        y = visualItemRect(item(count() - 1)).bottom() + 1;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
