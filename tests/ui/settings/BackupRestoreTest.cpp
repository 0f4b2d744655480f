/*
 * Runs backup and restore through a SettingsView whose dialogs are answered from queues filled
 * beforehand. The fixture leaves the group "Saved" in the data file and "Current" only in memory,
 * so the name found afterwards tells which state was written. A restore saves the store, posts
 * rollup, reads the chosen file and posts unroll. Handlers for the two messages log the first
 * group's name at that moment, and restore() waits until both have arrived.
 */
#include "settings/BackupRestore.h"

#include "SettingsFixture.h"
#include "model/WindowsDataFile.h"
#include "platform/MessageBus.h"
#include "settings/SettingsView.h"
#include "support/FifoGuard.h"

#include <QTest>
#include <openssl/evp.h>

namespace {

// A Windows data file written from its format: each field AES-128-CBC encrypted with the
// build's key and written in the XXencode alphabet.
QString field(const QString& text)
{
    const WindowsDataFile::Secrets secrets = WindowsDataFile::buildSecrets();
    const QByteArray plain = text.toUtf8();
    // CBC padding adds 1 to 16 bytes, so 16 spare bytes are enough for each length. The two bytes
    // of "wq" become one block of 16.
    QByteArray cipher(plain.size() + 16, '\0');
    int n = 0;
    int m = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(secrets.key.constData()),
                       reinterpret_cast<const unsigned char*>(secrets.iv.constData()));
    EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                      int(plain.size()));
    // Writes the padded last block behind the n bytes already there. For "wq" the update yields n
    // = 0 and this call m = 16; their sum is the real length.
    EVP_EncryptFinal_ex(ctx, out + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    cipher.truncate(n + m);

    static const char alphabet[] =
        "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Fills up to a multiple of three: 16 bytes need pad = 2, giving 18 bytes and 24 characters.
    const int pad = (3 - cipher.size() % 3) % 3;
    cipher.append(QByteArray(pad, '\0'));
    QString encoded;
    for (qsizetype i = 0; i < cipher.size(); i += 3) {
        // Three bytes form one 24-bit number, read as four 6-bit indexes from the top with shifts
        // 18, 12, 6 and 0.
        const uint32_t q = uint32_t(uint8_t(cipher[i])) << 16 |
                           uint32_t(uint8_t(cipher[i + 1])) << 8 | uint8_t(cipher[i + 2]);
        for (int k = 0; k < 4; ++k)
            encoded.append(QLatin1Char(alphabet[(q >> (18 - 6 * k)) & 63]));
    }
    // Unlike Base64, the "=" signs follow the complete groups and replace none of their
    // characters. A 16-byte cipher gives 24 characters plus "==", 26 in all.
    return encoded + QString(pad, u'=');
}

// One group "Windows" with one button "Win" whose text shortcut is "wq".
QByteArray windowsDataFile()
{
    // Only the lines made with field() are encrypted; those between them are plain text. The
    // restore test relies on the group name and on the last line, the text shortcut.
    QStringList lines{field("ZemBraNe DataFile"),
                      field("Windows"),
                      "1",
                      "2",
                      "0",
                      "0",
                      "x",
                      "y",
                      "unread",
                      field("Win"),
                      field("hint"),
                      field("typed"),
                      "trailer",
                      "trailer",
                      "trailer",
                      "trailer",
                      field("wq")};
    // Lines are parted by CR LF, with none after the last.
    return lines.join("\r\n").toUtf8();
}

class BackupRestoreTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        info->setGroups({namedGroup(QStringLiteral("Saved"))});
        ASSERT_TRUE(info->saveData(dataFile));
        // A change that is not in the data file yet.
        info->setGroups({namedGroup(QStringLiteral("Current"))});
        view = std::make_unique<SettingsView>(*info);
        view->setWindowTitle(QStringLiteral("Zembrane Settings"));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Forgets whatever opening the window asked or logged, so asked[0] is the first dialog of
        // the test itself.
        dialogs.asked.clear();
        log.clear();

        MessageBus& bus = MessageBus::instance();
        bus.subscribe(Messages::rollup, &receiver, [this](const QVariantMap&) {
            events.append("rollup " + info->groups().value(0).name);
            // Reads the file on disk during the roll-up, which shows whether the save came before
            // the message.
            dataFileAtRollup = groupsInDataFile().value(0).name;
        });
        bus.subscribe(Messages::unroll, &receiver, [this](const QVariantMap& m) {
            // A missing "reset" counts as false. arg() prints a bool as 0 or 1, hence "reset=1" in
            // the expected events.
            events.append(QStringLiteral("unroll reset=%1 %2")
                              .arg(Payload::readBool(m, "reset").value_or(false))
                              .arg(info->groups().value(0).name));
        });
    }
    void TearDown() override
    {
        // The view holds a reference to *info, so it goes before the base fixture is torn down.
        view.reset();
        // The chosen path is not part of this fixture and would otherwise still be set in the next
        // test.
        BackupRestore::chosenFile().clear();
        SettingsFixture::TearDown();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A backup file holding one group of that name.
    QString writeBackup(const QString& fileName, const QString& group)
    {
        // A separate Info writes the file, so the store under test keeps "Current".
        Info other;
        other.setGroups({namedGroup(group, QStringLiteral("zq"))});
        const QString path = dir.filePath(fileName);
        EXPECT_TRUE(other.saveData(path));
        return path;
    }

    // Chooses the file, confirms, and waits for the deferred step.
    void restore(const QString& path)
    {
        // Answers are queued before the call that consumes them. Choice 0 is "Restore" in the
        // button list {"Restore", "Cancel"}.
        dialogs.pathAnswers.push_back(path);
        dialogs.chooseAnswers.push_back(0);
        view->chooseRestoreFile();
        // Two events are one rollup and one unroll. The count is exact, so events must be empty on
        // entry; a test that restores repeatedly has to clear it each time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 5000));
    }

    QObject receiver;
    QStringList events;
    QString dataFileAtRollup;
    std::unique_ptr<SettingsView> view;
};

} // namespace

TEST(BackupRestoreNames, BackupNameAndReaderChoice)
{
    // The seconds are cut off, not rounded: 10:30:59 still gives 1030.
    EXPECT_EQ(BackupRestore::defaultName(QDateTime(QDate(2025, 11, 14), QTime(10, 30, 59))),
              QStringLiteral("251114-1030.datafile.zembrane"));
    struct Case
    {
        const char* path;
        bool backup;
    };
    // Only the file's own last suffix counts, and its case matters: ".ZEMBRANE" does not match,
    // nor does ".zembrane" on a folder. A file that does not match is read as a Windows data file.
    const Case cases[] = {
        {"/x/251114-1030.datafile.zembrane", true},
        {"/x/Datafile.zembrane", true},
        {"/x/notes.ZEMBRANE", false},
        {"/x/noextension", false},
        {"/x/Work.group", false},
        {"/x.zembrane/data", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupRestore::readsAsBackup(c.path), c.backup) << c.path;
}

TEST_F(BackupRestoreTest, BackupProposesTheTimeStampedNameAndWritesTheUnsavedStore)
{
    clock.current = QDateTime(QDate(2025, 11, 14), QTime(10, 30));
    // The space in the folder name is deliberate: it shows that the alert prints an encoded URL,
    // with %20.
    const QString path = dir.filePath("my backups/251114-1030.datafile.zembrane");
    QDir().mkpath(dir.filePath("my backups"));
    dialogs.pathAnswers.push_back(path);
    view->backupData();

    ASSERT_FALSE(dialogs.asked.isEmpty());
    EXPECT_EQ(dialogs.asked[0].kind, "savePath");
    EXPECT_EQ(dialogs.asked[0].message, "Select backup location");
    EXPECT_EQ(dialogs.asked[0].information, "251114-1030.datafile.zembrane");
    EXPECT_EQ(alerts(), QStringList{"Backup complete | Backup file saved to " +
                                    QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(alerts().value(0).contains("file:///") &&
                alerts().value(0).contains("my%20backups"));
    Info reader;
    ASSERT_TRUE(reader.loadData(path));
    EXPECT_EQ(reader.groups().value(0).name, "Current");
}

TEST_F(BackupRestoreTest, FailedOrCancelledBackupShowsNoSuccess)
{
    // The parent folder does not exist, which makes the save fail after the panel has returned a
    // path.
    dialogs.pathAnswers.push_back(dir.filePath("no such folder/b.datafile.zembrane"));
    view->backupData();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts()[0].startsWith("An error occured while saving the button data."));

    dialogs.asked.clear();
    view->backupData(); // no answer: the panel is cancelled
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(log.contains("Panel cancelled."));
}

TEST_F(BackupRestoreTest, RestoringABackupSavesRollsUpReadsUnrollsAndKeepsItInTheDataFile)
{
    const QString path = writeBackup("notes.datafile.zembrane", "Restored");
    restore(path);

    ASSERT_GE(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[0].kind, "openPath");
    EXPECT_EQ(dialogs.asked[0].message, "Select Zembrane data file");
    EXPECT_EQ(dialogs.asked[1].kind, "choose");
    EXPECT_EQ(dialogs.asked[1].message, "Restore buttons from notes.datafile.zembrane file?");
    EXPECT_EQ(dialogs.asked[1].information, "This will overwrite all existing data.");
    ASSERT_EQ(dialogs.choices.size(), 1);
    EXPECT_EQ(dialogs.choices[0].buttons, (QStringList{"Restore", "Cancel"}));
    // Index 1 is "Cancel", so dismissing the question does not restore.
    EXPECT_EQ(dialogs.choices[0].cancelButton, 1);
    // The current data reached the data file before the roll-up; the file was read after it.
    EXPECT_EQ(dataFileAtRollup, "Current");
    EXPECT_EQ(events, (QStringList{"rollup Current", "unroll reset=1 Restored"}));
    EXPECT_TRUE(alerts().isEmpty());
    // The next start finds the restored data.
    EXPECT_EQ(groupsInDataFile().value(0).name, "Restored");
}

TEST_F(BackupRestoreTest, RestoringAWindowsDataFileReplacesTheGroups)
{
    // The suffix .dat sends the file to the Windows reader.
    restore(writeFile("export.dat", windowsDataFile()));
    EXPECT_EQ(events, (QStringList{"rollup Current", "unroll reset=1 Windows"}));
    EXPECT_EQ(info->groups().value(0).buttons.value(0).shortText, "wq");
    EXPECT_EQ(groupsInDataFile().value(0).name, "Windows");
}

TEST_F(BackupRestoreTest, AnUnreadableFileChangesNoDataAndIsLeftAsItWas)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* alert;
    };
    // The first two names are read as backups and the third as a Windows data file, which has its
    // own alert. An empty file has to fail as well, not pass as a backup without groups.
    const Case cases[] = {
        {"garbage.datafile.zembrane", "not a backup at all", "Error restoring data from file."},
        {"short.zembrane", "", "Error restoring data from file."},
        {"garbage.txt", "not a Windows data file", "Invalid Zembrane data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        dialogs.asked.clear();
        const QString path = writeFile(c.name, c.bytes);
        restore(path);
        // The unroll is posted even when reading fails, and the store still holds its groups.
        EXPECT_EQ(events, (QStringList{"rollup Current", "unroll reset=1 Current"}));
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts()[0].startsWith(c.alert)) << alerts()[0].toStdString();
        EXPECT_EQ(fileBytes(path), c.bytes);
        // "Current", not "Saved": the save ahead of the roll-up took place although the read
        // failed.
        EXPECT_EQ(groupsInDataFile().value(0).name, "Current");
    }
}

TEST_F(BackupRestoreTest, ANamedPipeIsRefusedUnopenedAndChangesNothing)
{
    // Read as a backup and as a Windows data file.
    const char* names[] = {"pipe.datafile.zembrane", "pipe.dat"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        events.clear();
        dialogs.asked.clear();
        // Opening a pipe for reading normally blocks until a writer appears, so a restore that
        // opened it could hang.
        FifoGuard pipe(dir.filePath(name));
        ASSERT_TRUE(pipe.made());
        restore(dir.filePath(name));
        EXPECT_FALSE(pipe.wasOpened());
        EXPECT_EQ(events, (QStringList{"rollup Current", "unroll reset=1 Current"}));
        ASSERT_EQ(alerts().size(), 1);
        // Both names give the same alert, whereas ordinary garbage gets a different one from the
        // Windows reader.
        EXPECT_TRUE(alerts()[0].startsWith("Error restoring data from file."))
            << alerts()[0].toStdString();
        EXPECT_EQ(groupsInDataFile().value(0).name, "Current");
    }
}

TEST_F(BackupRestoreTest, CancelledChoicesChangeNothing)
{
    view->chooseRestoreFile(); // the open panel is cancelled
    // One dialog only: without a path the confirmation is not asked.
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(BackupRestore::chosenFile().isEmpty());

    dialogs.pathAnswers.push_back(writeBackup("b.datafile.zembrane", "Restored"));
    view->chooseRestoreFile(); // the confirmation is cancelled
    // An event that must not happen cannot be waited for, so a deferred step gets 200 ms in which
    // it would show up.
    QTest::qWait(200);
    EXPECT_TRUE(events.isEmpty());
    // Still the old content: the save belongs to the confirmed restore, so cancelling leaves the
    // disk untouched.
    EXPECT_EQ(groupsInDataFile().value(0).name, "Saved");
    EXPECT_EQ(info->groups().value(0).name, "Current");
}

TEST_F(BackupRestoreTest, TriggerListsFollowTheRestoreWhileAnEditingWindowIsOpen)
{
    // Set before the restore, so the lists are rebuilt while the main function is disabled.
    info->setDisableMain(true);
    bool withEntries = false;
    // Each rebuild overwrites the flag, so the check sees the last one: it must have entries in
    // spite of the disabled state.
    QObject::connect(info.get(), &Info::watchListsRebuilt, &receiver,
                     [&](bool hasEntries) { withEntries = hasEntries; });
    restore(writeBackup("b.datafile.zembrane", "Restored"));
    EXPECT_TRUE(withEntries);
}
