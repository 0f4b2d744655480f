/*
 * Draws a blue rounded square with a white chevron and turns a left press into a request for the
 * group menu. The owner passes in the button height; the icon's side is derived from it, and
 * painting scales the corners, pen and chevron from that side.
 */
#include "mainwindow/GroupSwitcher.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GroupSwitcher::GroupSwitcher(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setButtonHeight(25);
}

void GroupSwitcher::setButtonHeight(int height)
{
    // At the initial height of 25 the icon is 18 wide and the widget 26 by 25. Both minimums keep
    // the sizes positive for tiny heights.
    m_iconSide = qMax(6, height - 7);
    setFixedSize(m_iconSide + 8, qMax(height, 1));
    update();
}

void GroupSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A height of 4 gives an icon side of 6, which this cuts to 4 so that the square is not
    // clipped.
    const int side = qMin(m_iconSide, height());
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QColor blue(0, 122, 255);
    if (!isEnabled())
        blue.setAlphaF(0.4);
    QPainterPath path;
    path.addRoundedRect(square, side / 5.0, side / 5.0);
    painter.fillPath(path, blue);
    QPen pen(Qt::white, qMax(1.5, side / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF c = square.center();
    const qreal d = side * 0.22;
    painter.drawPolyline(QList<QPointF>{
        {c.x() - d, c.y() - d / 2}, {c.x(), c.y() + d / 2}, {c.x() + d, c.y() - d / 2}});

    // The menu's label over the icon, centred: two blue dots, in a darker blue than the square
    // so that they show on it.
    QColor labelBlue(0, 60, 190);
    if (!isEnabled())
        labelBlue.setAlphaF(0.4);
    painter.setPen(labelBlue);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral(". ."));
}

void GroupSwitcher::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton)
        emit menuRequested();
    // Other buttons are accepted too, so their presses stop here and do not travel on to the
    // parent.
    event->accept();
}
