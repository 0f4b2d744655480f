#include "platform/qt/AlertBox.h"

#include "platform/qt/AlertText.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// The window manager's frame around the alert, which is not known before the alert is shown:
// that of a framed window of the program, else the frame Qt itself allows for when it places a
// dialog.
QMargins expectedFrame()
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        const QMargins frame = window->isVisible() ? window->frameMargins() : QMargins();
        if (frame.top() > 0)
            return frame;
    }
    return {10, 40, 10, 10};
}

} // namespace

AlertBox::AlertBox(Icon icon, const QString& message, const QString& information)
    : QDialog(nullptr, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_icon(icon), m_message(message), m_information(information)
{
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(19);
    grid->setVerticalSpacing(12);

    m_iconLabel = new QLabel;
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon picture = style()->standardIcon(
        icon == Icon::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation,
        nullptr, this);
    m_iconLabel->setPixmap(picture.pixmap(QSize(side, side), devicePixelRatio()));
    grid->addWidget(m_iconLabel, 0, 0, Qt::AlignTop);

    auto* texts = new QWidget;
    auto* stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(13);
    for (const QString* text : {&m_message, &m_information}) {
        if (!text->isEmpty())
            stack->addWidget(new AlertText(*text));
    }
    m_textArea = new QScrollArea;
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard stays with the buttons, as in any alert; the wheel and the bar scroll.
    m_textArea->setFocusPolicy(Qt::NoFocus);
    m_textArea->setWidget(texts);
    texts->setAutoFillBackground(false);
    m_textArea->viewport()->setAutoFillBackground(false);
    grid->addWidget(m_textArea, 0, 1, Qt::AlignTop);

    m_buttons = new QDialogButtonBox;
    m_buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        m_clicked = button;
        accept();
    });
    grid->addWidget(m_buttons, 1, 0, 1, 2);
}

QAbstractButton* AlertBox::addButton(const QString& text, QDialogButtonBox::ButtonRole role)
{
    return m_buttons->addButton(text, role);
}

QList<QAbstractButton*> AlertBox::buttons() const
{
    return m_buttons->buttons();
}

void AlertBox::fitToScreen()
{
    const QRect area = screen()->availableGeometry();
    const QMargins frame = expectedFrame();
    const auto* grid = static_cast<QGridLayout*>(layout());
    const QMargins margins = grid->contentsMargins();
    // The room the texts have: the screen less the frame, the margins, the icon and the buttons.
    const int roomWidth = area.width() - frame.left() - frame.right() - margins.left() -
                          margins.right() - m_iconLabel->sizeHint().width() -
                          grid->horizontalSpacing();
    const int roomHeight = area.height() - frame.top() - frame.bottom() - margins.top() -
                           margins.bottom() - m_buttons->sizeHint().height() -
                           grid->verticalSpacing();
    QWidget* texts = m_textArea->widget();
    int width = std::clamp(texts->sizeHint().width(), 1, std::max(1, roomWidth));
    int height = std::max(0, texts->heightForWidth(width));
    if (height <= roomHeight) {
        m_textArea->setFixedSize(width, height);
    } else {
        // The texts scroll, with the bar beside them; where the screen has no room for it, they
        // make room.
        const int bar = m_textArea->verticalScrollBar()->sizeHint().width();
        if (width + bar > roomWidth) {
            width = std::max(1, roomWidth - bar);
            height = std::max(0, texts->heightForWidth(width));
        }
        m_textArea->setFixedSize(width + bar, std::max(roomHeight, fontMetrics().height()));
    }
    texts->resize(width, height);
}

void AlertBox::showEvent(QShowEvent* event)
{
    // Before the dialog places itself on the screen, at the size it takes there.
    fitToScreen();
    layout()->activate();
    QDialog::showEvent(event);
}

void AlertBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        if (m_escape)
            m_escape->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AlertBox::closeEvent(QCloseEvent* event)
{
    if (!m_escape) {
        event->ignore();
        return;
    }
    m_clicked = m_escape;
    QDialog::closeEvent(event);
}
