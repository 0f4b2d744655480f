/*
 * Lets the user tune four size values of one button group with sliders and previews each change
 * over the message bus. A slider move runs through setValue, which keeps the number, refreshes the
 * row and posts it; the group itself is written only in onDisappear, and only after OK. The first
 * show loads the group's values and the first real hide, or else the destructor, ends the session.
 * groupIsCurrent guards both posting and storing against groups that changed in the meantime.
 */
#include "appearance/ButtonView.h"

#include "model/Info.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

struct SliderSetup
{
    const char* label;
    const char* key;
    int minimum;
    int maximum;
    int step;
    double initial;
};

// Indexed by ButtonView::Value.
const SliderSetup setups[] = {
    {"Button width:", "width", 80, 300, 10, 100},
    {"Button height:", "height", 20, 40, 1, 25},
    {"Button font:", "fontSize", 7, 24, 1, 13},
    {"Button columns:", "columns", 1, 10, 1, 5},
};

// The rows show columns before the font.
const ButtonView::Value shownOrder[] = {ButtonView::Width, ButtonView::Height, ButtonView::Columns,
                                        ButtonView::FontSize};

// The slider moves in steps: position k stands for minimum + k * step. A value off that grid
// shows at the nearest position and stays as it is until the slider is moved.
int positionFor(const SliderSetup& setup, double value)
{
    // Width 137 gives (137 - 80) / 10 = 5.7, so the slider stands at 6, the place of 140, while
    // the row still holds and shows 137. The clamp keeps values outside the range at an end: width
    // 500 stands at position 22.
    const double k = std::round((value - setup.minimum) / setup.step);
    const double last = (setup.maximum - setup.minimum) / setup.step;
    return int(std::clamp(k, 0.0, last));
}

// Truncated toward zero; a value beyond the 64-bit range (only a hand-edited file holds one)
// stops at its end.
qint64 wholeNumber(double v)
{
    // NaN and both infinities become 0; clamp would let NaN through, and casting it to an integer
    // is undefined.
    if (!std::isfinite(v))
        return 0;
    // The bound lies just below 2^63, about 9.223e18, so the cast fits.
    return static_cast<qint64>(std::clamp(v, -9.2e18, 9.2e18));
}

// Undoes positionFor for values on the grid: width position 6 gives 80 + 6 * 10 = 140.
double valueAt(const SliderSetup& setup, int position)
{
    return setup.minimum + double(position) * setup.step;
}

} // namespace

ButtonView::ButtonView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    // The form is 400 wide whatever its rows ask for; the window takes its size.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* formBox = new QWidget(this);
    formBox->setFixedWidth(400);
    outer->addWidget(formBox);
    auto* form = new QVBoxLayout(formBox);
    form->setContentsMargins(10, 10, 10, 10);
    auto* grid = new QGridLayout;
    for (int r = 0; r < 4; ++r) {
        // r is the place on screen, while setups and m_rows are indexed by Value: the third line
        // shows Columns but fills m_rows[3].
        const Value which = shownOrder[r];
        const SliderSetup& setup = setups[which];
        Row& row = m_rows[which];
        row.value = setup.initial;
        auto* label = new QLabel(QString::fromLatin1(setup.label), this);
        label->setTextFormat(Qt::PlainText);
        row.slider = new QSlider(Qt::Horizontal, this);
        row.slider->setFocusPolicy(Qt::NoFocus);
        row.slider->setRange(0, (setup.maximum - setup.minimum) / setup.step);
        row.slider->setPageStep(1);
        row.label = new QLabel(this);
        row.label->setTextFormat(Qt::PlainText);
        // A fixed width keeps the slider from changing its length as the number gains or loses
        // digits.
        row.label->setFixedWidth(50);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.slider, r, 1);
        grid->addWidget(row.label, r, 2);
        // Needs the row's value, slider and label, so it comes after all three are set.
        showValue(which);
        connect(row.slider, &QSlider::valueChanged, this, [this, which](int position) {
            if (m_rows[which].slider->signalsBlocked())
                return;
            // Moving the slider puts the value on the grid: from width 137, shown at position 6,
            // one step up gives 150.
            setValue(which, valueAt(setups[which], position));
        });
    }
    form->addLayout(grid);
    form->addSpacing(5);
    auto* buttons = new QHBoxLayout;
    QPushButton* cancel = wideLabel(QStringLiteral("Cancel"), this);
    QPushButton* ok = wideLabel(QStringLiteral("OK"), this);
    for (QPushButton* b : {cancel, ok}) {
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b, 1, Qt::AlignTop);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { closeWindow(false); });
    connect(ok, &QPushButton::clicked, this, [this] { closeWindow(true); });
    form->addLayout(buttons);
}

ButtonView::~ButtonView()
{
    // Covers a view destroyed without a hide event that counted, so that the main window is
    // enabled again. m_info must therefore outlive this view.
    if (m_appeared && !m_disappeared)
        onDisappear();
}

QString ButtonView::valueText(Value which) const
{
    return QString::asprintf("%lld", static_cast<long long>(wholeNumber(m_rows[which].value)));
}

void ButtonView::showValue(Value which)
{
    Row& row = m_rows[which];
    // Without the blocker, moving the slider here would call setValue again with the rounded grid
    // value and replace an exact value such as 137 by 140.
    const QSignalBlocker block(row.slider);
    row.slider->setValue(positionFor(setups[which], row.value));
    row.label->setText(valueText(which));
}

void ButtonView::setValue(Value which, double value)
{
    // An unchanged value posts nothing, so setting the same number twice sends one message at
    // most.
    if (m_rows[which].value == value)
        return;
    m_rows[which].value = value;
    showValue(which);
    if (groupIsCurrent())
        post(which, value);
}

void ButtonView::post(Value which, double value) const
{
    const QString key = QString::fromLatin1(setups[which].key);
    // Columns travel as a whole number; the other three stay doubles.
    QVariant payload = value;
    if (which == Columns)
        payload = wholeNumber(value);
    MessageBus::instance().post(Messages::button, {{key, payload}});
}

bool ButtonView::groupIsCurrent() const
{
    // The group number is read afresh on each call and checked against the list, as is the
    // generation noted in onAppear. Before the first show this is false, so values set then are
    // kept but not posted.
    const int g = m_info.sizeGroup();
    return m_appeared && m_info.groupsGeneration() == m_generation && g >= 0 &&
           g < m_info.groups().size();
}

void ButtonView::closeWindow(bool save)
{
    // Set before close(), because the hide event it causes runs onDisappear, which reads the flag.
    m_saveSizeChanges = save;
    close();
}

void ButtonView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        // Set before onAppear, whose groupIsCurrent check would otherwise fail and leave the
        // group's values unloaded.
        m_appeared = true;
        onAppear();
    }
}

void ButtonView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimizing, and does not
    // end the session.
    if (m_appeared && !m_disappeared && !event->spontaneous()) {
        m_disappeared = true;
        onDisappear();
    }
}

void ButtonView::onAppear()
{
    removeSceneTitlebarButtons(SceneId::size);
    m_info.setDisableMain(true);
    // Noted before the check below, which compares against it.
    m_generation = m_info.groupsGeneration();
    if (!groupIsCurrent())
        return;
    const GroupData& group = m_info.groups().at(m_info.sizeGroup());
    // All four are copied before the first setValue, since that posts a message and the reference
    // into the groups should not be needed once receivers have run. Values equal to the initial
    // ones post nothing: a group with width 100 sends no width, one with 120 does.
    const double width = double(group.buttonWidth);
    const double height = double(group.buttonHeight);
    const double font = double(group.fontSize);
    const double columns = double(group.columns);
    setValue(Width, width);
    setValue(Height, height);
    setValue(FontSize, font);
    setValue(Columns, columns);
}

void ButtonView::onDisappear()
{
    // Decided once, before the first store, so the four updates go to the same group or none is
    // made.
    const bool current = groupIsCurrent();
    const int g = m_info.sizeGroup();
    if (m_saveSizeChanges) {
        logLine(QStringLiteral("save size changes"));
        if (current) {
            // Fractions are cut off as in the label, and a value whose slider was never moved is
            // stored off the grid, 137 staying 137.
            const auto whole = [this](Value which) { return int64_t(wholeNumber(value(which))); };
            m_info.updateGroups(
                [&](QList<GroupData>& groups) { groups[g].buttonWidth = whole(Width); });
            m_info.updateGroups(
                [&](QList<GroupData>& groups) { groups[g].buttonHeight = whole(Height); });
            m_info.updateGroups(
                [&](QList<GroupData>& groups) { groups[g].fontSize = whole(FontSize); });
            m_info.updateGroups(
                [&](QList<GroupData>& groups) { groups[g].columns = whole(Columns); });
        }
    } else {
        logLine(QStringLiteral("cancel size changes"));
    }
    // Last: the main window then lays out the group it shows from the store, which holds the
    // values kept by OK and, after any other close, the values the preview started from.
    m_info.setDisableMain(false);
}
