#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;

// The title-bar double click last asked for a roll-up.
extern bool rolledUp;

// The application's delegate: turns the program into a background program at launch and
// carries the actions of the main window's title bar and label menu, the activation of other
// applications and the clicks on the program's notifications.
//
// The roll-up hook: at launch the delegate connects MainView::titleBarDoubleClicked() of the
// main window, when that window is open, to titleDoubleClick(). A main window opened later in
// the run has no double-click action, as in the original program.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);

    // Runs once, after the windows that open at launch are open. `moreTitleEntries` follow
    // "Search" and "Settings" in the title label's menu: the status menu's own entries where
    // the desktop has no status area to show that menu.
    void applicationDidFinishLaunching(const QList<QAction*>& moreTitleEntries = {});

    void showSearch();
    void showSettings();
    // Another application (or this one) became active: empties the typed text.
    void appDidActivate(const QString& applicationName);
    // Sends "RollupMessage" and "UnrollMessage" (reset false) alternately.
    void titleDoubleClick();
    // A click on one of the program's notifications: opens its link when it is a web address.
    void notificationClicked(const QString& link);
};
