// The built program on a private X server: the group menu and the button menu driven as a user
// drives them, with a right click and the keyboard, and the data file read back.
#include "DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QProcess>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int titleBarHeight = 22;
constexpr int cellWidth = 130;
constexpr int cellHeight = 30;

GroupData group(const QString& name, const QStringList& buttons)
{
    GroupData g(name);
    for (const QString& b : buttons) {
        ButtonData button;
        button.name = b;
        button.text = b.toLower();
        g.buttons.append(button);
    }
    g.numButtons = buttons.size();
    g.columns = 1;
    g.buttonWidth = cellWidth;
    g.buttonHeight = cellHeight;
    return g;
}

int windowHeight(int cells)
{
    return titleBarHeight + 1 + cells * cellHeight + (cells - 1) * 3;
}

class MenusE2e : public DesktopTest<>
{
protected:
    virtual QList<GroupData> startGroups() const
    {
        return {group("Work", {"Hello", "Bye", "Later"}), group("Mail", {"Sign"})};
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        dataFile = dataFilePath();
        ASSERT_TRUE(writeDataFile(dataFile, startGroups()));
        ASSERT_TRUE(receiver.start());
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
        ASSERT_TRUE(receiver.focus());
    }

    QRect frame() { return session->mainFrame(); }
    // A point in grid cell `index` (0 is the header) of the one-column grid, `x` from its left.
    QPoint inCell(int index, int x)
    {
        return frame().topLeft() +
               QPoint(x, titleBarHeight + 1 + index * (cellHeight + 3) + cellHeight / 2);
    }
    void keys(const QStringList& names) { session->keys(names); }
    QStringList names(const GroupData& g)
    {
        QStringList out;
        for (const ButtonData& b : g.buttons)
            out.append(b.name);
        return out;
    }

    // The frames of the program's visible menus: its windows without a title of their own, which
    // carry the program's name.
    QList<QRect> menuFrames()
    {
        QList<QRect> frames;
        const QString pid = QString::number(session->program()->processId());
        for (const QString& id :
             session->xdotool({"search", "--all", "--onlyvisible", "--pid", pid})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (session->xdotool({"getwindowname", id}) == QLatin1String("zembrane"))
                frames.append(session->geometry(id.toULong()));
        }
        return frames;
    }

    QString dataFile;
    ReceiverProcess receiver;
};

TEST_F(MenusE2e, CopyToAnotherGroupReachesTheDataFileAtQuit)
{
    ASSERT_EQ(frame().height(), windowHeight(4));
    session->clickAt(inCell(1, cellWidth / 2), 3);
    // New button, Edit button, Delete button, Move to group, Copy to group; then its second
    // group.
    QThread::msleep(300);
    keys({"Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return"});

    // Mail now holds Sign and the copy: the switcher's right click shows it with three cells.
    QThread::msleep(300);
    session->clickAt(inCell(0, cellWidth - 6), 3);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return frame().height() == windowHeight(3); }));
    EXPECT_EQ(session->focusedWindow(), receiver.window());

    session->programOutput(); // quits; the save at quit writes the copy
    const QList<GroupData> groups = savedGroups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(names(groups.at(0)), (QStringList{"Hello", "Bye", "Later"}));
    EXPECT_EQ(names(groups.at(1)), (QStringList{"Sign", "Hello"}));
    EXPECT_EQ(groups.at(1).buttons.at(1).text, QStringLiteral("hello"));
}

TEST_F(MenusE2e, NewGroupThroughTheAlertIsShownAndSaved)
{
    session->clickAt(inCell(0, 12), 3);
    QThread::msleep(300);
    keys({"Down", "Return"});
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        return !session->xdotool({"search", "--onlyvisible", "--name", "^Create a new group$"})
                    .isEmpty();
    })) << session->programOutput().toStdString();
    const unsigned long alert =
        session->xdotool({"search", "--onlyvisible", "--name", "^Create a new group$"})
            .section('\n', 0, 0)
            .toULong();
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->focusedWindow() == alert; }));
    keys({"ctrl+a"});
    session->xdotool({"type", "--delay", "40", "Projects"});
    keys({"Return"});

    // The new group is shown: a header and its one button "New", in the default size 120 x 25.
    ASSERT_TRUE(DesktopSession::waitFor([&] { return frame().width() == 120; }));
    EXPECT_EQ(frame().height(), titleBarHeight + 1 + 2 * 25 + 3);
    // The alert handed the keyboard back.
    EXPECT_TRUE(
        DesktopSession::waitFor([&] { return session->focusedWindow() == receiver.window(); }));
    // Saved at once, before any quit.
    ASSERT_TRUE(DesktopSession::waitFor([&] { return savedGroups().size() == 3; }));
    const QList<GroupData> groups = savedGroups();
    EXPECT_EQ(groups.at(2).name, QStringLiteral("Projects"));
    EXPECT_EQ(names(groups.at(2)), QStringList{"New"});
}

// Alpha: First, Sig on the text shortcut "sig", Combo; Beta: Other.
class HintMenusE2e : public MenusE2e
{
protected:
    QList<GroupData> startGroups() const override
    {
        GroupData alpha = group("Alpha", {"First", "Sig", "Combo"});
        alpha.buttons[1].shortText = QStringLiteral("sig");
        alpha.buttons[1].text = QStringLiteral("signature");
        alpha.buttons[2].text = QStringLiteral("combo fired");
        return {alpha, group("Beta", {"Other"})};
    }
};

TEST_F(HintMenusE2e, ButtonMovedWhileItsHintIsOpenIsNotTypedByControl)
{
    ASSERT_EQ(frame().height(), windowHeight(4));
    const QPoint onSig = inCell(2, cellWidth / 2);
    // Where "Move to group" stands in Sig's button menu: opened with the keyboard, its submenu
    // starts level with it. The arrows end any typed shortcut, so this comes first.
    session->clickAt(onSig, 3);
    QThread::msleep(300);
    keys({"Down", "Down", "Down", "Down", "Right"});
    QList<QRect> menus;
    ASSERT_TRUE(DesktopSession::waitFor([&] { return (menus = menuFrames()).size() == 2; }));
    std::sort(menus.begin(), menus.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    const QPoint moveEntry(menus.at(0).center().x(), menus.at(1).top() + 8);
    keys({"Escape", "Escape"});
    ASSERT_TRUE(DesktopSession::waitFor([&] { return menuFrames().isEmpty(); }));

    // The shortcut typed in the receiver opens the hint for Sig.
    receiver.clear();
    session->xdotool({"type", "--delay", "60", "sig"});
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        return session->visibleWindow("Zembrane Hint") != 0;
    })) << session->programOutput().toStdString();
    ASSERT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == "sig"; }));

    // With the mouse alone, so that no key ends the shortcut: the button menu on Sig, "Move to
    // group", Beta (the second of its two one-line entries; Alpha, its own group, is off).
    session->clickAt(onSig, 3);
    QThread::msleep(300);
    session->xdotool({"mousemove", QString::number(moveEntry.x()), QString::number(moveEntry.y())});
    ASSERT_TRUE(DesktopSession::waitFor([&] { return (menus = menuFrames()).size() == 2; }));
    ASSERT_NE(session->visibleWindow("Zembrane Hint"), 0ul);
    const QRect submenu = menus.at(0).left() > menus.at(1).left() ? menus.at(0) : menus.at(1);
    const QPoint beta = submenu.topLeft() + QPoint(submenu.width() / 2, submenu.height() * 3 / 4);
    // Along the submenu's top edge first, so the pointer never crosses another entry.
    session->xdotool(
        {"mousemove", QString::number(submenu.left() + 10), QString::number(moveEntry.y())});
    session->clickAt(beta);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return frame().height() == windowHeight(3); }));
    EXPECT_TRUE(
        DesktopSession::waitFor([&] { return session->visibleWindow("Zembrane Hint") == 0; }));

    // Control alone: the index the hint held now names Combo, and nothing may be typed.
    receiver.clear();
    keys({"ctrl"});
    receiver.waitUntil(
        [&] {
            const QList<ReceiverProcess::Key> presses = receiver.presses();
            return !presses.isEmpty() && presses.last().keysym != QLatin1String("Control_L");
        },
        2000);
    QStringList pressed;
    for (const ReceiverProcess::Key& k : receiver.presses())
        pressed.append(k.keysym);
    EXPECT_EQ(pressed.join(QLatin1Char(' ')).toStdString(), "Control_L");

    session->programOutput();
    const QList<GroupData> groups = savedGroups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(names(groups.at(0)), (QStringList{"First", "Combo"}));
    EXPECT_EQ(names(groups.at(1)), (QStringList{"Other", "Sig"}));
}

TEST_F(MenusE2e, AboutOpensFromTheTitleMenuWhereNoStatusAreaShowsTheStatusMenu)
{
    // The private X server has no status area: the title label's menu is the only one.
    session->clickAt(frame().topLeft() + QPoint(40, titleBarHeight / 2), 3);
    QThread::msleep(300);
    // Search, Settings, Help, About Zembrane.
    keys({"Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(DesktopSession::waitFor(
        [&] { return session->visibleWindow(QStringLiteral("About Zembrane")) != 0; }));
    // The main window stays as it was.
    EXPECT_NE(session->visibleWindow(QStringLiteral("Zembrane")), 0u);
    EXPECT_TRUE(session->programOutput().contains("No status area on this desktop"));
}

// A status area on the private display: trayer, a panel that holds only a system tray, started
// and quit as a user's panel is.
class TrayHost
{
public:
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("trayer"),
                        {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                         "100", "--heighttype", "pixel", "--height", "30"});
        return m_process.waitForStarted(5000);
    }
    void quit()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    ~TrayHost()
    {
        if (m_process.state() != QProcess::NotRunning)
            quit();
    }

private:
    QProcess m_process;
};

TEST_F(MenusE2e, TheTitleMenuFollowsAStatusAreaThatComesAndGoesAndTheStatusMenuTakesItsKeys)
{
    const QPoint label = frame().topLeft() + QPoint(40, titleBarHeight / 2);
    // Opens the title label's menu with a right click, and closes it again with Escape: its
    // height, -1 when it did not open. A click that comes while the menu before is still on its
    // way out only ends that one: such a click is made again.
    const auto titleMenuHeight = [&] {
        QRect menu;
        const auto open = [&] {
            for (const QRect& r : menuFrames()) {
                if (r.contains(label))
                    menu = r;
            }
            return !menu.isNull();
        };
        for (int attempt = 0; attempt < 3 && menu.isNull(); ++attempt) {
            session->clickAt(label, 3);
            DesktopSession::waitFor(open, 3000);
        }
        keys({"Escape"});
        DesktopSession::waitFor([&] {
            const QList<QRect> frames = menuFrames();
            return std::none_of(frames.begin(), frames.end(),
                                [&](const QRect& r) { return r.contains(label); });
        });
        return menu.isNull() ? -1 : menu.height();
    };
    // The program's icon in the status area: its one window named as a menu is, while no menu
    // is open.
    const auto trayIcon = [&] {
        QRect icon;
        DesktopSession::waitFor([&] {
            const QList<QRect> frames = menuFrames();
            icon = frames.size() == 1 ? frames.first() : QRect();
            return !icon.isNull();
        });
        return icon;
    };

    // No status area at start: Help, About Zembrane and Quit are in the title menu.
    const int withStatusEntries = titleMenuHeight();
    ASSERT_GT(withStatusEntries, 0);
    EXPECT_TRUE(menuFrames().isEmpty()); // no icon anywhere

    // A panel with a status area starts: the icon goes into it, and the title menu holds only
    // Search and Settings.
    TrayHost tray;
    ASSERT_TRUE(tray.start());
    ASSERT_FALSE(trayIcon().isNull());
    const int ownEntries = titleMenuHeight();
    ASSERT_GT(ownEntries, 0);
    EXPECT_LT(ownEntries, withStatusEntries);

    // The panel quits: the icon is gone with it, and the entries are back in the title menu.
    tray.quit();
    ASSERT_TRUE(DesktopSession::waitFor([&] { return menuFrames().isEmpty(); }));
    EXPECT_EQ(titleMenuHeight(), withStatusEntries);

    // It starts again: the icon comes back, and the entries leave the title menu.
    ASSERT_TRUE(tray.start());
    const QRect icon = trayIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(titleMenuHeight(), ownEntries);

    // The status menu, opened with a click on the icon, takes the key equivalents it shows.
    session->clickAt(icon.center());
    ASSERT_TRUE(DesktopSession::waitFor([&] { return menuFrames().size() == 2; }));
    keys({"ctrl+t"});
    ASSERT_TRUE(DesktopSession::waitFor(
        [&] { return session->visibleWindow(QStringLiteral("Zembrane Settings")) != 0; }));
    EXPECT_EQ(menuFrames().size(), 1); // the menu closed, the icon stays
}

// Under xfwm4, which leaves a shaped window without title bar and close button, the About window
// gets its frame as the settings window does, and the user moves it by its title bar.
class FramedAboutE2e : public DesktopTest<>
{
protected:
    bool startsWindowManager() const override { return false; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        ASSERT_TRUE(session->startWindowManager(QStringLiteral("xfwm4")));
        ASSERT_TRUE(writeDataFile(dataFilePath(), {group("Work", {"Hello"})}));
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
    }

    // Whether one of the program's menus is open: a window of its own named as they are.
    bool menuOpen()
    {
        const QString pid = QString::number(session->program()->processId());
        for (const QString& id :
             session->xdotool({"search", "--all", "--onlyvisible", "--pid", pid})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (session->xdotool({"getwindowname", id}) == QLatin1String("zembrane"))
                return true;
        }
        return false;
    }

    static std::string describe(const QList<int>& values)
    {
        QStringList texts;
        for (int v : values)
            texts.append(QString::number(v));
        return texts.join(QStringLiteral(", ")).toStdString();
    }

    // Where a window's own area starts on the screen, inside the window manager's frame.
    QPoint placeOnScreen(unsigned long window) { return session->clientRect(window).topLeft(); }
};

TEST_F(FramedAboutE2e, TheAboutWindowHasATitleBarAndMovesByIt)
{
    session->clickAt(session->mainFrame().topLeft() + QPoint(40, titleBarHeight / 2), 3);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return menuOpen(); }));
    // Search, Settings, Help, About Zembrane.
    session->keys({"Down", "Down", "Down", "Down", "Return"});
    const QString title = QStringLiteral("About Zembrane");
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->visibleWindow(title) != 0; }));
    const unsigned long about = session->visibleWindow(title);
    QList<int> extents;
    ASSERT_TRUE(DesktopSession::waitFor([&] {
        extents = DesktopSession::frameExtents(about);
        return extents.size() == 4 && extents.at(2) > 0;
    })) << "frame extents: "
        << describe(extents);

    // Pressed on its title bar and dragged, it follows the pointer.
    const QPoint before = placeOnScreen(about);
    const QPoint grab = before + QPoint(session->geometry(about).width() / 2, -extents.at(2) / 2);
    const QPoint by(120, 80);
    const auto arg = [](int value) { return QString::number(value); };
    session->xdotool({"mousemove", "--sync", arg(grab.x()), arg(grab.y())});
    session->xdotool({"mousedown", "1"});
    for (int i = 1; i <= 10; ++i)
        session->xdotool(
            {"mousemove", arg(grab.x() + by.x() * i / 10), arg(grab.y() + by.y() * i / 10)});
    const QPoint to = grab + by;
    const bool followed = DesktopSession::waitFor([&] {
        session->xdotool({"mousemove", arg(to.x() + 1), arg(to.y())});
        session->xdotool({"mousemove", arg(to.x()), arg(to.y())});
        return placeOnScreen(about) == before + by;
    });
    session->xdotool({"mouseup", "1"});
    const QPoint after = placeOnScreen(about);
    EXPECT_TRUE(followed) << "at " << after.x() << "," << after.y() << ", from " << before.x()
                          << "," << before.y();
}

} // namespace
