#include "appearance/ColorView.h"

#include "appearance/AppColor.h"
#include "appearance/ColorPicker.h"
#include "appearance/ExampleButton.h"
#include "appearance/FavoritesList.h"
#include "model/Info.h"
#include "shell/MenuModel.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shared by the three columns, which together take 525 plus the layout's spacing.
constexpr int columnWidth = 175;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ColorView::ColorView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto* pickers = new QWidget(this);
    pickers->setFixedWidth(columnWidth);
    auto* pickerColumn = new QVBoxLayout(pickers);
    pickerColumn->setContentsMargins(8, 4, 0, 0);
    pickerColumn->setSpacing(4);
    m_textPicker = new ColorPicker(pickers);
    m_backPicker = new ColorPicker(pickers);
    m_example = new ExampleButton(pickers);
    pickerColumn->addWidget(plainLabel(QStringLiteral("Button text color"), pickers));
    pickerColumn->addWidget(m_textPicker);
    pickerColumn->addWidget(plainLabel(QStringLiteral("Button background color"), pickers));
    pickerColumn->addWidget(m_backPicker);
    pickerColumn->addSpacing(4);
    pickerColumn->addWidget(m_example);
    pickerColumn->addStretch();

    row->addWidget(pickers);
    row->addWidget(buttonsColumn());
    row->addWidget(favoritesColumn());
    // 145 high, unless the desktop's controls need more. A strut, not a minimum height of the
    // widget: the window's size constraint replaces the latter with the layout's own minimum.
    row->addStrut(145);

    connect(m_textPicker, &ColorPicker::colorChosen, this, [this](int n) { setTextColor(n); });
    connect(m_backPicker, &ColorPicker::colorChosen, this, [this](int n) { setBackColor(n); });
    // Gives the controls a pair to show before the first show; onAppear then replaces it with the
    // button's own.
    showPair();
}

ColorView::~ColorView()
{
    // A view destroyed without a hide event that counted still settles its colours and clears
    // disableMain here, so m_info must outlive it.
    if (m_appeared && !m_disappeared)
        onDisappear();
}

QWidget* ColorView::buttonsColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(columnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addSpacing(20);
    // Takes any callable, adds a button for it in call order, and ties the connection to this
    // view's lifetime.
    const auto add = [&](const QString& title, auto action) {
        QPushButton* button = wideLabel(title, column);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, action);
        layout->addWidget(button);
    };
    add(QStringLiteral("Add to favorites"), [this] { addFavorite(); });
    add(QStringLiteral("Set to default"), [this] { setToDefault(); });
    add(QStringLiteral("OK"), [this] { closeWindow(true); });
    add(QStringLiteral("Cancel"), [this] { closeWindow(false); });
    layout->addStretch();
    return column;
}

QWidget* ColorView::favoritesColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(columnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 8, 4);
    layout->setSpacing(4);
    layout->addWidget(plainLabel(QStringLiteral("Favorites"), column));
    m_favorites = new FavoritesList(m_info, column);
    // The list takes the height the other columns leave; it scrolls.
    m_favorites->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(m_favorites, 1);
    connect(m_favorites, &FavoritesList::favoriteClicked, this,
            [this](int row) { applyFavorite(row); });
    connect(m_favorites, &FavoritesList::menuRequested, this, [this](int row, const QPoint& at) {
        QMenu* menu = favoriteMenu(row).toMenu(this);
        // popup returns at once, so the menu has to outlive this handler and frees itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    return column;
}

// The result points into the model's list, so use it before the next update of the groups. It is
// null when the generation differs from the one noted in onAppear or when either index is out of
// range.
const ButtonData* ColorView::editedButton() const
{
    if (m_info.groupsGeneration() != m_generation)
        return nullptr;
    const int g = m_info.editGroup();
    const int b = m_info.editButton();
    const auto& groups = m_info.groups();
    if (g < 0 || g >= groups.size() || b < 0 || b >= groups.at(g).buttons.size())
        return nullptr;
    return &groups.at(g).buttons.at(b);
}

void ColorView::writeTextColor(qint64 number)
{
    const ButtonData* button = editedButton();
    // A button that already has this colour causes no update of the model, so repeated writes cost
    // nothing.
    if (!button || button->textColor == number)
        return;
    // editedButton has just checked both indexes against the list, so the update can use them
    // directly.
    const int g = m_info.editGroup();
    const int b = m_info.editButton();
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[g].buttons[b].textColor = number; });
}

void ColorView::writeBackColor(qint64 number)
{
    const ButtonData* button = editedButton();
    if (!button || button->backColor == number)
        return;
    const int g = m_info.editGroup();
    const int b = m_info.editButton();
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[g].buttons[b].backColor = number; });
}

// Call it after either number changes. showColor emits no colorChosen, so refreshing the pickers
// does not lead back into the setters.
void ColorView::showPair()
{
    m_textPicker->showColor(m_textColor);
    m_backPicker->showColor(m_backColor);
    m_example->setColors(m_textColor, m_backColor);
}

void ColorView::setTextColor(qint64 number)
{
    // Compares with the working colour, not the stored one; applyFavorite therefore writes to the
    // button itself afterwards.
    if (number == m_textColor)
        return;
    m_textColor = number;
    showPair();
    writeTextColor(number);
}

void ColorView::setBackColor(qint64 number)
{
    if (number == m_backColor)
        return;
    m_backColor = number;
    showPair();
    writeBackColor(number);
}

// Each half is skipped if it is already the default: from text 16 on background 3, only the
// background is written.
void ColorView::setToDefault()
{
    setTextColor(ColorNumbers::systemText);
    setBackColor(ColorNumbers::systemBackground);
}

void ColorView::closeWindow(bool save)
{
    // Set before close(), whose hide event runs onDisappear and reads the flag.
    m_saveChanges = save;
    close();
}

void ColorView::addFavorite()
{
    const qint64 text = m_textColor;
    const qint64 back = m_backColor;
    // Lists of unequal length (a hand-made file) lose the entries no row shows first, so that
    // the new pair is the last row and not an old text colour on the new background.
    m_info.updateSettings([&](SettingsData& s) {
        // With 5 text colours and 3 backgrounds both lists are cut to 3, and the new pair becomes
        // row 3 in each.
        const qsizetype pairs = std::min(s.favTextColors.size(), s.favBackColors.size());
        s.favTextColors.resize(pairs);
        s.favBackColors.resize(pairs);
        s.favTextColors.append(text);
    });
    // Between the two updates the text list is one longer, so code reading favorites has to check
    // a row against both lists, as applyFavorite does.
    m_info.updateSettings([&](SettingsData& s) { s.favBackColors.append(back); });
}

void ColorView::applyFavorite(int row)
{
    const SettingsData& s = m_info.settings();
    if (row < 0 || row >= s.favTextColors.size() || row >= s.favBackColors.size())
        return;
    // Copied first, so the setters, which update the model, do not depend on the reference to the
    // settings.
    const qint64 text = s.favTextColors.at(row);
    const qint64 back = s.favBackColors.at(row);
    setBackColor(back);
    setTextColor(text);
    // The setters return early when the favorite equals the working pair. These calls still bring
    // the button to that pair if the model holds something else, and do nothing if it matches.
    writeTextColor(m_textColor);
    writeBackColor(m_backColor);
}

void ColorView::deleteFavorite(int row)
{
    const SettingsData& s = m_info.settings();
    // The row must exist in both lists. A menu entry chosen after the favorites have shrunk below
    // its row does nothing.
    if (row < 0 || row >= s.favTextColors.size() || row >= s.favBackColors.size())
        return;
    // Removal goes by position, so of two equal favorites only the chosen row disappears.
    m_info.updateSettings([&](SettingsData& s) { s.favTextColors.removeAt(row); });
    m_info.updateSettings([&](SettingsData& s) { s.favBackColors.removeAt(row); });
}

MenuModel ColorView::favoriteMenu(int row)
{
    const SettingsData& s = m_info.settings();
    QString pair;
    if (row >= 0 && row < s.favTextColors.size() && row < s.favBackColors.size()) {
        // A number outside the palette is named after the default entry: text 20 reads as entry
        // 16.
        pair = appColor(s.favTextColors.at(row), ColorNumbers::systemText).name +
               QStringLiteral(" on ") +
               appColor(s.favBackColors.at(row), ColorNumbers::systemBackground).name;
    }
    MenuModel menu;
    // The menu can still be open when the view is gone, so the action holds a QPointer and does
    // nothing once that is null.
    menu.addEntry(QStringLiteral("Delete"),
                  QStringLiteral("Delete ") + pair + QStringLiteral(" from favorites"),
                  [view = QPointer<ColorView>(this), row] {
                      if (view)
                          view->deleteFavorite(row);
                  });
    menu.addEntry(QStringLiteral("Cancel"), QStringLiteral("Close favorites menu"));
    return menu;
}

void ColorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show loads the button; showing the view again keeps the working pair.
    if (!m_appeared) {
        m_appeared = true;
        onAppear();
    }
}

void ColorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimizing hides the window spontaneously and must not settle the colours while the user is
    // still editing.
    if (m_appeared && !m_disappeared && !event->spontaneous()) {
        m_disappeared = true;
        onDisappear();
    }
}

void ColorView::onAppear()
{
    removeTitlebarButtons(SceneId::color);
    m_generation = m_info.groupsGeneration();
    if (const ButtonData* button = editedButton()) {
        const qint64 text = button->textColor;
        const qint64 back = button->backColor;
        setTextColor(text);
        setBackColor(back);
    }
    m_saveTextColor = m_textColor;
    m_saveBackColor = m_backColor;
    m_saveChanges = false;
}

void ColorView::onDisappear()
{
    if (m_saveChanges) {
        // The setters have normally stored this pair already, so these writes matter only if the
        // button was changed elsewhere meanwhile.
        writeTextColor(m_textColor);
        writeBackColor(m_backColor);
    } else {
        // Takes the preview back: a button opened with text 3 and changed to 8 holds 8 in the
        // model until this writes 3 again.
        writeTextColor(m_saveTextColor);
        writeBackColor(m_saveBackColor);
    }
    // Comes after the writes, so whatever reacts to the flag finds the final colours. It is
    // cleared even when there was no button to write to.
    m_info.setDisableMain(false);
}
