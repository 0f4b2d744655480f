/*
 * A proxy style that keeps the focus state of text fields from the style beneath it. The focus
 * rectangle is dropped, and field frames are drawn from a copy of the option without the focus
 * bit. Other primitives pass through unchanged.
 */
#include "shell/NoFocusRingStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>

namespace {

bool isTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

void NoFocusRingStyle::install()
{
    if (qobject_cast<NoFocusRingStyle*>(QApplication::style()))
        return;
    // The base goes in by name, so the proxy creates its own instance: setStyle may delete the
    // style in use until now.
    QApplication::setStyle(new NoFocusRingStyle(QApplication::style()->name()));
}

void NoFocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && isTextField(widget))
        return;
    // PE_Frame also serves widgets that are not text fields, so it counts only with the widget
    // check.
    const bool fieldFrame = element == PE_FrameLineEdit || element == PE_PanelLineEdit ||
                            (element == PE_Frame && isTextField(widget));
    if (!fieldFrame || !option || !(option->state & State_HasFocus)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame as the field has it without the focus.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        // Copied as a frame option, since a plain QStyleOption would lose the line width and the
        // other frame fields.
        QStyleOptionFrame unfocused(*frame);
        unfocused.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
    } else {
        QStyleOption unfocused(*option);
        unfocused.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
    }
}
