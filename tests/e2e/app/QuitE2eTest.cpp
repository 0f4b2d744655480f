// The built program under openbox ends at once on SIGTERM, whatever it is doing.
#include "DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int titleBarHeight = 22;

class QuitE2e : public DesktopTest<>
{
protected:
    // SIGTERM to the program; true when it has ended within `ms`.
    bool terminateWithin(int ms)
    {
        QProcess* program = session->program();
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        return program->waitForFinished(ms);
    }
};

TEST_F(QuitE2e, SigtermEndsTheProgramWhileTheUnreadableFileAlertIsOpen)
{
    const QString dataFile = dataHome + "/Zembrane/Datafile.zembrane";
    ASSERT_TRUE(QDir().mkpath(dataHome + "/Zembrane"));
    QFile broken(dataFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a data file");
    broken.close();

    // The alert is the first window of the program titled so; the main window would follow it.
    ASSERT_TRUE(session->startProgram());
    ASSERT_TRUE(terminateWithin(1000));
    EXPECT_EQ(session->program()->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session->program()->exitCode(), 0);
    const QString out = session->programOutput();
    EXPECT_TRUE(out.contains("Unreadable data file kept as ")) << out.toStdString();
    EXPECT_TRUE(out.contains("Quit on a signal"));
    // The rest of the start-up did not run.
    EXPECT_FALSE(out.contains("applicationDidFinishLaunching"));
    EXPECT_FALSE(out.contains("OK button clicked."));
    // The unreadable file is kept as it was.
    const QStringList kept =
        QDir(dataHome + "/Zembrane").entryList({"Datafile.zembrane.unreadable-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(dataHome + "/Zembrane/" + kept.first());
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), QByteArray("not a data file"));
}

TEST_F(QuitE2e, SigtermDuringADelayEndsTheProgramWithNothingMoreTyped)
{
    {
        Info info;
        GroupData group(QStringLiteral("Work"));
        ButtonData button;
        button.name = QStringLiteral("Slow");
        button.text = QStringLiteral("x{Delay 5000}y{Delay 5000}z{Enter}");
        group.buttons = {button};
        group.numButtons = 1;
        group.columns = 1;
        group.buttonWidth = 130;
        group.buttonHeight = 30;
        info.setGroups({group});
        info.updateSettings([](SettingsData& s) {
            s.showOnStart = true;
            s.checkForUpdates = false;
        });
        ASSERT_TRUE(info.saveData(info.dataFileURL()));
    }
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.start());
    ASSERT_TRUE(session->startProgram());
    ASSERT_TRUE(receiver.focus());
    receiver.clear();

    const QRect frame = session->geometry(session->mainWindow());
    session->clickAt(frame.topLeft() + QPoint(65, titleBarHeight + 1 + 30 + 3 + 15));
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == "x"; }))
        << receiver.typedText().toStdString();

    // Well before the first delay is over.
    ASSERT_TRUE(terminateWithin(3000));
    EXPECT_EQ(session->program()->exitCode(), 0);
    // Whatever was still on its way has arrived by now; the old fault typed "yz" and Return at
    // once.
    receiver.waitUntil([] { return false; }, 1000);
    EXPECT_EQ(receiver.typedText(), QStringLiteral("x"));
    for (const auto& key : receiver.presses())
        EXPECT_NE(key.keysym, QStringLiteral("Return"));
}

TEST_F(QuitE2e, AClosedStandardOutputNeitherEndsTheProgramNorLosesItsChanges)
{
    GroupData group(QStringLiteral("Work"));
    group.buttons = {ButtonData()};
    group.numButtons = 1;
    ASSERT_TRUE(writeDataFile(dataFilePath(), {group}));

    // Standard output is a pipe whose reader is gone before the program logs its first line.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    ::close(pipeFds[0]);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([out = pipeFds[1]] { ::dup2(out, STDOUT_FILENO); });
    program.start(QStringLiteral(ZEM_BINARY_PATH), {});
    ::close(pipeFds[1]);
    ASSERT_TRUE(program.waitForStarted(5000));
    const auto stop = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    unsigned long window = 0;
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        window = session->visibleWindow(QStringLiteral("Zembrane"));
        // waitForFinished(0) takes note of an end that no event loop has seen.
        return window != 0 || program.waitForFinished(0);
    }));
    ASSERT_NE(window, 0u) << "ended by signal: " << (program.exitStatus() == QProcess::CrashExit)
                          << "\n"
                          << program.readAllStandardError().toStdString();
    // A move is kept in the store only; the quit writes it.
    const QPoint start = session->geometry(window).topLeft();
    ASSERT_TRUE(session->drag(window, start + QPoint(60, titleBarHeight / 2),
                              QPoint(300, 200) - start, QPoint(300, 200)));
    ASSERT_FALSE(program.waitForFinished(0)) << "ended at the move";

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(savedGroups().value(0).winRect.x, 300);
}

} // namespace
