// Writes onto a real full file system: every one fails with its alert and leaves the file it
// would have replaced as it was.
#include "support/FullDisk.h"

#include "SettingsFixture.h"
#include "settings/BackupRestore.h"

#include <QDir>
#include <functional>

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

    info->setGroups({namedGroup("Changed"), namedGroup("Other")});
    ASSERT_TRUE(FullDisk::fill());

    struct Case
    {
        const char* what;
        QString path;
        std::function<bool()> write;
        const char* alert; // none: the caller logs the failure and shows the entry as it is
    };
    const Case cases[] = {
        {"data file", dataPath, [&] { return info->saveDataFile(); },
         "An error occured while saving the button data."},
        {"backup", backupPath, [&] { return BackupRestore::backup(*info, backupPath); },
         "An error occured while saving the button data."},
        {"group export", exportPath, [&] { return info->exportGroup(0, exportPath); },
         "An error occured while exporting the group."},
        {"autostart entry", entryPath, [&] { return !loginItem.enable().has_value(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = fileBytes(c.path);
        ASSERT_FALSE(before.isEmpty());
        const QStringList filesBefore = QDir(QFileInfo(c.path).absolutePath()).entryList();
        dialogs.asked.clear();

        EXPECT_FALSE(c.write());
        if (c.alert) {
            ASSERT_EQ(alerts().size(), 1);
            EXPECT_TRUE(alerts()[0].startsWith(c.alert)) << alerts()[0].toStdString();
            EXPECT_TRUE(alerts()[0].contains("No space left on device"))
                << alerts()[0].toStdString();
        } else {
            EXPECT_TRUE(alerts().isEmpty());
        }
        EXPECT_EQ(fileBytes(c.path), before);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(QFileInfo(c.path).absolutePath()).entryList(), filesBefore);
    }
    EXPECT_FALSE(loginItem.isEnabled());
    // The next start reads the groups the file held.
    Info next;
    ASSERT_TRUE(next.loadData(dataPath));
    EXPECT_EQ(next.groups().value(0).name, "Saved");
}

} // namespace
