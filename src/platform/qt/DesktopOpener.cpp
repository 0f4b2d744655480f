#include "platform/qt/DesktopOpener.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

// The desktop entry that `target` names: a .desktop file, or an id with or without ".desktop".
GDesktopAppInfo* findDesktopEntry(const QString& target)
{
    if (target.endsWith(QStringLiteral(".desktop")) && QFileInfo(target).isAbsolute()) {
        return g_desktop_app_info_new_from_filename(QFile::encodeName(target).constData());
    }
    if (target.contains(u'/'))
        return nullptr;
    const QString id =
        target.endsWith(QStringLiteral(".desktop")) ? target : target + QStringLiteral(".desktop");
    return g_desktop_app_info_new(id.toUtf8().constData());
}

} // namespace

bool DesktopOpener::openUrl(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

Opener::Launch DesktopOpener::openApplication(const QString& target)
{
    Launch result;
    if (target.isEmpty()) {
        result.error = QStringLiteral("No application was given.");
        return result;
    }
    if (GDesktopAppInfo* entry = findDesktopEntry(target)) {
        GError* error = nullptr;
        const gboolean started = g_app_info_launch(G_APP_INFO(entry), nullptr, nullptr, &error);
        if (started) {
            result.started = true;
            result.applicationName =
                QString::fromUtf8(g_app_info_get_display_name(G_APP_INFO(entry)));
        } else {
            result.error = error ? QString::fromUtf8(error->message)
                                 : QStringLiteral("The application could not be launched.");
        }
        if (error)
            g_error_free(error);
        g_object_unref(entry);
        return result;
    }
    const QFileInfo file(target);
    if (file.isAbsolute() && file.isFile() && file.isExecutable()) {
        result.started = QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
        if (result.started)
            result.applicationName = file.fileName();
        else
            result.error =
                QStringLiteral("The application “%1” could not be started.").arg(file.fileName());
        return result;
    }
    result.error = QStringLiteral("The application “%1” could not be found.").arg(target);
    return result;
}
