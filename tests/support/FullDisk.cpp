/*
 * Outside, rerunInside() starts this same program again under `unshare`, limited to the current
 * test, with the mount folder passed in an environment variable. Inside, that variable makes
 * inside() true, so the test goes on to its real body and calls fill(). The outer run then turns
 * the inner run's output and exit code into its own pass, failure or skip.
 */
#include "support/FullDisk.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FullDisk {

namespace {

const char* const folderVariable = "ZEM_FULL_DISK_FOLDER";
// Printed once the mount has succeeded; it tells a machine that cannot mount from a test that
// failed.
const QByteArray mountedMark = "full disk mounted";

// Writes `size` bytes at a time until the file system refuses; false on another error.
bool writeUntilFull(int fd, qsizetype size)
{
    const QByteArray chunk(size, 'f');
    // There is no success exit but ENOSPC: a short write just leads to another try, which the full
    // disk refuses.
    for (;;) {
        const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == ENOSPC;
    }
}

} // namespace

bool inside()
{
    return !qEnvironmentVariableIsEmpty(folderVariable);
}

QString folder()
{
    return qEnvironmentVariable(folderVariable);
}

void rerunInside()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(folderVariable), mountPoint.path());
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The second "sh" in the arguments is $0 and the mount point $1; after the shift "$@" is the
    // program and its filter. exec hands the test's exit code on as the result.
    const QString script = QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77; "
                                          "echo '%1'; shift; exec \"$@\"")
                               .arg(QString::fromLatin1(mountedMark));
    run.start(
        QStringLiteral("unshare"),
        {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
         QStringLiteral("sh"), mountPoint.path(), program,
         QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    if (!run.waitForStarted(10000))
        GTEST_SKIP() << "unshare cannot be started here: " << run.errorString().toStdString();
    if (!run.waitForFinished(120000)) {
        run.kill();
        run.waitForFinished(5000);
        FAIL() << "the run on the full disk did not end:\n" << run.readAll().toStdString();
    }
    const QByteArray output = run.readAll();
    // Checked before the exit code, since a failed mount also ends with a code other than 0.
    if (!output.contains(mountedMark))
        GTEST_SKIP() << "no small tmpfs can be mounted in a private namespace here:\n"
                     << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // A skipped test exits with 0, so the skip has to be found in the text and passed on.
    if (output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << output.toStdString();
    // The test itself ran there, not a filter that matched nothing.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

bool fill(qint64 room)
{
    const QByteArray path = QFile::encodeName(folder() + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Whole pages first, then the last bytes of the page in use.
    bool full = writeUntilFull(fd, 4096) && writeUntilFull(fd, 1);
    struct stat filled;
    full = full && ::fstat(fd, &filled) == 0;
    // Cutting the file's end gives the room back: a filler of 65536 bytes with a room of 4096
    // shrinks to 61440.
    const bool spared =
        full &&
        (room == 0 || (filled.st_size >= room && ::ftruncate(fd, filled.st_size - room) == 0));
    ::close(fd);
    if (!spared)
        return false;
    // The free space must match exactly, so a room that is not whole pages returns false.
    if (room > 0) {
        struct statvfs disk;
        return ::statvfs(QFile::encodeName(folder()).constData(), &disk) == 0 &&
               qint64(disk.f_bavail) * qint64(disk.f_frsize) == room;
    }
    const QByteArray probe = QFile::encodeName(folder() + QStringLiteral("/probe"));
    const int probeFd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // With no room, even creating the probe may be refused; ENOSPC there counts as full.
    if (probeFd < 0)
        return errno == ENOSPC;
    const bool refused = ::write(probeFd, "p", 1) < 0 && errno == ENOSPC;
    ::close(probeFd);
    ::unlink(probe.constData());
    return refused;
}

} // namespace FullDisk
