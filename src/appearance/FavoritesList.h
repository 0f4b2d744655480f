#pragma once

#include <QListView>

class Info;

// The favourite colour pairs of the settings, one row per pair ("Favorite1", "Favorite2", ...),
// each drawn in its own pair. A row exists only for an index that both lists hold. It follows
// every change of the settings.
class FavoritesList : public QListView
{
    Q_OBJECT
public:
    explicit FavoritesList(Info& info, QWidget* parent = nullptr);

    static QString rowTitle(int row);

signals:
    void favoriteClicked(int row);
    // A right click on a row, at `globalPos`.
    void menuRequested(int row, const QPoint& globalPos);
};
