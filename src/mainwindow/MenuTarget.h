#pragma once

#include <QtGlobal>

class Info;
class MainView;

// What a menu entry, an alert or a confirmation was opened for: the shown group and the
// generation of the groups at that moment. When either has changed by the time it acts (a
// trigger's "{Group ...}" command, a restore, a reshaping elsewhere), its indexes may name
// something else, and it does nothing.
struct MenuTarget
{
    int group = 0;
    quint64 generation = 0;

    static MenuTarget current(const MainView& view, const Info& info);
    bool stillCurrent(const MainView& view, const Info& info) const;
};
