#include "settings/UpdateCheck.h"

#include "model/Info.h"

bool weeklyUpdateCheckDue(const SettingsData& settings, const QDateTime& now)
{
    constexpr qint64 week = 604800;
    return settings.checkForUpdates && now > settings.lastCheck.addSecs(week);
}

void startWeeklyUpdateCheck(Info&)
{
    // The check itself comes with the update window.
}

void startManualUpdateCheck(Info&)
{
    // The check itself comes with the update window.
}
