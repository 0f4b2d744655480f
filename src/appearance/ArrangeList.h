#pragma once

#include <QListWidget>
#include <functional>

class QMimeData;

// One column of the arrange window: rows of plain text without a selection, each of which can
// be dragged, and drops whose meaning the owner decides. A plain item view starts a drag only
// from selected rows, so this one starts it from the pressed row itself.
class ArrangeList : public QListWidget
{
    Q_OBJECT
public:
    // Where a drop lands: the row under the pointer (-1 for none) and the position a reorder
    // would insert before (the row count for the end).
    struct DropSpot
    {
        int row = -1;
        int insertBefore = 0;
    };

    explicit ArrangeList(QWidget* parent = nullptr);

    // Shows `names` verbatim, the row `highlighted` in blue (-1 for none).
    void setRows(const QStringList& names, int highlighted);
    DropSpot dropSpotAt(const QPoint& viewportPos) const;

    // The data a drag of `row` carries, owned by the caller's drag; nullptr starts no drag.
    std::function<QMimeData*(int row)> dragData;
    // The action a drop of `data` at `spot` takes (Qt::IgnoreAction refuses it); carries the drop
    // out when `drop` is set. `source` is the widget the drag started from (nullptr when the
    // drag comes from another program).
    std::function<Qt::DropAction(const QMimeData* data, const DropSpot& spot, QObject* source,
                                 bool drop)>
        dropHandler;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startRowDrag(int row);
    // What dropHandler makes of the event's data at `spot`; IgnoreAction without a handler.
    Qt::DropAction dropAction(const QDropEvent* event, const DropSpot& spot, bool drop) const;
    void showInsertionAt(int position);

    QPoint m_pressPos;
    int m_pressRow = -1;
    int m_insertionMark = -1; // where a reorder would land, while one hovers
    QPoint m_dragPos;         // where the last drag move was, in the viewport
};
