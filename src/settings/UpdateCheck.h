#pragma once

#include "model/Records.h"

#include <QDateTime>

class Info;

// The weekly check is due when it is on and more than 7 days passed since the last one.
bool weeklyUpdateCheckDue(const SettingsData& settings, const QDateTime& now);

// Starts the weekly update check and returns at once.
void startWeeklyUpdateCheck(Info& info);

// The settings window's "Now": checks at once and tells the user what it found.
void startManualUpdateCheck(Info& info);
