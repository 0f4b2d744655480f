// The built program on a private X server, under several window managers and none: whichever of
// its windows closes, and however the user closes it, the application that had the keyboard has
// it again, and a click on a button of the main window types into it.
#include "../mainwindow/DesktopTest.h"
#include "support/ReceiverProcess.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int titleBarHeight = 22;
constexpr int cellWidth = 130;
constexpr int cellHeight = 30;
constexpr int screenHeight = 900;
// Away from the middle of the screen, where most windows open, and from the receiver.
const QPoint mainPlace(1000, 120);

enum class Window { settings, search, about, editor, color, size, arrange, alert };
// button: a button of the window's own, clicked; escape: the Escape key; manager: the window
// manager's close (the close button of its title bar, or i3's kill).
enum class Close { button, escape, manager };

const char* nameOf(Close close)
{
    return close == Close::button ? "button" : close == Close::escape ? "escape" : "manager";
}

struct Row
{
    Window window;
    const char* title;
    const char* name;
    bool takesKeyboard;
    std::vector<Close> closes;
    // Where its button is: from the middle of the window (x 0) or from its right edge (x < 0),
    // and up from its bottom edge.
    int buttonX;
    int buttonUp;
};

using enum Close;
// clang-format off
const Row rows[] = {
//   window            title                        name        keyboard closes                    button x, up
    {Window::settings, "Zembrane Settings",         "settings", false,   {manager},                 0,    0},
    {Window::search,   "Button Search",             "search",   true,    {button, manager},         -104, 20}, // Close
    {Window::about,    "About Zembrane",            "about",    false,   {button, manager},         0,    32}, // OK
    {Window::editor,   "Edit Button",               "editor",   true,    {button, manager},         -79,  20}, // Close
    {Window::color,    "Button Color",              "color",    false,   {button, manager},         0,    26}, // Cancel
    {Window::size,     "Button settings",           "size",     false,   {button, manager},         -104, 21}, // OK
    {Window::arrange,  "Arrange Groups & Buttons",  "arrange",  false,   {manager},                 0,    0},
    {Window::alert,    "Create a new group",        "alert",    true,    {button, escape, manager}, -52,  24}, // Cancel
};
// clang-format on

struct Case
{
    const char* manager; // empty: none
    const Row* row;
    Close close;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const char* manager : {"openbox", "fluxbox", "i3", "metacity", ""}) {
        for (const Row& row : rows) {
            for (Close close : row.closes) {
                // Without a window manager no window has a close of its own.
                if (close != Close::manager || *manager)
                    out.push_back({manager, &row, close});
            }
        }
    }
    return out;
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << (*c.manager ? c.manager : "no window manager") << ", " << c.row->name << ", "
         << nameOf(c.close);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    return std::string(*c.manager ? c.manager : "none") + "_" + c.row->name + "_" + nameOf(c.close);
}

class KeyboardReturnE2e : public DesktopTest<::testing::TestWithParam<Case>>
{
protected:
    bool startsWindowManager() const override { return false; }
    QString manager() const { return QString::fromLatin1(GetParam().manager); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        if (!manager().isEmpty()) {
            ASSERT_TRUE(session->startWindowManager(manager())) << qPrintable(manager());
        }
        GroupData g = oneButtonGroup(QStringLiteral("Work"), QStringLiteral("Hello"),
                                     QStringLiteral("hello"), cellWidth, cellHeight);
        const int height = titleBarHeight + 1 + 2 * cellHeight + 3;
        // Stored with the origin at the bottom left of the screen.
        g.winRect.x = mainPlace.x();
        g.winRect.y = screenHeight - (mainPlace.y() + height);
        g.winRect.width = cellWidth;
        g.winRect.height = height;
        ASSERT_TRUE(writeDataFile(dataFilePath(), {g}));
        // The user's application: without a window manager it takes the keyboard itself, under
        // one the user clicks into it.
        ASSERT_TRUE(receiver.start(QStringLiteral("Key Receiver"), manager().isEmpty()));
        ASSERT_TRUE(session->startProgram()) << session->programOutput().toStdString();
        if (!manager().isEmpty()) {
            ASSERT_TRUE(
                DesktopSession::waitFor([&] { return session->isManaged(session->mainWindow()); }));
            const QRect r = clientRect(receiver.window());
            session->clickAt(QPoint(r.left() + 20, r.bottom() - 20));
        }
        ASSERT_TRUE(DesktopSession::waitFor([&] { return hasKeyboard(receiver.window()); }))
            << "focus on " << focus();
    }

    bool hasKeyboard(unsigned long window) { return session->focusedWindow() == window; }
    // The window that has the keyboard, for a failure's message.
    std::string focus()
    {
        const unsigned long w = session->focusedWindow();
        return std::to_string(w) + " \"" +
               session->xdotool({"getwindowname", QString::number(w)}).toStdString() + "\"";
    }

    QRect clientRect(unsigned long window) { return session->clientRect(window); }

    // The window's place, once it has stopped moving (a window opened in the middle of the
    // screen is moved there after it shows).
    QRect settledRect(unsigned long window)
    {
        // Unchanged over three looks in a row: a slow program (or window manager) may take its
        // time between the move of the placement and its own.
        QRect before = clientRect(window);
        int unchanged = 0;
        DesktopSession::waitFor([&] {
            QThread::msleep(150);
            const QRect now = clientRect(window);
            unchanged = now == before ? unchanged + 1 : 0;
            before = now;
            return unchanged >= 3;
        });
        return before;
    }

    // The program's visible windows without a title of their own, which carry the program's
    // name: its open menus, and its icon where a status area shows it.
    QList<unsigned long> untitled()
    {
        QList<unsigned long> windows;
        const QString pid = QString::number(session->program()->processId());
        for (const QString& id :
             session->xdotool({"search", "--all", "--onlyvisible", "--pid", pid})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (session->xdotool({"getwindowname", id}) == QLatin1String("zembrane"))
                windows.append(id.toULong());
        }
        return windows;
    }

    // A click at `point` (the right button by default), then these keys in the menu once it is
    // open; a submenu opened with Right is waited for too.
    bool choose(QPoint point, const QStringList& keys, int button = 3)
    {
        int menus = untitled().size();
        session->clickAt(point, button);
        ++menus;
        if (!DesktopSession::waitFor([&] { return untitled().size() == menus; }))
            return false;
        for (const QString& key : keys) {
            session->xdotool({"key", key});
            if (key != QLatin1String("Right"))
                continue;
            ++menus;
            if (!DesktopSession::waitFor([&] { return untitled().size() == menus; }))
                return false;
        }
        return true;
    }

    // Opens the window as a user does, from the main window's menus.
    bool open(Window window)
    {
        const QPoint main = session->mainFrame().topLeft();
        const QPoint titleLabel = main + QPoint(40, titleBarHeight / 2);
        const QPoint header = main + QPoint(12, titleBarHeight + 1 + cellHeight / 2);
        const QPoint cell = main + buttonCell();
        switch (window) {
        // The title label's menu: Search, Settings, and where no status area shows the
        // program's icon, Help, About and Quit, which are in the icon's menu otherwise.
        case Window::search:
            return choose(titleLabel, {"Down", "Return"});
        case Window::settings:
            return choose(titleLabel, {"Down", "Down", "Return"});
        case Window::about:
            if (const QList<unsigned long> icon = untitled(); !icon.isEmpty())
                return choose(clientRect(icon.first()).center(), {"ctrl+a"}, 1);
            return choose(titleLabel, {"Down", "Down", "Down", "Down", "Return"});
        // The button menu: New, Edit, (Delete, Move: off for a group's only button,) Copy,
        // Size, Color, Cancel.
        case Window::editor:
            return choose(cell, {"Down", "Down", "Return"});
        case Window::size:
            return choose(cell, {"Up", "Up", "Up", "Return"});
        case Window::color: // the colour submenu's last entry
            return choose(cell, {"Up", "Up", "Right", "Up", "Return"});
        // The group menu: New, Rename, (Delete: off for the only group,) Share, Arrange, Cancel.
        case Window::arrange:
            return choose(header, {"Up", "Up", "Return"});
        case Window::alert:
            return choose(header, {"Down", "Return"});
        }
        return false;
    }

    static QPoint buttonCell()
    {
        return QPoint(cellWidth / 2, titleBarHeight + 1 + cellHeight + 3 + cellHeight / 2);
    }

    void close(unsigned long window, const Row& row, Close how)
    {
        const QRect r = settledRect(window);
        switch (how) {
        case Close::button: {
            const int x = row.buttonX < 0 ? r.right() + 1 + row.buttonX : r.center().x();
            session->clickAt(QPoint(x, r.bottom() + 1 - row.buttonUp));
            break;
        }
        case Close::escape:
            session->xdotool({"key", "Escape"});
            break;
        case Close::manager:
            if (manager() == QLatin1String("i3")) {
                QProcess::execute(QStringLiteral("i3-msg"),
                                  {QStringLiteral("[id=%1] kill").arg(window)});
            } else {
                // The close button at the right end of the title bar, about as wide as the bar
                // is high.
                const int top = DesktopSession::frameExtents(window).value(2);
                session->clickAt(QPoint(r.right() - top / 2, r.top() - top / 2));
            }
            break;
        }
    }

    ReceiverProcess receiver;
};

TEST_P(KeyboardReturnE2e, AfterAWindowClosesAButtonClickTypesIntoTheUsersApplication)
{
    const Row& row = *GetParam().row;
    const QString title = QString::fromLatin1(row.title);
    ASSERT_TRUE(open(row.window));
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->visibleWindow(title) != 0; }));
    const unsigned long window = session->visibleWindow(title);
    // The windows that take the keyboard have it before they are closed.
    if (row.takesKeyboard) {
        ASSERT_TRUE(DesktopSession::waitFor([&] { return hasKeyboard(window); }))
            << "focus on " << focus() << ", " << row.name << " " << window;
    }

    close(window, row, GetParam().close);
    ASSERT_TRUE(DesktopSession::waitFor([&] { return session->visibleWindow(title) == 0; }));
    EXPECT_TRUE(DesktopSession::waitFor([&] { return hasKeyboard(receiver.window()); }))
        << "focus on " << focus() << ", receiver " << receiver.window() << ", main "
        << session->mainWindow();

    receiver.clear();
    session->clickAt(session->mainFrame().topLeft() + buttonCell());
    EXPECT_TRUE(receiver.waitUntil([&] { return receiver.typedText() == QLatin1String("hello"); }))
        << "typed \"" << receiver.typedText().toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyboardReturnE2e, ::testing::ValuesIn(cases()), caseName);

} // namespace
