#include "settings/BackupRestore.h"

#include "model/Info.h"
#include "platform/Alerts.h"
#include "platform/MessageBus.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace BackupRestore {

QString defaultName(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyMMdd-HHmm")) + QStringLiteral(".datafile.zembrane");
}

bool readsAsBackup(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot + 1) == QLatin1String("zembrane");
}

QString& chosenFile()
{
    static QString file;
    return file;
}

QString urlText(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool backup(Info& info, const QString& path)
{
    if (!info.saveData(path))
        return false;
    showAlert(QStringLiteral("Backup complete"),
              QStringLiteral("Backup file saved to ") + urlText(path));
    return true;
}

void confirmRestore(Info& info)
{
    info.saveDataFile();
    MessageBus::instance().post(Messages::rollup);
    // Bound to the store, not to the settings window: a restore that has begun ends, and the
    // main window comes back, even when the window closes meanwhile.
    QTimer::singleShot(100, &info, [&info] { restoreData(info); });
}

void restoreData(Info& info)
{
    const QString path = chosenFile();
    if (readsAsBackup(path)) {
        if (info.loadData(path))
            info.saveDataFile();
        else
            showAlert(QStringLiteral("Error restoring data from file."),
                      QStringLiteral("Unable to load Zembrane data file."));
    } else {
        info.importWindowsDataFile(path);
    }
    MessageBus::instance().post(Messages::unroll, {{QStringLiteral("reset"), true}});
    // The main window rebuilds them when it takes the reset; it may not exist at all.
    info.updateWatchLists();
}

} // namespace BackupRestore
