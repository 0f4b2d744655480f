#include "search/SearchView.h"

#include "mainwindow/ButtonBlink.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "shell/KeyboardFocusScope.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The group and button columns fit their texts within these bounds; the text column takes the
// rest of the width.
constexpr int minColumnWidth = 50;
constexpr int maxColumnWidth = 200;
const QColor selectedRowColor(0, 0, 255, 77); // blue at 30 %

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A cell shows one line; the rest of a multi-line text is cut off.
QString oneLine(const QString& text)
{
    // "one\r\ntwo" becomes "one" and an ellipsis: the cut is at the first of either character.
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const qsizetype end = text.indexOf(lineEnd);
    return end < 0 ? text : text.left(end) + QChar(0x2026);
}

void postShowButton(const QVariantMap& userInfo)
{
    MessageBus::instance().post(Messages::button, userInfo);
}

// The main window shows no button as found any more.
void postNoShownButton()
{
    postShowButton({{QStringLiteral("showButton"), -1}});
}

} // namespace

SearchView::SearchView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    setWindowTitle(SceneId::search);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setMinimumSize(400, 300);
    outer->addWidget(content);

    auto* column = new QVBoxLayout(content);
    column->setSpacing(6);
    column->addWidget(plainLabel(QStringLiteral("Search for:"), content));

    auto* fieldRow = new QHBoxLayout;
    m_field = new QLineEdit(content);
    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->installEventFilter(this);
    m_clear = new QToolButton(content);
    m_clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    m_clear->setAccessibleName(QStringLiteral("Clear"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_clear, &QToolButton::clicked, this, &SearchView::clearSearch);
    fieldRow->addWidget(m_field);
    fieldRow->addWidget(m_clear);
    column->addLayout(fieldRow);

    m_count = plainLabel(QString(), content);
    column->addWidget(m_count);

    m_list = new QTreeWidget(content);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        {QStringLiteral("Group"), QStringLiteral("Button"), QStringLiteral("Text")});
    QFont bold = m_list->header()->font();
    bold.setBold(true);
    m_list->header()->setFont(bold);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setMinimumSectionSize(minColumnWidth);
    m_list->header()->setStretchLastSection(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    // The selected hit is this window's own state, drawn by fillList(): a press-and-drag over
    // the rows must not show a row as selected that "Show" would not use.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setMinimumHeight(175);
    // The arrow keys stay with the search field.
    m_list->setFocusPolicy(Qt::NoFocus);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { selectResult(m_list->indexOfTopLevelItem(item)); });
    column->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    m_show = wideLabel(QStringLiteral("Show"), content);
    m_close = wideLabel(QStringLiteral("Close"), content);
    m_show->setFocusPolicy(Qt::TabFocus);
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_show, &QPushButton::clicked, this, &SearchView::showSelected);
    connect(m_close, &QPushButton::clicked, this, &SearchView::closeSearch);
    buttons->addWidget(m_show);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    m_blinkTimer.setInterval(blinkIntervalMs);
    m_blinkTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_blinkTimer, &QTimer::timeout, this, &SearchView::blinkTick);

    connect(&m_info, &Info::changed, this, [this](Info::Property property) {
        if (property == Info::Property::Groups)
            groupsChanged();
    });

    m_resultsGeneration = m_info.groupsGeneration();
    fillList();
    refreshControls();
}

SearchView::~SearchView()
{
    // Destroyed while open: no hide event reaches this class any more.
    if (m_appeared)
        clearShownButton();
}

void SearchView::search()
{
    // The text is kept so that groupsChanged() can repeat this search, whatever the field holds by
    // then.
    m_lastSearch = m_field->text();
    setResults(searchButtons(m_info.groups(), m_lastSearch));
}

void SearchView::setResults(const QList<SearchResults>& results)
{
    // The old index means nothing in the new list, so the selection goes before the results are
    // replaced. The generation is stored with them, since showSelected() accepts a hit only while
    // the two match. fillList() comes before refreshControls(), which colours the rows it made.
    m_selectedIndex = -1;
    m_results = results;
    m_resultsGeneration = m_info.groupsGeneration();
    fillList();
    refreshControls();
}

void SearchView::searchOnKeyUp()
{
    // The button shown for the earlier search is withdrawn before the new hits come in.
    postNoShownButton();
    search();
}

void SearchView::clearSearch()
{
    postNoShownButton();
    m_field->clear();
    m_lastSearch.clear();
    // Clearing the field by code produces no key release, so the results are emptied here.
    setResults({});
}

void SearchView::selectResult(int index)
{
    // An index of -1, as indexOf() gives for a missing item, leaves the selection as it is.
    if (index < 0 || index >= m_results.size())
        return;
    m_selectedIndex = index;
    refreshControls();
}

void SearchView::showSelected()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_results.size() || isBlinking())
        return;
    const SearchResults hit = m_results.at(m_selectedIndex);
    const quint64 generation = m_info.groupsGeneration();
    // The hit is checked at use: the groups may have changed since the search.
    if (generation != m_resultsGeneration || !hitExists(m_info.groups(), hit))
        return;
    postShowButton(
        {{QStringLiteral("showGroup"), hit.group}, {QStringLiteral("showButton"), hit.button}});
    // The wait is 200 ms, and a new generation within it cancels the blink, because the indexes
    // may then name another button. With `this` as context, the call is dropped if the view is
    // destroyed first. A second click during the wait is harmless: startBlinking() returns when a
    // blink is already running.
    QTimer::singleShot(blinkDelayMs, this, [this, hit, generation] {
        if (m_info.groupsGeneration() == generation)
            startBlinking(hit.group, hit.button);
    });
}

void SearchView::startBlinking(int group, int button)
{
    if (isBlinking() || !hitExists(m_info.groups(), {group, button}))
        return;
    m_blinking = {group, button};
    m_blinkGeneration = m_info.groupsGeneration();
    m_blinkCount = 0;
    // The running timer is what isBlinking() reports, so it has to start before refreshControls()
    // disables "Show". Ten ticks of 250 ms make a blink of 2.5 seconds.
    m_blinkTimer.start();
    refreshControls();
}

void SearchView::blinkTick()
{
    if (!isBlinking())
        return;
    // This check comes before the drawing, so that colours are not exchanged on whatever button
    // now has these indexes.
    if (blinkTargetGone()) {
        stopBlinking();
        return;
    }
    // Odd ticks draw the pair exchanged, even ticks as stored; the tenth leaves it as stored.
    ++m_blinkCount;
    // Tick 1 exchanges the colours, tick 2 restores them, and so on up to tick 10, which restores
    // them and ends the blink.
    ButtonBlink::instance().setSwapped(m_blinking.group, m_blinking.button, m_blinkCount % 2 == 1);
    if (m_blinkCount >= blinkTicks)
        stopBlinking();
}

bool SearchView::blinkTargetGone() const
{
    return m_info.groupsGeneration() != m_blinkGeneration ||
           !hitExists(m_info.groups(), m_blinking);
}

void SearchView::stopBlinking()
{
    // The timer stops first: refreshControls() asks isBlinking() and would otherwise leave "Show"
    // disabled.
    m_blinkTimer.stop();
    m_blinkCount = 0;
    ButtonBlink::instance().clear();
    refreshControls();
}

void SearchView::closeSearch()
{
    logLine(QStringLiteral("Close search window"));
    close();
}

void SearchView::groupsChanged()
{
    // This has to be read before setResults(), which overwrites m_resultsGeneration with the
    // current value.
    const bool reshaped = m_info.groupsGeneration() != m_resultsGeneration;
    if (isBlinking() && blinkTargetGone())
        stopBlinking();
    const bool hadSelection = m_selectedIndex >= 0 && m_selectedIndex < m_results.size();
    // The hit is copied because setResults() replaces the list it comes from.
    const SearchResults selected = hadSelection ? m_results.at(m_selectedIndex) : SearchResults{};
    setResults(searchButtons(m_info.groups(), m_lastSearch));
    // A change that keeps every index (a renamed group, a new colour) keeps the selected hit
    // when it still matches.
    if (hadSelection && !reshaped)
        selectResult(int(m_results.indexOf(selected)));
}

void SearchView::fillList()
{
    m_list->clear();
    const auto& groups = m_info.groups();
    QList<QTreeWidgetItem*> items;
    // A row's number serves as an index into m_results in selectResult() and refreshControls(), so
    // rows are added in the order of the hits.
    for (const SearchResults& hit : std::as_const(m_results)) {
        if (!hitExists(groups, hit))
            continue;
        const GroupData& group = groups.at(hit.group);
        const ButtonData& button = group.buttons.at(hit.button);
        items.append(new QTreeWidgetItem(
            QStringList{oneLine(group.name), oneLine(button.name), oneLine(button.text)}));
    }
    m_list->addTopLevelItems(items);
    for (int column : {0, 1}) {
        m_list->resizeColumnToContents(column);
        // A column fitted to 320 pixels is cut to 200, and one fitted to 30 is widened to 50.
        m_list->setColumnWidth(
            column, std::clamp(m_list->columnWidth(column), minColumnWidth, maxColumnWidth));
    }
    m_count->setText(QStringLiteral("Results: %1").arg(m_results.size()));
}

void SearchView::refreshControls()
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        // An empty brush gives a row its normal background back when it loses the selection.
        const QBrush background = row == m_selectedIndex ? QBrush(selectedRowColor) : QBrush();
        for (int column = 0; column < m_list->columnCount(); ++column)
            item->setBackground(column, background);
    }
    // These are the conditions showSelected() tests as well, so this has to run after each change
    // of the selection or the blink.
    m_show->setEnabled(m_selectedIndex != -1 && !isBlinking());
}

bool SearchView::eventFilter(QObject* watched, QEvent* event)
{
    // Any key counts, the arrows included, so each release repeats the search and drops the
    // selection. On release the field has already taken in the typed character, which it would not
    // have on the press.
    if (watched == m_field && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        searchOnKeyUp();
    // The field handles every key as usual.
    return QWidget::eventFilter(watched, event);
}

void SearchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    removeTitlebarButtons(SceneId::search);
    // The window takes the keyboard while it is open, so that the user can type a search.
    m_focus = std::make_unique<KeyboardFocusScope>(this);
    QTimer::singleShot(blinkDelayMs, this, &SearchView::activateSearchWindow);
}

void SearchView::activateSearchWindow()
{
    if (QWidget* w = findWindow(SceneId::search)) {
        w->raise();
        w->activateWindow();
    }
    m_field->setFocus(Qt::OtherFocusReason);
}

void SearchView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised. It does
    // not count as closing, so the blink and the keyboard are kept.
    if (m_appeared && !event->spontaneous())
        clearShownButton();
}

void SearchView::clearShownButton()
{
    // Resetting the flag first lets the next show set everything up again, and keeps the
    // destructor from repeating this after a normal close.
    m_appeared = false;
    postNoShownButton();
    // A blink stops with the window; the button is drawn as stored again.
    if (isBlinking())
        stopBlinking();
    // Destroying the scope ends the window's hold on the keyboard.
    m_focus.reset();
}
