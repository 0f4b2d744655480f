/*
 * A filter on the menu looks up the entry for a pressed key. ShortcutOverride only claims the key,
 * and the KeyPress then closes the menu and triggers the entry. Keys without a match go on to the
 * menu.
 */
#include "shell/MenuKeyEquivalents.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

MenuKeyEquivalents::MenuKeyEquivalents(QMenu* menu) : QObject(menu)
{
    menu->installEventFilter(this);
}

QAction* MenuKeyEquivalents::entryFor(const QMenu* menu, const QKeyEvent* event)
{
    const int key = event->key();
    // A modifier pressed on its own chooses nothing.
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return nullptr;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The mask above drops the keypad bit too, so Ctrl+5 typed on the keypad matches an entry with
    // Ctrl+5.
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    for (QAction* entry : menu->actions()) {
        if (entry->isSeparator() || !entry->isEnabled() || !entry->isVisible())
            continue;
        // Whole sequences are compared, so a shortcut of several strokes does not match its first
        // one.
        if (entry->shortcuts().contains(pressed))
            return entry;
    }
    return nullptr;
}

bool MenuKeyEquivalents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    QAction* entry = menu ? entryFor(menu, static_cast<QKeyEvent*>(event)) : nullptr;
    if (!entry)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is the menu's: no shortcut elsewhere takes it first.
        event->accept();
        return true;
    }
    menu->hide();
    entry->trigger();
    return true;
}
