/*
 * Runs groups through exportGroup and importGroup on real files in the fixture's temporary folder.
 * A good file appends a group equal to the exported one; a failed import leaves the list as it
 * was, and a failed export leaves the target file as it was. Failures are seen through the return
 * value, the scripted alerts and the captured log.
 */
#include "ModelTestEnv.h"
#include "model/EncryptedText.h"
#include "model/MainWindowFlags.h"
#include "model/TextFile.h"
#include "support/FifoGuard.h"

#include <QFileInfo>

using GroupFile = ModelTest;

TEST_F(GroupFile, ExportThenImportAppendsAnEqualGroup)
{
    info.setGroups({sampleGroup(QStringLiteral("first")), sampleGroup(QStringLiteral("second"))});
    windowMoved = true;
    ASSERT_TRUE(info.exportGroup(1, path("second.group")));
    EXPECT_TRUE(windowMoved);
    EXPECT_FALSE(plainOf(path("second.group")).contains(u'\n'));
    // The mask covers the group and other permission bits of QFileDevice, so only the owner may
    // have access to the exported file.
    EXPECT_EQ(QFileInfo(path("second.group")).permissions() & 0x0077, 0);

    ASSERT_TRUE(info.importGroup(path("second.group")));
    // Importing the same file again appends a second copy: duplicates are neither merged nor
    // refused.
    ASSERT_TRUE(info.importGroup(path("second.group")));
    ASSERT_EQ(info.groups().size(), 4);
    EXPECT_EQ(info.groups()[2], info.groups()[1]);
    EXPECT_EQ(info.groups()[3], info.groups()[1]);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GroupFile, ImportFailuresAlertAndAppendNothing)
{
    info.setGroups({sampleGroup(QStringLiteral("g"))});
    ASSERT_TRUE(info.saveData(path("backup.datafile.zembrane")));
    ASSERT_TRUE(info.exportGroup(0, path("good.group")));
    const QByteArray good = bytesOf(path("good.group"));
    QByteArray flipped = good;
    // Index 70 is past the 64 characters of nonce, salt and tag, so this damages the cipher text,
    // and the result is still valid Base64.
    flipped[70] = flipped[70] == 'A' ? 'B' : 'A';
    auto wrongPass = EncryptedText::encryptText(QStringLiteral("{}"), "OtherPhrase");

    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // The cases stop the import at different stages. The plain sentence has 65 characters, enough
    // for the 64 fixed ones, but its spaces are not Base64; the truncated file loses one whole
    // group of four, so it still decodes but no longer matches its tag.
    const Case cases[] = {
        {"a backup", bytesOf(path("backup.datafile.zembrane"))},
        {"a text file", "just some text that is long enough to be cut into the four fields"},
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() - 4)},
        {"corrupted", flipped},
        {"wrong pass phrase", wrongPass->toLatin1()},
        {"not UTF-8", QByteArray("\xFF") + good},
        {"oversized", QByteArray(TextFile::maxBytes + 1, 'A')},
    };
    for (const Case& c : cases) {
        // Alerts pile up in the dialogs object, so they are cleared to make the check below count
        // this case alone.
        dialogs.asked.clear();
        writeBytes(path("in.group"), c.bytes);
        EXPECT_FALSE(info.importGroup(path("in.group"))) << c.what;
        EXPECT_EQ(alerts(), QStringList{"An error occured while importing the group."}) << c.what;
        EXPECT_EQ(info.groups().size(), 1) << c.what;
    }
    dialogs.asked.clear();
    EXPECT_FALSE(info.importGroup(path("missing.group")));
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_TRUE(ownLog().isEmpty());
}

TEST_F(GroupFile, ImportOfANamedPipeAlertsUnopened)
{
    info.setGroups({sampleGroup(QStringLiteral("g"))});
    // Opening a named pipe for reading normally waits for a writer, so an import that opened it
    // could hang.
    FifoGuard pipe(path("pipe.group"));
    ASSERT_TRUE(pipe.made());
    EXPECT_FALSE(info.importGroup(path("pipe.group")));
    EXPECT_FALSE(pipe.wasOpened());
    EXPECT_EQ(alerts(), QStringList{"An error occured while importing the group."});
    EXPECT_EQ(info.groups().size(), 1);
}

TEST_F(GroupFile, PlainTextThatIsNotUtf8FailsSilently)
{
    const QByteArray salt(18, 's');
    auto key = EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), salt);
    // Here the file itself is good Base64 with a matching tag, and only the decrypted byte is not
    // UTF-8. That gives no alert, unlike the bad file bytes in
    // ImportFailuresAlertAndAppendNothing.
    writeBytes(path("x.group"),
               EncryptedText::sealWithKey("\xFF", *key, salt, QByteArray(12, 'n'))->toLatin1());
    EXPECT_FALSE(info.importGroup(path("x.group")));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GroupFile, ExportFailuresAlertAndKeepTheTarget)
{
    info.setGroups({sampleGroup(QStringLiteral("g"))});
    writeBytes(path("old.group"), "old");
    EncryptedText::setRandomSource([](unsigned char*, size_t) { return false; });
    EXPECT_FALSE(info.exportGroup(0, path("old.group")));
    // Random bytes work again from here, so the next exports fail for their own reasons: a missing
    // folder, then index 1 in a list of one group.
    EncryptedText::setRandomSource({});
    EXPECT_EQ(bytesOf(path("old.group")), "old");
    EXPECT_FALSE(info.exportGroup(0, path("no/such/folder/g.group")));
    EXPECT_FALSE(info.exportGroup(1, path("g.group")));
    // A group file that could not be read back is not written.
    TextFile::setSizeLimitForTesting(100);
    EXPECT_FALSE(info.exportGroup(0, path("old.group")));
    EXPECT_EQ(bytesOf(path("old.group")), "old");
    // The alerts were not cleared in between, so there is one for each of the four failed exports.
    EXPECT_EQ(alerts(),
              QStringList(4, QStringLiteral("An error occured while exporting the group.")));
}
