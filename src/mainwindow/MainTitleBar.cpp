#include "mainwindow/MainTitleBar.h"

#include "mainwindow/TitleMenu.h"
#include "platform/x11/WindowProperties.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

MainTitleBar::MainTitleBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(22);
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(6);

    m_close = new QToolButton(this);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setIconSize(QSize(12, 12));
    m_close->setFixedSize(16, 16);
    m_close->setAccessibleName(QStringLiteral("Close"));
    connect(m_close, &QToolButton::clicked, this, &MainTitleBar::closeClicked);
    row->addWidget(m_close);

    m_label = new QLabel(QStringLiteral("Zembrane"), this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFocusPolicy(Qt::NoFocus);
    // The filter lets the bar see right presses on the label, which open the menu.
    m_label->installEventFilter(this);
    row->addWidget(m_label);
    row->addStretch(1);
}

void MainTitleBar::setMenuEnabled(bool enabled)
{
    m_menuEnabled = enabled;
}

bool MainTitleBar::popupMenu(const QPoint& globalPos)
{
    // The menu is shown without waiting for a choice, so true means that it opened, not that an
    // entry was picked.
    QMenu* menu = titleMenu();
    if (!m_menuEnabled || menu->isEmpty())
        return false;
    menu->popup(globalPos);
    return true;
}

bool MainTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            popupMenu(mouse->globalPosition().toPoint());
            // The press is consumed here; other presses continue to the label as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(106));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

void MainTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_ownMove = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = window()->pos();
}

void MainTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    if (!m_ownMove) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        emit dragStarted();
        // The window manager moves the window from where the button went down, so the point
        // grabbed stays under the pointer; where it will not, we follow the pointer ourselves.
        // So we do where the button is up already (a tablet, a remote desktop: a press, one
        // jump, a release): a manager asked then would move the window without a button.
        QWindow* handle = window()->windowHandle();
        if (handle && WindowProperties::firstButtonDown().value_or(true) &&
            WindowProperties::startMove(
                handle, (QPointF(m_pressGlobal) * handle->devicePixelRatio()).toPoint())) {
            m_pressed = false;
            emit dragHandedOver(m_pressGlobal);
            return;
        }
        m_ownMove = true;
    }
    window()->move(m_windowStart + delta);
}

void MainTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    m_ownMove = false;
    QWidget::mouseReleaseEvent(event);
}

void MainTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this instead of a second press event, so m_pressed stays false and the second click
    // starts no drag.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
