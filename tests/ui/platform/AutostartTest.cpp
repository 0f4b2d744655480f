/*
 * Tests the autostart entry file by pointing XDG_CONFIG_HOME at a temporary folder and comparing
 * what XdgAutostart reports with what is on disk. Some tests let enable() write the file and parse
 * it back, others write an entry by hand first. The folder must be set before any path is asked
 * for, which SetUp() does.
 */
#include "platform/desktop/DesktopEntryText.h"
#include "platform/desktop/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AutostartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The "config" folder is named but not created, so enable() has to make the missing
        // folders itself. gtest builds a new fixture for each test, and with it a new folder, so
        // no entry carries over.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    }

    static QString entryText()
    {
        // A missing or unreadable file gives an empty text.
        QFile f(XdgAutostart::entryPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static void writeEntry(const QByteArray& text)
    {
        // Opening a QFile for writing does not create missing folders, so they are made first.
        QDir().mkpath(QFileInfo(XdgAutostart::entryPath()).absolutePath());
        QFile f(XdgAutostart::entryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AutostartTest, EntryAppearsInTheConfigFolderAndGoesAgain)
{
    XdgAutostart item(QStringLiteral("/usr/bin/zembrane"));
    EXPECT_FALSE(item.isEnabled());
    // An empty optional means success; a value comes back where the change was refused, as in the
    // last test.
    EXPECT_FALSE(item.enable().has_value());
    EXPECT_EQ(XdgAutostart::entryPath(), dir.filePath("config/autostart/zembrane.desktop"));
    EXPECT_TRUE(item.isEnabled());
    const QHash<QString, QString> keys = DesktopEntryText::mainGroup(entryText());
    EXPECT_EQ(keys.value("Type"), "Application");
    EXPECT_EQ(keys.value("Name"), "Zembrane");
    EXPECT_FALSE(item.disable().has_value());
    EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(item.disable().has_value()); // nothing there: nothing to do
}

// Traced for /a b/c"d%e: the quote inside becomes \" and then \\" when the backslash is escaped
// again, and the percent sign becomes %%.
TEST_F(AutostartTest, ExecLineIsQuotedAndEscapedAndReadsBackAsThePath)
{
    // The file form: quoted, '"' and '\' escaped inside the quotes, '%' doubled, then the
    // backslashes escaped once more as string values are.
    EXPECT_EQ(DesktopEntryText::execValue({QStringLiteral("/a b/c\"d%e")}),
              QStringLiteral("\"/a b/c\\\\\"d%%e\""));
    const QString paths[] = {
        QStringLiteral("/opt/My Apps/zembrane"),
        QStringLiteral("/home/o'neil/\"quoted\" dir/zembrane"),
        QStringLiteral("/tmp/100% sure/back\\slash/$HOME/`x`/zembrane"),
    };
    for (const QString& path : paths) {
        XdgAutostart item(path);
        ASSERT_FALSE(item.enable().has_value());
        // Together the two calls must undo both levels of escaping, and a space in the path must
        // not split it into two arguments.
        const QString exec = DesktopEntryText::mainGroup(entryText()).value("Exec");
        EXPECT_EQ(DesktopEntryText::execArguments(exec), QStringList{path}) << exec.toStdString();
    }
}

TEST_F(AutostartTest, HiddenOrDisabledEntriesReadAsOff)
{
    struct Case
    {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=zembrane\n", true},
        {"[Desktop Entry]\nExec=zembrane\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=zembrane\nHidden = true\n", false},
        {"[Desktop Entry]\nExec=zembrane\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nExec=zembrane\nHidden=false\n", true},
        // Keys of another group do not count.
        {"[Desktop Entry]\nExec=zembrane\n[Desktop Action x]\nHidden=true\n", true},
    };
    // One object serves all the cases, so isEnabled() has to read the file anew on each call.
    XdgAutostart item(QStringLiteral("/usr/bin/zembrane"));
    for (const Case& c : cases) {
        writeEntry(c.text);
        EXPECT_EQ(item.isEnabled(), c.enabled) << c.text;
    }
}

TEST_F(AutostartTest, AnEntryThatSomeoneElseWroteIsNeverRemovedOrReplaced)
{
    // The entry starts the very program the item stands for, yet disable() refuses to remove it: a
    // matching Exec line does not make it the item's own.
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nExec=/usr/bin/zembrane\n";
    writeEntry(foreign);
    XdgAutostart item(QStringLiteral("/usr/bin/zembrane"));
    ASSERT_TRUE(item.isEnabled());
    EXPECT_TRUE(item.disable().has_value());
    EXPECT_TRUE(item.isEnabled());
    EXPECT_FALSE(item.enable().has_value()); // on already
    EXPECT_EQ(entryText().toUtf8(), foreign);

    // With the entry hidden the roles swap. Being off is already so and succeeds, while turning it
    // on would mean changing the foreign text, so enable() returns an error and the bytes stay the
    // same.
    const QByteArray hidden = foreign + "Hidden=true\n";
    writeEntry(hidden);
    EXPECT_FALSE(item.disable().has_value()); // off already
    EXPECT_TRUE(item.enable().has_value());
    EXPECT_EQ(entryText().toUtf8(), hidden);
}
