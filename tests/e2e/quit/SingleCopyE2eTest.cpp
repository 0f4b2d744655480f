// One running copy per session: a second start shows the first copy's main window and ends,
// through a private session bus or, without one, through the runtime folder.
#include "DesktopTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int titleBarHeight = 22;

// A session bus of the test's own, gone with the object.
class PrivateBus
{
public:
    bool start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!m_daemon.waitForStarted(5000))
            return false;
        return DesktopSession::waitFor([this] {
            m_daemon.waitForReadyRead(100);
            m_address += m_daemon.readAllStandardOutput();
            return m_address.contains('\n');
        });
    }
    QByteArray address() const { return m_address.trimmed(); }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }

private:
    QProcess m_daemon;
    QByteArray m_address;
};

class SingleCopyE2e : public DesktopTest<::testing::TestWithParam<bool>>
{
protected:
    void SetUp() override
    {
        if (GetParam()) {
            ASSERT_TRUE(bus.start());
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
        }
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        GroupData group(QStringLiteral("Work"));
        group.buttons = {ButtonData()};
        group.numButtons = 1;
        ASSERT_TRUE(writeDataFile(dataFilePath(), {group}));
        ASSERT_TRUE(session->startProgram());
    }

    void TearDown() override
    {
        if (HasFailure() && session)
            std::printf("first copy:\n%s\n", qPrintable(session->programOutput()));
        // The program and the window manager end before the bus they may be using.
        session.reset();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    QStringList visibleMainWindows()
    {
        const QString found = session->xdotool({"search", "--onlyvisible", "--name", "^Zembrane$"});
        return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
    }

    // Starts the program again and returns its exit code, or -1 when it did not end.
    int startAgain(QString& output)
    {
        QProcess second;
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(ZEM_BINARY_PATH), {});
        if (!second.waitForStarted(5000))
            return -1;
        const bool ended = second.waitForFinished(15000);
        output = QString::fromUtf8(second.readAll());
        if (!ended) {
            second.kill();
            second.waitForFinished(2000);
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    PrivateBus bus;
};

TEST_P(SingleCopyE2e, ASecondStartShowsTheFirstCopysMainWindowAndEnds)
{
    QString output;
    EXPECT_EQ(startAgain(output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Zembrane is running already")) << output.toStdString();
    EXPECT_FALSE(output.contains("App init"));
    EXPECT_EQ(visibleMainWindows().size(), 1);

    // Closed with its close button: the second start brings it back.
    const QRect frame = session->geometry(session->mainWindow());
    session->clickAt(frame.topLeft() + QPoint(14, titleBarHeight / 2));
    ASSERT_TRUE(DesktopSession::waitFor([&] { return visibleMainWindows().isEmpty(); }));
    EXPECT_EQ(startAgain(output), 0) << output.toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return visibleMainWindows().size() == 1; }));
    EXPECT_EQ(session->program()->state(), QProcess::Running);

    // Which road was taken: the bus when there is one, else the lock in the runtime folder.
    const QString lock = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Zembrane.lock";
    EXPECT_EQ(QFile::exists(lock), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Session, SingleCopyE2e, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("PrivateBus") : std::string("NoBus");
                         });

} // namespace
