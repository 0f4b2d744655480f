/*
 * Turns a pair of colour numbers into a ButtonLook and paints it on a widget.
 * conditionalButtonLook settles the numbers once, so the painters work on finished colours.
 * paintConditionalButton draws either the desktop's bezel, through paintBorderedBezel, or a
 * rounded fill, and then puts the caption over it.
 */
#include "appearance/ButtonStyle.h"

#include "appearance/AppColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

ButtonLook conditionalButtonLook(qint64 tColor, qint64 bColor)
{
    // Checked before the cast to int and the table lookup below, which need a number inside the
    // palette. Background 20 becomes 15 and so gets the bordered look.
    if (!ColorNumbers::isValid(bColor))
        bColor = ColorNumbers::systemBackground;
    ButtonLook look;
    look.text = appColor(tColor, ColorNumbers::systemText).color;
    look.bordered = bColor == ColorNumbers::systemBackground;
    if (!look.bordered)
        look.fill = appColors().at(int(bColor)).color;
    return look;
}

void paintBorderedBezel(QPainter& painter, const QWidget* widget, const QRect& rect,
                        const ButtonPaintState& state)
{
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = rect;
    // Replaces the state that initFrom took from the widget, so enabled, pressed and hovered come
    // from the caller alone.
    option.state = QStyle::State_Raised;
    if (state.enabled)
        option.state |= QStyle::State_Enabled;
    if (state.pressed)
        option.state |= QStyle::State_Sunken;
    if (state.hovered)
        option.state |= QStyle::State_MouseOver;
    widget->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, widget);
}

void paintConditionalButton(QPainter& painter, const QWidget* widget, const QRect& rect,
                            const ButtonLook& look, const QString& caption, const QFont& font,
                            const ButtonPaintState& state)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.bordered) {
        paintBorderedBezel(painter, widget, rect, state);
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect), look.cornerRadius, look.cornerRadius);
        QColor fill = look.fill;
        // darker(130) divides the brightness by 1.3: a value of 200 becomes 153. Hovering leaves
        // this look unchanged.
        if (state.pressed)
            fill = fill.darker(130);
        painter.fillPath(path, fill);
    }
    QColor text = look.text;
    if (!state.enabled)
        text.setAlphaF(0.5);
    painter.setFont(font);
    painter.setPen(text);
    // Keeps 4 pixels free on each side, so a button 100 wide cuts its caption at 92.
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight, textRect.width(),
                                                        Qt::TextSingleLine);
    // drawText with a plain flag set: no mnemonics, no rich text.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}
