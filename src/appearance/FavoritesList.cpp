/*
 * Shows the favourite colour pairs of the settings as a list that holds no copy of them. The model
 * reads the settings on each query and resets itself when they change; the delegate asks it for
 * the title and both colours and paints a box from them. Clicks leave as signals with a row
 * number, and nothing here alters the settings. The Info object is held by reference and must
 * outlive the list.
 */
#include "appearance/FavoritesList.h"

#include "appearance/AppColor.h"
#include "model/Info.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

class FavoritesModel : public QAbstractListModel
{
public:
    FavoritesModel(Info& info, QObject* parent) : QAbstractListModel(parent), m_info(info)
    {
        connect(&info, &Info::changed, this, [this](Info::Property p) {
            if (p == Info::Property::Settings) {
                // The signal does not say which rows changed, so everything is reset and the view
                // asks again for the count and the colours.
                beginResetModel();
                endResetModel();
            }
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        const SettingsData& s = m_info.settings();
        // The shorter list decides: 3 text colours and 2 backgrounds give 2 rows. data() relies on
        // this for its at() calls on both lists.
        return int(std::min(s.favTextColors.size(), s.favBackColors.size()));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const SettingsData& s = m_info.settings();
        switch (role) {
        case Qt::DisplayRole:
            return FavoritesList::rowTitle(index.row());
        case Qt::ForegroundRole:
            return appColor(s.favTextColors.at(index.row()), ColorNumbers::systemText).color;
        case Qt::BackgroundRole:
            return appColor(s.favBackColors.at(index.row()), ColorNumbers::systemBackground).color;
        default:
            return {};
        }
    }

private:
    Info& m_info;
};

// The text with 40 points on either side and 2 above and below, on the pair's background,
// rounded with radius 4 and edged in grey.
class FavoriteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return {metrics.horizontalAdvance(index.data().toString()) + 80, metrics.height() + 4};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        // Must match the width in sizeHint(). It is cut to the row when the view is narrower: a
        // text 70 wide asks for 150, and in a row of 120 the box becomes 119 wide. The half-point
        // offset keeps the grey line, 1 wide, inside the row.
        const int width = metrics.horizontalAdvance(index.data().toString()) + 80;
        const QRectF box(option.rect.left() + 0.5, option.rect.top() + 0.5,
                         std::min(width, option.rect.width()) - 1, option.rect.height() - 1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        painter->fillPath(path, index.data(Qt::BackgroundRole).value<QColor>());
        painter->setPen(QPen(Qt::gray, 1));
        painter->drawPath(path);
        painter->setFont(option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }
};

} // namespace

FavoritesList::FavoritesList(Info& info, QWidget* parent) : QListView(parent)
{
    // The view takes ownership of neither the model nor the delegate, so both get the list as
    // parent.
    setModel(new FavoritesModel(info, this));
    setItemDelegate(new FavoriteDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setSpacing(1);
    setToolTip(QStringLiteral("Right click to delete a favorite color."));
    setObjectName(QStringLiteral("favorites"));
    setStyleSheet(QStringLiteral(
        "QListView#favorites { border: 1px solid gray; border-radius: 8px; padding: 2px; }"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit favoriteClicked(index.row()); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A scroll area reports this position in viewport coordinates, which indexAt() expects and
        // the viewport has to map. A right click beside the rows emits nothing.
        const QModelIndex index = indexAt(pos);
        if (index.isValid())
            emit menuRequested(index.row(), viewport()->mapToGlobal(pos));
    });
}

QString FavoritesList::rowTitle(int row)
{
    // Rows count from 0 and titles from 1, so row 0 is "Favorite1".
    return QStringLiteral("Favorite") + QString::asprintf("%lld", static_cast<long long>(row) + 1);
}
