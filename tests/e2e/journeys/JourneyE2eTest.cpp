// A user's main journey with the built program: a new button made through the button menu and
// the editor, fired from its text shortcut in another window, and still there after a restart.
#include "../mainwindow/DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int titleBarHeight = 22;
constexpr int cellWidth = 130;
constexpr int cellHeight = 30;

int windowHeight(int cells)
{
    return titleBarHeight + 1 + cells * cellHeight + (cells - 1) * 3;
}

// Run under openbox and with no window manager at all: the editor must get the keyboard and hand
// it back either way.
class JourneyE2e : public DesktopTest<::testing::TestWithParam<bool>>
{
protected:
    bool startsWindowManager() const override { return GetParam(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        const GroupData work = oneButtonGroup(QStringLiteral("Work"), QStringLiteral("Hello"),
                                              QStringLiteral("hello"), cellWidth, cellHeight);
        dataFile = dataFilePath();
        ASSERT_TRUE(writeDataFile(dataFile, {work}));
        ASSERT_TRUE(receiver.start());
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
        ASSERT_TRUE(receiver.focus());
    }

    QRect frame() { return session->mainFrame(); }
    QPoint inCell(int index, int x)
    {
        return frame().topLeft() +
               QPoint(x, titleBarHeight + 1 + index * (cellHeight + 3) + cellHeight / 2);
    }
    void keys(const QStringList& names) { session->keys(names); }
    void type(const QString& text) { session->xdotool({"type", "--delay", "60", text}); }
    unsigned long visibleWindow(const QString& title) { return session->visibleWindow(title); }

    QString dataFile;
    ReceiverProcess receiver;
};

TEST_P(JourneyE2e, NewButtonFromTheEditorFiresFromItsShortcutAndSurvivesARestart)
{
    ASSERT_EQ(frame().height(), windowHeight(2));

    // Button menu on Hello: New button.
    session->clickAt(inCell(1, cellWidth / 2), 3);
    QThread::msleep(300);
    keys({"Down", "Return"});
    unsigned long editor = 0;
    ASSERT_TRUE(DesktopSession::waitFor([&] { return (editor = visibleWindow("Edit Button")); }))
        << session->programOutput().toStdString();
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->focusedWindow() == editor; }));
    QThread::msleep(400); // the editor puts its focus on the name field after it appears

    // Name (selected), hint, text shortcut, key combination, then the text with a command.
    type("Greet");
    keys({"Tab"});
    type("Says hi");
    keys({"Tab"});
    type("gq");
    keys({"Tab", "ctrl+alt+g", "Tab"});
    type("Hi {Shift b}ye");

    // Close: the right one of the two buttons along the editor's bottom edge (in the window's
    // own coordinates; a frame's position as xdotool reads it counts the decoration twice).
    const QRect editorFrame = session->geometry(editor);
    session->xdotool({"mousemove", "--window", QString::number(editor),
                      QString::number(editorFrame.width() - 90),
                      QString::number(editorFrame.height() - 19), "click", "1"});
    ASSERT_TRUE(DesktopSession::waitFor([&] { return visibleWindow("Edit Button") == 0; }));
    EXPECT_TRUE(
        DesktopSession::waitFor([&] { return session->focusedWindow() == receiver.window(); }));
    EXPECT_EQ(frame().height(), windowHeight(3));

    // Saved at Close.
    QList<GroupData> groups = savedGroups();
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups.at(0).buttons.size(), 2);
    const ButtonData saved = groups.at(0).buttons.at(1);
    EXPECT_EQ(saved.name, QStringLiteral("Greet"));
    EXPECT_EQ(saved.hint, QStringLiteral("Says hi"));
    EXPECT_EQ(saved.shortText, QStringLiteral("gq"));
    EXPECT_EQ(saved.text, QStringLiteral("Hi {Shift b}ye"));
    EXPECT_EQ(saved.shortKey, 0x200 | 0x400 | 5); // Control-Option-G

    // The shortcut typed in the receiver, then Control alone: it is erased and the text typed.
    receiver.clear();
    type("gq");
    ASSERT_TRUE(DesktopSession::waitFor([&] { return visibleWindow("Zembrane Hint") != 0; }));
    keys({"ctrl"});
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText().endsWith("Hi Bye"); }))
        << receiver.typedText().toStdString();
    EXPECT_EQ(receiver.typedText(), QStringLiteral("gq\b\bHi Bye"));

    // The key combination fires it as well: G goes up while Control and Alt are held.
    receiver.clear();
    session->xdotool({"keydown", "Control_L", "keydown", "Alt_L", "key", "g", "keyup", "Alt_L",
                      "keyup", "Control_L"});
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == "Hi Bye"; }))
        << receiver.typedText().toStdString();

    // A restart shows it again.
    session->programOutput();
    ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
    EXPECT_TRUE(DesktopSession::waitFor([&] { return frame().height() == windowHeight(3); }));
    groups = savedGroups();
    ASSERT_EQ(groups.at(0).buttons.size(), 2);
    EXPECT_EQ(groups.at(0).buttons.at(1).name, QStringLiteral("Greet"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, JourneyE2e, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoWindowManager";
                         });

} // namespace
