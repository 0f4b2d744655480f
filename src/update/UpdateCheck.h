#pragma once

#include "model/Records.h"

#include <QDateTime>
#include <functional>

class Info;

// The weekly check is due when it is on and more than 7 days passed since the last one.
bool weeklyUpdateCheckDue(const SettingsData& settings, const QDateTime& now);

// Starts the weekly update check and returns at once. It sets lastCheck before it asks, logs
// "Checking for updates..." and tells the user only by a notice when a newer version exists.
// A check still waiting for its answer makes this do nothing.
void startWeeklyUpdateCheck(Info& info);

// The settings window's "Now": checks at once and tells the user what it found. For a newer
// version the alert offers "Download & Install", which downloads the file into a new private
// folder, opens it with the desktop's handler and, when that worked, quits the program.
void startManualUpdateCheck(Info& info);

// What quitting after a successful download does (QCoreApplication::quit() by default, which
// runs the save at quit). Tests put a recorder here; an empty function restores the default.
void setUpdateQuitHandler(std::function<void()> quit);
