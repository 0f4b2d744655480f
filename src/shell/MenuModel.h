#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// The entries of a context menu as values: each one a title and, where it has one, a smaller
// description line below it, which is also the entry's tooltip. Titles and descriptions are
// plain text: "R&D" shows as typed (no mnemonic) and "<b>" is never markup.
//
//   MenuModel model;
//   model.addEntry("Delete", "Delete this colour", [&] { ... });
//   model.addEntry("Cancel", "Close menu");
//   model.toMenu(parent)->popup(QCursor::pos());
//
// The model is built anew each time its menu opens, so it always shows the current names.
class MenuModel
{
public:
    struct Entry
    {
        enum class Kind { Action, Submenu, Divider };
        Kind kind = Kind::Action;
        QString title;
        QString description; // empty: a one-line entry
        bool enabled = true;
        std::function<void()> action; // may be empty: choosing it only closes the menu
        QList<Entry> submenu;         // the entries of a Submenu
    };

    MenuModel& addEntry(const QString& title, const QString& description,
                        std::function<void()> action = {}, bool enabled = true);
    MenuModel& addSubmenu(const QString& title, const QString& description,
                          const MenuModel& submenu, bool enabled = true);
    MenuModel& addDivider();

    const QList<Entry>& entries() const { return m_entries; }
    // The entry with this title (on this level), or null.
    const Entry* find(const QString& title) const;

    // A new menu of these entries, owned by `parent`, drawn with description lines. Choosing an
    // entry runs its action after the menu has closed.
    QMenu* toMenu(QWidget* parent) const;

private:
    QList<Entry> m_entries;
};

// The text of a menu title as QAction wants it, so that it shows as typed.
QString menuActionText(const QString& title);
// The description an action of a MenuModel menu carries (empty for a one-line entry).
QString menuDescription(const class QAction* action);
// Whether the menu draws that description cut short (with an ellipsis): only a description
// too long for a menu that fits on the screen is.
bool menuDescriptionCut(const QMenu* menu, const class QAction* action);
