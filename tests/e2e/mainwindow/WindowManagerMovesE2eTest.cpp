// The main window's place where a window manager moves the window by itself: it pushes a window
// that would stand partly off a small screen onto it as it shows it, or it starts while the
// window is shown and takes it into its frame. The group keeps the user's place: where the
// user's drag left the window, measured as the window manager shows places.
#include "DesktopTest.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << p.x() << "," << p.y();
}

namespace {

constexpr int titleBarHeight = 22;

// A wide group: eight 120 x 25 buttons and the header in three columns, a 362 x 104 window.
GroupData wideGroup(QPoint topLeft, int screenHeight)
{
    GroupData g(QStringLiteral("Work"));
    for (int i = 0; i < 8; ++i) {
        ButtonData b;
        b.name = QStringLiteral("B%1").arg(i);
        b.text = b.name;
        g.buttons.append(b);
    }
    g.numButtons = g.buttons.size();
    g.columns = 3;
    g.buttonWidth = 120;
    g.buttonHeight = 25;
    g.winRect = {double(topLeft.x()), double(screenHeight - topLeft.y() - 104), 362, 104};
    return g;
}

// Where the stored frame of the shown group puts the window's top-left, in Qt's coordinates.
QPoint storedTopLeft(const QList<GroupData>& groups, int screenHeight)
{
    if (groups.isEmpty())
        return {};
    const Rect& r = groups.at(0).winRect;
    return QPoint(int(r.x), int(screenHeight - r.y - r.height));
}

std::string text(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString();
}

template <class Base> class WindowManagerMoves : public DesktopTest<Base>
{
protected:
    bool startsWindowManager() const override { return false; }

    // Starts the program; under a window manager, waits until it has taken the window.
    void start(bool managed)
    {
        ASSERT_TRUE(this->session->startProgram()) << this->session->programOutput().toStdString();
        if (managed) {
            ASSERT_TRUE(DesktopSession::waitFor(
                [&] { return this->session->isManaged(this->session->mainWindow()); }));
        }
    }

    // Quits the program (it saves as it quits) and returns the top-left its stored frame asks.
    QPoint quit(int screenHeight)
    {
        this->session->programOutput();
        return storedTopLeft(this->savedGroups(), screenHeight);
    }

    QPoint shown() { return this->session->mainFrame().topLeft(); }
};

// On a 640 x 480 screen: xfwm4 pushes a window partly off the screen onto it as it shows it;
// openbox shows it where it is asked to.
class PushedOnScreenE2e : public WindowManagerMoves<::testing::TestWithParam<const char*>>
{
protected:
    static constexpr int width = 640;
    static constexpr int height = 480;

    void SetUp() override
    {
        m_display = qgetenv("DISPLAY");
        ASSERT_TRUE(m_server.start("640x480x24"));
        ASSERT_NO_FATAL_FAILURE(WindowManagerMoves::SetUp());
        ASSERT_TRUE(session->startWindowManager(QString::fromLatin1(GetParam())));
    }

    void TearDown() override
    {
        WindowManagerMoves::TearDown();
        session.reset();
        m_server.stop();
        qputenv("DISPLAY", m_display);
    }

    XvfbServer m_server;
    QByteArray m_display;
};

TEST_P(PushedOnScreenE2e, TheGroupKeepsThePlaceTheUserDraggedTheWindowTo)
{
    struct Case
    {
        const char* what;
        QPoint place;
        QPoint by;
    };
    const Case cases[] = {
        {"right part off", {400, 200}, {-300, 0}},
        {"left part off", {-250, 200}, {50, 30}},
        {"bottom part off", {100, 436}, {30, -100}},
    };
    const bool pushes = QString::fromLatin1(GetParam()) == QLatin1String("xfwm4");
    const QRect screen(0, 0, width, height);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeDataFile(dataFilePath(), {wideGroup(c.place, height)}));
        ASSERT_NO_FATAL_FAILURE(start(true));
        const QRect frame = session->mainFrame();
        ASSERT_EQ(frame.size(), QSize(362, 104));
        if (pushes) {
            ASSERT_TRUE(screen.contains(frame)) << text(frame.topLeft());
        } else {
            ASSERT_EQ(frame.topLeft(), c.place);
        }

        // Dragged by the middle of its title bar's part on the screen.
        const int left = qMax(frame.left(), 0);
        const int right = qMin(frame.right(), width - 1);
        const QPoint grab((left + right) / 2, frame.top() + titleBarHeight / 2);
        const QPoint dropped = frame.topLeft() + c.by;
        ASSERT_TRUE(session->drag(session->mainWindow(), grab, c.by, dropped))
            << "at " << text(shown());
        EXPECT_EQ(quit(height), dropped);

        // The next start shows it there (or pushes it onto the screen again), and keeps the
        // place as it was.
        ASSERT_NO_FATAL_FAILURE(start(true));
        if (screen.contains(QRect(dropped, frame.size()))) {
            EXPECT_TRUE(DesktopSession::waitFor([&] { return shown() == dropped; }))
                << text(shown());
        }
        EXPECT_EQ(quit(height), dropped);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PushedOnScreenE2e, ::testing::Values("xfwm4", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// i3 starts while the window is shown, and takes it into its frame 18 points lower.
class LateWindowManagerE2e : public WindowManagerMoves<::testing::Test>
{
protected:
    static constexpr int height = 900;
    const QPoint place{300, 200};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WindowManagerMoves::SetUp());
        ASSERT_TRUE(writeDataFile(dataFilePath(), {wideGroup(place, height)}));
    }

    // Starts the program without a window manager, then i3; returns where i3 shows the window.
    QPoint startThenI3()
    {
        start(false);
        EXPECT_TRUE(DesktopSession::waitFor([&] { return shown() == place; })) << text(shown());
        EXPECT_TRUE(session->startWindowManager(QStringLiteral("i3")));
        EXPECT_TRUE(DesktopSession::waitFor(
            [&] { return session->isManaged(session->mainWindow()) && shown() != place; }));
        return shown();
    }
};

TEST_F(LateWindowManagerE2e, ItsMoveIsNoMoveOfTheUsersAndADragAfterItIs)
{
    const QPoint taken = startThenI3();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(quit(height), place);
    // The next start, under i3 from the start, shows the window where it stood.
    ASSERT_NO_FATAL_FAILURE(start(true));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return shown() == taken; })) << text(shown());
    EXPECT_EQ(quit(height), place);

    // A drag after i3 has taken the window is the user's: the group keeps the place that shows
    // the window where it was let go, under i3.
    ASSERT_TRUE(session->stopWindowManager());
    const QPoint shift = startThenI3() - place;
    ASSERT_FALSE(HasFailure());
    const QPoint by(150, 100);
    ASSERT_TRUE(session->drag(session->mainWindow(),
                              place + shift + QPoint(180, titleBarHeight / 2), by,
                              place + shift + by))
        << text(shown());
    EXPECT_EQ(quit(height), place + by);
}

} // namespace
