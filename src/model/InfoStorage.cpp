// The data file: location, load, save and the first run.
#include "BuildSettings.h"
#include "model/DataFileText.h"
#include "model/EncryptedText.h"
#include "model/Info.h"
#include "model/MainScreen.h"
#include "model/MainWindowFlags.h"
#include "model/TextFile.h"
#include "platform/Alerts.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString folderName = QStringLiteral("Zembrane");
const QString fileName = QStringLiteral("Datafile.zembrane");

// The flags steer loadData: `missing` leads to the first run, `notText` adds a log line. With both
// false, the description alone tells what went wrong.
struct LoadError
{
    bool missing = false;
    bool notText = false;
    QString description;
};

// Reads, decrypts and decodes without touching the store, so loadData can still decide what a
// failure means for it.
Expected<DataFileText::Content, LoadError> readDataFile(const QString& path)
{
    Expected<QString, TextFile::ReadError> stored = TextFile::readUtf8(path);
    if (!stored)
        return unexpected(LoadError{stored.error().failure == TextFile::ReadFailure::Missing, false,
                                    stored.error().description});
    Expected<QByteArray, EncryptedText::Error> plain = EncryptedText::decryptUtf8(*stored);
    if (!plain)
        return unexpected(LoadError{false, plain.error().failure == EncryptedText::Failure::NotText,
                                    plain.error().description});
    Expected<DataFileText::Content> content = DataFileText::decode(*plain);
    if (!content)
        return unexpected(LoadError{false, false, content.error()});
    return *content;
}

// The path with every link followed, for a file not made yet too (through its folder).
QString resolvedPath(const QString& path)
{
    const QFileInfo file(path);
    // Qt gives an empty canonical path for a file that does not exist, which leads to the folder
    // step below.
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = file.absoluteDir().canonicalPath();
    // With /link pointing to /real, a new file /link/a becomes /real/a. If the folder does not
    // exist either, the absolute path is used with its links not followed.
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

} // namespace

// Works out the path without creating anything, so isDataFile can ask for it freely; dataFileURL
// is the variant that makes the folder.
QString Info::dataFilePath() const
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(folderName + QLatin1Char('/') + fileName);
}

bool Info::isDataFile(const QString& path) const
{
    const QString own = dataFilePath();
    // Both paths are resolved the same way before they are compared. An empty path never matches,
    // which is why loadData tests for it separately.
    return !path.isEmpty() && !own.isEmpty() && resolvedPath(path) == resolvedPath(own);
}

QString Info::dataFileURL()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return {};
    QDir dir(base);
    // The second exists() accepts a folder that another process made between the first test and
    // mkdir. The permissions apply just to a folder made here; an existing one keeps its own.
    if (!dir.exists(folderName) &&
        !dir.mkdir(folderName,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !dir.exists(folderName))
        return {};
    // exists() is also true for a plain file of that name, which could not hold the data file.
    if (!QFileInfo(dir.filePath(folderName)).isDir())
        return {};
    return dir.filePath(folderName + QLatin1Char('/') + fileName);
}

// Writes the store to any path, the data file or a copy. Each failure, also the refusal to replace
// a protected file, goes through `fail`, which counts, logs and shows it.
bool Info::saveData(const QString& path)
{
    const auto fail = [this](const QString& description) {
        ++m_failedSaves;
        logLine(QStringLiteral("Error saving data: ") + description);
        showAlert(QStringLiteral("An error occured while saving the button data."), description);
        return false;
    };
    if (!m_protectedPath.isEmpty() && !path.isEmpty() &&
        QFileInfo(path).absoluteFilePath() == m_protectedPath)
        return fail(QStringLiteral("The file \"%1\" could not be read, so it is kept unchanged "
                                   "and nothing is saved over it.")
                        .arg(m_protectedPath));
    // The save clears the main window's flags: what they mark must be in what it writes.
    emit aboutToSave();
    Expected<QByteArray> plain = DataFileText::encode(m_settings, m_groups);
    if (!plain)
        return fail(plain.error());
    const Status written = EncryptedText::writeFile(path, *plain);
    if (!written)
        return fail(written.error());
    // Cleared only after the write succeeded, so a failed save leaves the marks for the next one.
    windowMoved = false;
    groupChanged = false;
    // A copy written elsewhere leaves the store dirty, because the data file itself still lacks
    // the changes.
    if (isDataFile(path))
        m_dirty = false;
    return true;
}

// Returns true only when the file gave at least one group. The first run and the fallbacks to
// example data return false, although they fill the store.
bool Info::loadData(const QString& path)
{
    Expected<DataFileText::Content, LoadError> content = readDataFile(path);
    if (content && content->groups.isEmpty())
        return loadWithoutGroups(path, content->settings);
    if (content) {
        setSettings(content->settings);
        setGroups(content->groups);
        // Both setters have just marked the store dirty. After loading the data file, store and
        // disk agree, so the mark is taken back; after loading another file it stays, and the data
        // file is still to be written.
        m_dirty = !isDataFile(path);
        return true;
    }
    const LoadError& error = content.error();
    if (error.notText)
        logLine(QStringLiteral("Error: Could not convert decrypted data to string."));
    logLine(QStringLiteral("Error loading data: ") + error.description);

    // An empty path is what dataFileURL returns when it can get no folder. It counts as the own
    // file, so the program still gets groups to show.
    const bool ownFile = path.isEmpty() || isDataFile(path);
    if (!ownFile)
        return false; // a chosen file: the store and the data file stay as they were
    if (error.missing) {
        createExampleData();
        if (services().openUserManual)
            services().openUserManual();
        saveDataFile();
        return false;
    }
    // Must come before any save: saveDataFile would otherwise replace the very file that is to be
    // kept.
    keepUnreadableDataFile(path);
    // Groups already in the store, as on a reload while the program runs, are kept; just an empty
    // store gets the example.
    if (m_groups.isEmpty()) {
        createExampleData();
        // A protected path means that the unreadable file is still in place, and saveData would
        // refuse with a second alert.
        if (m_protectedPath.isEmpty())
            saveDataFile();
    }
    return false;
}

bool Info::loadWithoutGroups(const QString& path, const SettingsData& settings)
{
    logLine(QStringLiteral("Error loading data: The file holds no group."));
    if (!isDataFile(path))
        return false; // a chosen file: the store and the data file stay as they were
    // The main window shows a group, and the user needs one to work in: the file's settings are
    // kept, with the example group of a first run in the groups' place.
    setSettings(settings);
    // Follows setSettings because it sets groupNum to 0 in the settings just loaded; the other way
    // round, the file's number would overwrite it and could point past the single group.
    createExampleData();
    showAlert(QStringLiteral("The data file holds no group."),
              QStringLiteral("Its settings are kept, and the group \"Examples\" was added to it."));
    saveDataFile();
    return false;
}

void Info::keepUnreadableDataFile(const QString& path)
{
    const QString stamp = currentTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    // QFile::rename does not replace an existing file, so a free name is sought first: a second
    // file with the same stamp gets "-1" at its end, a third "-2".
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    if (QFile::rename(path, target)) {
        logLine(QStringLiteral("Unreadable data file kept as ") + target);
        showAlert(QStringLiteral("The data file could not be read."),
                  QStringLiteral("It was kept unchanged as \"%1\". Zembrane goes on without it.")
                      .arg(target));
        return;
    }
    // Stored in the absolute form that saveData compares with. It stays set for the life of the
    // store, so later saves to this path are refused too.
    m_protectedPath = QFileInfo(path).absoluteFilePath();
    logLine(QStringLiteral("Unreadable data file left in place: ") + m_protectedPath);
    showAlert(QStringLiteral("The data file could not be read."),
              QStringLiteral("It stays unchanged at \"%1\", and Zembrane will not save over it.")
                  .arg(m_protectedPath));
}

// Replaces all groups with one example group and selects it. Saving is left to the callers, since
// loadData must skip it while a file is protected.
void Info::createExampleData()
{
    // A visible height of 1000 gives y = 650, used for both windows.
    const double y = mainScreenVisibleHeight() * 0.5 + 150;
    const QString host = QString::fromUtf8(BuildSettings::websiteHost);
    GroupData group(QStringLiteral("Examples"));
    group.winRect = Rect{100, y, 450, 350};
    group.editRect = Rect{250, y, 450, 350};
    ButtonData example;
    example.name = QStringLiteral("Example");
    example.text = QStringLiteral("This is an example button{Enter}");
    example.hint = QStringLiteral("Typing example");
    ButtonData website;
    website.name = host;
    website.text = QStringLiteral("{OpenWebsite https://%1}").arg(host);
    website.hint = QStringLiteral("Open %1 website").arg(host);
    group.buttons = {example, website};
    setGroups({group});
    updateSettings([](SettingsData& s) { s.groupNum = 0; });
}
