#include "mainwindow/HintView.h"

#include "model/Info.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"
#include "typing/TriggerMatcher.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int lineWidth = 250;
constexpr int margin = 6;

QLabel* centredLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Button and group names are the user's own text, so markup characters in them are shown as
    // typed.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(lineWidth);
    return label;
}
} // namespace

HintView::HintView(Info& info, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_info(info)
{
    setWindowTitle(SceneId::hint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(2);
    m_firstLine = centredLine(tr("Press Control to activate the"), this);
    m_secondLine = centredLine(QString(), this);
    layout->addWidget(m_firstLine);
    layout->addWidget(m_secondLine);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A shortcut that extends one that matched just before names another button while the
    // window stays open: follow it.
    connect(&m_info, &Info::changed, this, [this](Info::Property property) {
        if (isVisible() &&
            (property == Info::Property::HintGroup || property == Info::Property::HintButton ||
             property == Info::Property::Groups)) {
            fillButtonGroup();
            placeOnScreen();
        }
    });
}

HintView::~HintView()
{
    // Destroyed while shown: no hide event reaches this class any more.
    if (isVisible())
        hintDisappear();
}

void HintView::serve(TriggerMatcher& matcher)
{
    matcher.showHint = [] { openWindow(SceneId::hint); };
    matcher.hideHint = [] { dismissWindow(SceneId::hint); };
}

void HintView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    hintAppear();
}

void HintView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    hintDisappear();
}

void HintView::hintAppear()
{
    fillButtonGroup();
    placeOnScreen();
    // The flag is raised last, when text and position are already set.
    m_info.setHintActive(true);
}

void HintView::hintDisappear()
{
    m_info.setHintActive(false);
}

void HintView::fillButtonGroup()
{
    // A hint that names no existing button shows an empty second line.
    const QList<GroupData>& groups = m_info.groups();
    const int g = m_info.hintGroup();
    const int b = m_info.hintButton();
    QString text;
    // The group number is checked before it is used to reach that group's buttons. With two
    // groups, a hint group of 2 or -1 gives an empty text.
    if (g >= 0 && g < groups.size() && b >= 0 && b < groups[g].buttons.size())
        text = groups[g].buttons[b].name + QStringLiteral(" button in the ") + groups[g].name +
               QStringLiteral(" group.");
    m_buttonGroup = text;
    m_secondLine->setText(text);
    // The new text may change the width, and placeOnScreen centres by that width.
    adjustSize();
}

void HintView::placeOnScreen()
{
    // Centred at the top of the main screen's free area.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The larger of the wanted and the current size is used, in case one lags behind the other. A
    // window 262 wide on a free area 1920 wide starting at 0 goes to x 829.
    const QSize size = sizeHint().expandedTo(this->size());
    move(area.x() + (area.width() - size.width()) / 2, area.y());
}
