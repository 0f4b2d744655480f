/*
 * Starts real programs through DesktopOpener and waits for the marker files they create.
 * Everything is written to a temporary directory that goes away with the test. One test covers a
 * desktop entry, an executable with an awkward name and several targets that do not exist.
 */
#include "platform/qt/DesktopOpener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A launch returns before the started program has done its work, so this looks every 20 ms and
// gives up after 10 seconds.
bool appears(const QString& path)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > 10000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void write(const QString& path, const QByteArray& contents, bool executable)
{
    QFile f(path);
    // A fatal check leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

} // namespace

TEST(DesktopOpener, LaunchesDesktopEntriesAndExecutablesWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesktopOpener opener;

    // A desktop entry, launched through GIO.
    const QString byEntry = dir.filePath("by-entry");
    const QString entry = dir.filePath("marker.desktop");
    write(entry,
          "[Desktop Entry]\nType=Application\nName=Marker Maker\nExec=touch " + byEntry.toUtf8() +
              "\n",
          false);
    const Opener::Launch launched = opener.openApplication(entry);
    EXPECT_TRUE(launched.started) << launched.error.toStdString();
    EXPECT_EQ(launched.applicationName, "Marker Maker");
    EXPECT_TRUE(appears(byEntry));

    // An executable, started directly: a name full of shell syntax stays a file name.
    const QString script = dir.filePath("tool; touch injected");
    // The script finds its own directory from $0, so the marker lands beside it whatever the
    // working directory is.
    write(script, "#!/bin/sh\ntouch \"$(dirname \"$0\")/by-executable\"\n", true);
    const Opener::Launch started = opener.openApplication(script);
    EXPECT_TRUE(started.started) << started.error.toStdString();
    EXPECT_EQ(started.applicationName, "tool; touch injected");
    EXPECT_TRUE(appears(dir.filePath("by-executable")));
    // A shell reading the name as a command line would have run its second half and left this file
    // in the current directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("injected")));

    // A missing path, an unknown entry name and an empty name must each be reported with an error
    // text.
    for (const QString& missing : {dir.filePath("none.desktop"), dir.filePath("none"),
                                   QStringLiteral("no-such-entry-anywhere"), QString()}) {
        const Opener::Launch failed = opener.openApplication(missing);
        EXPECT_FALSE(failed.started) << missing.toStdString();
        EXPECT_FALSE(failed.error.isEmpty()) << missing.toStdString();
    }
}
