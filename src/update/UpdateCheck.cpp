/*
 * Runs the weekly and the manual update check and carries out what the user picks. Both fetch the
 * server's text, split it into lines and let UpdateReply judge them; the weekly check ends in a
 * notice, the manual one in an alert that can lead to a download, its opening on the desktop and
 * the end of the program. Answers come through callbacks tied to an owner object and are dropped
 * when it goes.
 */
#include "update/UpdateCheck.h"

#include "BuildSettings.h"
#include "model/Info.h"
#include "platform/Alerts.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "shell/WindowHelpers.h"
#include "update/UpdateNetwork.h"
#include "update/UpdateReply.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Empty until setUpdateQuitHandler assigns through this reference; quitProgram tests for that
// before it calls.
std::function<void()>& quitHandler()
{
    static std::function<void()> quit;
    return quit;
}

// The object of the weekly check that waits for its answer; it goes with its store.
QPointer<QObject>& weeklyInFlight()
{
    static QPointer<QObject> pending;
    return pending;
}

QString buildStamp()
{
    return QString::fromUtf8(BuildSettings::buildStamp);
}

void quitProgram()
{
    logLine(QStringLiteral("Calling terminate on main thread."));
    if (quitHandler())
        quitHandler()();
    else
        QCoreApplication::quit();
}

void reportDownloadError(const QString& description)
{
    logLine(QStringLiteral("An error occurred during download or opening: ") + description);
    showAlert(QStringLiteral("An error occurred during download or opening."), description);
}

// Opens the downloaded file with the desktop's handler for its type (an installer or archive
// tool for a package); it is never run or made executable here.
void openDownload(const QString& path)
{
    Opener* opener = services().opener;
    if (!opener || !opener->openUrl(QUrl::fromLocalFile(path))) {
        logLine(QStringLiteral("Failed to open DMG file using NSWorkspace.shared.open()."));
        // Nothing to install from: the program keeps running and says so.
        reportDownloadError(QStringLiteral("Unable to open the downloaded file ") + path);
        return;
    }
    logLine(QStringLiteral("Successfully requested opening of DMG file."));
    quitProgram();
}

void downloadAndInstall(const QString& address)
{
    logLine(QStringLiteral("Starting download..."));
    // The application is the context, not Info, so the download does not end with the check that
    // led to it. A refused address arrives here as an error too.
    UpdateNetwork::downloadFile(
        address, QCoreApplication::instance(), [](Expected<QString> result) {
            if (!result) {
                reportDownloadError(result.error());
                return;
            }
            logLine(QStringLiteral("Download complete. Attempting to mount..."));
            openDownload(*result);
        });
}

void handleManualReply(const QStringList& lines)
{
    using namespace UpdateReply;
    const std::optional<Offer> offer = manualOffer(lines, buildStamp());
    Dialogs* dialogs = services().dialogs;
    if (!offer || !dialogs)
        return;
    // Cancel's position goes along: 1 in the two-button alert, 2 in the one that also offers the
    // download.
    const int index = dialogs->choose(offer->message, offer->releaseNotes, offer->buttons,
                                      int(offer->buttons.indexOf(cancelButton)));
    // The button's own text decides: the list differs between the two alerts.
    const QString chosen =
        index >= 0 && index < offer->buttons.size() ? offer->buttons.at(index) : QString();
    // An index outside the list left `chosen` empty, which matches no button, so nothing happens.
    if (chosen == downloadButton) {
        logLine(QStringLiteral("download"));
        downloadAndInstall(offer->downloadAddress);
    } else if (chosen == infoButton) {
        logLine(QStringLiteral("info"));
        // The address is the server's text: without this test a "file:" address, say, would reach
        // the desktop's handler.
        if (isWebAddress(offer->infoAddress) && services().opener)
            services().opener->openUrl(QUrl(offer->infoAddress, QUrl::StrictMode));
    } else if (chosen == cancelButton) {
        logLine(QStringLiteral("cancel"));
    }
}

} // namespace

bool weeklyUpdateCheckDue(const SettingsData& settings, const QDateTime& now)
{
    constexpr qint64 week = 604800;
    // Strictly later: after a check on the 1st at noon UTC, noon on the 8th is not yet due, a
    // millisecond later is.
    return settings.checkForUpdates && now > settings.lastCheck.addSecs(week);
}

void startWeeklyUpdateCheck(Info& info)
{
    if (weeklyInFlight())
        return;
    logLine(QStringLiteral("Checking for updates..."));
    // Before the request: a check that fails is not repeated before another week.
    const QDateTime started = currentTime();
    info.updateSettings([&](SettingsData& s) { s.lastCheck = started; });
    // A child of `info` that owns the request: when `info` goes, the request ends, its callback is
    // dropped and the QPointer turns null by itself.
    auto* pending = new QObject(&info);
    // Set before the fetch, because fetchContent calls back at once for an address it may not
    // fetch, and that callback clears it.
    weeklyInFlight() = pending;
    UpdateNetwork::fetchContent(
        UpdateNetwork::requestAddress(), pending, [pending](std::optional<QString> text) {
            pending->deleteLater();
            // deleteLater() leaves the object alive until the event loop runs, so the guard is
            // lifted by hand.
            weeklyInFlight() = nullptr;
            if (!text)
                return;
            const auto notice =
                UpdateReply::weeklyNotice(UpdateReply::splitLines(*text), buildStamp());
            if (notice)
                postUserNotification(notice->title, QString(), QString(), notice->link);
        });
}

void startManualUpdateCheck(Info& info)
{
    const QString address = UpdateNetwork::requestAddress();
    logLine(address);
    UpdateNetwork::fetchContent(address, &info, [&info](std::optional<QString> text) {
        if (!text)
            return;
        logLine(*text);
        const QStringList lines = UpdateReply::splitLines(*text);
        // splitLines gives at least one line, so at(0) exists even for an empty body.
        if (lines.at(0) != UpdateReply::header)
            return;
        // Unlike the weekly check, only a reply with the header moves lastCheck; a failed manual
        // check leaves the weekly schedule alone.
        const QDateTime answered = currentTime();
        info.updateSettings([&](SettingsData& s) { s.lastCheck = answered; });
        handleManualReply(lines);
    });
}

void setUpdateQuitHandler(std::function<void()> quit)
{
    quitHandler() = std::move(quit);
}
