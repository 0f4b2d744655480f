/*
 * Gives each model test its own folder, dialogs and log, and holds the file helpers and sample
 * records the tests share. SetUp points process-wide hooks at members of the fixture, and TearDown
 * must release them before those members are destroyed. The helpers read and write files directly,
 * so tests can compare the store's output with the bytes on disk.
 */
#include "ModelTestEnv.h"

#include "model/EncryptedText.h"
#include "model/MainWindowFlags.h"
#include "model/TextFile.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ModelTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // These variables send the data and config folders into the temporary one. The info member is
    // constructed before SetUp runs, so only path lookups made from here on are affected.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    services().dialogs = &dialogs;
    services().openUserManual = [this] { ++manualOpened; };
    Log::setSink([this](const QString& line) { log.append(line); });
    // Both flags are globals that outlive a test, so values left by an earlier one are cleared
    // here.
    windowMoved = false;
    groupChanged = false;
}

void ModelTest::TearDown()
{
    services() = Services{};
    Log::setSink({});
    EncryptedText::setRandomSource({});
    TextFile::setSizeLimitForTesting(0);
}

QString ModelTest::dataFile() const
{
    return m_dir.filePath(QStringLiteral("data/Zembrane/Datafile.zembrane"));
}

QByteArray ModelTest::bytesOf(const QString& file) const
{
    QFile f(file);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void ModelTest::writeBytes(const QString& file, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A failed ASSERT returns from this helper only, and the calling test runs on. The data is
    // flushed when f is closed at the end of the scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString ModelTest::plainOf(const QString& file) const
{
    auto plain = EncryptedText::decryptText(QString::fromLatin1(bytesOf(file)));
    // ASSERT works only in functions returning void, so a failure is recorded here and an empty
    // text returned.
    EXPECT_TRUE(plain.hasValue());
    return plain ? *plain : QString();
}

void ModelTest::writeStored(const QString& file, const QString& plain) const
{
    auto stored = EncryptedText::encryptText(plain);
    ASSERT_TRUE(stored.hasValue());
    writeBytes(file, stored->toLatin1());
}

QStringList ModelTest::alerts() const
{
    QStringList out;
    for (const auto& a : dialogs.asked)
        if (a.kind == QLatin1String("alert"))
            out.append(a.message);
    return out;
}

QStringList ModelTest::ownLog() const
{
    QStringList out = log;
    out.removeAll(QStringLiteral("OK button clicked."));
    return out;
}

GroupData sampleGroup(const QString& name)
{
    GroupData g(name);
    g.winRect = Rect{10.5, 20, 450, 350};
    // 0.1 has no exact binary form, so this rectangle shows whether numbers survive a round trip
    // unchanged.
    g.editRect = Rect{-3.25, 1e6, 0.1, 7};
    g.savePosition = false;
    g.numButtons = 2;
    g.columns = 3;
    g.password = QStringLiteral("pw");
    g.passHint = QStringLiteral("hint");
    g.unlocked = false;
    g.appName = QStringLiteral("App");
    g.windowTitle = QStringLiteral("Title");
    g.buttonWidth = 90;
    g.buttonHeight = 30;
    g.fontSize = 17;
    g.shortKey = 0x200 | 12;
    ButtonData a{QStringLiteral("Å caption"),
                 QStringLiteral("line\nbreak\r\ttab{Enter}"),
                 QStringLiteral("help"),
                 QStringLiteral("sig"),
                 0x900 | 3,
                 QStringLiteral("w"),
                 -4,
                 3,
                 9};
    // The caption holds the line separators U+0085, U+2028 and U+2029, which the writer must
    // escape to keep a record on one line. INT64_MAX and INT64_MIN try both ends of the integer
    // range.
    ButtonData b{QString::fromUtf8("next\u0085line \u2028 \u2029"),
                 QStringLiteral("{Var1}"),
                 QString(),
                 QString(),
                 INT64_MAX,
                 QString(),
                 INT64_MIN,
                 16,
                 15};
    g.buttons = {a, b};
    return g;
}

SettingsData sampleSettings()
{
    SettingsData s;
    s.numGroups = 2;
    s.groupNum = 1;
    s.showOnStart = false;
    s.favTextColors = {1, 2};
    s.favBackColors = {3, 4};
    s.checkForUpdates = false;
    // The time is in UTC with no milliseconds because dates are written to the second; a fraction
    // would break the equality after a round trip.
    s.lastCheck = QDateTime(QDate(2025, 11, 14), QTime(10, 30, 5), Qt::UTC);
    return s;
}
