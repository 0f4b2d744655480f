// Import of the Windows program's data file.
#include "model/Info.h"
#include "model/MainScreen.h"
#include "model/TextFile.h"
#include "model/WindowsDataFile.h"
#include "platform/Alerts.h"
#include "platform/Log.h"

bool Info::importWindowsDataFile(const QString& path)
{
    const QString unable = QStringLiteral("Unable to load Zembrane for Windows data file.");
    const auto readFailure = [&](const QString& description) {
        logLine(QStringLiteral("error processing file: ") + description);
        // Puts the data file's contents back into the store before the alert appears.
        loadData(dataFileURL());
        showAlert(QStringLiteral("Error restoring data from file."), unable);
        return false;
    };
    Expected<QString, TextFile::ReadError> text = TextFile::readUtf8(path);
    if (!text)
        return readFailure(text.error().description);
    // A visible height of 1000 gives 650, the same formula as for the example group.
    const double y = mainScreenVisibleHeight() * 0.5 + 150;
    Expected<QList<GroupData>, WindowsDataFile::Error> groups =
        WindowsDataFile::parse(*text, WindowsDataFile::buildSecrets(), y, logLine);
    if (!groups) {
        // A wrong header returns without the reload that other failures do, so the store stays
        // untouched.
        if (groups.error().failure == WindowsDataFile::Failure::InvalidHeader) {
            logLine(QStringLiteral("Not a valid ZemBraNe DataFile"));
            showAlert(QStringLiteral("Invalid Zembrane data file"), unable);
            return false;
        }
        return readFailure(groups.error().description);
    }
    const int64_t count = groups->size();
    setGroups(*groups);
    // Runs after setGroups, so index 0 and the count describe the list now in the store.
    updateSettings([count](SettingsData& s) {
        s.groupNum = 0;
        s.numGroups = count;
    });
    // The result is not passed on: the import counts as done even if the save fails. saveData
    // shows that failure itself, and the store stays dirty.
    saveDataFile();
    return true;
}
