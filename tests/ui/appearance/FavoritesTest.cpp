/*
 * Checks the favourite colours in the colour window: the rows shown, and adding, deleting and
 * applying them. The store holds favourites as two parallel lists in the settings, text colours
 * and background colours, and equal positions make a pair. The tests change them through the view
 * or directly through info, then compare both lists with the rows of the list's model. Applying a
 * favourite changes the edited button, which a cancel undoes, while changes to the favourites
 * themselves stay.
 */
#include "AppearanceFixture.h"
#include "appearance/AppColor.h"
#include "appearance/ColorPicker.h"
#include "appearance/ColorView.h"
#include "appearance/FavoritesList.h"

namespace {

class FavoritesTest : public AppearanceFixture
{
protected:
    // Opens the window for the second button, 3 on 14, so a favourite added before any other
    // choice is that pair.
    ColorView* openWith(const QList<std::pair<qint64, qint64>>& favorites)
    {
        info->setGroups({makeGroup("Work", {makeButton("Plain"), makeButton("Green", 3, 14)})});
        info->updateSettings([&](SettingsData& s) {
            // Both lists are emptied first, so the row numbers in a test count from its own
            // favourites whatever the settings held before.
            s.favTextColors.clear();
            s.favBackColors.clear();
            for (const auto& [text, back] : favorites) {
                s.favTextColors.append(text);
                s.favBackColors.append(back);
            }
        });
        info->setEditGroup(0);
        info->setEditButton(1);
        info->setDisableMain(true);
        return open<ColorView>(SceneId::color);
    }

    QStringList rows(ColorView* view) const
    {
        QStringList out;
        QAbstractItemModel* model = view->favoritesList()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            out.append(model->index(i, 0).data().toString());
        return out;
    }

    std::pair<QColor, QColor> rowColors(ColorView* view, int row) const
    {
        // Reads the colours from the model's roles, text as foreground and back as background, so
        // the checks cover what a row offers for drawing and not just the stored numbers.
        const QModelIndex index = view->favoritesList()->model()->index(row, 0);
        return {index.data(Qt::ForegroundRole).value<QColor>(),
                index.data(Qt::BackgroundRole).value<QColor>()};
    }

    // Read from info on every call, so a check after a change sees the current lists.
    QList<int64_t> texts() const { return info->settings().favTextColors; }
    QList<int64_t> backs() const { return info->settings().favBackColors; }
};

TEST_F(FavoritesTest, AddingAppendsThePairAsANewRowEveryTime)
{
    ColorView* view = openWith({});
    ASSERT_TRUE(view);
    EXPECT_TRUE(rows(view).isEmpty());
    EXPECT_EQ(view->favoritesList()->toolTip(),
              QStringLiteral("Right click to delete a favorite color."));
    // Shown where the pointer rests, though the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Held in a variable so that the other window lives until the end of the test; a discarded
    // result would be destroyed at once.
    const std::unique_ptr<QWidget> elsewhere = activeWindowElsewhere();
    ASSERT_FALSE(view->isActiveWindow());
    QWidget* listArea = view->favoritesList()->viewport();
    EXPECT_EQ(restingToolTip(listArea, listArea->rect().center()).toStdString(),
              "Right click to delete a favorite color.");

    // The same pair added twice gives two rows, both 3 on 14. Row names come from the position, so
    // a name does not stay with its pair.
    view->addFavorite();
    view->addFavorite();
    EXPECT_EQ(rows(view), QStringList({"Favorite1", "Favorite2"}));
    EXPECT_EQ(texts(), QList<int64_t>({3, 3}));
    EXPECT_EQ(backs(), QList<int64_t>({14, 14}));
    const std::pair<QColor, QColor> greenOnWhite{appColors().at(3).color, appColors().at(14).color};
    EXPECT_EQ(rowColors(view, 0), greenOnWhite);
    EXPECT_EQ(rowColors(view, 1), greenOnWhite);

    // The pair that is added is the current one, now the default 16 on 15, and no longer the
    // opening pair.
    view->setToDefault();
    view->addFavorite();
    EXPECT_EQ(rowColors(view, 2),
              std::make_pair(appColors().at(16).color, appColors().at(15).color));
}

TEST_F(FavoritesTest, DeletingTheFirstOfThreeRenumbersTheRest)
{
    ColorView* view = openWith({{0, 14}, {13, 2}, {7, 15}});
    ASSERT_TRUE(view);
    // Kept in a variable because entries is a reference that may point into it; both are needed
    // until the action has run.
    const MenuModel menu = view->favoriteMenu(0);
    const QList<MenuModel::Entry>& entries = menu.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].title, QStringLiteral("Delete"));
    EXPECT_EQ(entries[0].description, QStringLiteral("Delete Red on White from favorites"));
    EXPECT_EQ(entries[1].title, QStringLiteral("Cancel"));
    EXPECT_EQ(entries[1].description, QStringLiteral("Close favorites menu"));
    EXPECT_FALSE(entries[1].action); // it only closes the menu

    // Removes position 0 from both lists, so the pairs stay matched: 13 on 2 moves up to row 0 and
    // 7 on 15 to row 1. Taking it from one list alone would pair 13 with 14.
    entries[0].action();
    EXPECT_EQ(texts(), QList<int64_t>({13, 7}));
    EXPECT_EQ(backs(), QList<int64_t>({2, 15}));
    EXPECT_EQ(rows(view), QStringList({"Favorite1", "Favorite2"}));
    EXPECT_EQ(rowColors(view, 0),
              std::make_pair(appColors().at(13).color, appColors().at(2).color));

    view->deleteFavorite(5); // gone meanwhile: nothing
    EXPECT_EQ(texts(), QList<int64_t>({13, 7}));
}

TEST_F(FavoritesTest, AppliedFavouriteIsRevertedByCancelButTheListStays)
{
    ColorView* view = openWith({{0, 7}});
    ASSERT_TRUE(view);
    // A click on the row applies it at once.
    QListView* list = view->favoritesList();
    const QRect rowRect = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect.center());
    // The favourite goes to the store like a picker choice, before any OK, and both pickers
    // follow.
    EXPECT_EQ(button(0, 1).textColor, 0);
    EXPECT_EQ(button(0, 1).backColor, 7);
    EXPECT_EQ(view->textPicker()->currentText(), QStringLiteral("Red"));
    EXPECT_EQ(view->backPicker()->currentText(), QStringLiteral("Blue"));

    // The button now has 0 on 7, so this adds a second copy of the favourite just applied. The
    // cancel then restores the button to 3 on 14 and leaves both copies in the lists.
    view->addFavorite();
    view->closeWindow(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button(0, 1).textColor, 3);
    EXPECT_EQ(button(0, 1).backColor, 14);
    EXPECT_EQ(texts(), QList<int64_t>({0, 0}));
    EXPECT_EQ(backs(), QList<int64_t>({7, 7}));

    // They reach the data file with the next save.
    ASSERT_TRUE(info->isDirty());
    const QString path = info->dataFileURL();
    ASSERT_TRUE(info->saveData(path));
    // A separate Info that starts without these favourites, so what it returns after loading was
    // read from the file.
    Info reloaded;
    ASSERT_TRUE(reloaded.loadData(path));
    EXPECT_EQ(reloaded.settings().favTextColors, QList<int64_t>({0, 0}));
    EXPECT_EQ(reloaded.settings().favBackColors, QList<int64_t>({7, 7}));
}

TEST_F(FavoritesTest, ListsOfUnequalLengthShowOnlyWholePairs)
{
    ColorView* view = openWith({{0, 7}});
    // Leaves two text colours and one background, so there is one whole pair and one row. The 5
    // has no partner and is not shown.
    info->updateSettings([](SettingsData& s) { s.favTextColors.append(5); });
    EXPECT_EQ(rows(view), QStringList({"Favorite1"}));
    view->applyFavorite(1); // no pair: nothing
    EXPECT_EQ(button(0, 1).textColor, 3);

    // A new pair drops what no row showed and becomes the last row as it was added, whichever
    // list is the longer.
    view->addFavorite();
    // From 0, 5 and 7 the lists are first cut to one entry each, then 3 and 14 are appended.
    // Without the cut, 14 would land beside 5 and the new row would show 5 on 14.
    EXPECT_EQ(texts(), QList<int64_t>({0, 3}));
    EXPECT_EQ(backs(), QList<int64_t>({7, 14}));
    // The same with the backgrounds longer: 7, 14, 1, 2 against 0, 3. The cut drops 1 and 2, so 16
    // and 15 meet at position 2.
    info->updateSettings([](SettingsData& s) { s.favBackColors.append({1, 2}); });
    view->setToDefault();
    view->addFavorite();
    EXPECT_EQ(texts(), QList<int64_t>({0, 3, 16}));
    EXPECT_EQ(backs(), QList<int64_t>({7, 14, 15}));
    EXPECT_EQ(rows(view), QStringList({"Favorite1", "Favorite2", "Favorite3"}));
    EXPECT_EQ(rowColors(view, 2),
              std::make_pair(appColors().at(16).color, appColors().at(15).color));
}

} // namespace
