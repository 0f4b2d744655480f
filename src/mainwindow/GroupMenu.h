#pragma once

#include "shell/MenuModel.h"

class Info;
class MainView;

// The context menu of the group name in the main window's header, and what its entries do:
// new, rename and delete the shown group, export it to a group file or import one, and open the
// arrange window. New, rename, delete and import save the data file at once.
class GroupMenu
{
public:
    GroupMenu(MainView& view, Info& info) : m_view(view), m_info(info) {}

    MenuModel model() const;

    // "New group" and "Rename group": ask for the name (OK stays disabled while it is blank),
    // then add or rename.
    void newGroup();
    void renameGroup();
    void addGroup(const QString& name);
    // "Delete group": asks, then deletes the group that was shown when it asked.
    void deleteGroup();
    void exportGroup();
    void importGroup();
    void arrange();

private:
    MainView& m_view;
    Info& m_info;
};
