#include "platform/qt/DesktopOpener.h"

#include "platform/Log.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")

#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <unistd.h>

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

// The application the desktop opens a local file or folder with, or null.
GAppInfo* handlerForFile(const QString& path)
{
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                        G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    GAppInfo* handler = nullptr;
    if (info) {
        if (const char* type = g_file_info_get_content_type(info))
            handler = g_app_info_get_default_for_type(type, FALSE);
        g_object_unref(info);
    }
    g_object_unref(file);
    return handler;
}

// Starts `handler` on `uri` (or on nothing when it is empty). What it prints goes nowhere: its
// messages may quote the address or its own path, and with them a variable's value.
bool launch(GAppInfo* handler, const QByteArray& uri)
{
    GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
    GList* list = uri.isEmpty() ? nullptr : &uris;
    if (!G_IS_DESKTOP_APP_INFO(handler))
        return g_app_info_launch_uris(handler, list, nullptr, nullptr);
    const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
    const gboolean started = g_desktop_app_info_launch_uris_as_manager_with_fds(
        G_DESKTOP_APP_INFO(handler), list, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
        nullptr, quiet, quiet, quiet, nullptr);
    if (quiet >= 0)
        close(quiet);
    return started;
}

} // namespace

bool DesktopOpener::openUrl(const QUrl& url)
{
    // Only complete addresses: a relative one names nothing a handler could open.
    if (!url.isValid() || url.scheme().isEmpty()) {
        logLine(QStringLiteral("Nothing opened: the address is incomplete."));
        return false;
    }
    GAppInfo* handler = nullptr;
    if (url.isLocalFile()) {
        if (!QFileInfo::exists(url.toLocalFile())) {
            logLine(QStringLiteral("Nothing opened: there is no such file or folder."));
            return false;
        }
        handler = handlerForFile(url.toLocalFile());
    } else {
        handler = g_app_info_get_default_for_uri_scheme(url.scheme().toUtf8().constData());
    }
    if (!handler) {
        logLine(QStringLiteral("Nothing opened: no application is set to open it."));
        return false;
    }
    const bool started = launch(handler, url.toEncoded());
    g_object_unref(handler);
    if (!started)
        logLine(QStringLiteral("Nothing opened: the application could not be started."));
    return started;
}

Opener::Launch DesktopOpener::openApplication(const QString& target)
{
    // The errors name nothing of the target: it may be a variable's value, and the caller logs
    // them.
    Launch result;
    if (target.isEmpty()) {
        result.error = QStringLiteral("No application was given.");
        return result;
    }
    if (GDesktopAppInfo* entry = findDesktopEntry(target)) {
        result.started = launch(G_APP_INFO(entry), {});
        if (result.started)
            result.applicationName =
                QString::fromUtf8(g_app_info_get_display_name(G_APP_INFO(entry)));
        else
            result.error = QStringLiteral("The application could not be launched.");
        g_object_unref(entry);
        return result;
    }
    const QFileInfo file(target);
    if (file.isAbsolute() && file.isFile() && file.isExecutable()) {
        QProcess process;
        process.setProgram(file.absoluteFilePath());
        process.setWorkingDirectory(file.absolutePath());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        result.started = process.startDetached();
        if (result.started) {
            result.applicationName = file.fileName();
            result.nameIsFileName = true;
        } else
            result.error = QStringLiteral("The application could not be started.");
        return result;
    }
    result.error = QStringLiteral("The application could not be found.");
    return result;
}
