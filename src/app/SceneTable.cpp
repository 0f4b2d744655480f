/*
 * Holds the fixed properties of the program's windows as one constant table and turns it into
 * Scene objects. sceneTable() copies each row into a Scene and adds the factory that factoryFor()
 * picks by identifier; registerSceneTable() hands the results to Scenes. Registering builds no
 * view here: a view is made when its factory is called. The factories refer to the Info they were
 * given, so it must outlive them.
 */
#include "app/SceneTable.h"

#include "appearance/ButtonView.h"
#include "appearance/ColorView.h"
#include "appearance/GroupView.h"
#include "editor/EditView.h"
#include "mainwindow/HintView.h"
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "search/SearchView.h"
#include "settings/AboutView.h"
#include "settings/SettingsView.h"

namespace {

using Launch = Scene::Launch;
using Resize = Scene::Resizability;
using Style = Scene::Style;

struct Row
{
    // A reference to the string in SceneId, not a copy; the text is first read when sceneTable()
    // runs.
    const QString& identifier;
    const char* title;
    Launch launch;
    Resize resizability;
    Style style;
    // Separate from resizability: the size and arrange rows are both ContentSize, yet only arrange
    // lets the user resize.
    bool userResizable;
    bool userClosable;
    bool firstClickActs;
    bool roundedClip;
    bool centerOnAppear;
};

// clang-format off
const Row rows[] = {
//   identifier         title                        launch                         resizability              style                 resize close  click  clip   centre
    {SceneId::main,     "Zembrane",                  Launch::PresentedWhenShowOnStart, Resize::ContentSize,    Style::OwnTitleBar,    false, true,  false, true,  false},
    {SceneId::settings, "Zembrane Settings",         Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       false, true,  true,  false, true},
    {SceneId::about,    "About Zembrane",            Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       false, true,  true,  true,  true},
    {SceneId::hint,     "Zembrane Hint",             Launch::Suppressed,            Resize::ContentSize,        Style::HiddenTitleBar, false, false, true,  false, false},
    {SceneId::editor,   "Edit Button",               Launch::Suppressed,            Resize::ContentMinimumSize, Style::Standard,       true,  true,  true,  false, false},
    {SceneId::size,     "Button settings",           Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       false, true,  false, false, true},
    {SceneId::arrange,  "Arrange Groups & Buttons",  Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       true,  true,  false, false, true},
    {SceneId::search,   "Button Search",             Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       true,  true,  true,  false, true},
    {SceneId::color,    "Button Color",              Launch::Suppressed,            Resize::ContentSize,        Style::Standard,       true,  true,  true,  false, true},
};
// clang-format on

// The view of each window of the table, built on `info`.
std::function<QWidget*()> factoryFor(const QString& identifier, Info& info)
{
    // Each call of a returned function makes a new view. The lambdas capture info by reference, so
    // they stay small but must not be called after it is gone.
    if (identifier == SceneId::main)
        return [&info] { return new MainView(info); };
    if (identifier == SceneId::hint)
        return [&info] { return new HintView(info); };
    if (identifier == SceneId::settings)
        return [&info] { return new SettingsView(info); };
    // The one view here that needs no Info, so its lambda captures nothing.
    if (identifier == SceneId::about)
        return [] { return new AboutView; };
    if (identifier == SceneId::editor)
        return [&info] { return new EditView(info); };
    if (identifier == SceneId::search)
        return [&info] { return new SearchView(info); };
    if (identifier == SceneId::size)
        return [&info] { return new ButtonView(info); };
    if (identifier == SceneId::arrange)
        return [&info] { return new GroupView(info); };
    if (identifier == SceneId::color)
        return [&info] { return new ColorView(info); };
    // An empty function for an identifier without a branch above. A new row in the table needs a
    // branch here too, or its scene has no view to build.
    return {};
}

} // namespace

QList<Scene> sceneTable(Info& info)
{
    QList<Scene> scenes;
    for (const Row& r : rows) {
        Scene s;
        s.identifier = r.identifier;
        s.title = QString::fromUtf8(r.title);
        s.factory = factoryFor(r.identifier, info);
        // This and userMinimizable are the same for every window, so they are set here instead of
        // taking a column in the table.
        s.floating = true;
        s.launch = r.launch;
        s.resizability = r.resizability;
        s.style = r.style;
        s.userMinimizable = false;
        // For the editor row this gives true together with ContentMinimumSize, while the main row
        // gives false with ContentSize.
        s.userResizable = r.userResizable;
        s.userClosable = r.userClosable;
        s.firstClickActs = r.firstClickActs;
        s.roundedClip = r.roundedClip;
        s.centerOnAppear = r.centerOnAppear;
        scenes.append(s);
    }
    return scenes;
}

void registerSceneTable(Info& info)
{
    // Scenes are registered in row order, main first. ZembraneApp::main does this before it opens
    // the first window, since openWindow() names a window by its identifier.
    for (const Scene& s : sceneTable(info))
        Scenes::registerScene(s);
}
