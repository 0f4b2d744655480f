// The main window's place on a private X server, under several window managers and none:
// dragged by its title bar as a user drags it, and kept from one start to the next whatever a
// window manager does to it as it shows it.
#include "DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int titleBarHeight = 22;
constexpr int screenHeight = 900;
// One group of one 130 x 30 button: the header and the button in one column.
constexpr int windowWidth = 130;
constexpr int windowHeight = titleBarHeight + 1 + 2 * 30 + 3;
const QPoint startPlace(300, 200);

// The group's frame in stored coordinates (origin bottom-left of the screen, y upwards) for a
// window at `topLeft`.
Rect storedFrameAt(QPoint topLeft, QSize size)
{
    Rect r;
    r.x = topLeft.x();
    r.y = screenHeight - (topLeft.y() + size.height());
    r.width = size.width();
    r.height = size.height();
    return r;
}

std::string describe(const Rect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x).arg(r.y).arg(r.width).arg(r.height).toStdString();
}

// The window manager of each case; empty for none.
class WindowPlaceE2e : public DesktopTest<::testing::TestWithParam<const char*>>
{
protected:
    bool startsWindowManager() const override { return false; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        const QString manager = QString::fromLatin1(GetParam());
        if (!manager.isEmpty()) {
            ASSERT_TRUE(session->startWindowManager(manager)) << qPrintable(manager);
        }
        GroupData g = oneButtonGroup(QStringLiteral("Work"), QStringLiteral("Hello"),
                                     QStringLiteral("hello"), windowWidth, 30);
        g.winRect = storedFrameAt(startPlace, QSize(windowWidth, windowHeight));
        ASSERT_TRUE(writeDataFile(dataFilePath(), {g}));
        ASSERT_NO_FATAL_FAILURE(start());
    }

    // Starts the program and waits until the window manager has taken its window.
    void start()
    {
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
        if (QString::fromLatin1(GetParam()).isEmpty())
            return;
        ASSERT_TRUE(
            DesktopSession::waitFor([&] { return session->isManaged(session->mainWindow()); }));
    }

    QString pointArg(int value) { return QString::number(value); }

    bool drag(QPoint from, QPoint by, QPoint expected)
    {
        return session->drag(session->mainWindow(), from, by, expected);
    }

    // Closes the window with its close button and returns the shown group's stored frame.
    Rect closeAndReadFrame()
    {
        const QString path = dataFilePath();
        const QDateTime before = QFileInfo(path).lastModified();
        session->clickAt(session->mainFrame().topLeft() + QPoint(14, titleBarHeight / 2));
        EXPECT_TRUE(DesktopSession::waitFor(
            [&] { return session->visibleWindow(QStringLiteral("Zembrane")) == 0; }));
        EXPECT_TRUE(
            DesktopSession::waitFor([&] { return QFileInfo(path).lastModified() != before; }));
        const QList<GroupData> groups = savedGroups();
        return groups.isEmpty() ? Rect() : groups.at(0).winRect;
    }
};

TEST_P(WindowPlaceE2e, TitleBarDragMovesTheWindowWithThePointAGrabbedAndStoresItsPlace)
{
    const QRect before = session->mainFrame();
    // The drag starts at the label and ends wherever the pointer is let go.
    const QPoint grab = before.topLeft() + QPoint(60, titleBarHeight / 2);
    const QPoint by(150, 150);
    ASSERT_TRUE(drag(grab, by, before.topLeft() + by))
        << "window at " << session->mainFrame().x() << "," << session->mainFrame().y()
        << ", expected " << before.x() + by.x() << "," << before.y() + by.y();
    const QRect after = session->mainFrame();
    EXPECT_EQ(after.size(), before.size());

    // The group keeps the place the drag gave it, measured as the start measured the one it
    // applied: whatever shift a window manager adds as it shows the window stays out.
    const QPoint shift = before.topLeft() - startPlace;
    const Rect stored = closeAndReadFrame();
    EXPECT_EQ(stored, storedFrameAt(after.topLeft() - shift, after.size())) << describe(stored);

    // The next start shows the window where it was let go.
    session->programOutput();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(DesktopSession::waitFor([&] { return session->mainFrame() == after; }))
        << session->mainFrame().x() << "," << session->mainFrame().y();
}

TEST_P(WindowPlaceE2e, ADragOfOneJumpMovesTheWindowWhereThePointerWasLetGo)
{
    // A tablet or a remote desktop: the button goes down, the pointer jumps, the button comes
    // up, all before a window manager can take the move over.
    const QRect before = session->mainFrame();
    const QPoint grab = before.topLeft() + QPoint(60, titleBarHeight / 2);
    const QPoint by(150, 100);
    session->xdotool({"mousemove", "--sync", pointArg(grab.x()), pointArg(grab.y())});
    session->xdotool({"mousedown", "1", "mousemove", pointArg(grab.x() + by.x()),
                      pointArg(grab.y() + by.y()), "mouseup", "1"});
    const QPoint dropped = before.topLeft() + by;
    EXPECT_TRUE(DesktopSession::waitFor([&] { return session->mainFrame().topLeft() == dropped; }))
        << session->mainFrame().x() << "," << session->mainFrame().y();

    // It stays there as the pointer moves on, and the group keeps that place.
    session->xdotool({"mousemove", "--sync", "700", "700"});
    session->xdotool({"mousemove", "--sync", pointArg(dropped.x() + 14), pointArg(dropped.y())});
    EXPECT_EQ(session->mainFrame().topLeft(), dropped);
    const QPoint shift = before.topLeft() - startPlace;
    const Rect stored = closeAndReadFrame();
    EXPECT_EQ(stored, storedFrameAt(dropped - shift, before.size())) << describe(stored);
}

TEST_P(WindowPlaceE2e, AWindowManagersPlacementAsTheWindowShowsIsNoMoveOfTheUsers)
{
    const QRect shown = session->mainFrame();
    EXPECT_EQ(shown.size(), QSize(windowWidth, windowHeight));
    // A roll-up and an unroll put the window back where it was.
    const QPoint titleBar = shown.topLeft() + QPoint(shown.width() - 10, titleBarHeight / 2);
    session->xdotool({"mousemove", "--sync", pointArg(titleBar.x()), pointArg(titleBar.y())});
    session->xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(
        DesktopSession::waitFor([&] { return session->mainFrame().height() == titleBarHeight; }));
    session->xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(DesktopSession::waitFor([&] { return session->mainFrame() == shown; }))
        << session->mainFrame().x() << "," << session->mainFrame().y() << " "
        << session->mainFrame().width() << "x" << session->mainFrame().height();

    // Nobody moved it: the group keeps the frame it had, and the window its place, start after
    // start.
    const Rect written = storedFrameAt(startPlace, QSize(windowWidth, windowHeight));
    for (int run = 0; run < 2; ++run) {
        const Rect stored = closeAndReadFrame();
        EXPECT_EQ(stored, written) << "run " << run << ": " << describe(stored);
        session->programOutput();
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_TRUE(DesktopSession::waitFor([&] { return session->mainFrame() == shown; }))
            << "run " << run << ": " << session->mainFrame().x() << "," << session->mainFrame().y();
    }
}

TEST_P(WindowPlaceE2e, AWindowTheProgramOpensShowsInFrontOfTheMainWindow)
{
    const QString manager = QString::fromLatin1(GetParam());
    if (manager.isEmpty())
        GTEST_SKIP() << "without a window manager a window mapped last is on top";
    // The user's application has the keyboard, and keeps it as the window opens.
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.start());
    // The main window where the settings window opens: the middle of the screen.
    const QString main = QString::number(session->mainWindow());
    session->xdotool({"windowmove", "--sync", main, "660", "400"});
    ASSERT_TRUE(DesktopSession::waitFor(
        [&] { return session->mainFrame().topLeft() == QPoint(660, 400); }));
    session->clickAt(session->mainFrame().topLeft() + QPoint(40, titleBarHeight / 2), 3);
    const QString settings = QStringLiteral("Zembrane Settings");
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        session->xdotool({"key", "--delay", "80", "Down", "Down", "Return"});
        return session->visibleWindow(settings) != 0;
    }));
    const unsigned long settingsWindow = session->visibleWindow(settings);
    ASSERT_TRUE(session->geometry(settingsWindow).intersects(session->mainFrame()));

    // Bottom to top, as the window manager stacks them.
    const auto stacking = [] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
        xprop.waitForFinished(5000);
        QList<unsigned long> windows;
        const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
        for (const QString& item : out.section(QLatin1Char('#'), 1).split(QLatin1Char(',')))
            windows.append(item.trimmed().toULong(nullptr, 16));
        return windows;
    };
    EXPECT_TRUE(DesktopSession::waitFor([&] {
        const QList<unsigned long> order = stacking();
        return order.contains(session->mainWindow()) &&
               order.indexOf(settingsWindow) > order.indexOf(session->mainWindow());
    })) << "main "
        << session->mainWindow() << ", settings " << settingsWindow;

    // The menu that opened the window had the keyboard while it was open; it hands it back.
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        return session->focusedWindow() == receiver.window();
    })) << "focus on "
        << session->focusedWindow() << ", receiver " << receiver.window() << ", settings "
        << settingsWindow << ", main " << session->mainWindow();
    receiver.clear();
    session->xdotool({"type", "--delay", "60", "ok"});
    EXPECT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == QLatin1String("ok"); }))
        << receiver.typedText().toStdString();
}

// The search window takes the keyboard while it is open and gives it back to the user's
// application as it closes, also after a click on the main window, which some window managers
// then name as the active window though it takes no keyboard.
TEST_P(WindowPlaceE2e, AClosedSearchGivesTheKeyboardBackToTheUsersApplication)
{
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.start());
    const QPoint title = session->mainFrame().topLeft() + QPoint(40, titleBarHeight / 2);
    session->clickAt(title);
    session->clickAt(title, 3);
    const QString search = QStringLiteral("Button Search");
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        session->xdotool({"key", "--delay", "80", "Down", "Return"});
        return session->visibleWindow(search) != 0;
    }));
    const unsigned long searchWindow = session->visibleWindow(search);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->focusedWindow() == searchWindow; }))
        << "focus on " << session->focusedWindow() << ", search " << searchWindow;
    QThread::msleep(400); // the search puts its focus on its field after it appears

    // From the field to Close, then press it.
    session->keys({"Tab", "space"});
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->visibleWindow(search) == 0; }));
    EXPECT_TRUE(DesktopSession::waitFor([&] {
        return session->focusedWindow() == receiver.window();
    })) << "focus on "
        << session->focusedWindow();
    receiver.clear();
    session->xdotool({"type", "--delay", "60", "ok"});
    EXPECT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == QLatin1String("ok"); }))
        << receiver.typedText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowPlaceE2e,
                         ::testing::Values("openbox", "fluxbox", "i3", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.empty() ? std::string("none") : name;
                         });

} // namespace
