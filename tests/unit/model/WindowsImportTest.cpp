/*
 * Builds Windows data files in memory, imports them through Info and compares the groups,
 * settings, log, alerts and the data file on disk. lines() turns group descriptions into encrypted
 * and plain lines, and the fixture's import() joins and writes them. SetUp saves a group named
 * "saved" and then puts "unsaved" in memory, so a failed import shows whether it left memory alone
 * or reloaded the data file. The last test calls the decoding functions directly, with input from
 * the same encoder.
 */
#include "ModelTestEnv.h"
#include "model/TextFile.h"
#include "model/WindowsDataFile.h"

#include <QFileInfo>
#include <openssl/evp.h>

namespace {

// The Windows program's encoding, written here from the format: AES-128-CBC with PKCS#7, then
// the bytes padded with zeros to a multiple of three, written in the XXencode alphabet, and one
// "=" per padding byte.
QString xxEncode(QByteArray data)
{
    // A character's position in this string is its six-bit value, so "+" is 0 and "z" is 63.
    static const char alphabet[] =
        "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The outer modulo turns 3 into 0 when the size is already a multiple of three. One AES block
    // of 16 bytes gives 16 % 3 = 1 and pad 2, so 18 bytes become 24 characters and two "=".
    const int pad = (3 - data.size() % 3) % 3;
    data.append(QByteArray(pad, '\0'));
    QString out;
    for (qsizetype i = 0; i < data.size(); i += 3) {
        // The casts through uint8_t keep bytes above 0x7F from being sign-extended over their
        // neighbours. The shifts 18, 12, 6 and 0 then take six bits at a time, highest first.
        const uint32_t q = uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8 |
                           uint8_t(data[i + 2]);
        for (int k = 0; k < 4; ++k)
            out.append(QLatin1Char(alphabet[(q >> (18 - 6 * k)) & 63]));
    }
    return out + QString(pad, u'=');
}

QByteArray aesEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // PKCS#7 adds between 1 and 16 bytes, so one extra block is room enough. A text of 5 bytes
    // gives n = 0 and m = 16, and an empty text also becomes one full block.
    QByteArray out(plain.size() + 16, '\0');
    int n = 0;
    int m = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_EncryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                      int(plain.size()));
    // The padded last block goes directly behind the n bytes already written, and the two lengths
    // together give the real size.
    EVP_EncryptFinal_ex(ctx, o + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n + m);
    return out;
}

// Both values are filled up to 16 bytes, because OpenSSL reads that many from each pointer and is
// given no length.
const QByteArray defaultKey = QByteArray("SnbaAwbq") + QByteArray(8, '\0');
const QByteArray defaultIv = QByteArray("Pale Ribbon") + QByteArray(5, '\0');

QString field(const QString& text, const QByteArray& key = defaultKey)
{
    return xxEncode(aesEncrypt(text.toUtf8(), key, defaultIv));
}

struct WinButton
{
    // The order is that of the file, with the hint before the text. ButtonData takes the text
    // first, so the expected values below have the two swapped.
    QString caption, hint, text, shortcut;
};

struct WinGroup
{
    QString name;
    QList<WinButton> buttons;
    QString countLine; // empty: the number of buttons
    QString columnsLine = QStringLiteral("2");
};

// The layout is one header, then seven lines per group each followed by four lines per button,
// then four trailer lines per group, and last one shortcut per button. For twoGroups that is 1 +
// (7 + 8) + (7 + 4) + 8 + 3 = 38 lines.
QStringList lines(const QList<WinGroup>& groups, const QString& header = "ZemBraNe DataFile")
{
    QStringList out{field(header)};
    for (const WinGroup& g : groups) {
        // Of a group's seven lines only the name is encrypted; the count and the columns are plain
        // text, which lets a test put in values that are no numbers.
        out << field(g.name)
            << (g.countLine.isEmpty() ? QString::number(g.buttons.size()) : g.countLine)
            << g.columnsLine << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("x")
            << QStringLiteral("y");
        for (const WinButton& b : g.buttons)
            out << QStringLiteral("unread") << field(b.caption) << field(b.hint) << field(b.text);
    }
    // The trailer grows with the number of groups, so the place where the shortcuts start depends
    // on the groups read before it.
    for (int i = 0; i < groups.size() * 4; ++i)
        out << QStringLiteral("trailer");
    // Shortcuts carry no name and are matched by position alone, so this must walk groups and
    // buttons in the same order as above. A button without a shortcut still takes a line.
    for (const WinGroup& g : groups)
        for (const WinButton& b : g.buttons)
            out << field(b.shortcut);
    return out;
}

const QList<WinGroup> twoGroups = {
    {QStringLiteral("First"),
     {{"a1", "help a1", "type a1{Enter}", "sa1"}, {"a2", "help a2", "type a2", ""}},
     QString()},
    {QStringLiteral("Second"), {{"b1", "help b1", "type b1", "sb1"}}, QString(), "3"},
};

} // namespace

class WindowsImport : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SettingsData s = sampleSettings();
        info.setSettings(s);
        info.setGroups({sampleGroup(QStringLiteral("saved"))});
        // The first group reaches the disk here and the second one stays in memory only; the
        // failure tests tell the two states apart by these names.
        ASSERT_TRUE(info.saveData(info.dataFileURL()));
        info.setGroups({sampleGroup(QStringLiteral("unsaved"))});
        // Drops what saving logged, so that a test can compare the whole log with the lines of its
        // import.
        log.clear();
    }
    bool import(const QStringList& l, const QString& sep = QStringLiteral("\r\n"))
    {
        writeBytes(path("win.dat"), l.join(sep).toUtf8());
        return info.importWindowsDataFile(path("win.dat"));
    }
};

TEST_F(WindowsImport, TwoGroupsWithShortcutsReplaceTheGroupsAndSave)
{
    const QStringList l = lines(twoGroups);
    // Guards the layout arithmetic: 1 header line + 7 group lines + 2 buttons of 4 lines puts the
    // second name at index 16.
    ASSERT_EQ(l[16], field("Second"));
    ASSERT_TRUE(import(l));
    ASSERT_EQ(info.groups().size(), 2);
    const GroupData& a = info.groups()[0];
    EXPECT_EQ(a.name, QStringLiteral("First"));
    EXPECT_EQ(a.numButtons, 2);
    EXPECT_EQ(a.columns, 2);
    // The generated lines hold none of these numbers, so the import sets the frames without taking
    // them from the file.
    EXPECT_EQ(a.winRect, (Rect{100, 150, 450, 350}));
    EXPECT_EQ(a.editRect, (Rect{250, 150, 450, 350}));
    ASSERT_EQ(a.buttons.size(), 2);
    EXPECT_EQ(a.buttons[0],
              (ButtonData{"a1", "type a1{Enter}", "help a1", "sa1", 0, "", 0, 16, 15}));
    // The second button's shortcut is an encrypted empty text. It reads back as empty, and the log
    // below has no shortcut line for it.
    EXPECT_EQ(a.buttons[1].shortText, QString());
    EXPECT_EQ(info.groups()[1].columns, 3);
    EXPECT_EQ(info.groups()[1].buttons[0].shortText, QStringLiteral("sb1"));

    // Apart from the selected group and the number of groups, the settings must survive the import
    // unchanged.
    SettingsData expected = sampleSettings();
    expected.groupNum = 0;
    expected.numGroups = 2;
    EXPECT_EQ(info.settings(), expected);
    EXPECT_EQ(log, (QStringList{"Group 'First', Button 'a1'", "Group 'First', Button 'a2'",
                                "next group found", "Group 'Second', Button 'b1'",
                                "Shortcut for 'First' 'a1' is 'sa1'",
                                "Shortcut for 'Second' 'b1' is 'sb1'"}));
    // A second Info reads the data file, which proves that the groups were saved and not just
    // replaced in memory.
    Info saved;
    ASSERT_TRUE(saved.loadData(dataFile()));
    EXPECT_EQ(saved.groups(), info.groups());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(WindowsImport, LayoutEdges)
{
    // One empty group: the check for a following group reaches past the end.
    ASSERT_TRUE(import(lines({{QStringLiteral("Empty"), {}, QString()}})));
    ASSERT_EQ(info.groups().size(), 1);
    EXPECT_TRUE(info.groups()[0].buttons.isEmpty());

    // " 3" is no count (0 buttons) but passes the check for a following group; bad fields
    // read as empty text; a column count below 1 or unreadable becomes 1.
    QList<WinGroup> groups = {{QStringLiteral("A"), {}, QString(), QStringLiteral("x")},
                              {QStringLiteral("B"), {}, QStringLiteral(" 3"), QStringLiteral("0")}};
    QStringList l = lines(groups);
    // Index 1 is the first group's name. Its spaces are outside the alphabet, so the name reads as
    // empty while the import carries on.
    l[1] = QStringLiteral("not decodable");
    ASSERT_TRUE(import(l));
    ASSERT_EQ(info.groups().size(), 2);
    EXPECT_EQ(info.groups()[0].name, QString());
    EXPECT_EQ(info.groups()[0].columns, 1);
    EXPECT_EQ(info.groups()[1].name, QStringLiteral("B"));
    EXPECT_EQ(info.groups()[1].numButtons, 0);
    EXPECT_EQ(info.groups()[1].columns, 1);
}

// A file refused for its header must leave both the groups in memory and the bytes on disk as they
// were, so "unsaved" is still there afterwards.
TEST_F(WindowsImport, BadHeaderChangesNothing)
{
    const QStringList good = lines(twoGroups);
    QStringList spaced = good;
    // The trailing space shows that the decrypted header has to match exactly.
    spaced[0] = field("ZemBraNe DataFile ");
    QStringList otherKey = good;
    otherKey[0] = field("ZemBraNe DataFile", QByteArray(16, 'k'));
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"bare line feeds", good.join(u'\n').toUtf8()},
        {"header with a space", spaced.join("\r\n").toUtf8()},
        {"another key", otherKey.join("\r\n").toUtf8()},
        {"empty", QByteArray()},
        {"a data file", bytesOf(dataFile())},
    };
    const QByteArray savedFile = bytesOf(dataFile());
    for (const Case& c : cases) {
        // Emptied for each case, so that first() below is this case's dialog and not an earlier
        // one.
        dialogs.asked.clear();
        log.clear();
        writeBytes(path("win.dat"), c.bytes);
        EXPECT_FALSE(info.importWindowsDataFile(path("win.dat"))) << c.what;
        EXPECT_EQ(alerts(), QStringList{"Invalid Zembrane data file"}) << c.what;
        EXPECT_EQ(dialogs.asked.first().information,
                  QStringLiteral("Unable to load Zembrane for Windows data file."));
        EXPECT_EQ(ownLog(), QStringList{"Not a valid ZemBraNe DataFile"}) << c.what;
        EXPECT_EQ(info.groups().first().name, QStringLiteral("unsaved")) << c.what;
        EXPECT_EQ(bytesOf(dataFile()), savedFile) << c.what;
    }
}

// Unlike a bad header, these failures replace the groups in memory with those of the data file, so
// the name changes from "unsaved" to "saved".
TEST_F(WindowsImport, MalformedOrUnreadableFilesRestoreTheDataFile)
{
    const QStringList good = lines(twoGroups);
    QStringList negative = lines({{QStringLiteral("A"), {}, QStringLiteral("-1")}});
    // This is the largest signed 64-bit number. Four lines per button times this count no longer
    // fits in 64 bits, and the file must still be refused.
    QStringList huge = lines({{QStringLiteral("A"), {}, QStringLiteral("9223372036854775807")}});
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // Taking one line off the end removes the last button's shortcut. The byte 0xFF cannot occur
    // in UTF-8, and maxBytes + 1 is the smallest size above the limit.
    const Case cases[] = {
        {"ends inside the second group's buttons", good.mid(0, 18).join("\r\n").toUtf8()},
        {"only a header", good.mid(0, 1).join("\r\n").toUtf8()},
        {"shortcut line missing", good.mid(0, good.size() - 1).join("\r\n").toUtf8()},
        {"negative count", negative.join("\r\n").toUtf8()},
        {"count past the end", huge.join("\r\n").toUtf8()},
        {"not UTF-8", good.join("\r\n").toUtf8() + "\xFF"},
        {"oversized", QByteArray(TextFile::maxBytes + 1, 'A')},
    };
    for (const Case& c : cases) {
        dialogs.asked.clear();
        log.clear();
        // Set again in each round, because the case before left "saved" in memory and the check
        // below would then pass without a reload.
        info.setGroups({sampleGroup(QStringLiteral("unsaved"))});
        writeBytes(path("win.dat"), c.bytes);
        EXPECT_FALSE(info.importWindowsDataFile(path("win.dat"))) << c.what;
        EXPECT_EQ(alerts(), QStringList{"Error restoring data from file."}) << c.what;
        ASSERT_FALSE(ownLog().isEmpty());
        // The prefix alone is compared, which leaves the reason behind it free to differ between
        // cases.
        EXPECT_TRUE(ownLog().last().startsWith(QStringLiteral("error processing file: ")))
            << c.what;
        ASSERT_EQ(info.groups().size(), 1);
        EXPECT_EQ(info.groups().first().name, QStringLiteral("saved")) << c.what;
    }
    EXPECT_FALSE(info.importWindowsDataFile(path("no such file")));
    EXPECT_EQ(info.groups().first().name, QStringLiteral("saved"));
}

TEST(WindowsDataFileFields, XxDecodingAndBuildSecrets)
{
    struct Case
    {
        const char* text;
        std::optional<QByteArray> bytes;
    };
    // Each "=" at the end drops one byte: "++++" gives three bytes and "++++==" one. Between
    // characters it is skipped, so "+=+=+=+" still gives three. A lone "+" is no full group of
    // four and gives nothing, whereas a character outside the alphabet makes the whole text fail.
    const Case cases[] = {
        {"++++", QByteArray(3, '\0')},
        {"++++==", QByteArray(1, '\0')},
        {"++++=", QByteArray(2, '\0')},
        {"+=+=+=+", QByteArray(3, '\0')},
        {"=", QByteArray()},
        {"+", QByteArray()},
        {"zzzz", QByteArray("\xFF\xFF\xFF")},
        {"++ ++", std::nullopt},
        {"++/+", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsDataFile::xxDecodedData(QString::fromLatin1(c.text)), c.bytes) << c.text;

    const WindowsDataFile::Secrets s = WindowsDataFile::buildSecrets();
    EXPECT_EQ(s.key, defaultKey);
    EXPECT_EQ(s.iv, defaultIv);
    EXPECT_EQ(WindowsDataFile::decryptDataFileLine(field("Zürich"), s),
              QString::fromUtf8("Zürich"));
    // The byte decrypts correctly but is no valid UTF-8, and such a line reads as empty text.
    EXPECT_EQ(WindowsDataFile::decryptDataFileLine(
                  xxEncode(aesEncrypt("\xFF", defaultKey, defaultIv)), s),
              QString());
    // A key of 15 bytes and data that is no multiple of 16 bytes are both refused with an empty
    // optional.
    EXPECT_FALSE(WindowsDataFile::aesDecrypt(QByteArray(16, 'a'), QByteArray(15, 'k'), defaultIv));
    EXPECT_FALSE(WindowsDataFile::aesDecrypt(QByteArray(15, 'a'), defaultKey, defaultIv));
}
