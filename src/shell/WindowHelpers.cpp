/*
 * Finds top-level windows by title and adjusts them, and adds small desktop helpers: a wide
 * button, the user manual and notifications. A caller names a window by its title or its scene
 * identifier; the lookup yields a widget or nullptr, and a window that isn't found is simply left
 * out of the work. The manual's path runs from a folder list through a file check to the opener in
 * services(), and notifications go to the notifier there. When either service is absent, a log
 * line is all that happens.
 */
#include "shell/WindowHelpers.h"

#include "platform/Alerts.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/x11/WindowProperties.h"
#include "shell/Scenes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

// Searches in two passes: native windows in Qt's order, mapped back to their widgets, then widgets
// that have no native window yet. Of two windows with the same title, one with a native window
// therefore wins over one without, whichever was created first.
QWidget* findWindow(const QString& title)
{
    // Both sides are composed first, so an "é" stored as one code point equals an "e" followed by
    // a combining accent.
    const QString wanted = title.normalized(QString::NormalizationForm_C);
    const auto matches = [&wanted](const QWidget* w) {
        // A window that Scenes reports as closed is skipped, so it can't be returned in place of
        // an open one with the same title.
        return w->isWindow() && !Scenes::isClosed(w) &&
               w->windowTitle().normalized(QString::NormalizationForm_C) == wanted;
    };
    // Windows that have a native window come in the order they were created.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        for (QWidget* w : widgets) {
            if (w->windowHandle() == window && matches(w))
                return w;
        }
    }
    for (QWidget* w : widgets) {
        if (!w->windowHandle() && matches(w))
            return w;
    }
    return nullptr;
}

namespace Centering {

// Half the leftover space on each axis; a frame larger than the area gives a negative origin. An
// area of 1920 x 1040 and a frame of 400 x 300 give (760, 370).
QPointF frameOrigin(QSizeF available, QSizeF frame)
{
    return {(qAbs(available.width()) - qAbs(frame.width())) * 0.5,
            (qAbs(available.height()) - qAbs(frame.height())) * 0.5};
}

QPoint topLeft(const QRect& screenGeometry, QSizeF available, QSize frame)
{
    const QPointF o = frameOrigin(available, QSizeF(frame));
    // Bottom-left origin of the main screen, y upwards -> Qt's top-left, y downwards.
    const double x = screenGeometry.x() + o.x();
    // The frame's top edge lies o.y() plus its height above the bottom of the screen. With a 1920
    // x 1080 screen at (0, 0), an available height of 1040 and a frame 300 high, o.y() is 370 and
    // top is 1080 - 670 = 410.
    const double top = screenGeometry.y() + screenGeometry.height() - (o.y() + frame.height());
    return {qRound(x), qRound(top)};
}

} // namespace Centering

void centerWindow(const QString& title)
{
    QWidget* w = findWindow(title);
    if (!w)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect();
    const QSizeF available = screen ? QSizeF(screen->availableGeometry().size()) : QSizeF();
    // frameGeometry() counts the title bar and borders, and move() places that same outer frame,
    // so the two must stay paired.
    w->move(Centering::topLeft(geometry, available, w->frameGeometry().size()));
}

namespace {

void leaveOnlyCloseButton(QWidget* w)
{
    logLine(QStringLiteral("Window found: ") + w->windowTitle());
    const Qt::WindowFlags flags = w->windowFlags();
    Qt::WindowFlags wanted = flags & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Qt can fill in default title bar buttons when no custom hints are given, so clearing two
    // hints is not enough. CustomizeWindowHint turns the defaults off, and the title and close
    // button must then be asked for by name. Frameless windows and those already customised keep
    // their other flags.
    if (!(wanted & Qt::FramelessWindowHint) && !(flags & Qt::CustomizeWindowHint))
        wanted |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (wanted != flags) {
        // Change the flags in place: QWidget::setWindowFlags() would hide the window.
        w->overrideWindowFlags(wanted);
        // overrideWindowFlags() changes only the widget's record, so an existing native window has
        // to be told separately.
        if (QWindow* handle = w->windowHandle())
            handle->setFlags(wanted);
    }
    // The window manager offers no minimise either (a frameless window has no buttons to hide).
    WindowProperties::withholdMinimize(w->windowHandle());
}

} // namespace

void removeTitlebarButtons(const QString& title)
{
    // Logged before the lookup, so a request for a window that doesn't exist still leaves a trace.
    logLine(QStringLiteral("Remove titlebar buttons for ") + title);
    if (QWidget* w = findWindow(title))
        leaveOnlyCloseButton(w);
}

void removeSceneTitlebarButtons(const QString& identifier)
{
    // The scene serves only the log text, and an unknown identifier is logged as it stands; the
    // window comes from its own lookup below.
    const Scene* scene = Scenes::find(identifier);
    logLine(QStringLiteral("Remove titlebar buttons for ") + (scene ? scene->title : identifier));
    if (QWidget* w = Scenes::window(identifier))
        leaveOnlyCloseButton(w);
}

QPushButton* wideLabel(const QString& title, QWidget* parent)
{
    QString text = QCoreApplication::translate("Zembrane", title.toUtf8().constData());
    // Done after translation, so ampersands that the translation brings in are covered too: "Save
    // & Quit" becomes "Save && Quit".
    text.replace(QLatin1Char('&'), QLatin1String("&&")); // shown as typed, no mnemonic
    auto* button = new QPushButton(text, parent);
    button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
    return button;
}

QString findUserManual(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // A directory with the manual's name fails isFile(), and the search goes on to the next
        // folder.
        const QFileInfo info(QDir(folder).filePath(userManualFileName));
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

QStringList userManualFolders()
{
    // Based on the executable's folder, not the working directory, so the result doesn't depend on
    // where the program was started.
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir, dir + QStringLiteral("/../share/zembrane")};
}

void openUserManual()
{
    openUserManualFrom(userManualFolders());
}

void openUserManualFrom(const QStringList& folders)
{
    const QString path = findUserManual(folders);
    if (path.isEmpty()) {
        logLine(QStringLiteral("PDF not found in bundle."));
        return;
    }
    Opener* opener = services().opener;
    if (!opener) {
        logLine(QStringLiteral("Unable to open the Zembrane help file in the default PDF viewer."));
        return;
    }
    if (!opener->openUrl(QUrl::fromLocalFile(path))) {
        // Reported from the event loop, as a completion would be: the first run's save must not
        // wait for the user to close this alert.
        QTimer::singleShot(0, qApp, [] {
            showAlert(
                QStringLiteral("Unable to open the Zembrane help file in the default PDF viewer."),
                QStringLiteral("No application could open the file “%1”.").arg(userManualFileName));
        });
    }
}

void postUserNotification(const QString& title, const QString& subtitle, const QString& body,
                          const QString& link)
{
    // Without a notifier the notification is dropped, not kept for later.
    if (!services().notifier) {
        logLine(QStringLiteral("Error scheduling notification: no notification service"));
        return;
    }
    services().notifier->post(title, subtitle, body, link);
}
