#include "editor/ShortKeyField.h"

#include "editor/ShortKey.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ShortKeyField::ShortKeyField(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Keyboard shortcut"));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    // No input method may compose text into the field either.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool ShortKeyField::event(QEvent* event)
{
    // Tab and the window's shortcuts reach keyPressEvent instead of moving the focus or firing.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void ShortKeyField::keyPressEvent(QKeyEvent* event)
{
    const ShortKeyPress press = shortKeyPress(modifierSetOf(*event), keysymOf(*event));
    switch (press.effect) {
    case ShortKeyPress::Effect::Captured:
        editShortKey = press.packed;
        setText(press.display);
        break;
    case ShortKeyPress::Effect::Cleared:
        editShortKey = 0;
        clear();
        break;
    case ShortKeyPress::Effect::NextField:
        emit tabPressed();
        break;
    case ShortKeyPress::Effect::None:
        break;
    }
    event->accept();
}

void ShortKeyField::keyReleaseEvent(QKeyEvent* event)
{
    // A release changes nothing in the field.
    event->accept();
}

void ShortKeyField::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button would paste the X selection into the text.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void ShortKeyField::focusInEvent(QFocusEvent* event)
{
    // The capture reads Qt's key events; the block only keeps the keyboard watch's copies of
    // them from firing a button.
    if (!m_block)
        m_block.emplace();
    QLineEdit::focusInEvent(event);
}

void ShortKeyField::focusOutEvent(QFocusEvent* event)
{
    // Ending the block reads what the watch still has first, so the keys pressed here count for
    // nothing after it either.
    m_block.reset();
    QLineEdit::focusOutEvent(event);
}
