// The built program on a private X server: the arrange window opened from the group menu, a
// button dragged with the mouse onto another group's row, and the data file read back at quit.
#include "DesktopTest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int titleBarHeight = 22;
constexpr int cellWidth = 130;
constexpr int cellHeight = 30;

// The arrange window's layout: two columns 200 wide side by side in the middle of the window,
// each a heading over its list. The first rows of both lists stand at the same height, so a
// drag from the first button row to the first group row stays level; the offset below lands
// inside the first row with room to spare above and below.
constexpr int columnWidth = 200;
constexpr int firstRowY = 36;

ButtonData button(const QString& name, const QString& text)
{
    ButtonData b;
    b.name = name;
    b.text = text;
    return b;
}

GroupData group(const QString& name, const QList<ButtonData>& buttons)
{
    GroupData g(name);
    g.buttons = buttons;
    g.numButtons = buttons.size();
    g.columns = 1;
    g.buttonWidth = cellWidth;
    g.buttonHeight = cellHeight;
    return g;
}

class ArrangeE2e : public DesktopTest<>
{
protected:
    void writeData(const QList<GroupData>& groups, int shownGroup)
    {
        dataFile = dataFilePath();
        ASSERT_TRUE(writeDataFile(dataFile, groups, shownGroup));
    }

    QRect frame() { return session->mainFrame(); }
    unsigned long visibleWindow(const QString& title) { return session->visibleWindow(title); }

    // The group menu of the main window's header, then its entry "Arrange".
    unsigned long openArrangeWindow()
    {
        session->clickAt(frame().topLeft() + QPoint(12, titleBarHeight + 1 + cellHeight / 2), 3);
        QThread::msleep(300);
        // New group, Rename group, Delete group, Share, Arrange.
        session->keys({"Down", "Down", "Down", "Down", "Down", "Return"});
        unsigned long window = 0;
        DesktopSession::waitFor([&] {
            window = visibleWindow(QStringLiteral("^Arrange Groups & Buttons$"));
            return window != 0;
        });
        // The window takes the main window's group a tenth of a second after it appears.
        QThread::msleep(500);
        return window;
    }

    // As a user drags: press, move off in small steps, over the target, rest there for `hold`,
    // release. The points are in the window's own coordinates.
    bool drag(unsigned long window, const QPoint& from, const QPoint& to,
              const QString& hold = QStringLiteral("0.3"))
    {
        const QString move = QStringLiteral("xdotool mousemove --sync --window %1 ").arg(window);
        const auto at = [&](const QPoint& p, int dx = 0) {
            return move + QString::number(p.x() + dx) + ' ' + QString::number(p.y());
        };
        QProcess xdotool;
        xdotool.start(
            QStringLiteral("sh"),
            {"-c", QStringLiteral("%1 && xdotool mousedown 1 && sleep 0.2 && %2 && "
                                  "sleep 0.2 && %3 && sleep 0.2 && %4 && sleep 0.3 && "
                                  "%5 && sleep %6 && xdotool mouseup 1")
                       .arg(at(from), at(from, -6), at(from, -60), at(to, 4), at(to), hold)});
        return xdotool.waitForStarted(5000) && xdotool.waitForFinished(15000) &&
               xdotool.exitCode() == 0;
    }

    QString dataFile;
};

TEST_F(ArrangeE2e, ButtonDroppedOnAnotherGroupIsCopiedIntoTheDataFile)
{
    ButtonData sign = button(QStringLiteral("Sign"), QStringLiteral("kind regards"));
    sign.shortText = QStringLiteral("zq1");
    sign.textColor = 3;
    sign.backColor = 14;
    // The main window shows Work, the second group; the drag goes from its first button to the
    // first group's row.
    writeData(
        {group(QStringLiteral("Mail"), {button(QStringLiteral("Reply"), QStringLiteral("r"))}),
         group(QStringLiteral("Work"),
               {sign, button(QStringLiteral("Hello"), QStringLiteral("hello"))})},
        1);
    ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();

    const unsigned long window = openArrangeWindow();
    ASSERT_NE(window, 0UL);
    const QRect arrange = session->geometry(window);
    const QPoint middle(arrange.width() / 2, firstRowY);
    ASSERT_TRUE(
        drag(window, middle + QPoint(columnWidth / 2, 0), middle - QPoint(columnWidth / 2, 0)));
    QThread::msleep(300);

    // Quitting with the window open: the save at quit writes the copy.
    const QString output = session->programOutput();
    EXPECT_TRUE(output.contains(QStringLiteral("GroupView Appeared"))) << output.toStdString();
    Info saved;
    ASSERT_TRUE(saved.loadData(dataFile));
    const QList<GroupData> groups = saved.groups();
    ASSERT_EQ(groups.size(), 2);
    ASSERT_EQ(groups.at(0).buttons.size(), 2) << output.toStdString();
    EXPECT_EQ(groups.at(0).buttons.at(1), sign);
    // The dragged row stays where it was.
    ASSERT_EQ(groups.at(1).buttons.size(), 2);
    EXPECT_EQ(groups.at(1).buttons.at(0), sign);
}

TEST_F(ArrangeE2e, AButtonHeldAtTheBottomOfALongListIsCarriedFarDownIt)
{
    QList<ButtonData> many;
    for (int i = 0; i < 200; ++i)
        many.append(button(QStringLiteral("B%1").arg(i), QStringLiteral("t")));
    GroupData longGroup = group(QStringLiteral("Long"), many);
    longGroup.columns = 10; // a main window that fits the screen
    longGroup.buttonWidth = 80;
    writeData({group(QStringLiteral("Short"), {button(QStringLiteral("One"), QStringLiteral("1"))}),
               longGroup},
              1);
    ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();

    const unsigned long window = openArrangeWindow();
    ASSERT_NE(window, 0UL);
    const QRect arrange = session->geometry(window);
    // The first button row, carried to the bottom edge of its list and held there a while.
    const QPoint firstButton(arrange.width() / 2 + columnWidth / 2, firstRowY);
    const QPoint bottomEdge(firstButton.x(), arrange.height() - 16);
    ASSERT_TRUE(drag(window, firstButton, bottomEdge, QStringLiteral("3")));
    QThread::msleep(300);

    const QString output = session->programOutput();
    Info saved;
    ASSERT_TRUE(saved.loadData(dataFile));
    ASSERT_EQ(saved.groups().size(), 2);
    const QList<ButtonData>& buttons = saved.groups().at(1).buttons;
    ASSERT_EQ(buttons.size(), 200);
    qsizetype moved = -1;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).name == QLatin1String("B0"))
            moved = i;
    }
    // Far beyond the rows the list showed when the drag began.
    EXPECT_GT(moved, 30) << output.toStdString();
}

} // namespace
