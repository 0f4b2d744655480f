/*
 * Paints a preview button from a look that is worked out when the colours change and kept, so
 * painting only adds the pressed, hovered and enabled state.
 */
#include "appearance/ExampleButton.h"

#include <QPainter>

ExampleButton::ExampleButton(QWidget* parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Example button"));
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Repaints on enter and leave, which the hovered state in paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    m_look = conditionalButtonLook(16, 15);
}

void ExampleButton::setColors(qint64 textColor, qint64 backColor)
{
    m_look = conditionalButtonLook(textColor, backColor);
    update();
}

QSize ExampleButton::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(text()) + 16, 30};
}

void ExampleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ButtonPaintState state;
    state.pressed = isDown();
    state.hovered = underMouse();
    state.enabled = isEnabled();
    paintConditionalButton(painter, this, rect(), m_look, text(), font(), state);
}
