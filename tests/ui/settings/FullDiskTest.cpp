// Writes onto a real full file system, and onto one with room for only part of the write: every
// one fails with its alert, names the system's reason and leaves the file it would have replaced
// as it was.
#include "support/FullDisk.h"

#include "SettingsFixture.h"
#include "settings/BackupRestore.h"

#include <QDir>
#include <functional>
#include <optional>

namespace {

using FullDiskTest = SettingsFixture;

TEST_F(FullDiskTest, SaveBackupExportAndAutostartEntryFailAndLeaveTheOldFile)
{
    if (!FullDisk::inside())
        return FullDisk::rerunInside();
    const QString root = FullDisk::folder();
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());

    // The files as they were written while there was room: a few groups of short buttons,
    // well under the size the buffered writer lost.
    info->setGroups({namedGroup("Saved"), namedGroup("Other")});
    const QString dataPath = info->dataFileURL();
    const QString backupPath = root + "/251114-1030.datafile.zembrane";
    const QString exportPath = root + "/Saved.group";
    const QString entryPath = XdgAutostart::entryPath();
    ASSERT_TRUE(info->saveData(dataPath));
    ASSERT_TRUE(info->saveData(backupPath));
    ASSERT_TRUE(info->exportGroup(0, exportPath));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(entryPath).absolutePath()));
    {
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=zembrane\nHidden=true\n"
                    "X-Zembrane-Entry=login\n");
    }
    ASSERT_TRUE(dialogs.asked.isEmpty());

    // Changes larger than a page of the file system, so that a little room takes part of each.
    GroupData changed = namedGroup("Changed");
    changed.buttons[0].text = QString(12000, QLatin1Char('c'));
    info->setGroups({changed, namedGroup("Other")});
    XdgAutostart longEntry(QStringLiteral("/opt/") + QString(6000, QLatin1Char('z')));
    std::optional<QString> entryError;

    struct Case
    {
        const char* what;
        QString path;
        std::function<bool()> write;
        // None: the caller logs the returned failure and shows the entry as it is.
        const char* alert;
        // The alert's reason is logged too.
        bool logged;
    };
    const Case cases[] = {
        {"data file", dataPath, [&] { return info->saveDataFile(); },
         "An error occured while saving the button data.", true},
        {"backup", backupPath, [&] { return BackupRestore::backup(*info, backupPath); },
         "An error occured while saving the button data.", true},
        {"group export", exportPath, [&] { return info->exportGroup(0, exportPath); },
         "An error occured while exporting the group.", false},
        {"autostart entry", entryPath,
         [&] {
             entryError = longEntry.enable();
             return !entryError.has_value();
         },
         nullptr, false},
    };
    // A disk with not one byte free, and one where a page is free: the write then fails after
    // a part went to the file, and still names the system's reason.
    for (const qint64 room : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(room ? "partly fitting" : "full");
        ASSERT_TRUE(FullDisk::fill(room));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray before = fileBytes(c.path);
            ASSERT_FALSE(before.isEmpty());
            const QStringList filesBefore = QDir(QFileInfo(c.path).absolutePath()).entryList();
            dialogs.asked.clear();
            log.clear();

            EXPECT_FALSE(c.write());
            QString reason;
            if (c.alert) {
                ASSERT_EQ(alerts().size(), 1);
                EXPECT_TRUE(alerts()[0].startsWith(c.alert)) << alerts()[0].toStdString();
                reason = alerts()[0];
                if (c.logged) {
                    const QStringList saveErrors = log.filter("Error saving data: ");
                    ASSERT_EQ(saveErrors.size(), 1) << log.join('\n').toStdString();
                    EXPECT_TRUE(saveErrors[0].contains("No space left on device"))
                        << saveErrors[0].toStdString();
                }
            } else {
                EXPECT_TRUE(alerts().isEmpty());
                reason = entryError.value_or(QString());
            }
            EXPECT_TRUE(reason.contains("No space left on device")) << reason.toStdString();
            EXPECT_EQ(fileBytes(c.path), before);
            // No temporary file is left behind.
            EXPECT_EQ(QDir(QFileInfo(c.path).absolutePath()).entryList(), filesBefore);
        }
    }
    EXPECT_FALSE(loginItem.isEnabled());
    // The next start reads the groups the file held.
    Info next;
    ASSERT_TRUE(next.loadData(dataPath));
    EXPECT_EQ(next.groups().value(0).name, "Saved");
}

} // namespace
