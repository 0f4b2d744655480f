#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMenu;

// Lets the key equivalents a menu shows choose their entries while the menu is open. A menu the
// program draws itself takes the keyboard while it is open, and the shortcut of an entry in a
// menu that belongs to no window is never active, so without this only the arrow keys, Return
// and Escape work there. A key equivalent chooses its entry as a click does: the menu closes and
// the entry acts. It lives as long as the menu.
class MenuKeyEquivalents : public QObject
{
public:
    explicit MenuKeyEquivalents(QMenu* menu);

    // The enabled, visible entry of `menu` whose key equivalent `event` presses, or none. The
    // modifiers must be the equivalent's own: Caps Lock and Num Lock do not count.
    static QAction* entryFor(const QMenu* menu, const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
