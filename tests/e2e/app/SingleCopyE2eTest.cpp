// One running copy per session: a second start shows the first copy's main window and ends,
// whether either start has a session bus or not.
#include "DesktopTest.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

constexpr int titleBarHeight = 22;

// Which of the two starts has the session bus (a start without has no bus address at all), and
// whether the second start has a runtime folder of its own, so that only the bus can tell.
struct Starts
{
    bool firstHasBus;
    bool secondHasBus;
    bool secondElsewhere;
    const char* name;
};

void PrintTo(const Starts& starts, std::ostream* out)
{
    *out << starts.name;
}

class SingleCopyE2e : public DesktopTest<::testing::TestWithParam<Starts>>
{
protected:
    void SetUp() override
    {
        if (GetParam().firstHasBus || GetParam().secondHasBus) {
            bus.emplace();
            ASSERT_FALSE(bus->address().isEmpty());
        }
        if (GetParam().firstHasBus)
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (GetParam().secondHasBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        else
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (GetParam().secondElsewhere)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntimeFolder());
        second.setProcessEnvironment(env);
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

    // The runtime folder of the second start: the first copy's, or one of its own.
    QString secondRuntimeFolder() const
    {
        return GetParam().secondElsewhere ? otherRuntimeFolder.path()
                                          : qEnvironmentVariable("XDG_RUNTIME_DIR");
    }

    // The names in a runtime folder, the sockets included.
    static std::string entriesOf(const QString& folder)
    {
        const QDir::Filters all =
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
        return QDir(folder).entryList(all, QDir::Name).join(QLatin1Char(' ')).toStdString();
    }

    std::optional<PrivateBus> bus;
    QTemporaryDir otherRuntimeFolder;
};

TEST_P(SingleCopyE2e, ASecondStartShowsTheFirstCopysMainWindowAndEnds)
{
    // The first copy's lock and socket, or a folder of the second start's own, still empty.
    const std::string found = entriesOf(secondRuntimeFolder());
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
    EXPECT_EQ(visibleMainWindows().size(), 1);

    // The first copy holds the lock in the runtime folder, with a bus or without.
    const QString lock = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/Zembrane.lock";
    EXPECT_TRUE(QFile::exists(lock));
    // A start that handed over leaves its runtime folder as it found it: it keeps nothing it
    // took, and it takes nothing from the first copy.
    EXPECT_EQ(entriesOf(secondRuntimeFolder()), found);
}

INSTANTIATE_TEST_SUITE_P(Session, SingleCopyE2e,
                         ::testing::Values(Starts{false, false, false, "NoBus"},
                                           Starts{true, true, false, "PrivateBus"},
                                           Starts{true, false, false, "BusThenNoBus"},
                                           Starts{false, true, false, "NoBusThenBus"},
                                           Starts{true, true, true, "BusOnly"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
