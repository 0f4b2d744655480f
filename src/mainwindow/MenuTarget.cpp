/*
 * Captures the shown group's number with the groups generation, and later confirms that both still
 * hold.
 */
#include "mainwindow/MenuTarget.h"

#include "mainwindow/MainView.h"
#include "model/Info.h"

MenuTarget MenuTarget::current(const MainView& view, const Info& info)
{
    return {view.groupNum(), info.groupsGeneration()};
}

bool MenuTarget::stillCurrent(const MainView& view, const Info& info) const
{
    // The range test also refuses a group number that was already out of range when captured.
    return view.groupNum() == group && info.groupsGeneration() == generation && group >= 0 &&
           group < info.groups().size();
}
