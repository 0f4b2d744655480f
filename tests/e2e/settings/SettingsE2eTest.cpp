// The built program on a private X server: a backup and a restore through the settings window,
// with the file panels and alerts answered from the keyboard as a user answers them.
#include "DesktopTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int titleBarHeight = 22;

GroupData group(const QString& name, int buttons, int width, int height)
{
    GroupData g(name);
    for (int i = 0; i < buttons; ++i) {
        ButtonData b;
        b.name = name + QString::number(i);
        b.text = QStringLiteral("text");
        g.buttons.append(b);
    }
    g.numButtons = buttons;
    g.columns = 1;
    g.buttonWidth = width;
    g.buttonHeight = height;
    return g;
}

class SettingsE2e : public DesktopTest<>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        ASSERT_TRUE(writeDataFile(dataFilePath(), {group("Work", 3, 130, 30)}));
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
    }

    unsigned long visibleWindow(const QString& title) { return session->visibleWindow(title); }

    bool waitForWindow(const QString& title)
    {
        return DesktopSession::waitFor([&] { return visibleWindow(title) != 0; });
    }

    bool waitForNoWindow(const QString& title)
    {
        return DesktopSession::waitFor([&] { return visibleWindow(title) == 0; });
    }

    // The settings window through the title label's menu.
    bool openSettings()
    {
        const QRect frame = session->mainFrame();
        session->clickAt(frame.topLeft() + QPoint(40, titleBarHeight / 2), 3);
        QThread::msleep(300);
        session->xdotool({"key", "--delay", "80", "Down", "Down", "Return"});
        return waitForWindow("Zembrane Settings");
    }

    // A click on a button of the data-file row, given by its centre's distance from the
    // bottom-right corner of the window's content (the position is taken relative to the
    // window itself: a managed window's reported origin counts its frame).
    void clickFromBottomRight(int right, int bottom)
    {
        const unsigned long w = visibleWindow("Zembrane Settings");
        const QRect g = session->geometry(w);
        session->xdotool({"mousemove", "--window", QString::number(w),
                          QString::number(g.width() - right), QString::number(g.height() - bottom),
                          "click", "1"});
    }

    // Types a path into the panel's name field and confirms it.
    bool answerPanel(const QString& title, const QString& path)
    {
        if (!waitForWindow(title))
            return false;
        QThread::msleep(300);
        session->xdotool({"key", "ctrl+a"});
        session->xdotool({"type", "--delay", "10", path});
        session->xdotool({"key", "Return"});
        return waitForNoWindow(title);
    }

    // Confirms the message box that has the keyboard (its default button). Message boxes carry
    // the program's name as their title.
    bool confirmMessageBox()
    {
        const bool shown = DesktopSession::waitFor([&] {
            return session->xdotool({"getwindowfocus", "-f", "getwindowname"}) ==
                   QLatin1String("Zembrane");
        });
        session->xdotool({"key", "Return"});
        return shown;
    }

    QSize mainWindowSize()
    {
        const unsigned long w = visibleWindow("Zembrane");
        return w ? session->geometry(w).size() : QSize();
    }
};

} // namespace

TEST_F(SettingsE2e, BackupAndRestoreThroughTheSettingsWindowSurviveARestart)
{
    ASSERT_TRUE(openSettings());

    const QString backup = dir.filePath("backups here/first.datafile.zembrane");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("backups here")));
    clickFromBottomRight(150, 35); // "Backup"
    ASSERT_TRUE(answerPanel("Select backup location", backup));
    ASSERT_TRUE(DesktopSession::waitFor([&] { return QFile::exists(backup); }));
    ASSERT_TRUE(confirmMessageBox()); // "Backup complete"
    Info reader;
    ASSERT_TRUE(reader.loadData(backup));
    EXPECT_EQ(reader.groups().value(0).name, QStringLiteral("Work"));

    // Another data file: two buttons of 170 x 35 in the group "Second".
    const QString second = dir.filePath("second.datafile.zembrane");
    ASSERT_TRUE(writeDataFile(second, {group("Second", 2, 170, 35), group("Third", 1, 90, 20)}));
    QThread::msleep(300);
    clickFromBottomRight(64, 35); // "Restore"
    ASSERT_TRUE(answerPanel("Select Zembrane data file", second));
    ASSERT_TRUE(confirmMessageBox()); // the confirmation's "Restore"
    const QSize restored(170, titleBarHeight + 1 + 3 * 35 + 2 * 3);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return mainWindowSize() == restored; }))
        << mainWindowSize().width() << " x " << mainWindowSize().height();

    const QString output = session->programOutput(); // quits the program
    EXPECT_TRUE(output.contains("Backup file: file://")) << output.toStdString();
    EXPECT_TRUE(output.contains("Restore file: file://")) << output.toStdString();
    ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return mainWindowSize() == restored; }))
        << mainWindowSize().width() << " x " << mainWindowSize().height();
}
