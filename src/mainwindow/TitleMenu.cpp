#include "mainwindow/TitleMenu.h"

#include "shell/MenuKeyEquivalents.h"

#include <QMenu>

QMenu* titleMenu()
{
    // Owned by nobody: it outlives every main window, like the label it belongs to.
    static QMenu* menu = [] {
        auto* m = new QMenu;
        // The status menu's entries it may hold show their key equivalents: they work here too.
        new MenuKeyEquivalents(m);
        return m;
    }();
    return menu;
}
