/*
 * Builds one object for each service interface in a single owned block and puts their addresses
 * into the global services() table, where the rest of the program finds them. The constructor
 * fills the table and links notification clicks to the delegate; the destructor empties it again.
 * Code that uses services() therefore depends on this object being alive, and the application
 * object has to exist before it is built.
 */
#include "app/PlatformServices.h"

#include "app/AppDelegate.h"
#include "app/QuitAwareDialogs.h"
#include "platform/Services.h"
#include "platform/desktop/DBusNotificationPermission.h"
#include "platform/desktop/DBusNotifier.h"
#include "platform/desktop/DBusStatusAreaWatch.h"
#include "platform/desktop/XdgAutostart.h"
#include "platform/qt/DesktopOpener.h"
#include "platform/qt/EventLoopSleeper.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/SystemClock.h"
#include "platform/x11/XActiveWindowWatch.h"
#include "platform/x11/XKeyPoster.h"
#include "platform/x11/XKeyWatch.h"
#include "platform/x11/XKeyboardLayout.h"
#include "platform/x11/XStatusAreaWatch.h"
#include "shell/DialogKeyboardFocus.h"
#include "shell/WindowHelpers.h"

#include <QCoreApplication>
#include <QObject>

struct PlatformServices::Owned
{
    // Members are built from top to bottom and destroyed in reverse, so dialogFocus must stay
    // above shownDialogs, and shownDialogs above dialogs, each of which keeps or uses the one
    // before.
    DialogKeyboardFocus dialogFocus;
    QtDialogs shownDialogs{dialogFocus};
    QuitAwareDialogs dialogs{shownDialogs};
    DBusNotifier notifier;
    XActiveWindowWatch activeWindowWatch;
    // The tray icon is shown over the session bus or else in the XEmbed tray, as Qt chose.
    XStatusAreaWatch xembedStatusArea;
    DBusStatusAreaWatch statusAreaWatch{&xembedStatusArea};
    XKeyboardLayout keyboardLayout;
    XKeyPoster keyPoster;
    XKeyWatch keyWatch;
    QtClipboard clipboard;
    DesktopOpener opener;
    SystemClock clock;
    EventLoopSleeper sleeper;
    XdgAutostart loginItem{QCoreApplication::applicationFilePath()};
    DBusNotificationPermission notificationPermission;
};

PlatformServices::PlatformServices(AppDelegate& delegate) : m_owned(std::make_unique<Owned>())
{
    Services& s = services();
    // Callers get the quit-aware wrapper, not shownDialogs, so a quit by signal also silences
    // their dialogs.
    s.dialogs = &m_owned->dialogs;
    s.notifier = &m_owned->notifier;
    s.activeWindowWatch = &m_owned->activeWindowWatch;
    s.statusAreaWatch = &m_owned->statusAreaWatch;
    s.keyboardLayout = &m_owned->keyboardLayout;
    s.keyPoster = &m_owned->keyPoster;
    s.keyWatch = &m_owned->keyWatch;
    s.clipboard = &m_owned->clipboard;
    s.opener = &m_owned->opener;
    s.clock = &m_owned->clock;
    s.sleeper = &m_owned->sleeper;
    s.loginItem = &m_owned->loginItem;
    s.notificationPermission = &m_owned->notificationPermission;
    s.openUserManual = [] { openUserManual(); };
    QObject::connect(&m_owned->notifier, &DBusNotifier::clicked, &delegate,
                     &AppDelegate::notificationClicked);
}

PlatformServices::~PlatformServices()
{
    // This body runs before m_owned is destroyed, so the table holds no pointer to a service that
    // is going away.
    services() = Services();
}
