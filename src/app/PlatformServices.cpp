#include "app/PlatformServices.h"

#include "app/AppDelegate.h"
#include "app/shell/Scenes.h"
#include "app/shell/WindowHelpers.h"
#include "platform/Services.h"
#include "platform/desktop/DBusNotifier.h"
#include "platform/qt/QtDialogs.h"
#include "platform/x11/XActiveWindowWatch.h"

#include <QObject>

// The implementations of the keyboard, clipboard, opener, clock, sleeper and keyboard watch
// are wired as soon as they are part of the tree.
#if __has_include("platform/x11/XKeyboardLayout.h")
#include "platform/x11/XKeyboardLayout.h"
#define ZEM_HAVE_KEYBOARD_LAYOUT 1
#endif
#if __has_include("platform/x11/XKeyPoster.h")
#include "platform/x11/XKeyPoster.h"
#define ZEM_HAVE_KEY_POSTER 1
#endif
#if __has_include("platform/x11/XKeyWatch.h")
#include "platform/x11/XKeyWatch.h"
#define ZEM_HAVE_KEY_WATCH 1
#endif
#if __has_include("platform/qt/QtClipboard.h")
#include "platform/qt/QtClipboard.h"
#define ZEM_HAVE_CLIPBOARD 1
#endif
#if __has_include("platform/qt/DesktopOpener.h")
#include "platform/qt/DesktopOpener.h"
#define ZEM_HAVE_OPENER 1
#endif
#if __has_include("platform/qt/SystemClock.h")
#include "platform/qt/SystemClock.h"
#define ZEM_HAVE_CLOCK 1
#endif
#if __has_include("platform/qt/EventLoopSleeper.h")
#include "platform/qt/EventLoopSleeper.h"
#define ZEM_HAVE_SLEEPER 1
#endif

struct PlatformServices::Owned
{
    QtDialogs dialogs;
    DBusNotifier notifier;
    XActiveWindowWatch activeWindowWatch;
#ifdef ZEM_HAVE_KEYBOARD_LAYOUT
    XKeyboardLayout keyboardLayout;
#endif
#ifdef ZEM_HAVE_KEY_POSTER
    XKeyPoster keyPoster;
#endif
#ifdef ZEM_HAVE_KEY_WATCH
    XKeyWatch keyWatch;
#endif
#ifdef ZEM_HAVE_CLIPBOARD
    QtClipboard clipboard;
#endif
#ifdef ZEM_HAVE_OPENER
    DesktopOpener opener;
#endif
#ifdef ZEM_HAVE_CLOCK
    SystemClock clock;
#endif
#ifdef ZEM_HAVE_SLEEPER
    EventLoopSleeper sleeper;
#endif
};

PlatformServices::PlatformServices(AppDelegate& delegate) : m_owned(std::make_unique<Owned>())
{
    Services& s = services();
    s.dialogs = &m_owned->dialogs;
    s.notifier = &m_owned->notifier;
    s.activeWindowWatch = &m_owned->activeWindowWatch;
#ifdef ZEM_HAVE_KEYBOARD_LAYOUT
    s.keyboardLayout = &m_owned->keyboardLayout;
#endif
#ifdef ZEM_HAVE_KEY_POSTER
    s.keyPoster = &m_owned->keyPoster;
#endif
#ifdef ZEM_HAVE_KEY_WATCH
    s.keyWatch = &m_owned->keyWatch;
#endif
#ifdef ZEM_HAVE_CLIPBOARD
    s.clipboard = &m_owned->clipboard;
#endif
#ifdef ZEM_HAVE_OPENER
    s.opener = &m_owned->opener;
#endif
#ifdef ZEM_HAVE_CLOCK
    s.clock = &m_owned->clock;
#endif
#ifdef ZEM_HAVE_SLEEPER
    s.sleeper = &m_owned->sleeper;
#endif
    s.openUserManual = [] { openUserManual(); };
    s.openWindow = [](const QString& id) { openWindow(id); };
    s.dismissWindow = [](const QString& id) { dismissWindow(id); };
    QObject::connect(&m_owned->notifier, &DBusNotifier::clicked, &delegate,
                     &AppDelegate::notificationClicked);
}

PlatformServices::~PlatformServices()
{
    services() = Services();
}
