#include "mainwindow/TitleMenu.h"

#include <QMenu>

QMenu* titleMenu()
{
    // Owned by nobody: it outlives every main window, like the label it belongs to.
    static QMenu* menu = new QMenu;
    return menu;
}
