// The built program on a private X server without a status area.
#include "model/Info.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

// The program runs as a child process and its log is polled until launch has finished; the order
// of the steps is then read from the positions of their lines.
TEST(StartupE2e, StepsInOrderAndTheMainWindowOpensWithoutAStatusArea)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir data, config;
    // Both folders must be set before Info is built and before the child copies the environment,
    // so that the data file written here and the program's run share the temporary folders.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        Info info;
        GroupData group(QStringLiteral("Mail"));
        group.buttons.append(ButtonData());
        group.numButtons = 1;
        info.setGroups({group});
        info.updateSettings([](SettingsData& s) { s.showOnStart = false; });
        ASSERT_TRUE(info.saveData(info.dataFileURL()));
    }

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program picks xcb itself
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZEM_BINARY_PATH), {});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    // readAll() returns only what is new, so the bytes gather in `out` and the whole text is split
    // again on each call; a line that came in two pieces is whole by then.
    const auto lines = [&] {
        out += program.readAll();
        return QString::fromUtf8(out).split(QLatin1Char('\n'));
    };
    ASSERT_TRUE(waitFor([&] { return lines().contains("applicationDidFinishLaunching"); }))
        << out.toStdString();

    const QStringList log = lines();
    // A missing line gives -1. Since "App init" must be at 0 or later, each step of the chain
    // below also fails when its later line is missing.
    const auto at = [&](const char* line) { return log.indexOf(QString::fromUtf8(line)); };
    EXPECT_GE(at("App init"), 0);
    EXPECT_EQ(log.filter(QStringLiteral("Error")).size(), 0) << out.toStdString();
    // No status area under Xvfb: the window opens although showOnStart is false.
    EXPECT_LT(at("App init"),
              at("No status area on this desktop: the main window opens at launch"));
    EXPECT_LT(at("No status area on this desktop: the main window opens at launch"),
              at("set notify for Zembrane"));
    EXPECT_LT(at("set notify for Zembrane"), at("applicationDidFinishLaunching"));

    // A logout's SIGTERM ends it the normal way.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(15000));
    // A process that the signal itself ends reports CrashExit, so NormalExit shows that the
    // program handled SIGTERM.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
