// The arrange window on a private X server with a window manager: a button dragged with the
// mouse onto another group's row is copied there, and the copy reaches the data file at quit.
#include "../../ui/shell/TestApp.h"
#include "app/SceneTable.h"
#include "app/ZembraneApp.h"
#include "appearance/ArrangeList.h"
#include "appearance/GroupView.h"
#include "model/Info.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs each test against a real window manager and a fresh Info. The tests turn list rows into
// screen positions, let drag() move the mouse there and then look at info for the outcome.
class ArrangeDragX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        // xdotool talks to the X server, so on another Qt platform its mouse would never reach the
        // window.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(dir.isValid());
        // Whatever asks for the XDG directories from here on gets a path inside dir, not the
        // user's own files.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(5000));
        // The manager announces itself before it manages windows; its client list comes after.
        ASSERT_TRUE(waitFor([] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"),
                        {"-root", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"});
            xprop.waitForFinished(5000);
            // xprop puts the type in brackets only after a property that is set. The name alone
            // also appears in its message for a missing one, so matching just that would succeed
            // too early.
            const QByteArray out = xprop.readAllStandardOutput();
            return out.contains("_NET_SUPPORTING_WM_CHECK(WINDOW)") &&
                   out.contains("_NET_CLIENT_LIST(WINDOW)");
        }));
        // The scenes are registered with this test's info, so those of an earlier test must not
        // stay behind.
        Scenes::clear();
        registerSceneTable(info);
    }

    void TearDown() override
    {
        dismissWindow(SceneId::arrange);
        // Carries out pending deletions now, as no event loop runs between tests, while info and
        // the window manager still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        windowManager.terminate();
        if (!windowManager.waitForFinished(5000))
            windowManager.kill();
    }

    // Item rectangles are relative to the viewport, so the mapping starts there; starting from the
    // list would leave out its frame.
    static QPoint rowCentre(ArrangeList* list, int row)
    {
        return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
    }

    // As a user drags: press, move off in small steps, over the target, release; then waits
    // for `done`.
    static bool drag(const QPoint& from, const QPoint& to, const std::function<bool()>& done)
    {
        // The mouse steps run in a process of their own, because this one has to keep handling the
        // events they cause.
        QProcess xdotool;
        // From 100,50 to 300,80 the pointer presses at 100 50, goes to 94 54 and 40 50, then to
        // 304 80 and 300 80, and releases. The early moves take it past the distance at which Qt
        // starts a drag; the last gives the target one more move event before the drop.
        xdotool.start(
            QStringLiteral("sh"),
            {"-c", QStringLiteral("xdotool mousemove --sync %1 && xdotool mousedown 1 && "
                                  "sleep 0.2 && xdotool mousemove --sync %2 && sleep 0.2 && "
                                  "xdotool mousemove --sync %3 && sleep 0.2 && "
                                  "xdotool mousemove --sync %4 && sleep 0.3 && "
                                  "xdotool mousemove --sync %5 && sleep 0.3 && "
                                  "xdotool mouseup 1")
                       .arg(at(from), at(from, -6, 4), at(from, -60, 0), at(to, 4), at(to))});
        if (!xdotool.waitForStarted(5000))
            return false;
        // done() is asked only after the script has ended, so the button is up again when this
        // returns true.
        return waitFor([&] { return xdotool.state() == QProcess::NotRunning && done(); });
    }

    // Gives x and y as two words, the form xdotool takes on the command line.
    static QString at(const QPoint& p, int dx = 0, int dy = 0)
    {
        return QString::number(p.x() + dx) + ' ' + QString::number(p.y() + dy);
    }

    // Members are destroyed in reverse order, so the directory is removed last, after info and the
    // process.
    QTemporaryDir dir;
    QProcess windowManager;
    Info info;
};

TEST_F(ArrangeDragX11, ButtonDraggedOntoAGroupIsCopiedAndSavedAtQuit)
{
    // Text, trigger and colours are set as well, so the comparisons below show that more than the
    // name was copied.
    ButtonData sign;
    sign.name = QStringLiteral("Sign");
    sign.text = QStringLiteral("kind regards");
    sign.shortText = QStringLiteral("zq1");
    sign.textColor = 3;
    sign.backColor = 14;
    GroupData work(QStringLiteral("Work"));
    ButtonData hello;
    hello.name = QStringLiteral("Hello");
    work.buttons = {hello, sign};
    GroupData mail(QStringLiteral("Mail"));
    ButtonData reply;
    reply.name = QStringLiteral("Reply");
    mail.buttons = {reply};
    info.setGroups({work, mail});
    const QString path = info.dataFileURL();
    // The file starts with one button in Mail, so a second one found after reloading must come
    // from the save at quit.
    ASSERT_TRUE(info.saveData(path));
    info.setArrangeGroup(0);

    auto* view = dynamic_cast<GroupView*>(openWindow(SceneId::arrange));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitFor([&] { return view->windowHandle()->isExposed(); }));
    // The button list shows the selected group, and row 1 is Sign only while that is Work.
    ASSERT_TRUE(waitFor([&] { return view->selectedGroup() == 0; }));
    waitFor([] { return false; }, 300); // let the window manager place the window

    // Row 1 is Sign in the button list and Mail in the group list. The drop counts once the model
    // holds two buttons there.
    const bool copied = drag(rowCentre(view->buttonList(), 1), rowCentre(view->groupList(), 1),
                             [&] { return info.groups().at(1).buttons.size() == 2; });
    ASSERT_TRUE(copied) << "buttons of Mail: " << info.groups().at(1).buttons.size();
    // The copy goes behind Reply, at index 1.
    EXPECT_EQ(info.groups().at(1).buttons.at(1), sign);
    ASSERT_EQ(info.groups().at(0).buttons.size(), 2); // the dragged row stays
    EXPECT_EQ(info.groups().at(0).buttons.at(1), sign);
    EXPECT_EQ(view->groupList()->item(0)->text(), QStringLiteral("Work"));

    dismissWindow(SceneId::arrange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZembraneApp::saveIfChanged(info); // what quitting does
    // A new Info has only what the file gives it, so the checks cannot be met from memory.
    Info reloaded;
    ASSERT_TRUE(reloaded.loadData(path));
    ASSERT_EQ(reloaded.groups().size(), 2);
    ASSERT_EQ(reloaded.groups().at(1).buttons.size(), 2);
    EXPECT_EQ(reloaded.groups().at(1).buttons.at(1), sign);
}

} // namespace

namespace {

TEST_F(ArrangeDragX11, GroupDraggedAboveAnotherMovesThere)
{
    info.setGroups({GroupData(QStringLiteral("Work")), GroupData(QStringLiteral("Mail")),
                    GroupData(QStringLiteral("Home"))});
    auto* view = dynamic_cast<GroupView*>(openWindow(SceneId::arrange));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitFor([&] { return view->windowHandle()->isExposed(); }));
    // The condition is never true, so this waits the full time; a window moved later would make
    // the screen positions below wrong.
    waitFor([] { return false; }, 300);

    ArrangeList* list = view->groupList();
    const QRect work = list->visualItemRect(list->item(0));
    // Three pixels above the centre is in the upper half of the row, so the drop means before Work
    // and not onto it.
    const QPoint aboveWork = list->viewport()->mapToGlobal(work.center() - QPoint(0, 3));
    // Row 2 is Home, so Work, Mail, Home becomes Home, Work, Mail.
    ASSERT_TRUE(drag(rowCentre(list, 2), aboveWork,
                     [&] { return info.groups().at(0).name == QStringLiteral("Home"); }))
        << "first group: " << info.groups().at(0).name.toStdString();
    EXPECT_EQ(info.groups().at(1).name, QStringLiteral("Work"));
    EXPECT_EQ(info.groups().at(2).name, QStringLiteral("Mail"));
    // The list has to show the new order too, not just the model.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Home"));
}

} // namespace
