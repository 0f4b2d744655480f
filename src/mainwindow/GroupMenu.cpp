/*
 * Builds the group menu and carries out its entries: creating, renaming, deleting, exporting,
 * importing and arranging groups. Each entry makes a fresh GroupMenu when chosen, so it works on
 * the group shown at that moment. Operations that ask the user something about an existing group
 * note the group and the groups' generation first and stop if these no longer fit after the
 * answer. Those that change the groups here save the data file at the end.
 */
#include "mainwindow/GroupMenu.h"

#include "mainwindow/ExportFileName.h"
#include "mainwindow/MainView.h"
#include "mainwindow/MenuTarget.h"
#include "model/Info.h"
#include "platform/Alerts.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"
#include "shell/WindowHelpers.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace {

// Each entry works on the window as it is when the entry is chosen; a closed window gets
// nothing.
std::function<void()> on(MainView& view, Info& info, void (GroupMenu::*operation)())
{
    // The view is guarded because it may be destroyed while the menu is open. Info is captured by
    // reference and not checked, so it must outlive the action.
    QPointer<MainView> guard(&view);
    return [guard, &info, operation] {
        if (guard) {
            GroupMenu menu(*guard, info);
            (menu.*operation)();
        }
    };
}

// Gives no value when there is no dialog service, when the user cancels, and when the answer is
// blank, so callers need a single check.
std::optional<QString> askGroupName(const QString& title, const QString& message,
                                    const QString& current)
{
    Dialogs* dialogs = services().dialogs;
    if (!dialogs)
        return std::nullopt;
    Dialogs::TextPrompt prompt;
    prompt.windowTitle = title;
    prompt.message = title;
    prompt.information = message;
    prompt.defaultText = current;
    prompt.placeholder = QStringLiteral("Group name");
    prompt.requireText = true;
    std::optional<QString> answer = dialogs->askText(prompt);
    if (!answer)
        return std::nullopt;
    // Outer spaces are dropped, so " Work " becomes "Work" and an answer of spaces alone counts as
    // none.
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// The panels belong to the main window: without it they do not open.
bool mainWindowExists()
{
    return findWindow(SceneId::main) != nullptr;
}

} // namespace

MenuModel GroupMenu::model() const
{
    const QList<GroupData>& groups = m_info.groups();
    // value() gives a default record for a number outside the list, so the labels then show an
    // empty name instead of reading past the end.
    const QString name = groups.value(m_view.groupNum()).name;
    MenuModel share;
    share.addEntry(QStringLiteral("Export group"),
                   QStringLiteral("Export '") + name + QStringLiteral("' group to file"),
                   on(m_view, m_info, &GroupMenu::exportGroup));
    share.addEntry(QStringLiteral("Import group"), QStringLiteral("Import group from file"),
                   on(m_view, m_info, &GroupMenu::importGroup));

    MenuModel menu;
    menu.addEntry(QStringLiteral("New group"), QStringLiteral("Create a new group"),
                  on(m_view, m_info, &GroupMenu::newGroup));
    menu.addEntry(QStringLiteral("Rename group"),
                  QStringLiteral("Rename the '") + name + QStringLiteral("' group"),
                  on(m_view, m_info, &GroupMenu::renameGroup));
    // Deleting needs two groups, so that one is left to show; deleteGroup tests this again.
    menu.addEntry(QStringLiteral("Delete group"),
                  QStringLiteral("Delete the '") + name + QStringLiteral("' group"),
                  on(m_view, m_info, &GroupMenu::deleteGroup), groups.size() >= 2);
    menu.addDivider();
    menu.addSubmenu(QStringLiteral("Share"), QStringLiteral("Import or export group"), share);
    menu.addEntry(QStringLiteral("Arrange"), QStringLiteral("Arrange groups & buttons"),
                  on(m_view, m_info, &GroupMenu::arrange));
    menu.addDivider();
    menu.addEntry(QStringLiteral("Cancel"), QStringLiteral("Close group menu"));
    return menu;
}

void GroupMenu::newGroup()
{
    const std::optional<QString> name = askGroupName(
        QStringLiteral("Create a new group"),
        QStringLiteral("Please enter a name for the new group."), QStringLiteral("New"));
    if (name)
        addGroup(*name);
}

// Creates the group from the shown one: it takes over both stored window rectangles and starts
// with a single button, so it is never empty.
void GroupMenu::addGroup(const QString& name)
{
    const int shown = m_view.groupNum();
    if (shown < 0 || shown >= m_info.groups().size())
        return;
    // The stored frame may be older than the window's present position. Writing it back first
    // makes the new group inherit where the window stands now. This is done only if this view is
    // the registered main window and is visible.
    if (findWindow(SceneId::main) == &m_view && m_view.isVisible()) {
        const Rect frame = m_view.storedFrame();
        m_info.updateGroups([&](QList<GroupData>& groups) { groups[shown].winRect = frame; });
    }
    // This reference is taken after the frame update and last used before the append, since
    // changing the list may move its elements.
    const GroupData& from = m_info.groups().at(shown);
    GroupData group(name);
    group.winRect = from.winRect;
    group.editRect = from.editRect;
    ButtonData button;
    button.name = QStringLiteral("New");
    button.hint = QStringLiteral("Right click to edit");
    group.buttons.append(button);
    m_info.updateGroups([&](QList<GroupData>& groups) { groups.append(group); },
                        Info::GroupsChange::Reshape);
    // The new group is the last one, whatever the window counted before.
    const int count = int(m_info.groups().size());
    // Indices start at 0, so with four groups after the append the new one is number 3.
    m_view.selectGroup(count - 1, true);
    m_view.setNumGroup(count);
    m_info.saveDataFile();
}

void GroupMenu::renameGroup()
{
    // Records the group and the generation before the prompt opens. Afterwards only the generation
    // is compared: if another group was merely shown meanwhile, the index still names the group
    // the prompt was about.
    const MenuTarget target = MenuTarget::current(m_view, m_info);
    if (target.group < 0 || target.group >= m_info.groups().size())
        return;
    const std::optional<QString> name = askGroupName(
        QStringLiteral("Rename a group"), QStringLiteral("Please enter a new name for the group."),
        m_info.groups().at(target.group).name);
    // The groups were replaced or reshaped meanwhile: the index may name another group now.
    if (!name || m_info.groupsGeneration() != target.generation)
        return;
    // Only the name changes and no index shifts, so Reshape is not passed.
    m_info.updateGroups([&](QList<GroupData>& groups) { groups[target.group].name = *name; });
    m_info.saveDataFile();
}

void GroupMenu::deleteGroup()
{
    // Taken before the question, so that the answer can be checked against the group it named.
    // Stricter than renaming: showing another group meanwhile also cancels the deletion.
    const MenuTarget target = MenuTarget::current(m_view, m_info);
    const QList<GroupData>& groups = m_info.groups();
    Dialogs* dialogs = services().dialogs;
    if (!dialogs || groups.size() < 2 || target.group < 0 || target.group >= groups.size())
        return;
    const QString title = QStringLiteral("Are you sure you want to delete the ") +
                          groups.at(target.group).name + QStringLiteral(" group?");
    if (!dialogs->confirm(title, QStringLiteral("Delete")))
        return;
    // While it asked, another group may have been shown or the groups replaced: the user
    // confirmed the deletion of the one named in the question, which the index may no longer be.
    if (!target.stillCurrent(m_view, m_info) || m_info.groups().size() < 2)
        return;
    // The size was tested again just above, so at least one group remains.
    m_info.updateGroups([&](QList<GroupData>& all) { all.removeAt(target.group); },
                        Info::GroupsChange::Reshape);
    // The view gets the reduced count first and then shows group 0, which exists whichever group
    // was deleted.
    m_view.setNumGroup(int(m_info.groups().size()));
    m_view.selectGroup(0, false);
    m_info.updateWatchLists();
    m_info.saveDataFile();
}

void GroupMenu::exportGroup()
{
    // The number, name and generation are all read before the panel opens, so the export keeps to
    // the group it was started for.
    const int group = m_view.groupNum();
    Dialogs* dialogs = services().dialogs;
    if (!dialogs || group < 0 || group >= m_info.groups().size() || !mainWindowExists())
        return;
    const QString name = m_info.groups().at(group).name;
    const quint64 generation = m_info.groupsGeneration();
    const std::optional<QString> path = dialogs->savePath(QStringLiteral("Select export location"),
                                                          exportFileName(name), QDir::homePath());
    if (!path) {
        logLine(QStringLiteral("Panel cancelled."));
        return;
    }
    // After a replacement or reshaping the number may name another group, whose contents would end
    // up under this one's name, so nothing is written.
    if (m_info.groupsGeneration() != generation)
        return;
    // When the export reports failure the method ends here, and the completion alert is not shown.
    if (!m_info.exportGroup(group, *path))
        return;
    showAlert(QStringLiteral("Export complete"),
              name + QStringLiteral(" group exported to ") +
                  QUrl::fromLocalFile(*path).toString(QUrl::FullyEncoded));
}

void GroupMenu::importGroup()
{
    Dialogs* dialogs = services().dialogs;
    if (!dialogs || !mainWindowExists())
        return;
    // No generation is noted here, because an import does not depend on the index of an existing
    // group.
    const std::optional<QString> path =
        dialogs->openPath(QStringLiteral("Select import file"), QDir::homePath());
    if (!path) {
        logLine(QStringLiteral("Panel cancelled."));
        return;
    }
    logLine(QStringLiteral("Selected file: ") + *path);
    // A failed import leaves the view's count and selection alone and saves nothing.
    if (!m_info.importGroup(*path))
        return;
    // The imported group is the last one, whatever the window counted before.
    const int count = int(m_info.groups().size());
    // The view learns the new count before the last group is selected; with three groups after the
    // import, that is number 2.
    m_view.setNumGroup(count);
    m_view.selectGroup(count - 1, true);
    m_info.updateWatchLists();
    m_info.saveDataFile();
}

void GroupMenu::arrange()
{
    // The shown group's number is stored before the window opens, so it is there when the window
    // starts.
    m_info.setArrangeGroup(m_view.groupNum());
    openWindow(SceneId::arrange);
}
