// The built program on a private X server: clicks, text shortcuts, key combinations and group
// switches type into a receiver window that keeps the keyboard focus throughout.
#include "DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int titleBarHeight = 22;
constexpr int keyCodeK = 40; // the program's key code of K
constexpr int64_t packedControl = 0x200;

ButtonData button(const QString& name, const QString& text, const QString& shortcut = {},
                  int64_t shortKey = 0)
{
    ButtonData b;
    b.name = name;
    b.text = text;
    b.shortText = shortcut;
    b.shortKey = shortKey;
    return b;
}

GroupData group(const QString& name, const QList<ButtonData>& buttons, int width, int height)
{
    GroupData g(name);
    g.buttons = buttons;
    g.numButtons = buttons.size();
    g.columns = 1;
    g.buttonWidth = width;
    g.buttonHeight = height;
    return g;
}

class MainWindowE2e : public DesktopTest<>
{
protected:
    void TearDown() override
    {
        if (!HasFailure() || !session)
            return;
        std::printf("program output:\n%s\nreceived:", qPrintable(session->programOutput()));
        for (const auto& key : receiver.keys)
            std::printf(" %s%s/%x", key.press ? "+" : "-", qPrintable(key.keysym), key.state);
        std::printf("\n");
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());

        // Work: 3 buttons of 130 x 30; Mail: 1 button of 160 x 40.
        const QList<GroupData> groups = {
            group("Work",
                  {button("Hello", "hello"), button("Short", "typed by shortcut", "zq1"),
                   button("Switch", "{Group mail}")},
                  130, 30),
            group("Mail", {button("Sign", "kind regards", {}, packedControl | keyCodeK)}, 160, 40)};
        ASSERT_TRUE(writeDataFile(dataFilePath(), groups));

        ASSERT_TRUE(receiver.start());
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
        ASSERT_TRUE(receiver.focus());
        receiver.clear();
    }

    // The centre of grid cell `index` (0 is the header) of a one-column group.
    QPoint cellCentre(int index, int width, int height)
    {
        const QRect frame = session->geometry(session->mainWindow());
        return frame.topLeft() +
               QPoint(width / 2, titleBarHeight + 1 + index * (height + 3) + height / 2);
    }

    bool typedEquals(const QString& text)
    {
        return receiver.waitUntil([&] { return receiver.typedText() == text; });
    }

    ReceiverProcess receiver;
};

TEST_F(MainWindowE2e, ClickTypesIntoTheFocusedWindowAndLeavesTheFocusThere)
{
    // The window takes the size of its grid: the header and three buttons in one column.
    const QRect frame = session->geometry(session->mainWindow());
    EXPECT_EQ(frame.width(), 130);
    EXPECT_EQ(frame.height(), titleBarHeight + 1 + 4 * 30 + 3 * 3);

    session->clickAt(cellCentre(1, 130, 30));
    EXPECT_TRUE(typedEquals("hello")) << receiver.typedText().toStdString();
    EXPECT_EQ(session->focusedWindow(), receiver.window());

    session->clickAt(cellCentre(1, 130, 30));
    EXPECT_TRUE(typedEquals("hellohello")) << receiver.typedText().toStdString();
    EXPECT_EQ(session->focusedWindow(), receiver.window());
}

TEST_F(MainWindowE2e, TextShortcutThenControlTypesTheButtonsText)
{
    session->xdotool({"type", "--delay", "30", "zq1"});
    ASSERT_TRUE(typedEquals("zq1"));
    receiver.clear();
    session->xdotool({"key", "Control_L"});
    // The shortcut's three characters are deleted first, then the text arrives.
    ASSERT_TRUE(receiver.waitUntil([&] {
        return receiver.typedText().endsWith("typed by shortcut");
    })) << receiver.typedText().toStdString();
    int deletes = 0;
    for (const auto& key : receiver.presses())
        deletes += key.keysym == QLatin1String("BackSpace");
    EXPECT_EQ(deletes, 3);
    EXPECT_EQ(session->focusedWindow(), receiver.window());
}

TEST_F(MainWindowE2e, GroupCommandSwitchesTheShownGroup)
{
    session->clickAt(cellCentre(3, 130, 30));
    // Mail: one button of 160 x 40.
    ASSERT_TRUE(DesktopSession::waitFor(
        [&] { return session->geometry(session->mainWindow()).width() == 160; }));
    EXPECT_EQ(session->geometry(session->mainWindow()).height(), titleBarHeight + 1 + 2 * 40 + 3);
    session->clickAt(cellCentre(1, 160, 40));
    EXPECT_TRUE(typedEquals("kind regards")) << receiver.typedText().toStdString();
    EXPECT_EQ(session->focusedWindow(), receiver.window());
}

TEST_F(MainWindowE2e, KeyCombinationTypesTheButtonsText)
{
    // As a user presses it: K goes up while Control is still held (xdotool's "ctrl+k" would
    // release Control first).
    session->xdotool({"keydown", "Control_L", "key", "k", "keyup", "Control_L"});
    EXPECT_TRUE(typedEquals("kind regards")) << receiver.typedText().toStdString();
    EXPECT_EQ(session->focusedWindow(), receiver.window());
}

TEST_F(MainWindowE2e, AWindowSentToAnotherDesktopIsBackOnAllDesktops)
{
    // openbox hides (unmaps) a window that a pager sends to a desktop other than the current
    // one; the program must ask the window manager to bring it back.
    const QString window = QString::number(session->mainWindow());
    const auto shown = [&] {
        return !session->xdotool({"search", "--onlyvisible", "--name", "^Zembrane$"}).isEmpty();
    };
    const auto onAllDesktops = [&] {
        return session->xdotool({"get_desktop_for_window", window}) == QLatin1String("-1");
    };
    ASSERT_TRUE(DesktopSession::waitFor(onAllDesktops));
    session->xdotool({"set_desktop_for_window", window, "2"});
    EXPECT_TRUE(DesktopSession::waitFor([&] { return onAllDesktops() && shown(); }));
    // ... and on every desktop the user goes to.
    for (const char* desktop : {"3", "1", "0"}) {
        session->xdotool({"set_desktop", desktop});
        EXPECT_TRUE(DesktopSession::waitFor(shown)) << "desktop " << desktop;
    }
    EXPECT_TRUE(session->programOutput().contains("updated Zembrane"));
}

TEST_F(MainWindowE2e, TitleBarDoubleClickRollsUpAndUnrolls)
{
    const QRect full = session->geometry(session->mainWindow());
    const QPoint titleBar = full.topLeft() + QPoint(full.width() - 10, titleBarHeight / 2);
    session->xdotool(
        {"mousemove", "--sync", QString::number(titleBar.x()), QString::number(titleBar.y())});
    session->xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(DesktopSession::waitFor(
        [&] { return session->geometry(session->mainWindow()).height() == titleBarHeight; }));
    session->xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(
        DesktopSession::waitFor([&] { return session->geometry(session->mainWindow()) == full; }));
    EXPECT_EQ(session->focusedWindow(), receiver.window());
}

TEST_F(MainWindowE2e, ClosingAfterAMoveSavesTheFrameInStoredCoordinates)
{
    // Dragged by its title bar, as a user moves it.
    const unsigned long window = session->mainWindow();
    const QPoint start = session->geometry(window).topLeft();
    ASSERT_TRUE(session->drag(window, start + QPoint(60, titleBarHeight / 2),
                              QPoint(300, 200) - start, QPoint(300, 200)));
    const QRect frame = session->geometry(window);
    const QString path = dataHome + "/Zembrane/Datafile.zembrane";
    const QDateTime before = QFileInfo(path).lastModified();

    session->clickAt(frame.topLeft() + QPoint(14, titleBarHeight / 2));
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        return session->xdotool({"search", "--onlyvisible", "--name", "^Zembrane$"}).isEmpty();
    }));
    ASSERT_TRUE(DesktopSession::waitFor([&] { return QFileInfo(path).lastModified() != before; }));
    Info saved;
    ASSERT_TRUE(saved.loadData(path));
    // Origin bottom-left of the 1440 x 900 screen, y upwards.
    const Rect stored = saved.groups().at(0).winRect;
    EXPECT_EQ(stored.x, 300);
    EXPECT_EQ(stored.y, 900 - (200 + frame.height()));
    EXPECT_EQ(stored.width, frame.width());
    EXPECT_EQ(stored.height, frame.height());

    // The next start shows the group where it was left.
    session->programOutput();
    ASSERT_TRUE(session->startProgram());
    EXPECT_TRUE(DesktopSession::waitFor([&] {
        return session->geometry(session->mainWindow()).topLeft() == QPoint(300, 200);
    })) << session->geometry(session->mainWindow()).x()
        << "," << session->geometry(session->mainWindow()).y();
}

} // namespace
