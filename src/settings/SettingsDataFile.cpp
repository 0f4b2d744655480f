// The settings window's data-file row: backup, and the choice and confirmation of a restore.
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "settings/BackupRestore.h"
#include "settings/SettingsView.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"

#include <QFileInfo>
#include <QWindow>
#include <functional>

namespace {

void setFloating(QWidget* window, bool floating)
{
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    // Set on the native window, since QWidget::setWindowFlags() would hide the shown window; the
    // widget's own flags stay as they were.
    handle->setFlag(Qt::WindowStaysOnTopHint, floating);
}

// Runs a panel while the settings window sits at the normal level, so that it cannot cover
// the panel; then floats it again in front. No window, no panel.
std::optional<QString> runPanel(const std::function<std::optional<QString>(Dialogs&)>& panel)
{
    QWidget* window = findWindow(SceneId::settings);
    if (!window || !services().dialogs)
        return std::nullopt;
    setFloating(window, false);
    std::optional<QString> chosen = panel(*services().dialogs);
    setFloating(window, true);
    window->raise();
    if (!chosen)
        logLine(QStringLiteral("Panel cancelled."));
    return chosen;
}

} // namespace

std::optional<QString> SettingsView::showSavePanel(const QString& title, const QString& name)
{
    std::optional<QString> chosen =
        runPanel([&](Dialogs& d) { return d.savePath(title, name, QString()); });
    // Logged after a cancel too, with nothing after the colon.
    logLine(QStringLiteral("Backup file: ") + BackupRestore::urlText(chosen.value_or(QString())));
    return chosen;
}

std::optional<QString> SettingsView::showOpenPanel(const QString& title)
{
    std::optional<QString> chosen =
        runPanel([&](Dialogs& d) { return d.openPath(title, QString()); });
    if (chosen)
        logLine(QStringLiteral("Selected file: ") + *chosen);
    logLine(QStringLiteral("Restore file: ") + BackupRestore::urlText(chosen.value_or(QString())));
    return chosen;
}

void SettingsView::backupData()
{
    // The name carries the time the panel opens, not the time of the write.
    const std::optional<QString> path = showSavePanel(QStringLiteral("Select backup location"),
                                                      BackupRestore::defaultName(currentTime()));
    if (!path)
        return;
    BackupRestore::backup(m_info, *path);
}

void SettingsView::chooseRestoreFile()
{
    const std::optional<QString> path = showOpenPanel(QStringLiteral("Select Zembrane data file"));
    // Stored before the test, so a cancel also clears an earlier choice; the confirmation and the
    // delayed restore read the path from here instead of receiving it.
    BackupRestore::chosenFile() = path.value_or(QString());
    if (path)
        askRestoreConfirmation();
}

void SettingsView::askRestoreConfirmation()
{
    if (!services().dialogs)
        return;
    const QString name = QFileInfo(BackupRestore::chosenFile()).fileName();
    // Only answer 0, the place of Restore in the list, goes on; with any other answer the data
    // stays as it is and the file stays chosen.
    const int answer = services().dialogs->choose(
        QStringLiteral("Restore buttons from ") + name + QStringLiteral(" file?"),
        QStringLiteral("This will overwrite all existing data."),
        {QStringLiteral("Restore"), QStringLiteral("Cancel")}, 1);
    if (answer == 0)
        BackupRestore::confirmRestore(m_info);
}
