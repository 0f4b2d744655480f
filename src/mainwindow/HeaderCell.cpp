/*
 * Paints a group name beside a child switcher, both sized from one cell size. The name's area is
 * whatever width the switcher leaves, so setCellSize must run before the name is measured or
 * drawn.
 */
#include "mainwindow/HeaderCell.h"

#include "appearance/ButtonStyle.h"
#include "mainwindow/GroupSwitcher.h"

#include <QFontMetrics>
#include <QPainter>

HeaderCell::HeaderCell(QWidget* parent) : QWidget(parent), m_switcher(new GroupSwitcher(this))
{
    setFocusPolicy(Qt::NoFocus);
}

void HeaderCell::setGroupName(const QString& name)
{
    m_name = name;
    setAccessibleName(name);
    update();
}

void HeaderCell::setNameFont(const QFont& font)
{
    m_font = font;
    update();
}

void HeaderCell::setCellSize(int width, int height)
{
    setFixedSize(width, height);
    // The switcher is resized before it is moved, because its place depends on its new width: in a
    // cell of 100 by 25 it becomes 26 wide and goes to x 74.
    m_switcher->setButtonHeight(height);
    m_switcher->move(width - m_switcher->width(), (height - m_switcher->height()) / 2);
    update();
}

QRect HeaderCell::nameRect() const
{
    return QRect(0, 0, qMax(0, width() - m_switcher->width()), height());
}

QString HeaderCell::shownName() const
{
    // Four pixels less than the name's area leave a small gap at each side of the centred text.
    return QFontMetrics(m_font).elidedText(m_name, Qt::ElideRight, nameRect().width() - 4,
                                           Qt::TextSingleLine);
}

void HeaderCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBorderedBezel(painter, this, rect(), {});
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(nameRect(), Qt::AlignCenter | Qt::TextSingleLine, shownName());
}
