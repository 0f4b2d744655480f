/*
 * Tests how quitting treats unsaved data and dialogs, depending on whether the user or a signal
 * asked for it. The fixture puts a quit-aware wrapper around scripted dialogs behind the global
 * services, so a test can tell which dialogs got through and which were held back and logged. The
 * quit cause, the services, the scenes and the window flags are global state, which is why
 * teardown resets them after each test.
 */
#include "app/AppQuit.h"

#include "../shell/TestApp.h"
#include "app/QuitAwareDialogs.h"
#include "app/SceneTable.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/Quitting.h"
#include "platform/Services.h"
#include "platform/qt/QtDialogs.h"
#include "shell/DialogKeyboardFocus.h"
#include "shell/Scenes.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AppQuitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        services().dialogs = &dialogs;
        sharedInfo = &info;
        Scenes::clear();
        registerSceneTable(info);
    }
    // Pending deleteLater() objects are destroyed first, while the services and sharedInfo they
    // may use are still set. The global pointers are cleared next, because they point at members
    // that end with the fixture.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        sharedInfo = nullptr;
        services() = Services();
        Quitting::reset();
        windowMoved = groupChanged = false;
        qunsetenv("XDG_DATA_HOME");
    }

    // A store with a change that cannot be saved: a folder stands where the data file goes.
    void makeSavesFail()
    {
        // Changes the groups so that there is something to save; the folder made next at the
        // file's own path then blocks the write.
        info.setGroups({GroupData(QStringLiteral("Mail"))});
        ASSERT_TRUE(QDir().mkpath(info.dataFileURL()));
    }

    int alertsShown() const
    {
        int n = 0;
        for (const auto& a : scripted.asked)
            n += a.kind == QLatin1String("alert");
        return n;
    }

    QTemporaryDir home;
    // Declared before the wrapper that is built on it, as members are constructed in this order
    // and destroyed in reverse.
    ScriptedDialogs scripted;
    QuitAwareDialogs dialogs{scripted};
    Info info;
    LogCapture log;
};

} // namespace

// Each case must add exactly one failed save and one log line, even where the moved main window
// gives the quit a second occasion to save. Only the number of alerts depends on the cause.
TEST_F(AppQuitTest, AFailingSaveIsTriedOnceAndAlertsOnlyWhenTheUserQuit)
{
    struct Case
    {
        Quitting::Cause cause;
        bool mainWindowMoved; // its closing steps save first
        int alerts;
    };
    const Case cases[] = {
        {Quitting::Cause::user, false, 1},
        {Quitting::Cause::user, true, 1},
        {Quitting::Cause::signal, true, 0},
    };
    makeSavesFail();
    for (const Case& c : cases) {
        // Folds both inputs into one number for failure messages: the cause's value times ten,
        // plus 1 when the window was moved.
        SCOPED_TRACE(static_cast<int>(c.cause) * 10 + c.mainWindowMoved);
        // All cases share one fixture, so the cause, the recorded dialogs and the log must start
        // empty for the counts below to hold.
        Quitting::reset();
        scripted.asked.clear();
        log.lines.clear();
        if (c.mainWindowMoved) {
            ASSERT_NE(openWindow(SceneId::main), nullptr);
            windowMoved = true;
        }
        // The failure count runs on across the cases, so each one compares with its own starting
        // value: if it was 1 before, it must be 2 after.
        const quint64 before = info.failedSaves();
        Quitting::request(c.cause);
        AppQuit::finish(info);
        // No event loop runs here, so objects left to deleteLater() have to be deleted by hand
        // before the next case opens its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(info.failedSaves(), before + 1);
        EXPECT_EQ(alertsShown(), c.alerts);
        EXPECT_EQ(log.lines.filter("Error saving data: ").size(), 1)
            << log.lines.join('\n').toStdString();
        // After a signal the alert text must end up in the log, so the failure still leaves a
        // trace.
        if (c.cause == Quitting::Cause::signal) {
            EXPECT_EQ(log.lines
                          .filter("Alert not shown while quitting: An error occured while "
                                  "saving the button data.")
                          .size(),
                      1);
        }
    }
}

// Uses real Qt dialogs instead of the scripted ones, because the point is that a modal dialog
// already on screen ends when the signal arrives.
TEST_F(AppQuitTest, ASignalClosesTheOpenDialogAndNoFurtherDialogWaits)
{
    DialogKeyboardFocus dialogFocus;
    QtDialogs shown{dialogFocus};
    QuitAwareDialogs quitAware(shown);
    services().dialogs = &quitAware;
    // Should the quit not close it, the dialog goes after a while, and the test fails.
    QTimer::singleShot(50, [] { AppQuit::request(Quitting::Cause::signal); });
    QTimer::singleShot(10000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    QElapsedTimer timer;
    timer.start();
    // nullopt is the answer of a cancelled dialog, so a quit never looks like an entered text.
    EXPECT_EQ(quitAware.askText({QStringLiteral("Variable input"),
                                 QStringLiteral("Name"),
                                 {},
                                 QStringLiteral("Anna"),
                                 {}}),
              std::nullopt);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(Quitting::bySignal());
    // Nothing shows any more: a session that ends waits for nobody.
    timer.restart();
    // A held-back question has to come back as declined: false here means that nothing gets
    // deleted.
    EXPECT_FALSE(quitAware.confirm(QStringLiteral("Delete the group?"), QStringLiteral("Delete")));
    quitAware.alert(QStringLiteral("The data file could not be read."), QStringLiteral("kept"));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("Alert not shown while quitting: The data file could not be read. kept")));
}

// Calls all seven kinds of dialog under each cause. Without a cause or with the user's, each must
// reach the scripted dialogs in order; after a signal, none may.
TEST_F(AppQuitTest, DialogsAreForwardedUntilASignalAskedForTheQuit)
{
    const auto askEveryKind = [this] {
        // No answers are scripted, so every forwarded call returns at once as cancelled, and only
        // the record of it matters.
        dialogs.alert(QStringLiteral("Alert"), QString());
        dialogs.choose(QStringLiteral("Choose"), QString(), {QStringLiteral("Download")}, -1);
        dialogs.askText({});
        dialogs.confirm(QStringLiteral("Delete?"), QStringLiteral("Delete"));
        dialogs.savePath(QStringLiteral("Export"), QString(), QString());
        dialogs.openPath(QStringLiteral("Import"), QString());
        dialogs.openItem({QStringLiteral("Choose a folder"), false, true, {}, {}});
    };
    const QStringList everyKind{"alert",    "choose",   "askText", "confirm",
                                "savePath", "openPath", "openItem"};
    for (Quitting::Cause cause : {Quitting::Cause::none, Quitting::Cause::user}) {
        scripted.asked.clear();
        Quitting::request(cause);
        askEveryKind();
        QStringList kinds;
        for (const auto& a : scripted.asked)
            kinds << a.kind;
        EXPECT_EQ(kinds, everyKind) << static_cast<int>(cause);
    }
    // Drops the seven entries of the user round, which would otherwise make the empty check fail.
    scripted.asked.clear();
    Quitting::request(Quitting::Cause::signal);
    askEveryKind();
    EXPECT_TRUE(scripted.asked.isEmpty());
}
