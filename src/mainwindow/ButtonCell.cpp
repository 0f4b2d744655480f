/*
 * Draws one grid button from its stored caption, font and colour look, and reports clicks by
 * index. The setters store their value and ask for a repaint, and paintEvent reads the stored
 * state together with the pressed, hovered and enabled flags. Hints go through plainToolTip.
 */
#include "mainwindow/ButtonCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

ButtonCell::ButtonCell(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    m_look = conditionalButtonLook(16, 15);
    // The index is read at the click, so a later setIndex takes effect without reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] { emit buttonClicked(m_index); });
}

void ButtonCell::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

QString ButtonCell::shownCaption() const
{
    // Eight pixels of the width are kept free: a cell 100 wide leaves 92 for the text.
    return QFontMetrics(m_font).elidedText(m_caption, Qt::ElideRight, width() - 8,
                                           Qt::TextSingleLine);
}

void ButtonCell::setColors(qint64 textColor, qint64 backColor)
{
    m_look = conditionalButtonLook(textColor, backColor);
    update();
}

void ButtonCell::setCaptionFont(const QFont& font)
{
    m_font = font;
    update();
}

void ButtonCell::setHint(const QString& hint)
{
    setToolTip(plainToolTip(hint));
}

void ButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintConditionalButton(painter, this, rect(), m_look, m_caption, m_font,
                           {isDown(), underMouse(), isEnabled()});
}

void ButtonCell::enterEvent(QEnterEvent* event)
{
    // The painting depends on underMouse(), so entering and leaving must each trigger a repaint.
    update();
    QAbstractButton::enterEvent(event);
}

void ButtonCell::leaveEvent(QEvent* event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

QString plainToolTip(const QString& text)
{
    // Qt guesses whether a tooltip is markup. Text it would take as such is escaped and wrapped,
    // so "<b>x</b>" shows its tags, and pre-wrap keeps spaces and line breaks.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
