/*
 * Runs DesktopOpener against real shell scripts in a temporary folder, each of which leaves a
 * marker file once it has run. write() creates the scripts and desktop entries, and appears()
 * waits for the markers, since a started program runs on its own. Meanwhile the standard streams
 * are captured, to check that neither the opener nor the started programs let a private address or
 * path through.
 */
#include "platform/qt/DesktopOpener.h"

#include "platform/Log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Looks every 20 ms and gives up after 10 seconds, so a program that never started fails the test
// instead of hanging it.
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

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open
// therefore ends this helper but not the calling test.
void write(const QString& path, const QByteArray& contents, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
    // Closing flushes the contents, so a script is complete before anything runs it.
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

} // namespace

// First in this file: GIO reads the data and config folders once, at its first use.
TEST(DesktopOpener, OpensWithTheDesktopsHandlerAndLogsNoAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("data/applications"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("config"));
    // Both variables have to be set before the opener is first used, or the handler registered
    // below would not be found.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    // A handler that complains about its address on standard error, then notes it (renamed
    // into place, so the note never appears half written).
    const QString marker = dir.filePath("marker");
    const QString handler = dir.filePath("handler");
    write(handler,
          "#!/bin/sh\necho \"cannot open $1\" >&2\nprintf '%s' \"$1\" > \"$0.note\" && mv "
          "\"$0.note\" " +
              QFile::encodeName(marker) + "\n",
          true);
    // The entry offers the handler for the zemtest scheme and mimeapps.list makes it the default.
    // GIO puts the address in place of %u, and the script receives it as $1.
    write(dir.filePath("data/applications/zem-handler.desktop"),
          "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + QFile::encodeName(handler) +
              " %u\nMimeType=x-scheme-handler/zemtest;\n",
          false);
    write(dir.filePath("config/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/zemtest=zem-handler.desktop\n", false);

    QStringList log;
    Log::setSink([&log](const QString& line) { log.append(line); });
    DesktopOpener opener;
    // The capture redirects the file descriptor itself, which child processes inherit, so the
    // handler's complaint would show up in it too.
    testing::internal::CaptureStderr();
    const bool opened = opener.openUrl(QUrl("zemtest://secret-value"));
    // The handler writes its complaint before the marker. Once the marker is there, anything that
    // leaked is already in the captured text.
    const bool marked = appears(marker);
    // Every address here contains "secret", while the expected lines give only the reason for the
    // refusal.
    const struct
    {
        QUrl url;
        QString line;
    } refused[] = {
        {QUrl("nohandler-zem://secret-value"), "Nothing opened: no application is set to open it."},
        {QUrl::fromLocalFile(dir.filePath("secret-value")),
         "Nothing opened: there is no such file or folder."},
        {QUrl("-secret-value"), "Nothing opened: the address is incomplete."},
    };
    for (const auto& r : refused) {
        log.clear();
        EXPECT_FALSE(opener.openUrl(r.url)) << r.url.toString().toStdString();
        EXPECT_EQ(log, QStringList{r.line}) << r.url.toString().toStdString();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    // The sink refers to the local log, so it is removed before an ASSERT below can leave the
    // test.
    Log::setSink(nullptr);

    EXPECT_TRUE(opened);
    ASSERT_TRUE(marked);
    QFile noted(marker);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    // The handler must get the whole address even though none of it may appear on standard error.
    EXPECT_EQ(noted.readAll(), "zemtest://secret-value");
    EXPECT_EQ(errors.find("secret"), std::string::npos) << errors;
}

TEST(DesktopOpener, LaunchesDesktopEntriesAndExecutablesWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesktopOpener opener;

    // A desktop entry, launched through GIO. Both programs say something private first.
    const QByteArray chatter = "echo \"private $0\"; echo \"private $0\" >&2\n";
    // In both scripts the touch comes after the chatter, so a marker that exists means the private
    // lines have been printed.
    const QString byEntry = dir.filePath("by-entry");
    const QString entryTool = dir.filePath("entry-tool");
    write(entryTool, "#!/bin/sh\n" + chatter + "touch " + QFile::encodeName(byEntry) + "\n", true);
    const QString entry = dir.filePath("marker.desktop");
    write(entry,
          "[Desktop Entry]\nType=Application\nName=Marker Maker\nExec=" +
              QFile::encodeName(entryTool) + "\n",
          false);
    // Whatever a started application prints stays out of the program's output: it may quote
    // its own path, which a variable may have given.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Opener::Launch launched = opener.openApplication(entry);
    EXPECT_TRUE(launched.started) << launched.error.toStdString();
    // The name comes from the entry's Name key, not from marker.desktop, hence nameIsFileName is
    // false.
    EXPECT_EQ(launched.applicationName, "Marker Maker");
    EXPECT_FALSE(launched.nameIsFileName);
    EXPECT_TRUE(appears(byEntry));

    // An executable, started directly: a name full of shell syntax stays a file name.
    const QString script = dir.filePath("tool; touch injected");
    write(script, "#!/bin/sh\n" + chatter + "touch \"$(dirname \"$0\")/by-executable\"\n", true);
    const Opener::Launch started = opener.openApplication(script);
    EXPECT_TRUE(started.started) << started.error.toStdString();
    EXPECT_EQ(started.applicationName, "tool; touch injected");
    EXPECT_TRUE(started.nameIsFileName);
    EXPECT_TRUE(appears(dir.filePath("by-executable")));
    // A shell would split the name at the semicolon, run "tool" and then create "injected" in the
    // current folder. The marker above and the missing file here together show that the path was
    // passed whole.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("injected")));
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("private"), std::string::npos) << printed;

    // A missing entry, a missing file, a bare name and an empty string each have to fail with an
    // error text, not just with started unset.
    for (const QString& missing : {dir.filePath("none.desktop"), dir.filePath("none"),
                                   QStringLiteral("no-such-entry-anywhere"), QString()}) {
        const Opener::Launch failed = opener.openApplication(missing);
        EXPECT_FALSE(failed.started) << missing.toStdString();
        EXPECT_FALSE(failed.error.isEmpty()) << missing.toStdString();
    }
}
