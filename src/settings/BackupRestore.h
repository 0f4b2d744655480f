#pragma once

#include <QDateTime>
#include <QString>

class Info;

// Backups of the whole store and the restore from a backup or a Windows data file.
namespace BackupRestore {

// The proposed name of a backup made at `now` (local time): "251114-1030.datafile.zembrane".
QString defaultName(const QDateTime& now);
// A file whose name ends in ".zembrane", exactly so, is read as a backup; every other file,
// with another extension or none, as a Windows data file.
bool readsAsBackup(const QString& path);
// The file of the last restore choice, kept for the rest of the run; empty after a choice that
// was cancelled.
QString& chosenFile();
// The text by which the user sees a file: its URL, percent-encoded.
QString urlText(const QString& path);

// Writes the store to `path` as the data file is written. "Backup complete" follows only a
// write that worked; a failed one has shown the save's own alert.
bool backup(Info& info, const QString& path);
// The confirmed restore: saves the data file, rolls the main window up and reads chosenFile()
// 0.1 s later.
void confirmRestore(Info& info);
// The deferred step: reads the file by its name, keeps what it read in the data file at once,
// resets the main window and rebuilds the trigger lists. A file that cannot be read changes
// nothing and is never changed itself; the user is told.
void restoreData(Info& info);

} // namespace BackupRestore
