/*
 * Drives a real settings window over a temporary store and checks three effects: the handlers that
 * ran, read from the "changed to" log lines; the new state of the store or the autostart entry;
 * and whether closing wrote the data file. The stored options and the entry have to be in place
 * before open(), because opening already runs the handler of an option that is on. The login
 * option lives in the autostart entry alone, so flipping it never leads to a save.
 */
#include "settings/SettingsView.h"

#include "SettingsFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class SettingsViewTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // One group makes a save visible: groupsInDataFile() gives one group after it, and an
        // empty list while no file exists.
        info->setGroups({namedGroup(QStringLiteral("Work"))});
    }
    void TearDown() override
    {
        // The view goes while info and the fixture's fakes are still in place; the base TearDown
        // replaces the services.
        view.reset();
        SettingsFixture::TearDown();
    }

    void setStored(bool showOnStart, bool checkForUpdates)
    {
        info->updateSettings([&](SettingsData& s) {
            s.showOnStart = showOnStart;
            s.checkForUpdates = checkForUpdates;
        });
    }

    // A reference return rules out ASSERT, which needs a void function, so a window that is not
    // exposed is recorded as a failure and the test goes on.
    SettingsView& open()
    {
        view = std::make_unique<SettingsView>(*info);
        view->setWindowTitle(QStringLiteral("Zembrane Settings"));
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // The lines keep the log's order, so comparing them with a whole list also proves that no
    // other handler ran.
    QStringList changeLines() const { return log.filter(QStringLiteral(" changed to ")); }

    std::unique_ptr<SettingsView> view;
};

} // namespace

TEST_F(SettingsViewTest, StoredOptionsThatAreOnCountAsChangedAndSaveOnClose)
{
    setStored(true, true); // the defaults
    open();
    EXPECT_EQ(changeLines(),
              (QStringList{"showOnStart changed to true", "updateCheck changed to true"}));
    // The request belongs to the update check; with both options off the count stays 0, as the
    // next test shows.
    EXPECT_EQ(permission.requests, 1);
    EXPECT_TRUE(log.contains("Notification permission granted."));
    EXPECT_FALSE(view->runOnLoginToggle()->isChecked());
    EXPECT_TRUE(view->showOnStartToggle()->isChecked());
    EXPECT_TRUE(view->updateCheckToggle()->isChecked());
    // Opening ran two handlers, yet the file has to wait for the close.
    EXPECT_FALSE(QFile::exists(dataFile));

    view->close();
    EXPECT_EQ(groupsInDataFile().size(), 1);
}

TEST_F(SettingsViewTest, AllOptionsOffRunNoHandlerAndSaveNothing)
{
    setStored(false, false);
    open();
    EXPECT_TRUE(changeLines().isEmpty());
    EXPECT_EQ(permission.requests, 0);
    view->close();
    EXPECT_FALSE(QFile::exists(dataFile));
}

TEST_F(SettingsViewTest, FlippedStoredOptionsGoIntoTheStoreAndSaveEvenWhenFlippedBack)
{
    setStored(false, false);
    // Set before the click, because the fake answers inside request() itself.
    permission.granted = false;
    open();
    view->updateCheckToggle()->click();
    EXPECT_TRUE(info->settings().checkForUpdates);
    EXPECT_EQ(permission.requests, 1);
    // Without a notification service the option stays on; the refusal is only logged.
    EXPECT_TRUE(log.contains("Notification permission error: no notification service"));
    view->updateCheckToggle()->click();
    EXPECT_FALSE(info->settings().checkForUpdates);
    EXPECT_EQ(permission.requests, 1); // turning it off asks nothing

    // Both options end at the false they started with, so a comparison of old and new values would
    // find no reason to save. The save on close shows that the flip itself counts.
    view->showOnStartToggle()->click();
    view->showOnStartToggle()->click();
    EXPECT_FALSE(info->settings().showOnStart);
    view->close();
    EXPECT_EQ(groupsInDataFile().size(), 1);
}

TEST_F(SettingsViewTest, LoginToggleWritesAndRemovesTheAutostartEntryWithoutSaving)
{
    setStored(false, false);
    open();
    view->runOnLoginToggle()->click();
    EXPECT_TRUE(QFile::exists(XdgAutostart::entryPath()));
    EXPECT_TRUE(log.contains("runOnLogin changed to true"));
    view->runOnLoginToggle()->click();
    EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
    EXPECT_TRUE(log.contains("runOnLogin changed to false"));
    view->close();
    EXPECT_FALSE(QFile::exists(dataFile));
}

TEST_F(SettingsViewTest, AnEnabledEntryShowsOnAndIsWrittenAgainOnOpening)
{
    setStored(false, false);
    // enable() returns the reason of a failure, so an empty optional means the entry was written.
    ASSERT_FALSE(loginItem.enable().has_value());
    open();
    EXPECT_TRUE(view->runOnLoginToggle()->isChecked());
    // An entry that is already on counts as a change on opening, just like a stored option that is
    // on.
    EXPECT_EQ(changeLines(), QStringList{"runOnLogin changed to true"});
    EXPECT_TRUE(loginItem.isEnabled());
}

TEST_F(SettingsViewTest, TheLoginToggleFollowsTheEntryWhenTheWindowBecomesActive)
{
    setStored(false, false);
    open();
    ASSERT_FALSE(view->runOnLoginToggle()->isChecked());
    // The window has to lose its active state first, or making it active again would be no change
    // and send no event.
    QApplication::setActiveWindow(nullptr);
    // The user switched it on elsewhere while the window was inactive.
    ASSERT_FALSE(loginItem.enable().has_value());
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->runOnLoginToggle()->isChecked(); }));

    // ... and off again, by hiding the entry as desktops do; the pointer comes back to the
    // window, which on X11 never becomes active.
    QFile entry(XdgAutostart::entryPath());
    // Appending keeps what the program wrote, so the file is still its own entry, only hidden.
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers before it returns, so the toggle can be checked without the wait used
    // above.
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_FALSE(view->runOnLoginToggle()->isChecked());
    // The login handler ran for the new state and removed the program's own entry.
    EXPECT_TRUE(log.contains("runOnLogin changed to false"));
    EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
}

TEST_F(SettingsViewTest, AFailedEntryWriteIsLoggedAndTheToggleShowsTheRealState)
{
    setStored(false, false);
    // A file where the autostart folder belongs: no entry can be written.
    QDir().mkpath(dir.filePath("config"));
    QFile blocker(dir.filePath("config/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open();
    view->runOnLoginToggle()->click();
    EXPECT_FALSE(view->runOnLoginToggle()->isChecked());
    // Exactly one line: putting the toggle back to off must not run into a second failure.
    EXPECT_EQ(log.filter("Login item not changed: ").size(), 1) << log.join('\n').toStdString();
}

TEST_F(SettingsViewTest, BackupAndRestoreEachEndAnEqualShareOfTheDataFileRow)
{
    setStored(false, false);
    open();
    QLabel* label = nullptr;
    QPushButton* backup = nullptr;
    QPushButton* restore = nullptr;
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->text() == "Data file")
            label = l;
    for (QPushButton* b : view->findChildren<QPushButton*>()) {
        if (b->text() == "Backup")
            backup = b;
        if (b->text() == "Restore")
            restore = b;
    }
    ASSERT_TRUE(label && backup && restore);
    // The space after the label is split in two; each button ends its half.
    const int start = label->geometry().right();
    const int end = restore->geometry().right();
    // Equal gaps stand before both buttons. With start 100, end 500, a backup width of 70 and a
    // restore width of 80, each gap is (400 - 70 - 80) / 2 = 125, so Backup ends at 100 + 125 + 70
    // = 295, which is also 100 + (400 - 80 + 70) / 2.
    const int middle = start + (end - start - restore->width() + backup->width()) / 2;
    EXPECT_NEAR(backup->geometry().right(), middle, 8);
    // Rules out two buttons packed side by side, which the tolerance of 8 above does not do by
    // itself.
    EXPECT_GT(restore->geometry().left() - backup->geometry().right(), 20);
}
