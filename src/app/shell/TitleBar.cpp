#include "app/shell/TitleBar.h"

#include <QMenu>

namespace {
std::function<void()>& action()
{
    static std::function<void()> a;
    return a;
}
} // namespace

namespace TitleBar {

QMenu* titleMenu()
{
    static QMenu* menu = new QMenu; // lives for the process, like the label it belongs to
    return menu;
}

void doubleClicked()
{
    if (action())
        action()();
}

void setDoubleClickAction(std::function<void()> a)
{
    action() = std::move(a);
}

} // namespace TitleBar
