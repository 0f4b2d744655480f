#include "app/ZembraneApp.h"

#include "app/AppDelegate.h"
#include "app/AppQuit.h"
#include "app/MenuBarItem.h"
#include "app/PlatformServices.h"
#include "app/QuitOnSignal.h"
#include "app/SceneTable.h"
#include "app/SingleCopy.h"
#include "editor/FuncList.h"
#include "mainwindow/HintView.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "shell/NoFocusRingStyle.h"
#include "shell/Scenes.h"
#include "shell/WindowHelpers.h"
#include "typing/KeyTables.h"
#include "typing/TriggerMatcher.h"
#include "typing/Variables.h"

#include <QApplication>
#include <csignal>
#include <optional>

bool ZembraneApp::opensMainWindowAtLaunch(const Info& info, bool haveStatusArea)
{
    // Without a status area the window is the only way to reach the program.
    return info.settings().showOnStart || !haveStatusArea;
}

void ZembraneApp::saveIfChanged(Info& info)
{
    if (info.isDirty())
        info.saveDataFile();
}

int ZembraneApp::main(int argc, char** argv)
{
    // Before anything else: a reader of the log that goes away (a closed pipe) costs only the
    // lines it misses, not the program and its unsaved changes.
    std::signal(SIGPIPE, SIG_IGN);
    // A logout during start-up quits as well.
    QuitOnSignal::installHandlers();
    // Qt's X11 platform, also under XWayland: the program works with X11 windows and keys.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QuitOnSignal quitOnSignal([] { AppQuit::request(Quitting::Cause::signal); });

    // A second start shows the running copy's main window and ends, before it reads anything.
    SingleCopy singleCopy;
    if (Quitting::requested() || !singleCopy.claim())
        return 0;
    bool launched = false;
    bool showWhenLaunched = false;
    QObject::connect(&singleCopy, &SingleCopy::showRequested, [&] {
        if (Quitting::requested())
            return; // on its way out: no window opens any more
        if (launched)
            openWindow(SceneId::main);
        else
            showWhenLaunched = true;
    });

    // Before the first window, the alerts of the load included.
    NoFocusRingStyle::install();
    AppDelegate delegate;
    PlatformServices platform(delegate);

    logLine(QStringLiteral("App init"));
    if (!sharedInfo)
        sharedInfo = new Info;
    // The matcher follows every rebuild of the trigger lists, from the first one on.
    TriggerMatcher matcher(sharedInfo);
    HintView::serve(matcher);

    const QString dataFile = sharedInfo->dataFileURL();
    sharedInfo->loadData(dataFile);

    // A quit asked for during the load (its alerts included) skips the rest of the start-up.
    std::optional<MenuBarItem> menuBarItem;
    if (!Quitting::requested()) {
        loadFuncList();
        buildKeyboardLayoutTable();
        sharedInfo->updateWatchLists();

        registerSceneTable(*sharedInfo);
        // A variable's input dialog is shown only while the main window exists, which comes
        // forward.
        setVariableInputWindowCheck([] {
            QWidget* main = findWindow(SceneId::main);
            if (!main)
                return false;
            main->raise();
            return true;
        });
        menuBarItem.emplace();
        const bool haveStatusArea = menuBarItem->show();
        if (!haveStatusArea)
            logLine(
                QStringLiteral("No status area on this desktop: the main window opens at launch"));
        if (opensMainWindowAtLaunch(*sharedInfo, haveStatusArea) || showWhenLaunched)
            openWindow(SceneId::main);
        // Without a status area its menu's entries would be out of reach: the title label's
        // menu offers them, for as long as there is none.
        delegate.applicationDidFinishLaunching(haveStatusArea, menuBarItem->entriesAfterSettings());
        launched = true;
    }

    const int rc = Quitting::requested() ? 0 : app.exec();
    AppQuit::finish(*sharedInfo);
    Scenes::clear();
    return rc;
}
