/*
 * Turns events from the title bar, the title menu, the status area and the switch between
 * applications into messages on the bus, menu changes and a reset of the typed text. The launch
 * method does the wiring: it connects the main window, fills the title menu and then starts the
 * two watches, whose callbacks lead back into this object, so it has to outlive them. Between
 * calls it keeps the status menu's entries and, in a global flag, what the last double click asked
 * for.
 */
#include "app/AppDelegate.h"

#include "app/SceneTable.h"
#include "mainwindow/MainView.h"
#include "mainwindow/TitleMenu.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "shell/WindowHelpers.h"
#include "typing/TriggerMatcher.h"

#include <QMenu>
#include <QUrl>

bool rolledUp = false;

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

void AppDelegate::applicationDidFinishLaunching(bool haveStatusArea,
                                                const QList<QAction*>& statusMenuEntries)
{
    logLine(QStringLiteral("applicationDidFinishLaunching"));
    // The background policy itself lives in the windows: every scene window is made with
    // Qt::WindowDoesNotAcceptFocus and shown without activating (Scenes); KeyboardFocusScope is
    // the switch for the windows and dialogs that need the keyboard.
    if (auto* main = qobject_cast<MainView*>(findWindow(SceneId::main)))
        connect(main, &MainView::titleBarDoubleClicked, this, &AppDelegate::titleDoubleClick);

    QMenu* menu = titleMenu();
    // A menu that already has entries is left alone, so a second call neither doubles them nor
    // records the status entries twice.
    if (menu->actions().isEmpty()) {
        menu->addAction(QStringLiteral("Search"), this, &AppDelegate::showSearch);
        menu->addAction(QStringLiteral("Settings"), this, &AppDelegate::showSettings);
        for (QAction* entry : statusMenuEntries)
            m_statusMenuEntries.append(entry);
        // Has to follow the loop, because the call reads the list filled there.
        if (!haveStatusArea)
            offerStatusMenuEntries(true);
    }
    if (StatusAreaWatch* watch = services().statusAreaWatch)
        watch->start([this](bool present) { statusAreaChanged(present); });

    if (ActiveWindowWatch* watch = services().activeWindowWatch)
        watch->start([this](const QString& name) { appDidActivate(name); });
}

void AppDelegate::statusAreaChanged(bool present)
{
    logLine(present ? QStringLiteral("A status area is back: the status menu offers Help, About "
                                     "Zembrane and Quit again")
                    : QStringLiteral("The status area is gone: the title menu offers Help, "
                                     "About Zembrane and Quit"));
    offerStatusMenuEntries(!present);
}

// Can be called repeatedly with the same value, as an entry already in the menu is not added
// again. Taking an entry out does not delete the action, so it can come back later.
void AppDelegate::offerStatusMenuEntries(bool offer)
{
    QMenu* menu = titleMenu();
    for (const QPointer<QAction>& entry : std::as_const(m_statusMenuEntries)) {
        if (!entry)
            continue; // went with the status menu
        if (!offer)
            menu->removeAction(entry);
        else if (!menu->actions().contains(entry))
            menu->addAction(entry);
    }
}

void AppDelegate::showSearch()
{
    logLine(QStringLiteral("search"));
    MessageBus::instance().post(Messages::search);
}

void AppDelegate::showSettings()
{
    logLine(QStringLiteral("settings"));
    MessageBus::instance().post(Messages::settings);
}

// Text typed in one application must not complete a shortcut in the next. Without a matcher the
// shared buffer is emptied directly.
void AppDelegate::appDidActivate(const QString& applicationName)
{
    logLine(QStringLiteral("Application activated: ") +
            (applicationName.isEmpty() ? QStringLiteral("Unknown") : applicationName));
    if (TriggerMatcher* matcher = TriggerMatcher::instance())
        matcher->resetTypedText();
    else
        typedText.clear();
}

// Starting from false, the first double click posts the roll-up and the second the unroll, then it
// begins again.
void AppDelegate::titleDoubleClick()
{
    if (rolledUp) {
        MessageBus::instance().post(Messages::unroll, {{QStringLiteral("reset"), false}});
        rolledUp = false;
    } else {
        MessageBus::instance().post(Messages::rollup);
        rolledUp = true;
    }
}

void AppDelegate::notificationClicked(const QString& link)
{
    // Only web addresses: a notification's link never starts a program or opens a local file.
    const QUrl url(link, QUrl::StrictMode);
    // Lower case makes the comparison below independent of how the link is written.
    const QString scheme = url.scheme().toLower();
    // A file: or mailto: link ends here, and so does a web address without a host.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (Opener* opener = services().opener)
        opener->openUrl(url);
}
