#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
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

    // Runs once, after the windows that open at launch are open. `statusMenuEntries` (the status
    // menu's entries after "Settings") follow "Search" and "Settings" in the title label's menu
    // while the desktop has no status area to show that menu: from the start when
    // `haveStatusArea` is false, and whenever services().statusAreaWatch reports the status
    // area gone, until it reports one back.
    void applicationDidFinishLaunching(bool haveStatusArea = true,
                                       const QList<QAction*>& statusMenuEntries = {});
    // A status area came (true) or went: the title label's menu follows.
    void statusAreaChanged(bool present);

    void showSearch();
    void showSettings();
    // Another application (or this one) became active: empties the typed text.
    void appDidActivate(const QString& applicationName);
    // Sends "RollupMessage" and "UnrollMessage" (reset false) alternately.
    void titleDoubleClick();
    // A click on one of the program's notifications: opens its link when it is a web address.
    void notificationClicked(const QString& link);

private:
    // Adds the status menu's entries to the title label's menu, or takes them out again.
    void offerStatusMenuEntries(bool offer);

    QList<QPointer<QAction>> m_statusMenuEntries;
};
