#pragma once

#include "mainwindow/MenuTarget.h"
#include "model/Records.h"
#include "shell/MenuModel.h"

class Info;
class MainView;

// The context menu of button `index` of the shown group, and what its entries do: a new button,
// the editor on this one, its deletion, its move or copy to a group, the size window, a
// favourite colour pair or the colour editor. Only the deletion saves at once; the others reach
// the data file with the editor's save or the next save.
//
// Every entry acts on the button the menu was built for; when the shown group changed or the
// groups were replaced or reshaped since, it does nothing.
class ButtonMenu
{
public:
    ButtonMenu(MainView& view, Info& info, int index);

    MenuModel model() const;

    void newButton();
    void openButtonEditor();
    // Asks, then deletes the button it asked about.
    void deleteButton();
    void moveButton(int toGroup);
    void copyButton(int toGroup);
    // Stores the shown group in Info::sizeGroup and opens the size and columns window.
    void openSizeWindow();
    void applyFavoriteColor(int pair);
    void openColorEditor();

private:
    bool valid() const;
    const QList<ButtonData>& shownButtons() const;
    MenuModel groupList(bool move) const;
    MenuModel colorList() const;
    std::function<void()> on(std::function<void(ButtonMenu&)> operation) const;

    MainView& m_view;
    Info& m_info;
    int m_index;
    MenuTarget m_target;
};
