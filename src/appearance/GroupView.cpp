/*
 * Shows the groups and one group's buttons in two lists and turns drags between them into edits of
 * the store. Edits are written through m_info, and its change signal makes refresh() fill both
 * lists again, so the lists themselves are never the source of the data. A dragged row travels as
 * store generation and indexes, and a drop is taken only while that generation is current, because
 * after a change the same index may mean another row. The drop methods serve both the question
 * during a drag and the drop itself, told apart by `drop`. Showing the window sets `disableMain`;
 * hiding or destroying it clears it.
 */
#include "appearance/GroupView.h"

#include "appearance/ArrangeList.h"
#include "appearance/ListMoves.h"
#include "model/ButtonDrag.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "shell/WindowHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMimeData>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

const QString GroupView::groupRowMimeType = QStringLiteral("application/x-zembrane-group-row");
const QString GroupView::buttonRowMimeType = QStringLiteral("application/x-zembrane-button-row");

namespace {

constexpr int columnWidth = 200;

QLabel* heading(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Generation 7, group 2, row 4 become "7 2 4", which parseRow() reads back.
QByteArray rowData(quint64 generation, int group, int row)
{
    return QByteArray::number(generation) + ' ' + QByteArray::number(group) + ' ' +
           QByteArray::number(row);
}

struct RowRef
{
    quint64 generation = 0;
    int group = -1;
    int row = -1;
};

// Gives nothing unless there are exactly three numbers: "7 2" and "7 2 x" are both refused.
// Negative indexes do pass, so the callers check the range.
std::optional<RowRef> parseRow(const QMimeData* data, const QString& type)
{
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(type).split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    RowRef ref{parts[0].toULongLong(&ok1), parts[1].toInt(&ok2), parts[2].toInt(&ok3)};
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    return ref;
}

} // namespace

GroupView::GroupView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    auto* row = new QHBoxLayout(this);
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    row->setContentsMargins(margin, margin, margin, margin);
    row->setAlignment(Qt::AlignTop);

    // Title and list are references to the member pointers, so each call fills in one pair of
    // members.
    const auto column = [&](QLabel*& title, ArrangeList*& list, const QString& help) {
        auto* box = new QWidget(this);
        box->setFixedWidth(columnWidth);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        title = heading(box);
        list = new ArrangeList(box);
        list->setToolTip(help);
        layout->addWidget(title);
        layout->addWidget(list, 1);
        row->addWidget(box);
    };
    column(m_groupsHeading, m_groupList,
           QStringLiteral("Drag and drop groups to reorder.\nDouble click to switch to group."));
    column(m_buttonsHeading, m_buttonList,
           QStringLiteral("Drag and drop buttons to reorder.\nDrag and drop on group to copy."));
    // At least 200 high; a strut survives the window's size constraint, a minimum height not.
    row->addStrut(200 - 2 * margin);

    m_groupList->dragData = [this](int r) { return groupDragData(r); };
    m_groupList->dropHandler = [this](const QMimeData* data, const ArrangeList::DropSpot& spot,
                                      QObject* source, bool drop) {
        return dropOnGroups(data, spot.row, spot.insertBefore, source, drop);
    };
    m_buttonList->dragData = [this](int r) { return buttonDragData(r); };
    m_buttonList->dropHandler = [this](const QMimeData* data, const ArrangeList::DropSpot& spot,
                                       QObject* source, bool drop) {
        // Only the gap between rows counts here. The row under the pointer matters on the group
        // list alone, where a button is copied into it.
        return dropOnButtons(data, spot.insertBefore, source, drop);
    };

    // A double click is two clicks: the single click waits to see whether a second follows.
    m_singleClick.setSingleShot(true);
    m_singleClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_singleClick, &QTimer::timeout, this, [this] { chooseGroup(m_clickedRow); });
    connect(m_groupList, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        // The timer is invalid until the first double click, and its elapsed time means nothing
        // before that.
        if (m_sinceDoubleClick.isValid() &&
            m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval())
            return; // the release that ends a double click
        // The row is read when the timer fires, and start() begins the wait anew, so of two quick
        // clicks on different rows only the later one counts.
        m_clickedRow = index.row();
        m_singleClick.start();
    });
    connect(m_groupList, &QListWidget::doubleClicked, this, [this](const QModelIndex& index) {
        // Drops the waiting first click, which would otherwise choose the group as well.
        m_singleClick.stop();
        m_sinceDoubleClick.start();
        switchToGroup(index.row());
    });

    // The methods that move or copy rows do not call refresh(); they rely on this signal to bring
    // the lists up to date.
    connect(&info, &Info::changed, this, [this](Info::Property p) {
        if (p == Info::Property::Groups)
            refresh();
    });
    refresh();
}

// During the base class destructor hideEvent() of this class is no longer reached, so a window
// destroyed while shown clears `disableMain` here.
GroupView::~GroupView()
{
    if (m_appeared && !m_disappeared)
        onDisappear();
}

// The pointer leads into the store and holds only until the groups change; moveButtons() therefore
// copies the list before it edits.
const QList<ButtonData>* GroupView::shownButtons() const
{
    const auto& groups = m_info.groups();
    if (m_groupNum < 0 || m_groupNum >= groups.size())
        return nullptr;
    return &groups.at(m_groupNum).buttons;
}

QString GroupView::groupsHeading() const
{
    return QStringLiteral("Groups (%1)").arg(m_info.groups().size());
}

QString GroupView::buttonsHeading() const
{
    const QList<ButtonData>* buttons = shownButtons();
    return QStringLiteral("Buttons (%1)").arg(buttons ? buttons->size() : 0);
}

void GroupView::refresh()
{
    QStringList groups;
    for (const GroupData& g : m_info.groups())
        groups.append(g.name);
    m_groupList->setRows(groups, m_selectedGroup.value_or(-1));
    QStringList buttons;
    if (const QList<ButtonData>* shown = shownButtons()) {
        for (const ButtonData& b : *shown)
            buttons.append(b.name);
    }
    m_buttonList->setRows(buttons, -1);
    m_groupsHeading->setText(groupsHeading());
    m_buttonsHeading->setText(buttonsHeading());
}

void GroupView::chooseGroup(int group)
{
    m_groupNum = group;
    m_selectedGroup = group;
    refresh();
}

// Announces the group on the message bus and also stores it as the arrange group, which
// pickUpArrangeGroup() reads when a window opens.
void GroupView::switchToGroup(int group)
{
    MessageBus::instance().post(Messages::button, {{QStringLiteral("showGroup"), group},
                                                   {QStringLiteral("showButton"), -1}});
    m_info.setArrangeGroup(group);
}

// Appends copies at the end of the group. The result is true even for a group that does not exist,
// in which case nothing is written.
bool GroupView::dropButtons(const QList<ButtonData>& buttons, int group)
{
    if (group < 0 || group >= m_info.groups().size())
        return true;
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[group].buttons.append(buttons); },
                        Info::GroupsChange::Reshape);
    // Has to follow the update, so that the trigger lists are rebuilt from the new groups.
    m_info.updateWatchLists();
    return true;
}

void GroupView::moveGroups(const std::set<int>& from, int to)
{
    // Works on a copy, so a refused move leaves the store and its generation alone. `to` counts
    // positions before the move: with A B C D, moving 0 to 3 gives B C A D.
    QList<GroupData> groups = m_info.groups();
    if (!moveOffsets(groups, from, to))
        return;
    m_info.updateGroups([&](QList<GroupData>& all) { all = std::move(groups); },
                        Info::GroupsChange::Reshape);
    m_info.updateWatchLists();
}

void GroupView::moveButtons(const std::set<int>& from, int to)
{
    const QList<ButtonData>* shown = shownButtons();
    if (!shown)
        return;
    QList<ButtonData> buttons = *shown;
    if (!moveOffsets(buttons, from, to))
        return;
    // shownButtons() has just confirmed that this index names a group, so all[g] exists.
    const int g = m_groupNum;
    m_info.updateGroups([&](QList<GroupData>& all) { all[g].buttons = std::move(buttons); },
                        Info::GroupsChange::Reshape);
    m_info.updateWatchLists();
}

QMimeData* GroupView::groupDragData(int row) const
{
    if (row < 0 || row >= m_info.groups().size())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(groupRowMimeType, rowData(m_info.groupsGeneration(), row, row));
    return data;
}

QMimeData* GroupView::buttonDragData(int row) const
{
    const QList<ButtonData>* shown = shownButtons();
    if (!shown || row < 0 || row >= shown->size())
        return nullptr;
    auto* data = new QMimeData;
    // Two forms in one drag: the button itself, which dropOnGroups() copies, and the row
    // reference, which dropOnButtons() needs for reordering.
    data->setData(ButtonDrag::mimeType, ButtonDrag::toData(shown->at(row)));
    data->setData(buttonRowMimeType, rowData(m_info.groupsGeneration(), m_groupNum, row));
    return data;
}

Qt::DropAction GroupView::dropOnGroups(const QMimeData* data, int row, int insertBefore,
                                       QObject* source, bool drop)
{
    if (!data)
        return Qt::IgnoreAction;
    // A group row is settled in this branch, accepted or refused, and never goes on to the copying
    // below.
    if (data->hasFormat(groupRowMimeType)) {
        const std::optional<RowRef> ref = parseRow(data, groupRowMimeType);
        // Row numbers from another window's list or from an older state of the store are refused.
        if (source != m_groupList || !ref || ref->generation != m_info.groupsGeneration() ||
            ref->row < 0 || ref->row >= m_info.groups().size())
            return Qt::IgnoreAction;
        if (drop)
            moveGroups({ref->row}, insertBefore);
        return Qt::MoveAction;
    }
    if (row < 0 || row >= m_info.groups().size() || !data->hasFormat(ButtonDrag::mimeType))
        return Qt::IgnoreAction;
    // Decoded during the drag too, so unreadable data is refused before the button is released.
    // The source is not checked: a button in this format is copied wherever it comes from.
    Expected<ButtonData> button = ButtonDrag::fromData(data->data(ButtonDrag::mimeType));
    if (!button)
        return Qt::IgnoreAction;
    if (drop)
        dropButtons({*button}, row);
    return Qt::CopyAction;
}

Qt::DropAction GroupView::dropOnButtons(const QMimeData* data, int insertBefore, QObject* source,
                                        bool drop)
{
    const std::optional<RowRef> ref = parseRow(data, buttonRowMimeType);
    const QList<ButtonData>* shown = shownButtons();
    // The group is compared as well, since another group may have come on show after the drag
    // began, and the row would then point into the wrong list.
    if (source != m_buttonList || !ref || !shown || ref->generation != m_info.groupsGeneration() ||
        ref->group != m_groupNum || ref->row < 0 || ref->row >= shown->size())
        return Qt::IgnoreAction;
    if (drop)
        moveButtons({ref->row}, insertBefore);
    return Qt::MoveAction;
}

void GroupView::pickUpArrangeGroup()
{
    m_groupNum = m_info.arrangeGroup();
    m_selectedGroup = m_info.arrangeGroup();
    refresh();
}

void GroupView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        onAppear();
    }
}

void GroupView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising, and do not count as
    // closing. Neither flag is ever reset, so one window object serves a single opening.
    if (m_appeared && !m_disappeared && !event->spontaneous()) {
        m_disappeared = true;
        onDisappear();
    }
}

void GroupView::onAppear()
{
    removeTitlebarButtons(QStringLiteral("Arrange Groups & Buttons"));
    // Until this fires, group 0 is shown with none selected. With `this` as context the call is
    // dropped if the window is destroyed first.
    QTimer::singleShot(100, this, [this] { pickUpArrangeGroup(); });
    logLine(QStringLiteral("GroupView Appeared"));
    m_info.setDisableMain(true);
}

void GroupView::onDisappear()
{
    logLine(QStringLiteral("GroupView Dissappeared"));
    m_info.setDisableMain(false);
}
