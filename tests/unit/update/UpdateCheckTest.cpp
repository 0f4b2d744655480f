/*
 * Checks the weekly update decision at its edges: exactly 604800 seconds after the last check is
 * too early, one second more is due, and switching checks off overrules that.
 */
#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

TEST(UpdateCheck, WeeklyCheckIsDueOnlyAfterSevenDays)
{
    const QDateTime last = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
    SettingsData settings;
    settings.lastCheck = last;
    EXPECT_FALSE(weeklyUpdateCheckDue(settings, last.addSecs(604800)));
    EXPECT_TRUE(weeklyUpdateCheckDue(settings, last.addSecs(604801)));
    EXPECT_FALSE(weeklyUpdateCheckDue(settings, last.addSecs(3600)));
    settings.checkForUpdates = false;
    EXPECT_FALSE(weeklyUpdateCheckDue(settings, last.addSecs(604801)));
    // Never checked: due at once.
    SettingsData fresh;
    EXPECT_TRUE(weeklyUpdateCheckDue(fresh, last));
}
