#include "mainwindow/MainView.h"

#include "mainwindow/ButtonBlink.h"
#include "mainwindow/ButtonCell.h"
#include "mainwindow/ButtonMenu.h"
#include "mainwindow/GridRule.h"
#include "mainwindow/GroupMenu.h"
#include "mainwindow/GroupSwitcher.h"
#include "mainwindow/HeaderCell.h"
#include "mainwindow/MainTitleBar.h"
#include "mainwindow/SizeLimits.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/Services.h"
#include "shell/RightClickView.h"
#include "shell/WindowPlacement.h"
#include "typing/TypeText.h"
#include "update/UpdateCheck.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int columnSpacing = 1;
constexpr int rowSpacing = 3;
constexpr int topPadding = 1;

// The grid of `cells` cells of `w` x `h`, filled column by column in `rows` rows.
QSize gridSize(qint64 cells, qint64 rows, int w, int h)
{
    rows = qMax<qint64>(1, rows);
    const qint64 columns = (cells + rows - 1) / rows;
    const qint64 width = columns * w + (columns - 1) * columnSpacing;
    const qint64 height = topPadding + rows * h + (rows - 1) * rowSpacing;
    return QSize(int(qMin<qint64>(width, QWIDGETSIZE_MAX)),
                 int(qMin<qint64>(height, QWIDGETSIZE_MAX)));
}

// A cell's side in pixels, of a usable button size.
int cellPixels(double size)
{
    return qMax(1, int(std::lround(size)));
}

} // namespace

MainView::MainView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Never the active window, yet its buttons show their hints.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Zembrane"));
    // Our own placement of a stored frame, and a window manager's, are no move of the user's.
    m_placement = new WindowPlacement(this, [] { windowMoved = true; });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_titleBar = new MainTitleBar(this);
    m_content = new QWidget(this);
    column->addWidget(m_titleBar);
    column->addWidget(m_content, 0, Qt::AlignHCenter);
    // Room the window has beyond its content (while the unroll springs past its size) stays
    // below the grid.
    column->addStretch(1);
    m_header = new HeaderCell(m_content);

    connect(m_titleBar, &MainTitleBar::closeClicked, this, &QWidget::close);
    connect(m_titleBar, &MainTitleBar::doubleClicked, this, &MainView::titleBarDoubleClicked);
    connect(m_titleBar, &MainTitleBar::dragStarted, m_placement, &WindowPlacement::dragStarted);
    connect(m_titleBar, &MainTitleBar::dragHandedOver, m_placement,
            &WindowPlacement::dragHandedOver);
    // Right clicks over the switcher step through the groups (with Shift, backwards).
    new RightClickView(m_header->switcher(), [this](QMouseEvent* event) {
        if (m_header->switcher()->isEnabled())
            cycleGroup(event->modifiers() & Qt::ShiftModifier);
    });
    connect(m_header->switcher(), &GroupSwitcher::menuRequested, this, [this] {
        QMenu* menu = buildGroupMenu();
        GroupSwitcher* s = m_header->switcher();
        menu->popup(s->mapToGlobal(QPoint(0, s->height())));
    });
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showGroupContextMenu(m_header->mapToGlobal(pos)); });
    connect(&m_info, &Info::changed, this, [this](Info::Property property) {
        if (property == Info::Property::Groups) {
            // Groups were reordered, added or removed (the arrange window, an import): the
            // window keeps its position in the list and lays it out as the group now there.
            if (m_info.groupsGeneration() != m_layoutGeneration) {
                readLayout();
                updateGrid();
            }
            rebuild();
        } else if (property == Info::Property::DisableMain) {
            const bool disabled = m_info.disableMain();
            // An editing window closed: whatever it previewed or posted, and whichever group
            // it was for, the shown group is laid out as the store holds it.
            if (!disabled) {
                readLayout();
                updateGrid();
            }
            if (disabled != m_lastDisableMain) {
                m_lastDisableMain = disabled;
                disableMainChanged(disabled);
            } else if (!disabled) {
                rebuild();
            }
        }
    });
    // Every save clears `windowMoved`: a moved window's place goes into the store first, so
    // that a save between the move and the close (a new or renamed group, a backup) keeps it,
    // also while a size preview shows.
    connect(&m_info, &Info::aboutToSave, this, [this] {
        if (windowMoved && isVisible())
            storeFrameInto(m_groupNum);
    });
    // The search window's blink: the button is drawn with its colours exchanged.
    connect(&ButtonBlink::instance(), &ButtonBlink::changed, this, &MainView::rebuild);
    m_lastDisableMain = m_info.disableMain();
    m_titleBar->setMenuEnabled(!m_lastDisableMain);

    m_minuteTimer.setInterval(60 * 1000);
    connect(&m_minuteTimer, &QTimer::timeout, this, &MainView::minuteTick);
    m_minuteTimer.start();

    subscribe();
    appear();
}

MainView::~MainView()
{
    // Deleting a child object removes it from its parent's list, so the base destructor does not
    // delete it again.
    delete m_groupMenu;
    delete m_contextMenu;
}

// Returns null when the position lies outside the list, as with no groups at all. The pointer
// leads into the store's list, so fetch it again after any change to the groups.
const GroupData* MainView::shownGroup() const
{
    const auto& groups = m_info.groups();
    if (m_groupNum < 0 || m_groupNum >= groups.size())
        return nullptr;
    return &groups.at(m_groupNum);
}

void MainView::appear()
{
    m_numGroup = int(m_info.groups().size());
    const qint64 stored = m_info.settings().groupNum;
    // The bound makes the 64-bit number fit an int yet keeps a bad one recognisable as out of
    // range. With three groups, a stored 9 becomes 3; selectGroup then shows group 2 and leaves
    // the stored 9 alone.
    selectGroup(int(qBound<qint64>(-1, stored, qint64(m_numGroup))), false);
    if (const GroupData* group = shownGroup())
        applyFrame(group->winRect);
    // The place just applied came from the store, so it must not count as a move still to be
    // saved.
    windowMoved = false;
}

void MainView::selectGroup(int group, bool saveFrame)
{
    const auto& groups = m_info.groups();
    // This must precede the change of m_groupNum, or the old group's place would be written into
    // the new group.
    if (saveFrame && isVisible())
        storeFrameInto(m_groupNum);
    // Judged on the number asked for, before clamping, so that a fallback choice does not
    // overwrite the stored selection.
    const bool inRange = group >= 0 && group < groups.size();
    m_groupNum = groups.isEmpty() ? 0 : qBound(0, group, int(groups.size()) - 1);
    readLayout();
    updateGrid();
    if (const GroupData* shown = shownGroup())
        applyFrame(shown->winRect);
    if (inRange && m_info.settings().groupNum != m_groupNum)
        m_info.updateSettings([this](SettingsData& s) { s.groupNum = m_groupNum; });
    groupChanged = true;
    // Until this runs, the cells still carry the previous group's captions, and surplus ones are
    // still shown.
    rebuild();
}

void MainView::readLayout()
{
    // Remembering the generation and clearing the posted mark record that the members now match
    // the store.
    m_layoutGeneration = m_info.groupsGeneration();
    m_layoutPosted = false;
    if (const GroupData* shown = shownGroup()) {
        m_numButton = shown->buttons.size();
        m_numColumns = shown->columns;
        m_buttonWidth = SizeLimits::usable(shown->buttonWidth, SizeLimits::defaultWidth,
                                           SizeLimits::maxButtonSize);
        m_buttonHeight = SizeLimits::usable(shown->buttonHeight, SizeLimits::defaultHeight,
                                            SizeLimits::maxButtonSize);
        m_buttonFontSize = SizeLimits::usable(shown->fontSize, SizeLimits::defaultFontSize,
                                              SizeLimits::maxFontSize);
    } else {
        // Columns, sizes and font keep their last values, so the header still has usable measures
        // when there is no group.
        m_numButton = 0;
    }
}

QSize MainView::storedLayoutSize() const
{
    const GroupData* group = shownGroup();
    if (!m_layoutPosted || !group)
        return m_spring.finalSize();
    const auto cell = [](qint64 stored, double fallback) {
        return cellPixels(SizeLimits::usable(stored, fallback, SizeLimits::maxButtonSize));
    };
    const int w = cell(group->buttonWidth, SizeLimits::defaultWidth);
    const int h = cell(group->buttonHeight, SizeLimits::defaultHeight);
    const qint64 buttons = group->buttons.size();
    const QSize grid = m_showInterface
                           ? gridSize(1 + buttons, gridRows(buttons, group->columns), w, h)
                           : QSize(w, 0);
    // Below the title bar, as the window's layout stacks them.
    return QSize(qMax(m_titleBar->sizeHint().width(), grid.width()),
                 m_titleBar->height() + grid.height());
}

// Call this after any change to m_numButton or m_numColumns; layoutCells works with the row count
// derived here.
void MainView::updateGrid()
{
    m_numPerCol = gridRows(m_numButton, m_numColumns);
    layoutCells();
}

ButtonCell* MainView::buttonCell(int index) const
{
    if (index < 0 || index >= m_cells.size())
        return nullptr;
    ButtonCell* cell = m_cells.at(index);
    // Visibility is asked relative to m_content, so cells in use are found even while the window
    // itself is hidden, and spare hidden cells give null.
    return cell->isVisibleTo(m_content) ? cell : nullptr;
}

QFont MainView::captionFont() const
{
    QFont font = QApplication::font();
    // A pixel size must be above zero. Halves round away from zero, so 12.5 becomes 13.
    font.setPixelSize(qMax(1, int(std::lround(m_buttonFontSize))));
    return font;
}

int MainView::cellWidth() const
{
    return cellPixels(m_buttonWidth);
}

int MainView::cellHeight() const
{
    return cellPixels(m_buttonHeight);
}

void MainView::rebuild()
{
    const GroupData* group = shownGroup();
    const QFont font = captionFont();
    m_header->setGroupName(group ? group->name : QString());
    m_header->setNameFont(font);
    m_header->setCellSize(cellWidth(), cellHeight());
    m_header->switcher()->setEnabled(!m_info.disableMain());

    const qsizetype count = group ? group->buttons.size() : 0;
    // Cells are reused across groups: going from five buttons to three hides the last two, and
    // they return when a larger group is shown.
    while (m_cells.size() < count) {
        auto* cell = new ButtonCell(m_content);
        connect(cell, &ButtonCell::buttonClicked, this, &MainView::buttonClicked);
        cell->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(cell, &QWidget::customContextMenuRequested, this, [this, cell](const QPoint& pos) {
            showButtonContextMenu(cell->index(), cell->mapToGlobal(pos));
        });
        m_cells.append(cell);
    }
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        ButtonCell* cell = m_cells.at(i);
        if (i >= count) {
            cell->hide();
            continue;
        }
        const ButtonData& button = group->buttons.at(i);
        cell->setIndex(int(i));
        cell->setCaption(button.name);
        if (ButtonBlink::instance().isSwapped(m_groupNum, int(i)))
            cell->setColors(button.backColor, button.textColor);
        else
            cell->setColors(button.textColor, button.backColor);
        cell->setHint(button.hint);
        cell->setCaptionFont(font);
        cell->setFixedSize(cellWidth(), cellHeight());
    }
    // New cells are still unplaced and hidden at this point; this positions and shows them.
    layoutCells();
}

void MainView::layoutCells()
{
    // A new layout ends the unroll's spring first, at the size it opened to.
    m_spring.finish();
    if (!m_showInterface) {
        m_header->hide();
        for (ButtonCell* cell : std::as_const(m_cells))
            cell->setVisible(false);
        m_content->setFixedSize(cellWidth(), 0);
        return;
    }
    const GroupData* group = shownGroup();
    const qint64 cells = 1 + (group ? group->buttons.size() : 0);
    const qint64 rows = qMax<qint64>(1, m_numPerCol);
    const int w = cellWidth();
    const int h = cellHeight();
    auto place = [&](QWidget* widget, qint64 index) {
        const GridPlace p = gridPlace(index, rows);
        widget->move(int(p.column) * (w + columnSpacing),
                     topPadding + int(p.row) * (h + rowSpacing));
        widget->show();
    };
    place(m_header, 0);
    // Cells come from rebuild(); a button added to the store meanwhile shows with the next one.
    const qint64 built = qMin<qint64>(cells - 1, m_cells.size());
    for (qint64 i = 1; i <= built; ++i)
        place(m_cells.at(i - 1), i);
    m_content->setFixedSize(gridSize(cells, rows, w, h));
}

void MainView::buttonClicked(int index)
{
    const GroupData* group = shownGroup();
    if (!group || index < 0 || index >= group->buttons.size())
        return;
    // A copy: the text may switch the group while it is being typed.
    const QString text = group->buttons.at(index).text;
    typeText(text, 0);
}

void MainView::cycleGroup(bool backwards)
{
    // Passing true keeps the place of the group being left.
    selectGroup(cycleTarget(m_groupNum, int(m_info.groups().size()), backwards), true);
}

QMenu* MainView::buildGroupMenu()
{
    delete m_groupMenu;
    m_groupMenu = new QMenu(this);
    const auto& groups = m_info.groups();
    // The smaller count keeps the loop inside the list even if m_numGroup is behind the store.
    const int entries = qMin(m_numGroup, int(groups.size()));
    // A long name ends in an ellipsis (the whole name is the tooltip), so the menu never grows
    // wider than the screen.
    const QFontMetrics metrics(m_groupMenu->font());
    const int widest = metrics.averageCharWidth() * 60;
    m_groupMenu->setToolTipsVisible(true);
    for (int i = 0; i < entries; ++i) {
        const QString name = groups.at(i).name;
        const QString shown = metrics.elidedText(name, Qt::ElideRight, widest);
        QAction* action =
            m_groupMenu->addAction(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
        if (shown != name)
            action->setToolTip(name);
        // The entry keeps a position, not a group: after a reorder it selects whichever group
        // stands there, and selectGroup clamps a position past the end.
        connect(action, &QAction::triggered, this, [this, i] { selectGroup(i, true); });
    }
    return m_groupMenu;
}

QMenu* MainView::showGroupContextMenu(const QPoint& globalPos)
{
    if (m_info.disableMain() || !shownGroup())
        return nullptr;
    // The group menu and the button menu share this pointer, so opening either deletes the one
    // before. Null is returned when no menu opens.
    delete m_contextMenu;
    m_contextMenu = GroupMenu(*this, m_info).model().toMenu(this);
    m_contextMenu->popup(globalPos);
    return m_contextMenu;
}

QMenu* MainView::showButtonContextMenu(int index, const QPoint& globalPos)
{
    const GroupData* group = shownGroup();
    // The index is checked against the store, since the cell may stand for a button that has been
    // removed meanwhile.
    if (m_info.disableMain() || !group || index < 0 || index >= group->buttons.size())
        return nullptr;
    delete m_contextMenu;
    m_contextMenu = ButtonMenu(*this, m_info, index).model().toMenu(this);
    m_contextMenu->popup(globalPos);
    return m_contextMenu;
}

void MainView::refreshButtonCount()
{
    // Takes over the count and columns but leaves sizes, font and the posted mark alone, so a size
    // preview continues. Cells for added buttons still wait for rebuild.
    if (const GroupData* group = shownGroup()) {
        m_numButton = group->buttons.size();
        m_numColumns = group->columns;
    }
    updateGrid();
}

void MainView::minuteTick()
{
    // Each tick compares the clock with the stored settings, so no week-long timer is needed.
    const QDateTime now = currentTime();
    if (weeklyUpdateCheckDue(m_info.settings(), now))
        startWeeklyUpdateCheck(m_info);
}
