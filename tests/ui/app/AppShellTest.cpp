#include "../shell/TestApp.h"
#include "app/AppDelegate.h"
#include "app/MenuBarItem.h"
#include "app/SceneTable.h"
#include "app/ZembraneApp.h"
#include "mainwindow/MainTitleBar.h"
#include "mainwindow/MainView.h"
#include "mainwindow/TitleMenu.h"
#include "model/Info.h"
#include "model/MainWindowFlags.h"
#include "platform/MessageBus.h"
#include "platform/Quitting.h"
#include "platform/Services.h"
#include "platform/desktop/DBusStatusAreaWatch.h"
#include "support/FakeOpener.h"
#include "support/FakeStatusAreaWatch.h"
#include "support/StatusNotifierBus.h"
#include "support/WaitFor.h"
#include "typing/TriggerMatcher.h"

#include <QFile>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using Launch = Scene::Launch;
using Resize = Scene::Resizability;
using Style = Scene::Style;

TEST(SceneTable, IdentifiersTitlesAndSettings)
{
    // Rows are filled by position, and the last five fields are all bool, so two swapped values
    // still compile. Keep the order of the columns and of these fields the same.
    struct Row
    {
        const char* identifier;
        const char* title;
        bool hasView;
        Launch launch;
        Resize resizability;
        Style style;
        bool userResizable, userClosable, firstClickActs, roundedClip, centerOnAppear;
    };
    // clang-format off
    const Row expected[] = {
        {"Zembrane",          "Zembrane",                 true,  Launch::PresentedWhenShowOnStart, Resize::ContentSize, Style::OwnTitleBar, false, true, false, true, false},
        {"Zembrane Settings", "Zembrane Settings",        true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       false, true,  true,  false, true},
        {"About Zembrane",    "About Zembrane",           true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       false, true,  true,  true,  true},
        {"Zembrane Hint",     "Zembrane Hint",            true,  Launch::Suppressed, Resize::ContentSize,        Style::HiddenTitleBar, false, false, true,  false, false},
        {"Edit Button",       "Edit Button",              true,  Launch::Suppressed, Resize::ContentMinimumSize, Style::Standard,       true,  true,  true,  false, false},
        {"Button Settings",   "Button settings",          true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       false, true,  false, false, true},
        {"Arrange",           "Arrange Groups & Buttons", true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       true,  true,  false, false, true},
        {"Button Search",     "Button Search",            true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       true,  true,  true,  false, true},
        {"Button Color",      "Button Color",             true,  Launch::Suppressed, Resize::ContentSize,        Style::Standard,       true,  true,  true,  false, true},
    };
    // clang-format on
    Info info;
    // Rows are matched to scenes by index, so the order of the table is tested along with its
    // contents.
    const QList<Scene> table = sceneTable(info);
    // This has to stop the test: the loop below indexes the table by the number of expected rows
    // and would run past the end of a shorter one.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Row& e = expected[i];
        const Scene& s = table[int(i)];
        // Names the row in a failure message, which would otherwise show only the differing
        // values.
        SCOPED_TRACE(e.identifier);
        EXPECT_EQ(s.identifier, QString::fromUtf8(e.identifier));
        EXPECT_EQ(s.title, QString::fromUtf8(e.title));
        EXPECT_EQ(bool(s.factory), e.hasView);
        // Floating and not minimizable hold for all nine scenes, so they are checked here and have
        // no column in Row. A scene that differs would need one.
        EXPECT_TRUE(s.floating);
        EXPECT_FALSE(s.userMinimizable);
        EXPECT_EQ(s.launch, e.launch);
        EXPECT_EQ(s.resizability, e.resizability);
        EXPECT_EQ(s.style, e.style);
        EXPECT_EQ(s.userResizable, e.userResizable);
        EXPECT_EQ(s.userClosable, e.userClosable);
        EXPECT_EQ(s.firstClickActs, e.firstClickActs);
        EXPECT_EQ(s.roundedClip, e.roundedClip);
        EXPECT_EQ(s.centerOnAppear, e.centerOnAppear);
    }
}

// The About window's rounded clip is its content's: the window itself keeps the rectangle that
// window managers frame, as the settings window does.
TEST(SceneTable, TheAboutWindowIsNotShapedAndKeepsItsFrame)
{
    testApp();
    Info info;
    sharedInfo = &info;
    Scenes::clear();
    registerSceneTable(info);
    for (const QString& identifier : {SceneId::about, SceneId::settings}) {
        SCOPED_TRACE(identifier.toStdString());
        QWidget* w = openWindow(identifier);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(w->mask().isEmpty());
        dismissWindow(identifier);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scenes::clear();
    sharedInfo = nullptr;
}

TEST(MenuBarItem, EntriesInOrderWithTheirShortcuts)
{
    // The menu and its window are widgets, and Qt needs the application object before the first
    // widget is made.
    testApp();
    MenuBarItem item;
    QStringList entries;
    // Flattens the menu to one string per entry, "-" for a separator, so that a single comparison
    // covers order, texts and shortcuts.
    for (const QAction* a : item.menu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + QLatin1Char(' ') + a->shortcut().toString());
    // Other tests reach entries by their position here: 0 is Show Window and 1 is Hide Window.
    // Inserting an entry above them shifts those indexes.
    EXPECT_EQ(entries,
              (QStringList{"Show Window Ctrl+S", "Hide Window Ctrl+H", "-", "Settings Ctrl+T", "-",
                           "Help Ctrl+F", "About Zembrane Ctrl+A", "-", "Quit Ctrl+Q"}));
    for (const QAction* a : item.menu()->actions())
        EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(item.icon()->toolTip(), QStringLiteral("Zembrane App"));
    EXPECT_FALSE(item.icon()->icon().isNull());
}

// Show Window is triggered twice and Hide Window twice, to cover both the change and the repeat
// that must change nothing.
TEST(MenuBarItem, ShowAndHideWindowOpenOneMainWindowAndCloseIt)
{
    testApp();
    Info info;
    sharedInfo = &info;
    Scenes::clear();
    registerSceneTable(info);
    MenuBarItem item;
    const QList<QAction*> actions = item.menu()->actions();
    actions[0]->trigger();
    QWidget* main = Scenes::window(SceneId::main);
    // The cast gives null both when no window is open and when the window is of another class, so
    // one check covers both.
    ASSERT_NE(qobject_cast<MainView*>(main), nullptr);
    actions[0]->trigger();
    // The same pointer means that the second trigger reused the open window and did not replace
    // it.
    EXPECT_EQ(Scenes::window(SceneId::main), main);
    actions[1]->trigger();
    // The registry forgets the window at once, although the object itself is only deleted later.
    EXPECT_EQ(Scenes::window(SceneId::main), nullptr);
    actions[1]->trigger(); // closed already: nothing
    // No event loop runs here to delete the closed window, so its deletion is forced while the
    // local Info it was opened over still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scenes::clear();
    sharedInfo = nullptr;
}

TEST(MenuBarItem, KeyEquivalentsChooseTheirEntriesWhileTheMenuIsOpen)
{
    testApp();
    Info info;
    sharedInfo = &info;
    Scenes::clear();
    registerSceneTable(info);
    FakeOpener opener;
    services().opener = &opener;
    LogCapture log;
    MenuBarItem item;
    // Without a status area the title label's menu offers the status menu's entries after
    // "Settings", with their key equivalents.
    titleMenu()->clear();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching(false, item.entriesAfterSettings());
    QMenu* status = item.menu();
    QMenu* title = titleMenu();
    const auto open = [&](const QString& id) { return Scenes::window(id) != nullptr; };
    const auto helpAsked = [&] {
        return !opener.urls.isEmpty() || log.lines.contains("PDF not found in bundle.");
    };
    const struct
    {
        QMenu* menu;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> chosen;
    } cases[] = {
        {status, Qt::Key_S, Qt::ControlModifier, [&] { return open(SceneId::main); }},
        {status, Qt::Key_T, Qt::ControlModifier, [&] { return open(SceneId::settings); }},
        {status, Qt::Key_A, Qt::ControlModifier, [&] { return open(SceneId::about); }},
        {status, Qt::Key_H, Qt::ControlModifier, [&] { return !open(SceneId::main); }},
        {status, Qt::Key_F, Qt::ControlModifier, helpAsked},
        {status, Qt::Key_Q, Qt::ControlModifier, [] { return Quitting::requested(); }},
        {title, Qt::Key_F, Qt::ControlModifier, helpAsked},
        {title, Qt::Key_A, Qt::ControlModifier, [&] { return open(SceneId::about); }},
        {title, Qt::Key_Q, Qt::ControlModifier, [] { return Quitting::requested(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.menu == title ? "title menu " : "status menu ") +
                     QKeySequence(c.modifiers | c.key).toString().toStdString());
        // What an earlier row chose is undone, but for the main window, which Ctrl+H closes.
        dismissWindow(SceneId::about);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        opener.urls.clear();
        log.lines.clear();
        Quitting::reset();
        // The events of the menu that closed last come first: they would close this one.
        QCoreApplication::processEvents();
        c.menu->popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
        ASSERT_FALSE(c.chosen());
        QTest::keyClick(c.menu, c.key, c.modifiers);
        EXPECT_TRUE(c.chosen());
        // As a click on the entry does, the choice closes the menu.
        EXPECT_FALSE(c.menu->isVisible());
    }
    Quitting::reset();

    // A modifier more than the equivalent's own chooses nothing: the menu stays open.
    status->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status));
    QTest::keyClick(status, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(open(SceneId::main));
    status->hide();

    for (const QString& id : {SceneId::settings, SceneId::about})
        dismissWindow(id);
    titleMenu()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scenes::clear();
    services() = Services();
    sharedInfo = nullptr;
}

// Walks the full truth table. The window stays closed in one case only: showOnStart is off and
// there is a status area. Without a status area the setting makes no difference.
TEST(ZembraneApp, MainWindowOpensAtLaunchWhenAskedOrWithoutStatusArea)
{
    Info info;
    info.updateSettings([](SettingsData& s) { s.showOnStart = true; });
    EXPECT_TRUE(ZembraneApp::opensMainWindowAtLaunch(info, true));
    EXPECT_TRUE(ZembraneApp::opensMainWindowAtLaunch(info, false));
    info.updateSettings([](SettingsData& s) { s.showOnStart = false; });
    EXPECT_FALSE(ZembraneApp::opensMainWindowAtLaunch(info, true));
    EXPECT_TRUE(ZembraneApp::opensMainWindowAtLaunch(info, false));
}

TEST(ZembraneApp, QuitSavesOnlyAStoreThatChangedSinceItsLastSave)
{
    testApp();
    QTemporaryDir home;
    // Set before the Info is made and asked for its path, so that the data file belongs to the
    // temporary folder and not to the user's own data.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    Info info;
    const QString dataFile = info.dataFileURL();
    ASSERT_FALSE(dataFile.isEmpty());

    info.setGroups({GroupData(QStringLiteral("Mail"))}); // a change no one saved yet
    ZembraneApp::saveIfChanged(info);
    ASSERT_TRUE(QFile::exists(dataFile));

    // Removing the file makes a second write visible: had saveIfChanged written again, the file
    // would be back.
    QFile::remove(dataFile);
    ZembraneApp::saveIfChanged(info); // saved already: nothing to write
    EXPECT_FALSE(QFile::exists(dataFile));
    qunsetenv("XDG_DATA_HOME");
}

// Records what the delegate sends out: posts on four message names go to `posted`, opened links to
// `opener`. GoogleTest builds a new fixture for each test, so the delegate and both records start
// fresh, while the globals have to be reset by hand.
class DelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        // A global that decides whether the next double-click rolls up or unrolls. A test that
        // ends rolled up would otherwise turn the next one around.
        rolledUp = false;
        services().opener = &opener;
        for (const QString& name :
             {Messages::rollup, Messages::unroll, Messages::search, Messages::settings}) {
            // Turns each post into one string: the bare name for an empty payload, else the name
            // and the state of its "reset" value. An unroll with reset false becomes
            // "UnrollMessage no reset", and so does a payload that lacks the key.
            MessageBus::instance().subscribe(name, &context, [this, name](const QVariantMap& m) {
                posted << (m.isEmpty() ? name
                                       : name + QLatin1Char(' ') +
                                             (m.value(QStringLiteral("reset")).toBool()
                                                  ? QStringLiteral("reset")
                                                  : QStringLiteral("no reset")));
            });
        }
    }
    // Drops the pointer to `opener`, a member that is destroyed with the fixture.
    void TearDown() override { services() = Services(); }
    // The scene table over `info`, with an empty title menu, and back.
    static void useSceneTable(Info& info)
    {
        sharedInfo = &info;
        Scenes::clear();
        registerSceneTable(info);
        // The title menu outlives single tests, so entries from an earlier one could still be in
        // it.
        titleMenu()->clear();
    }
    static void leaveSceneTable()
    {
        titleMenu()->clear();
        // Windows dismissed by the test are destroyed here, before the registry is emptied and
        // while the test's Info is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        sharedInfo = nullptr;
    }

    QObject context;
    // Posts in the order they arrived, so comparing the list also checks their sequence.
    QStringList posted;
    FakeOpener opener;
    AppDelegate delegate;
};

// Three clicks and not two, to show that the cycle starts over: roll up, unroll, roll up, which
// leaves the flag set.
TEST_F(DelegateTest, DoubleClicksAlternateRollupAndUnroll)
{
    delegate.titleDoubleClick();
    delegate.titleDoubleClick();
    delegate.titleDoubleClick();
    EXPECT_EQ(posted, (QStringList{"RollupMessage", "UnrollMessage no reset", "RollupMessage"}));
    EXPECT_TRUE(rolledUp);
}

TEST_F(DelegateTest, LaunchConnectsTheOpenMainWindowAndFillsTheTitleMenu)
{
    Info info;
    // The window has to exist before the launch handler runs, because the handler connects to the
    // main window that is open at that moment.
    MainView main(info);
    main.setWindowTitle(QStringLiteral("Zembrane"));
    LogCapture log;
    delegate.applicationDidFinishLaunching();
    // value(0) gives an empty string when nothing was logged, so the check fails without indexing
    // an empty list.
    EXPECT_EQ(log.lines.value(0), QStringLiteral("applicationDidFinishLaunching"));
    // Emitting the signal tests the connection made at launch, without depending on mouse events
    // reaching the title bar.
    emit main.titleBarDoubleClicked();
    emit main.titleBarDoubleClicked();
    EXPECT_EQ(posted, (QStringList{"RollupMessage", "UnrollMessage no reset"}));

    QStringList items;
    for (QAction* a : titleMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Search", "Settings"}));
    titleMenu()->actions()[0]->trigger();
    titleMenu()->actions()[1]->trigger();
    // Skips the two posts of the double-clicks above. The bare names also show that both messages
    // carry no payload.
    EXPECT_EQ(posted.mid(2), (QStringList{"SearchMessage", "SettingsMessage"}));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("search")));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("settings")));

    // A second launch handler adds no second pair of items.
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(titleMenu()->actions().size(), 2);
}

TEST_F(DelegateTest, TheDoubleClicksUnrollSpringsOpenToTheFrameItHadAndEndsThere)
{
    Info info;
    GroupData group(QStringLiteral("Mail"));
    for (int i = 0; i < 6; ++i) {
        ButtonData button;
        button.name = QStringLiteral("B%1").arg(i);
        group.buttons.append(button);
    }
    // Six buttons in two columns make three rows, so the open window is clearly taller than its
    // title bar and the two states cannot be confused.
    group.columns = 2;
    info.setGroups({group});
    MainView main(info);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.move(120, 90);
    // The window system may apply a move later, so the position is awaited before the frame is
    // recorded.
    ASSERT_TRUE(waitFor([&] { return main.pos() == QPoint(120, 90); }));
    // The move just made may have set this flag. Cleared here, it reports only on the rolling that
    // follows.
    windowMoved = false;
    const QSize full = main.size();
    // The frame as kept for the store. It has to stay the same through rolling up, opening and
    // being interrupted.
    const Rect stored = main.storedFrame();

    delegate.titleDoubleClick();
    ASSERT_TRUE(waitFor([&] { return main.height() == main.titleBar()->height(); }));
    delegate.titleDoubleClick();
    // Opening: the window is on its way to the frame it had, and counts as there already.
    EXPECT_NE(main.size(), full);
    EXPECT_EQ(main.storedFrame(), stored);
    // It ends there, and the layout holds it at that size again.
    ASSERT_TRUE(waitFor([&] { return main.minimumSize() == full && main.maximumSize() == full; }));
    EXPECT_EQ(main.size(), full);
    EXPECT_EQ(main.pos(), QPoint(120, 90));
    // Rolling up and springing open must not count as a move of the window.
    EXPECT_FALSE(windowMoved);

    // A roll-up while it opens ends the spring at once: the window's next layout holds it
    // rolled up, and no spring grows it on.
    delegate.titleDoubleClick();
    ASSERT_TRUE(waitFor([&] { return main.height() == main.titleBar()->height(); }));
    // This local hides the global flag of the same name for the rest of the test.
    const QSize rolledUp = main.size();
    delegate.titleDoubleClick();
    // The window must still be on its way. Had it arrived already, the next double-click would
    // interrupt nothing and the checks below would prove little.
    ASSERT_NE(main.size(), full);
    delegate.titleDoubleClick();
    // Delivers only the pending layout requests. Timers do not run here, so the size checked next
    // comes from the layout and not from waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(main.size(), rolledUp);
    EXPECT_EQ(main.maximumSize(), rolledUp);
    // The group in the store keeps the open frame too, not the height of the rolled-up window.
    EXPECT_EQ(info.groups().at(0).winRect, stored);
}

namespace {

// The title label's menu: each entry's text and shortcut, "-" for a separator.
QStringList titleMenuEntries()
{
    QStringList out;
    // An entry without a shortcut would end in a blank, which trimming removes: "Search " becomes
    // "Search".
    for (const QAction* a : titleMenu()->actions())
        out << (a->isSeparator()
                    ? QStringLiteral("-")
                    : (a->text() + QLatin1Char(' ') + a->shortcut().toString()).trimmed());
    return out;
}

} // namespace

TEST_F(DelegateTest, WithoutAStatusAreaTheTitleMenuAlsoOffersTheStatusMenusOtherEntries)
{
    Info info;
    useSceneTable(info);
    {
        // Lives in a block of its own, so that its destruction, and what that takes out of the
        // title menu, can be checked after the brace.
        MenuBarItem item;
        delegate.applicationDidFinishLaunching(false, item.entriesAfterSettings());
        // In the status menu's order, texts and shortcuts, after the label's own two items.
        EXPECT_EQ(titleMenuEntries(), (QStringList{"Search", "Settings", "-", "Help Ctrl+F",
                                                   "About Zembrane Ctrl+A", "-", "Quit Ctrl+Q"}));
        for (const QAction* a : titleMenu()->actions())
            EXPECT_TRUE(a->isEnabled());

        // Counting separators, Search is 0, Settings 1, the separator 2, Help 3 and About 4.
        // value() gives null for a shorter menu, which the next line catches.
        QAction* about = titleMenu()->actions().value(4);
        ASSERT_NE(about, nullptr);
        about->trigger();
        QWidget* window = Scenes::window(SceneId::about);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("About Zembrane"));
        dismissWindow(SceneId::about);
    }
    // The entries go with the status menu; the label's own stay.
    EXPECT_EQ(titleMenu()->actions().size(), 2);
    leaveSceneTable();
}

// Runs the same sequence from both starting states, since the entries may be added at launch or
// only when the status area goes.
TEST_F(DelegateTest, TheTitleMenuFollowsAStatusAreaThatGoesAndComesBack)
{
    Info info;
    useSceneTable(info);
    const QStringList own{"Search", "Settings"};
    const QStringList withStatusEntries{
        "Search", "Settings", "-", "Help Ctrl+F", "About Zembrane Ctrl+A", "-", "Quit Ctrl+Q"};
    const auto entries = titleMenuEntries;
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "status area at start" : "none at start");
        titleMenu()->clear();
        // Declared before the menu and the delegate, so it is destroyed after them. services()
        // holds its address, which is why the pointer is cleared at the end of each pass.
        FakeStatusAreaWatch watch;
        services().statusAreaWatch = &watch;
        MenuBarItem item;
        // Each pass launches a delegate of its own instead of the fixture's, so nothing carries
        // over from the pass before.
        AppDelegate launched;
        LogCapture log;
        launched.applicationDidFinishLaunching(atStart, item.entriesAfterSettings());
        EXPECT_EQ(watch.starts, 1);
        EXPECT_EQ(entries(), atStart ? own : withStatusEntries);

        // The panel that held the status area quits, starts again, quits again.
        watch.report(false);
        EXPECT_EQ(entries(), withStatusEntries);
        // The log has been captured since before the launch, so the line counts whether it was
        // written then or at the report.
        EXPECT_TRUE(log.lines.contains(QStringLiteral(
            "The status area is gone: the title menu offers Help, About Zembrane and Quit")));
        titleMenu()->actions().at(4)->trigger();
        EXPECT_NE(Scenes::window(SceneId::about), nullptr);
        dismissWindow(SceneId::about);
        watch.report(true);
        EXPECT_EQ(entries(), own);
        watch.report(false);
        watch.report(false); // told twice: no second set
        EXPECT_EQ(entries(), withStatusEntries);
        // The status menu keeps all its entries throughout.
        EXPECT_EQ(item.menu()->actions().size(), 9);
        services().statusAreaWatch = nullptr;
    }
    leaveSceneTable();
}

// A panel that shows the icons over the session bus: its status area goes and comes back, with the
// panel or with its host.
TEST_F(DelegateTest, TheTitleMenuFollowsAStatusAreaOnTheSessionBus)
{
    Info info;
    useSceneTable(info);
    // The test talks to this bus and not to the user's session, so a real panel cannot influence
    // the result.
    StatusNotifierBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    bus.startWatcher(true);
    const QStringList own{"Search", "Settings"};
    const QStringList withStatusEntries{
        "Search", "Settings", "-", "Help Ctrl+F", "About Zembrane Ctrl+A", "-", "Quit Ctrl+Q"};
    titleMenu()->clear();
    // Handed to the D-Bus watch below as its second watch, and declared first so that it outlives
    // it.
    FakeStatusAreaWatch xembed;
    DBusStatusAreaWatch watch(bus.connect(QStringLiteral("client")), &xembed);
    services().statusAreaWatch = &watch;
    {
        MenuBarItem item;
        AppDelegate launched;
        launched.applicationDidFinishLaunching(true, item.entriesAfterSettings());
        EXPECT_EQ(titleMenuEntries(), own);

        bus.setHost(false);
        // The news travels over the bus, so the menu follows a little later and each step waits
        // for the expected entries.
        ASSERT_TRUE(waitFor([&] { return titleMenuEntries() == withStatusEntries; }));
        bus.setHost(true);
        ASSERT_TRUE(waitFor([&] { return titleMenuEntries() == own; }));
        bus.stopWatcher();
        ASSERT_TRUE(waitFor([&] { return titleMenuEntries() == withStatusEntries; }));
        titleMenu()->actions().at(4)->trigger();
        EXPECT_NE(Scenes::window(SceneId::about), nullptr);
        dismissWindow(SceneId::about);
        bus.startWatcher(true);
        ASSERT_TRUE(waitFor([&] { return titleMenuEntries() == own; }));
        // The second watch was never started, not even while the watcher on the bus was stopped.
        EXPECT_EQ(xembed.starts, 0);
    }
    services().statusAreaWatch = nullptr;
    leaveSceneTable();
}

TEST_F(DelegateTest, ActivationEmptiesTheTypedTextAndLogsTheName)
{
    LogCapture log;
    typedText = QStringLiteral("sig");
    delegate.appDidActivate(QStringLiteral("Firefox"));
    EXPECT_TRUE(typedText.isEmpty());
    typedText = QStringLiteral("x");
    // An empty name still empties the typed text, and is logged as "Unknown".
    delegate.appDidActivate(QString());
    EXPECT_TRUE(typedText.isEmpty());
    EXPECT_EQ(log.lines,
              (QStringList{"Application activated: Firefox", "Application activated: Unknown"}));
}

TEST_F(DelegateTest, NotificationClickOpensOnlyWebLinks)
{
    const struct
    {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://zembrane.example/news", true},
        {"HTTP://zembrane.example/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"zembrane.example", false},
    };
    for (const auto& c : cases) {
        // Without this, a link opened in one case would make the refused ones after it look
        // opened.
        opener.urls.clear();
        delegate.notificationClicked(QString::fromUtf8(c.link));
        EXPECT_EQ(!opener.urls.isEmpty(), c.opened) << c.link;
    }
}
