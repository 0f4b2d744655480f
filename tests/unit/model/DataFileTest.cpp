/*
 * Runs Info's loading and saving against real files and checks the store, the files, the log, the
 * alerts and the change flags after each step. Stored text decrypts to one settings line followed
 * by one line per group. A load takes over all of it or nothing, and a failed save leaves the old
 * file whole. The program's own data file is special: when it is missing or unreadable, Info may
 * create examples or move it aside, whereas a file chosen by the user is only read.
 */
#include "ModelTestEnv.h"
#include "model/EncryptedText.h"
#include "model/MainWindowFlags.h"
#include "model/RecordsJson.h"
#include "model/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Compares the start only, because what follows the fixed prefix differs with the cause of the
// error.
bool logHas(const QStringList& log, const QString& start)
{
    for (const QString& line : log)
        if (line.startsWith(start))
            return true;
    return false;
}

} // namespace

using DataFile = ModelTest;

TEST_F(DataFile, FirstRunCreatesExamplesOpensManualAndSaves)
{
    const QString path = info.dataFileURL();
    EXPECT_EQ(path, dataFile());
    // The mask keeps all of Qt's permission bits, so equality also proves that group and others
    // have no access to the folder.
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                  QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // A value other than 0, so that the check for 0 after loading shows a real reset.
    info.updateSettings([](SettingsData& s) { s.groupNum = 4; });

    // False means that no file was read, even though the store is filled with the examples
    // afterwards.
    EXPECT_FALSE(info.loadData(path));
    ASSERT_EQ(info.groups().size(), 1);
    const GroupData& g = info.groups().first();
    EXPECT_EQ(g.name, QStringLiteral("Examples"));
    ASSERT_EQ(g.buttons.size(), 2);
    EXPECT_EQ(g.buttons[0].name, QStringLiteral("Example"));
    EXPECT_EQ(g.buttons[0].text, QStringLiteral("This is an example button{Enter}"));
    EXPECT_EQ(g.buttons[0].hint, QStringLiteral("Typing example"));
    EXPECT_TRUE(g.buttons[1].text.startsWith(QStringLiteral("{OpenWebsite https://")));
    EXPECT_EQ(g.buttons[1].hint, QStringLiteral("Open %1 website").arg(g.buttons[1].name));
    EXPECT_EQ(g.winRect, (Rect{100, 150, 450, 350}));
    EXPECT_EQ(g.editRect, (Rect{250, 150, 450, 350}));
    EXPECT_EQ(info.settings().groupNum, 0);
    EXPECT_EQ(manualOpened, 1);
    EXPECT_TRUE(logHas(log, QStringLiteral("Error loading data: ")));
    // A missing data file is the normal first start, so it is logged but raises no alert.
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    // The examples are already on disk by now; the second Info below reads them back without
    // creating any.
    EXPECT_FALSE(info.isDirty());

    Info again;
    EXPECT_TRUE(again.loadData(path));
    EXPECT_EQ(again.groups(), info.groups());
}

TEST_F(DataFile, SaveAndLoadRoundTripWithLineBreaksInTexts)
{
    info.setSettings(sampleSettings());
    // The name ends in a line separator, which must not be taken for the end of the record when
    // the file is read.
    info.setGroups({sampleGroup(QStringLiteral("one\u2028")), sampleGroup(QStringLiteral("two"))});
    windowMoved = groupChanged = true;
    ASSERT_TRUE(info.isDirty());
    ASSERT_TRUE(info.saveData(info.dataFileURL()));
    EXPECT_FALSE(windowMoved || groupChanged || info.isDirty());

    const QString plain = plainOf(dataFile());
    // Three records, settings and two groups, are joined by two line feeds with none at the end.
    EXPECT_EQ(plain.count(u'\n'), 2);
    // Other characters that a reader might treat as line ends must not appear raw in the stored
    // text, yet the loaded groups have to equal the saved ones.
    for (QChar c : {QChar(0x85), QChar(0x2028), QChar(0x2029), QChar(u'\r')})
        EXPECT_FALSE(plain.contains(c));

    Info loaded;
    // The edited group isn't part of the file, so the 5 set here has to survive the load.
    loaded.setEditGroup(5);
    EXPECT_TRUE(loaded.loadData(dataFile()));
    EXPECT_EQ(loaded.settings(), info.settings());
    EXPECT_EQ(loaded.groups(), info.groups());
    EXPECT_EQ(loaded.editGroup(), 5);
    EXPECT_FALSE(loaded.isDirty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DataFile, OneGroupGivesTwoLinesAndRawLineSeparatorsStillRead)
{
    info.setGroups({GroupData(QStringLiteral("only"))});
    ASSERT_TRUE(info.saveData(path("backup.zembrane")));
    EXPECT_EQ(plainOf(path("backup.zembrane")).split(u'\n').size(), 2);

    // A writer that leaves U+2028 raw inside a text value must not cut the record in two.
    QString raw = QString::fromUtf8(RecordsJson::settingsLine(SettingsData())) + u'\n' +
                  QString::fromUtf8(*RecordsJson::groupLine(GroupData(QStringLiteral("a\\u2028b"))))
                      .replace(QStringLiteral("\\\\u2028"), QString(QChar(0x2028)));
    // The name holds a backslash, which JSON writes doubled; replacing the doubled form with the
    // character itself gives a record with U+2028 raw inside it.
    writeStored(path("raw.zembrane"), raw);
    ASSERT_TRUE(info.loadData(path("raw.zembrane")));
    EXPECT_EQ(info.groups().first().name, QStringLiteral("a\u2028b"));
}

TEST_F(DataFile, BackupClearsFlagsButNotTheDataFileState)
{
    info.setGroups({sampleGroup(QStringLiteral("g"))});
    windowMoved = groupChanged = true;
    ASSERT_TRUE(info.saveData(path("251114-1030.datafile.zembrane")));
    EXPECT_FALSE(windowMoved || groupChanged);
    // The flags only say that something changed since the last save. isDirty() stays true because
    // the data file itself doesn't hold these groups yet.
    EXPECT_TRUE(info.isDirty());

    Info restored;
    ASSERT_TRUE(restored.loadData(path("251114-1030.datafile.zembrane")));
    // Restoring a backup changes the store but not the data file, so the result still has to be
    // saved there.
    EXPECT_TRUE(restored.isDirty());
}

TEST_F(DataFile, FailedSavesKeepTheOldFileAndTheFlags)
{
    info.setGroups({sampleGroup(QStringLiteral("old"))});
    ASSERT_TRUE(info.saveData(info.dataFileURL()));
    const QByteArray before = bytesOf(dataFile());
    // From here the store differs from the file, so a save that got through would show in the
    // bytes.
    info.setGroups({sampleGroup(QStringLiteral("new"))});

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        QString target;
    };
    GroupData broken = sampleGroup(QStringLiteral("nan"));
    // JSON has no way to write NaN, so this group can't be turned into a record.
    broken.winRect.x = std::nan("");
    const Case cases[] = {
        {"random source fails",
         [] { EncryptedText::setRandomSource([](unsigned char*, size_t) { return false; }); },
         dataFile()},
        {"frame not finite", [&] { info.setGroups({broken}); }, dataFile()},
        {"folder missing", [] {}, path("missing/folder/file.zembrane")},
        {"target is a folder", [] {}, QFileInfo(dataFile()).absolutePath()},
    };
    // Alerts, log and flags are reset for each case, so that the checks see only what this one
    // save did.
    for (const Case& c : cases) {
        dialogs.asked.clear();
        log.clear();
        windowMoved = groupChanged = true;
        c.arrange();
        EXPECT_FALSE(info.saveData(c.target)) << c.what;
        // An empty function removes the failing source, which would otherwise stay in force for
        // the following cases.
        EncryptedText::setRandomSource({});
        EXPECT_EQ(alerts(), QStringList{"An error occured while saving the button data."})
            << c.what;
        EXPECT_TRUE(logHas(log, QStringLiteral("Error saving data: "))) << c.what;
        EXPECT_TRUE(windowMoved && groupChanged) << c.what;
        EXPECT_TRUE(info.isDirty()) << c.what;
        EXPECT_EQ(bytesOf(dataFile()), before) << c.what;
    }
    // Hidden files are listed too, so a temporary file left behind by a failed save would be
    // counted.
    EXPECT_TRUE(
        QDir(QFileInfo(dataFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size() ==
        1);
}

// One limit for reading and writing: a data file exactly at it is written and read back, and a
// save that would pass it fails like any other and leaves the old file whole.
TEST_F(DataFile, SaveOverTheSizeLimitFailsAndKeepsTheOldFile)
{
    info.setGroups({sampleGroup(QStringLiteral("g"))});
    ASSERT_TRUE(info.saveData(info.dataFileURL()));
    // Sets the limit to the size of the file just written; saving the same content again then
    // lands exactly on it.
    TextFile::setSizeLimitForTesting(QFileInfo(dataFile()).size());
    ASSERT_TRUE(info.saveData(dataFile()));
    Info loaded;
    EXPECT_TRUE(loaded.loadData(dataFile()));
    EXPECT_EQ(loaded.groups(), info.groups());

    const QByteArray before = bytesOf(dataFile());
    // Three bytes fill a whole base64 group, so the stored text has to grow; a single byte could
    // disappear in the padding.
    info.updateGroups([](QList<GroupData>& groups) { groups[0].buttons[0].text += "abc"; });
    windowMoved = groupChanged = true;
    log.clear();
    EXPECT_FALSE(info.saveData(dataFile()));
    EXPECT_EQ(alerts(), QStringList{"An error occured while saving the button data."});
    EXPECT_TRUE(logHas(log, QStringLiteral("Error saving data: ")));
    EXPECT_TRUE(windowMoved && groupChanged && info.isDirty());
    EXPECT_EQ(bytesOf(dataFile()), before);
    // Nothing but the data file may remain in the folder, not even a hidden partial file.
    EXPECT_EQ(QDir(QFileInfo(dataFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(dataFile()).fileName()});
}

TEST_F(DataFile, BadChosenFilesLeaveStoreAndFileAlone)
{
    info.setSettings(sampleSettings());
    info.setGroups({sampleGroup(QStringLiteral("kept"))});
    const auto store = info.groups();
    // This file decrypts and its settings line is valid, but "{}" is no group. Its settings differ
    // from the sample ones in the store, so applying them before the groups are parsed would be
    // noticed.
    writeStored(path("good"), QString::fromUtf8(RecordsJson::settingsLine(SettingsData())) +
                                  QStringLiteral("\n{}"));
    const QString goodStored = QString::fromLatin1(bytesOf(path("good")));
    const QString settingsOnly = QString::fromUtf8(RecordsJson::settingsLine(SettingsData()));
    writeStored(path("settings only"), settingsOnly);
    // Well-formed stored text that fails only because it was sealed under another pass phrase.
    auto wrongPass = EncryptedText::encryptText(settingsOnly, "OtherPhrase");

    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // One byte more than a file may have.
    const QByteArray big(TextFile::maxBytes + 1, 'A');
    const Case cases[] = {
        {"cut to 40 characters", goodStored.left(40).toLatin1()},
        {"base64 character replaced", QString(goodStored).replace(30, 1, u'*').toLatin1()},
        {"group line is no group", goodStored.toLatin1()},
        {"settings line and no group line", bytesOf(path("settings only"))},
        {"wrong pass phrase", wrongPass->toLatin1()},
        {"not UTF-8", QByteArray("\xFF\xFE") + goodStored.toLatin1()},
        {"empty", QByteArray()},
        {"oversized", big},
    };
    for (const Case& c : cases) {
        writeBytes(path("chosen.zembrane"), c.bytes);
        log.clear();
        EXPECT_FALSE(info.loadData(path("chosen.zembrane"))) << c.what;
        EXPECT_EQ(info.groups(), store) << c.what;
        EXPECT_EQ(info.settings(), sampleSettings()) << c.what;
        // A chosen file belongs to the user, so a failed load must not move, rewrite or delete it.
        EXPECT_EQ(bytesOf(path("chosen.zembrane")), c.bytes) << c.what;
        EXPECT_TRUE(logHas(log, QStringLiteral("Error loading data: "))) << c.what;
    }
    // An empty line after the settings line is no group either.
    writeStored(path("chosen.zembrane"), settingsOnly + QStringLiteral("\n"));
    EXPECT_FALSE(info.loadData(path("chosen.zembrane")));
    // A chosen file that is gone is no first run.
    EXPECT_FALSE(info.loadData(path("gone.zembrane")));
    EXPECT_EQ(info.groups(), store);
    // No manual, alert or new data file: the first-run and rescue steps are kept for the program's
    // own data file.
    EXPECT_EQ(manualOpened, 0);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
}

TEST_F(DataFile, NotTextPlainIsLoggedFirst)
{
    // Sealed with the program's own pass phrase, so decryption succeeds. The single byte 0xC0 is
    // never valid in UTF-8, which makes the conversion to text the only step that fails.
    const QByteArray salt(18, 's');
    auto key = EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), salt);
    auto stored = EncryptedText::sealWithKey("\xC0", *key, salt, QByteArray(12, 'n'));
    writeBytes(path("x.zembrane"), stored->toLatin1());
    EXPECT_FALSE(info.loadData(path("x.zembrane")));
    // The specific cause is logged before the general message, and nothing else is.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("Error: Could not convert decrypted data to string."));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Error loading data: ")));
}

TEST_F(DataFile, UnreadableDataFileIsKeptAsideNeverOverwritten)
{
    const QByteArray damaged = "this is not an encrypted data file";
    writeBytes(info.dataFileURL(), damaged);

    EXPECT_FALSE(info.loadData(info.dataFileURL()));
    // Examples are created here as on a first run, but the manual stays closed because a data file
    // did exist.
    EXPECT_EQ(manualOpened, 0);
    ASSERT_EQ(alerts(), QStringList{"The data file could not be read."});
    const QString told = dialogs.asked.first().information;
    const QStringList kept = QDir(QFileInfo(dataFile()).absolutePath())
                                 .entryList({QStringLiteral("Datafile.zembrane.unreadable-*")});
    // The pattern ends in a wildcard because the rest of the name varies; exactly one copy may be
    // made.
    ASSERT_EQ(kept.size(), 1);
    // The alert has to name the copy, or the user couldn't find the old data.
    EXPECT_TRUE(told.contains(kept.first()));
    EXPECT_EQ(bytesOf(QFileInfo(dataFile()).absolutePath() + u'/' + kept.first()), damaged);

    // The store can go on: it holds the examples, and the new data file reads.
    ASSERT_EQ(info.groups().size(), 1);
    Info next;
    EXPECT_TRUE(next.loadData(dataFile()));
    EXPECT_EQ(next.groups(), info.groups());
}

TEST_F(DataFile, UnreadableDataFileLeavesAFilledStoreAsItWas)
{
    // With groups already in memory, the load must neither replace them with the examples nor save
    // anything.
    info.setGroups({sampleGroup(QStringLiteral("in memory"))});
    writeBytes(info.dataFileURL(), "broken");
    EXPECT_FALSE(info.loadData(info.dataFileURL()));
    EXPECT_EQ(info.groups().first().name, QStringLiteral("in memory"));
    // The damaged file has left its old name, and no new one is written in its place until the
    // next save.
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
}
