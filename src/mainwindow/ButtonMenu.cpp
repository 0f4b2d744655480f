/*
 * Builds the context menu of one button and carries out its entries. The constructor records the
 * shown group as the target; model() wraps each operation with on(), which checks that target
 * again before running it. Operations change the groups through Info::updateGroups, passing
 * Reshape when buttons are added or removed, and then call refreshButtonCount on the view. Those
 * that open a window first store in Info what the window is to work on.
 */
#include "mainwindow/ButtonMenu.h"

#include "appearance/AppColor.h"
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "model/UniqueButtonName.h"
#include "platform/Services.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"

#include <QPointer>
#include <optional>
#include <utility>

namespace {

// Favourite pair `n` as its text and button colour numbers, when both lists have an entry there
// and both are colours. The colour editor keeps the lists the same length; a file edited by hand
// may not.
std::optional<std::pair<qint64, qint64>> favoritePair(const SettingsData& settings, qsizetype n)
{
    // The shorter list sets the limit: with five text colours and three button colours, only pairs
    // 0 to 2 exist.
    if (n < 0 || n >= qMin(settings.favTextColors.size(), settings.favBackColors.size()))
        return std::nullopt;
    const qint64 text = settings.favTextColors.at(n);
    const qint64 back = settings.favBackColors.at(n);
    if (!ColorNumbers::isValid(text) || !ColorNumbers::isValid(back))
        return std::nullopt;
    return std::pair{text, back};
}

} // namespace

// The target is taken here, so the menu stays tied to the group shown at construction, not to the
// one shown when an entry is chosen.
ButtonMenu::ButtonMenu(MainView& view, Info& info, int index)
    : m_view(view), m_info(info), m_index(index), m_target(MenuTarget::current(view, info))
{
}

bool ButtonMenu::valid() const
{
    // The target check comes first; after it, the index is compared with the group's present
    // number of buttons.
    return m_target.stillCurrent(m_view, m_info) && m_index >= 0 && m_index < shownButtons().size();
}

const QList<ButtonData>& ButtonMenu::shownButtons() const
{
    // The function returns a reference, so the empty result must outlive the call; hence the
    // static list.
    static const QList<ButtonData> none;
    const QList<GroupData>& groups = m_info.groups();
    if (m_target.group < 0 || m_target.group >= groups.size())
        return none;
    return groups.at(m_target.group).buttons;
}

std::function<void()> ButtonMenu::on(std::function<void(ButtonMenu&)> operation) const
{
    // The menu acts after it closed; by then the window may be gone.
    QPointer<MainView> view(&m_view);
    // Unlike the view, Info is held by a plain pointer without a check, so it must outlive every
    // action made here.
    Info* info = &m_info;
    const int index = m_index;
    const MenuTarget target = m_target;
    return [view, info, index, target, operation] {
        if (!view)
            return;
        ButtonMenu menu(*view, *info, index);
        // The constructor has just recorded the present state as target. Putting the old one back
        // is what lets valid() notice a change since the menu was built; without this line the
        // group check would compare the present with itself.
        menu.m_target = target;
        if (menu.valid())
            operation(menu);
    };
}

MenuModel ButtonMenu::model() const
{
    const QList<ButtonData>& buttons = shownButtons();
    const QString name = buttons.value(m_index).name;
    const auto described = [&name](const char* prefix) {
        return QString::fromUtf8(prefix) + QStringLiteral(" '") + name + QStringLiteral("' button");
    };
    // A group keeps at least one button, so deleting and moving need two. Copying takes nothing
    // away and stays enabled.
    const bool canLose = buttons.size() >= 2;

    MenuModel menu;
    menu.addEntry(QStringLiteral("New button"), QStringLiteral("Create a new button"),
                  on([](ButtonMenu& m) { m.newButton(); }));
    menu.addEntry(QStringLiteral("Edit button"), described("Edit the"),
                  on([](ButtonMenu& m) { m.openButtonEditor(); }));
    menu.addEntry(QStringLiteral("Delete button"), described("Delete the"),
                  on([](ButtonMenu& m) { m.deleteButton(); }), canLose);
    menu.addDivider();
    menu.addSubmenu(QStringLiteral("Move to group"), described("Move the"), groupList(true),
                    canLose);
    menu.addSubmenu(QStringLiteral("Copy to group"), described("Copy the"), groupList(false));
    menu.addDivider();
    menu.addEntry(QStringLiteral("Button size & columns"),
                  QStringLiteral("Change button size and columns"),
                  on([](ButtonMenu& m) { m.openSizeWindow(); }));
    menu.addSubmenu(QStringLiteral("Button color"), QStringLiteral("Change text and button color"),
                    colorList());
    menu.addDivider();
    menu.addEntry(QStringLiteral("Cancel"), QStringLiteral("Close button menu"));
    return menu;
}

MenuModel ButtonMenu::groupList(bool move) const
{
    MenuModel list;
    const QList<GroupData>& groups = m_info.groups();
    // The smaller of the view's count and the real list size keeps the index inside the list when
    // the two differ.
    const int count = qMin(m_view.numGroup(), int(groups.size()));
    for (int g = 0; g < count; ++g) {
        // Moving to the button's own group is disabled, but copying there is allowed and makes a
        // renamed duplicate.
        const bool enabled = !move || g != m_target.group;
        list.addEntry(groups.at(g).name, QString(), on([g, move](ButtonMenu& m) {
                          if (move)
                              m.moveButton(g);
                          else
                              m.copyButton(g);
                      }),
                      enabled);
    }
    return list;
}

MenuModel ButtonMenu::colorList() const
{
    MenuModel list;
    const SettingsData& settings = m_info.settings();
    const qsizetype pairs = qMin(settings.favTextColors.size(), settings.favBackColors.size());
    const QList<AppColor>& palette = appColors();
    for (qsizetype n = 0; n < pairs; ++n) {
        // Skipped pairs leave gaps in the numbering: if the second of three is unusable, the
        // entries are #1 and #3. The action captures the list position n, not the row in the menu,
        // so it still finds its pair.
        const auto pair = favoritePair(settings, n);
        if (!pair)
            continue;
        list.addEntry(palette.at(pair->first).name + QStringLiteral(" on ") +
                          palette.at(pair->second).name,
                      QStringLiteral("Favorite color #") + QString::number(n + 1),
                      on([n](ButtonMenu& m) { m.applyFavoriteColor(int(n)); }));
    }
    list.addDivider();
    list.addEntry(QStringLiteral("Color editor"), QStringLiteral("Open button color editor"),
                  on([](ButtonMenu& m) { m.openColorEditor(); }));
    return list;
}

// Appends the button before the editor opens, because the editor is told only a group and an
// index. If the editor does not open, the button is taken out again.
void ButtonMenu::newButton()
{
    const int group = m_target.group;
    ButtonData button;
    button.name = uniqueButtonName(shownButtons(), QStringLiteral("New"));
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[group].buttons.append(button); },
                        Info::GroupsChange::Reshape);
    m_view.refreshButtonCount();
    // The button was appended, so it is the last one: a group that had four buttons now has it at
    // index 4.
    const int index = int(shownButtons().size()) - 1;
    m_info.setEditGroup(group);
    m_info.setEditButton(index);
    m_info.setEditNew(true);
    // Set before the window opens; the failure path below has to reset it, or the main window
    // would stay disabled.
    m_info.setDisableMain(true);
    if (openWindow(SceneId::editor))
        return;
    // No editor to take the button over: leave as the editor leaves an unsaved new button.
    const quint64 generation = m_info.groupsGeneration();
    m_info.setDisableMain(false);
    // The generation was read before setDisableMain(false). If it differs now, the groups were
    // replaced or reshaped during that call and the index may name another button, so nothing is
    // removed.
    if (m_info.groupsGeneration() == generation && index < shownButtons().size()) {
        m_info.updateGroups(
            [&](QList<GroupData>& groups) { groups[group].buttons.removeAt(index); },
            Info::GroupsChange::Reshape);
        m_view.refreshButtonCount();
    }
}

void ButtonMenu::openButtonEditor()
{
    // The position and the flag for an existing button are stored before the editor is opened.
    m_info.setEditGroup(m_target.group);
    m_info.setEditButton(m_index);
    m_info.setEditNew(false);
    m_info.setDisableMain(true);
    if (!openWindow(SceneId::editor))
        m_info.setDisableMain(false);
}

void ButtonMenu::deleteButton()
{
    // The size is tested here as well as in the menu, since this method can also be called
    // directly. Without a dialog service nothing can be confirmed, so nothing is deleted.
    Dialogs* dialogs = services().dialogs;
    if (!dialogs || shownButtons().size() < 2)
        return;
    const QString title = QStringLiteral("Are you sure you want to delete the ") +
                          shownButtons().at(m_index).name + QStringLiteral(" button?");
    if (!dialogs->confirm(title, QStringLiteral("Delete")))
        return;
    // While it asked, another group may have been shown or the buttons reshaped: the index may
    // no longer name the button in the question.
    if (!valid() || shownButtons().size() < 2)
        return;
    const int group = m_target.group;
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[group].buttons.removeAt(m_index); },
                        Info::GroupsChange::Reshape);
    m_view.refreshButtonCount();
    m_info.updateWatchLists();
    m_info.saveDataFile();
}

void ButtonMenu::moveButton(int toGroup)
{
    const int from = m_target.group;
    if (toGroup < 0 || toGroup >= m_info.groups().size() || toGroup == from ||
        shownButtons().size() < 2)
        return;
    // A copy is needed because the original is removed from its list below.
    ButtonData button = shownButtons().at(m_index);
    // The name only has to be unique in the destination group, so a button may be renamed by the
    // move.
    button.name = uniqueButtonName(m_info.groups().at(toGroup).buttons, button.name);
    m_info.updateGroups(
        [&](QList<GroupData>& groups) {
            // The two groups differ, as checked above, so the append does not shift m_index in the
            // source group.
            groups[toGroup].buttons.append(button);
            groups[from].buttons.removeAt(m_index);
        },
        Info::GroupsChange::Reshape);
    m_view.refreshButtonCount();
    m_info.updateWatchLists();
}

void ButtonMenu::copyButton(int toGroup)
{
    // No test for the button's own group or for a minimum size: a copy leaves the source as it
    // was.
    if (toGroup < 0 || toGroup >= m_info.groups().size())
        return;
    ButtonData button = shownButtons().at(m_index);
    button.name = uniqueButtonName(m_info.groups().at(toGroup).buttons, button.name);
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[toGroup].buttons.append(button); },
                        Info::GroupsChange::Reshape);
    m_view.refreshButtonCount();
}

void ButtonMenu::openSizeWindow()
{
    m_info.setSizeGroup(m_target.group);
    openWindow(SceneId::size);
}

void ButtonMenu::applyFavoriteColor(int pair)
{
    // The pair is looked up again, because the settings may have changed since the menu was built.
    // A pair that is gone or no longer valid changes nothing.
    const auto colors = favoritePair(m_info.settings(), pair);
    if (!colors)
        return;
    const int group = m_target.group;
    // Reshape is not passed: only two colour numbers change, and every button keeps its index.
    m_info.updateGroups([&](QList<GroupData>& groups) {
        ButtonData& button = groups[group].buttons[m_index];
        button.textColor = colors->first;
        button.backColor = colors->second;
    });
}

void ButtonMenu::openColorEditor()
{
    // Tells the colour editor which button to work on. As with the button editor, the main window
    // is enabled again if the window does not open.
    m_info.setEditGroup(m_target.group);
    m_info.setEditButton(m_index);
    m_info.setDisableMain(true);
    if (!openWindow(SceneId::color))
        m_info.setDisableMain(false);
}
