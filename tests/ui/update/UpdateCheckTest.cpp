#include "update/UpdateCheck.h"

#include "LoopbackHttpServer.h"
#include "UpdateFixture.h"
#include "mainwindow/MainView.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "support/FakeClock.h"
#include "support/FakeOpener.h"
#include "support/FullDisk.h"
#include "support/ScriptedDialogs.h"
#include "support/WaitFor.h"
#include "update/UpdateNetwork.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers an alert of choices by the label of a button, and records what was offered.
class LabelDialogs : public ScriptedDialogs
{
public:
    QString answer;
    int choose(const QString& message, const QString& information, const QStringList& buttons,
               int cancelButton) override
    {
        // Called for its record alone; the result comes from the label. A label that is not among
        // the buttons gives -1.
        ScriptedDialogs::choose(message, information, buttons, cancelButton);
        return int(buttons.indexOf(answer));
    }
    // Modal, as the real one: the event loop runs while it is open.
    void alert(const QString& message, const QString& information) override
    {
        // Recorded before the loop starts, so whatever runs during those 50 ms already finds the
        // entry.
        ScriptedDialogs::alert(message, information);
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

class RecordingNotifier : public Notifier
{
public:
    struct Notice
    {
        QString title, subtitle, body, link;
    };
    QList<Notice> notices;
    void post(const QString& title, const QString& subtitle, const QString& body,
              const QString& link) override
    {
        notices.append({title, subtitle, body, link});
    }
};

// Without the query: the request adds "?version=...", which the server strips before it looks up
// the answer.
const QByteArray checkPath = "/qx/macversion.php";

// The Qt warnings (and worse) printed while one lives, kept instead of printed.
class QtWarnings
{
public:
    QtWarnings() : m_previous(qInstallMessageHandler(record)) { current() = this; }
    ~QtWarnings()
    {
        // Cleared first, so that record() cannot reach an object that is going away.
        current() = nullptr;
        qInstallMessageHandler(m_previous);
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    QStringList messages;

private:
    // Qt's message handler is a plain function with no room for an object, so record() finds the
    // living one here. Only one may live at a time: a second would take over this pointer and set
    // it to null at its end.
    static QtWarnings*& current()
    {
        static QtWarnings* warnings = nullptr;
        return warnings;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Compared by name, not by order: QtInfoMsg has the highest value of the enumeration
        // although it is less severe than a warning.
        if (type != QtDebugMsg && type != QtInfoMsg && current())
            current()->messages.append(text);
        else if (current() && current()->m_previous)
            current()->m_previous(type, context, text);
    }

    QtMessageHandler m_previous;
};

class UpdateCheckFixture : public UpdateFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. Without this wrapper the set-up
        // would go on after the base class had failed.
        ASSERT_NO_FATAL_FAILURE(UpdateFixture::SetUp());
        qputenv("ZEMBRANE_UPDATE_URL", server.base().toUtf8());
        services().dialogs = &dialogs;
        services().opener = &opener;
        services().clock = &clock;
        services().notifier = &notifier;
        // Takes the place of ending the program. It notes how many addresses had been opened by
        // then, so a test can prove that opening came before quitting.
        setUpdateQuitHandler([this] {
            quitAfterOpening = opener.urls.size();
            ++quits;
        });
        // Made once the services are in place, and dropped in TearDown() before they are reset, so
        // it does not outlast the fakes it may use.
        info = std::make_unique<Info>();
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.join('\n').toStdString();
        info.reset();
        setUpdateQuitHandler({});
        UpdateNetwork::setTransferTimeout(0);
        services() = Services();
        UpdateFixture::TearDown();
    }

    // Builds a valid reply: header, version, stamp, download address, information link, then the
    // text, which may span lines. A `download` that starts with '/' is completed with the server's
    // address; anything else goes in as it is, so "::" reaches the program unchanged.
    QByteArray reply(const QByteArray& stamp, const QByteArray& download = "/files/zembrane.deb",
                     const QByteArray& info = "https://www.example.invalid/new")
    {
        const QByteArray address =
            download.startsWith('/') ? server.base().toUtf8() + download : download;
        return "Zembrane Mac Version\n2.0\n" + stamp + "\n" + address + "\n" + info +
               "\nFaster.\nSmaller.";
    }

    // `hops` redirects from `from` through `prefix`1 to `prefix`N, which answers `last`: each
    // kind of redirect in turn, absolute and relative targets by turns. Gives the paths in the
    // order they are asked for.
    QList<QByteArray> redirectChain(const QByteArray& from, const QByteArray& prefix, int hops,
                                    LoopbackHttpServer::Answer last)
    {
        const int statuses[] = {301, 302, 303, 307, 308};
        QList<QByteArray> paths = {from};
        for (int i = 1; i <= hops; ++i)
            paths.append(prefix + QByteArray::number(i));
        for (int i = 0; i < hops; ++i) {
            const QByteArray& next = paths.at(i + 1);
            const QByteArray target =
                i % 2 ? next.mid(next.lastIndexOf('/') + 1) : server.base().toUtf8() + next;
            server.answer(paths.at(i), {statuses[i % 5], "moved", "Location: " + target + "\r\n"});
        }
        server.answer(paths.last(), std::move(last));
        return paths;
    }

    // "Now", answered with `label`; waits until the alert came, or a while for a reply that
    // brings none.
    void checkNow(const QString& label)
    {
        dialogs.answer = label;
        // Only `choices` starts empty on each call. `asked` keeps growing, so a test that counts
        // its entries over several calls has to clear it itself.
        dialogs.choices.clear();
        // Compared with the count before, since a test may check several times and the requests
        // add up.
        const qsizetype before = server.requests.size();
        startManualUpdateCheck(*info);
        ASSERT_TRUE(waitFor([&] { return server.requests.size() > before; }));
        // The reply is handled within the event-loop turns after it arrived.
        waitFor([&] { return !dialogs.choices.isEmpty(); }, 500);
    }

    // Declared before the other members, so it catches warnings from before the server is built
    // until after the server is gone.
    QtWarnings warnings;
    LoopbackHttpServer server;
    LabelDialogs dialogs;
    FakeOpener opener;
    FakeClock clock;
    RecordingNotifier notifier;
    std::unique_ptr<Info> info;
    int quits = 0;
    qsizetype quitAfterOpening = -1;
};

} // namespace

TEST_F(UpdateCheckFixture, TheWeeklyTickChecksOnlyWhenMoreThanAWeekPassed)
{
    // The stamp 260101 is above the 251114 that the program sends as its own version, so this
    // reply announces an update.
    server.answer(checkPath, {200, reply("260101"), {}});
    const QDateTime last = clock.current;
    info->updateSettings([&](SettingsData& s) {
        s.checkForUpdates = true;
        s.lastCheck = last;
    });
    MainView view(*info);

    // 604800 seconds are 7 * 86400, exactly a week, which is not yet more than a week. The next
    // second is.
    clock.current = last.addSecs(604800);
    view.minuteTick();
    EXPECT_FALSE(log.contains(QStringLiteral("Checking for updates...")));
    EXPECT_EQ(info->settings().lastCheck, last);

    clock.current = last.addSecs(604801);
    view.minuteTick();
    EXPECT_TRUE(log.contains(QStringLiteral("Checking for updates...")));
    EXPECT_EQ(info->settings().lastCheck, clock.current); // set before the answer
    ASSERT_TRUE(waitFor([&] { return !notifier.notices.isEmpty(); }));
    EXPECT_EQ(server.requests, QList<QByteArray>{checkPath + "?version=251114"});
    ASSERT_EQ(notifier.notices.size(), 1);
    EXPECT_EQ(notifier.notices[0].title,
              QStringLiteral("There is a new version 2.0 of Zembrane macOS available."));
    EXPECT_TRUE(notifier.notices[0].subtitle.isEmpty());
    EXPECT_TRUE(notifier.notices[0].body.isEmpty());
    EXPECT_EQ(notifier.notices[0].link, QStringLiteral("https://www.example.invalid/new"));

    // Switched off: nothing, however long ago the last check was.
    info->updateSettings([](SettingsData& s) { s.checkForUpdates = false; });
    // The clock moves far past the limit, so the setting alone can be what holds the check back.
    clock.current = clock.current.addDays(30);
    log.clear();
    view.minuteTick();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(UpdateCheckFixture, OneWeeklyCheckAtATimeAndBrokenRepliesStaySilent)
{
    server.answer(checkPath, {200, "Zembrane Mac Version\n2.0\n260101\nd\n\xff\xfe", {}});
    // Keeps the first check under way for as long as the test needs it.
    server.hold(checkPath);
    startWeeklyUpdateCheck(*info);
    ASSERT_TRUE(waitFor([&] { return server.requests.size() == 1; }));
    // Still waiting for its answer: a second start is no second request.
    startWeeklyUpdateCheck(*info);
    QTest::qWait(100);
    EXPECT_EQ(server.requests.size(), 1);
    server.release();

    // Invalid UTF-8, then an error page, then a cut-off sequence: no notice.
    ASSERT_TRUE(waitFor([&] {
        // A start does nothing while a check is under way, so it is repeated on each turn of the
        // wait. That a second request arrives at all shows that the broken reply ended the first
        // check.
        startWeeklyUpdateCheck(*info);
        return server.requests.size() == 2;
    }));
    // The second request was answered in the same call that recorded it, so this reply goes to the
    // third.
    server.answer(checkPath, {404, "<html>404</html>", {}});
    ASSERT_TRUE(waitFor([&] {
        startWeeklyUpdateCheck(*info);
        return server.requests.size() == 3;
    }));
    // A good reply followed by the first two bytes of a three-byte UTF-8 sequence: only its end
    // makes it invalid.
    server.answer(checkPath, {200, reply("260101") + "\xe2\x82", {}});
    ASSERT_TRUE(waitFor([&] {
        startWeeklyUpdateCheck(*info);
        return server.requests.size() == 4;
    }));
    QTest::qWait(100);
    EXPECT_TRUE(notifier.notices.isEmpty());
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(UpdateCheckFixture, NowWithANewerVersionDownloadsIntoItsOwnFolderOpensAndQuits)
{
    // The setting governs the weekly check; the one asked for by hand has to work without it.
    info->updateSettings([](SettingsData& s) { s.checkForUpdates = false; });
    server.answer(checkPath, {200, reply("260101"), {}});
    server.answer("/files/zembrane.deb", {200, "package bytes", {}});
    checkNow(QStringLiteral("Download & Install"));
    ASSERT_EQ(dialogs.choices.size(), 1);
    EXPECT_EQ(dialogs.choices[0].buttons,
              QStringList({"Download & Install", "More information", "Cancel"}));
    EXPECT_EQ(dialogs.choices[0].cancelButton, 2);
    EXPECT_EQ(dialogs.asked[0].message,
              QStringLiteral("There is a new version of Zembrane for macOS available!"));
    EXPECT_EQ(dialogs.asked[0].information, QStringLiteral("Faster.\nSmaller."));
    EXPECT_EQ(info->settings().lastCheck, clock.current);

    ASSERT_TRUE(waitFor([&] { return quits == 1; })) << log.join('\n').toStdString();
    EXPECT_EQ(quitAfterOpening, 1); // opened before quitting
    const QStringList folders = downloadFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0].size(), 36);
    EXPECT_EQ(folders[0], folders[0].toUpper());
    const QString path = QDir(tmp).filePath(folders[0] + "/zembrane.deb");
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("package bytes"));
    EXPECT_FALSE(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    // Qt writes permissions in hexadecimal digits, not octal ones: 0x0070 is the group's part and
    // 0x0007 that of all others. The folder must be closed to both.
    EXPECT_EQ(QFile(QDir(tmp).filePath(folders[0])).permissions() & 0x0077, 0);

    const QString address = server.base() + "/qx/macversion.php?version=251114";
    // The whole log is compared, so a missing, additional or swapped line fails as well. The
    // second entry is the reply word for word, the third the choice made in the dialog.
    const QStringList expected = {
        address,
        QString::fromUtf8(reply("260101")),
        "download",
        "Starting download...",
        "Successfully downloaded DMG to: " + path,
        "Download complete. Attempting to mount...",
        "Successfully requested opening of DMG file.",
        "Calling terminate on main thread.",
    };
    EXPECT_EQ(log, expected);

    // A second download of the same address gets a folder of its own; a redirect on the same
    // server is followed, and the file keeps the name of the address asked for.
    server.answer("/files/zembrane.deb",
                  {302, "", "Location: " + server.base().toUtf8() + "/files/moved.bin\r\n"});
    server.answer("/files/moved.bin", {200, "moved bytes", {}});
    checkNow(QStringLiteral("Download & Install"));
    ASSERT_TRUE(waitFor([&] { return quits == 2; })) << log.join('\n').toStdString();
    // The folder of the first download is still there, so the second adds to it.
    EXPECT_EQ(downloadFolders().size(), 2);
    ASSERT_EQ(opener.urls.size(), 2);
    EXPECT_NE(opener.urls.at(0), opener.urls.at(1));
    EXPECT_EQ(opener.urls.at(1).fileName(), QStringLiteral("zembrane.deb"));
    QFile moved(opener.urls.at(1).toLocalFile());
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("moved bytes"));
}

TEST_F(UpdateCheckFixture, ADownloadMakesAMissingTemporaryFolderAndTheFoldersAboveIt)
{
    // Two levels are missing, "not" and "yet" inside it, so making just the last one would not be
    // enough.
    const QString missing = QDir(tmp).filePath("not/yet");
    qputenv("TMPDIR", missing.toUtf8());
    server.answer(checkPath, {200, reply("260101"), {}});
    server.answer("/files/zembrane.deb", {200, "package bytes", {}});
    checkNow(QStringLiteral("Download & Install"));
    ASSERT_TRUE(waitFor([&] { return quits == 1; })) << log.join('\n').toStdString();
    ASSERT_EQ(opener.urls.size(), 1);
    const QFileInfo downloaded(opener.urls.at(0).toLocalFile());
    // Walks up from the file: first the download's own folder, then its parent, which must be the
    // very path given in TMPDIR.
    QDir folder = downloaded.dir();
    EXPECT_EQ(folder.dirName().size(), 36);
    ASSERT_TRUE(folder.cdUp());
    EXPECT_EQ(folder.path(), missing);
    QFile file(downloaded.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("package bytes"));
}

TEST_F(UpdateCheckFixture, ADownloadOntoAFullDiskFailsWithTheReasonAndLeavesNothing)
{
    // Outside the place FullDisk provides, the rest of this body is not run here; rerunInside()
    // takes over.
    if (!FullDisk::inside())
        return FullDisk::rerunInside();
    // `tmp` is where the test looks and TMPDIR where the program writes, so both have to move
    // together.
    tmp = FullDisk::folder() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(tmp));
    qputenv("TMPDIR", tmp.toUtf8());
    server.answer(checkPath, {200, reply("260101"), {}});
    // Four times the 4096 bytes left free in the second round, so the body cannot fit in either
    // round.
    server.answer("/files/zembrane.deb", {200, QByteArray(16384, 'p'), {}});
    // Not a byte free, then a page: the body then fails after a part of it went to the file.
    for (const qint64 room : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(FullDisk::fill(room));
        dialogs.asked.clear();
        checkNow(QStringLiteral("Download & Install"));
        // The first entry is the choice that started the download, the second the alert about its
        // failure.
        ASSERT_TRUE(waitFor([&] { return dialogs.asked.size() == 2; }))
            << log.join('\n').toStdString();
        EXPECT_EQ(dialogs.asked[1].message,
                  QStringLiteral("An error occurred during download or opening."));
        EXPECT_EQ(dialogs.asked[1].information, QStringLiteral("No space left on device"));
        EXPECT_TRUE(opener.urls.isEmpty());
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
    }
}

TEST_F(UpdateCheckFixture, ADownloadEndedWithItsOwnerLeavesNothingAndReportsNothing)
{
    // Half the body, and the connection stays open: the download waits for the rest.
    server.answer("/files/zembrane.deb", {200, "start", {}, 100, true});
    auto owner = std::make_unique<QObject>();
    int reported = 0;
    UpdateNetwork::downloadFile(server.base() + "/files/zembrane.deb", owner.get(),
                                [&](const Expected<QString>&) { ++reported; });
    // The folder shows that the download has begun; without this wait the owner could go before
    // there is anything to remove.
    ASSERT_TRUE(waitFor([&] { return downloadFolders().size() == 1; }));
    owner.reset();
    // No event-loop turn lies between, so the folder has to be removed while the owner is being
    // destroyed.
    EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
    // Leaves time for a late report, which would raise the count.
    QTest::qWait(100);
    EXPECT_EQ(reported, 0);
}

TEST_F(UpdateCheckFixture, AFailedDownloadOrOpeningShowsTheAlertAndKeepsRunning)
{
    // `opens` is what the opener returns, and an empty `information` means that the alert's second
    // text is not compared.
    struct Case
    {
        const char* what;
        QByteArray download;
        LoopbackHttpServer::Answer answer;
        bool opens;
        QString information;
    };
    const QString status = QStringLiteral("Download failed with invalid status code");
    // The "larger than allowed" case sends five bytes but announces 4 GiB. As its alert speaks of
    // the size, the announced length alone must be enough to refuse it.
    const Case cases[] = {
        {"404", "/files/gone.deb", {404, "<html>Not Found</html>", {}}, true, status},
        {"another 2xx", "/files/partial.deb", {206, "part", {}}, true, status},
        {"a redirect to plain http elsewhere",
         "/files/moved.deb",
         {302, "", "Location: http://www.example.invalid/x.deb\r\n"},
         true,
         QStringLiteral("The server redirected the download to an address that is not secure "
                        "(https)")},
        {"cut off: the partial file goes", "/files/cut.deb", {200, "start", {}, 100}, true, {}},
        {"larger than allowed",
         "/files/huge.deb",
         {200, "start", {}, qint64(4) * 1024 * 1024 * 1024},
         true,
         QStringLiteral("The download is larger than allowed")},
        {"plain http elsewhere",
         "http://www.example.invalid/x.deb",
         {},
         true,
         QStringLiteral("Only secure (https) download addresses are accepted")},
        {"not an address", "::", {}, true, QStringLiteral("Invalid URL string")},
        {"the desktop cannot open it", "/files/ok.deb", {200, "bytes", {}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that index 1 is the alert of this one.
        dialogs.asked.clear();
        server.answer(checkPath, {200, reply("260101", c.download), {}});
        if (c.download.startsWith('/'))
            server.answer(c.download, c.answer);
        opener.urlResult = c.opens;
        checkNow(QStringLiteral("Download & Install"));
        ASSERT_TRUE(waitFor([&] { return dialogs.asked.size() == 2; }))
            << log.join('\n').toStdString();
        EXPECT_EQ(dialogs.asked[1].kind, QStringLiteral("alert"));
        EXPECT_EQ(dialogs.asked[1].message,
                  QStringLiteral("An error occurred during download or opening."));
        if (!c.information.isEmpty()) {
            EXPECT_EQ(dialogs.asked[1].information, c.information);
        }
        EXPECT_EQ(quits, 0);
        // When opening fails, the package was already downloaded in full, and its folder is not
        // checked. That case stands last, so a folder it left could not upset the check of another
        // case.
        if (c.opens) {
            EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
        }
        // Nothing of the ended request comes after.
        QTest::qWait(50);
        EXPECT_TRUE(warnings.messages.isEmpty()) << warnings.messages.join('\n').toStdString();
        // A warning is reported under the case that caused it, and not again by the next one or by
        // TearDown().
        warnings.messages.clear();
    }
}

TEST_F(UpdateCheckFixture, NowWhenUpToDateOffersInformationAndIgnoresBrokenReplies)
{
    // The same stamp as the program's own version: nothing newer, so the dialog has no download
    // button and Cancel moves to index 1.
    server.answer(checkPath, {200, reply("251114"), {}});
    checkNow(QStringLiteral("More information"));
    ASSERT_EQ(dialogs.choices.size(), 1);
    EXPECT_EQ(dialogs.choices[0].buttons, QStringList({"More information", "Cancel"}));
    EXPECT_EQ(dialogs.choices[0].cancelButton, 1);
    EXPECT_EQ(dialogs.asked[0].message,
              QStringLiteral("You are using the latest version of Zembrane for macOS."));
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl("https://www.example.invalid/new")});
    EXPECT_TRUE(log.contains(QStringLiteral("info")));

    // A link that is no web address opens nothing.
    server.answer(checkPath, {200, reply("251114", "/d", "file:///etc/passwd"), {}});
    checkNow(QStringLiteral("More information"));
    // Still the one address opened above.
    EXPECT_EQ(opener.urls.size(), 1);
    checkNow(QStringLiteral("Cancel"));
    EXPECT_TRUE(log.contains(QStringLiteral("cancel")));

    // The status is not looked at: a valid reply on an error status is read like any other.
    for (int status : {400, 500}) {
        server.answer(checkPath, {status, reply("251114"), {}});
        checkNow(QStringLiteral("Cancel"));
        EXPECT_EQ(dialogs.choices.size(), 1) << status;
    }

    // No alert, no download for replies that break the format; lastCheck only for a header.
    const QByteArray broken[] = {
        "Zembrane Mac Version\n2.0\n260101\nd\ni",        // five lines
        "Zembrane Mac Version\n2.0\nsoon\nd\ni\nn",       // no date
        "Zembrane Mac Version \n2.0\n260101\nd\ni\nn",    // header with a blank
        "Zembrane Mac Version\n2.0\n260101\nd\ni\n\xc3(", // invalid UTF-8
    };
    for (const QByteArray& body : broken) {
        server.answer(checkPath, {200, body, {}});
        // The clock moves on for each reply, so lastCheck can equal it only if this very reply set
        // it.
        clock.current = clock.current.addSecs(60);
        checkNow(QStringLiteral("Download & Install"));
        EXPECT_TRUE(dialogs.choices.isEmpty()) << body.constData();
        // True for the first two replies, which have the right header and fail further down: those
        // still count as a check. False for the header with a blank, and for invalid UTF-8 even
        // though its first line is right.
        const bool header = body.startsWith("Zembrane Mac Version\n") && !body.endsWith("\xc3(");
        EXPECT_EQ(info->settings().lastCheck == clock.current, header) << body.constData();
    }
    server.answer(checkPath, {404, "<html>Not Found</html>", {}});
    checkNow(QStringLiteral("Download & Install"));
    EXPECT_TRUE(dialogs.choices.isEmpty());
    // The address from the first answer in this test; none of the broken replies added one.
    EXPECT_EQ(opener.urls.size(), 1);
    EXPECT_TRUE(downloadFolders().isEmpty());
}

TEST_F(UpdateCheckFixture, TheCheckAndTheDownloadFollowEachRedirectAndAskForEachAddressOnce)
{
    for (const int hops : {1, 2, 3, 5}) {
        SCOPED_TRACE(hops);
        server.requests.clear();
        const QByteArray body = "bytes after " + QByteArray::number(hops) + " hops";
        QList<QByteArray> expected =
            redirectChain(checkPath, "/hop/check", hops, {200, reply("260101"), {}});
        expected[0] += "?version=251114";
        expected += redirectChain("/files/zembrane.deb", "/hop/download", hops, {200, body, {}});
        const int before = quits;
        checkNow(QStringLiteral("Download & Install"));
        ASSERT_TRUE(waitFor([&] { return quits == before + 1; })) << log.join('\n').toStdString();
        EXPECT_EQ(server.requests, expected);
        // Named by the address asked for.
        ASSERT_EQ(opener.urls.size(), before + 1);
        EXPECT_EQ(opener.urls.last().fileName(), QStringLiteral("zembrane.deb"));
        QFile file(opener.urls.last().toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), body);
    }
}

TEST_F(UpdateCheckFixture, ARedirectLoopTooManyHopsOrAnInsecureHopEndTheCheckAndTheDownload)
{
    const int limit = UpdateNetwork::maxRedirects;
    struct Case
    {
        const char* what;
        int hops;               // a chain of this many, or a loop of two when 0
        QByteArray insecureHop; // the chain's last hop goes here instead, when set
        QString error;          // the download's
        qsizetype requests;     // of the check, and of the download, each
    };
    const QByteArray elsewhere = "http://www.example.invalid/x.deb";
    const Case cases[] = {
        {"a loop", 0, {}, UpdateNetwork::tooManyRedirectsError, limit + 1},
        {"one hop more than allowed",
         limit + 1,
         {},
         UpdateNetwork::tooManyRedirectsError,
         limit + 1},
        {"the third hop to plain http elsewhere", 3, elsewhere,
         UpdateNetwork::insecureRedirectError, 3},
    };
    const auto redirects = [&](const Case& c, const QByteArray& from, const QByteArray& prefix) {
        if (c.hops == 0) {
            server.answer(from, {302, "", "Location: " + prefix + "1\r\n"});
            server.answer(prefix + "1", {302, "", "Location: " + from + "\r\n"});
            return;
        }
        const QList<QByteArray> paths = redirectChain(from, prefix, c.hops, {200, "end", {}});
        if (!c.insecureHop.isEmpty())
            server.answer(paths.at(c.hops - 1), {302, "", "Location: " + c.insecureHop + "\r\n"});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check ends quietly, with no alert, after the hops it was allowed.
        server.requests.clear();
        redirects(c, checkPath, "/hop/check");
        checkNow(QStringLiteral("Download & Install"));
        ASSERT_TRUE(waitFor([&] { return server.requests.size() >= c.requests; }));
        QTest::qWait(200);
        EXPECT_EQ(server.requests.size(), c.requests);
        EXPECT_TRUE(dialogs.choices.isEmpty());

        // The download ends in the alert that tells why, and leaves nothing.
        server.answer(checkPath, {200, reply("260101", "/files/zembrane.deb"), {}});
        redirects(c, "/files/zembrane.deb", "/hop/download");
        dialogs.asked.clear();
        server.requests.clear();
        checkNow(QStringLiteral("Download & Install"));
        ASSERT_TRUE(waitFor([&] { return dialogs.asked.size() == 2; }))
            << log.join('\n').toStdString();
        EXPECT_EQ(dialogs.asked[1].message,
                  QStringLiteral("An error occurred during download or opening."));
        EXPECT_EQ(dialogs.asked[1].information, c.error);
        EXPECT_EQ(server.requests.size(), 1 + c.requests); // the check's, then the download's
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
    }
}

TEST_F(UpdateCheckFixture, ADownloadFromAServerThatStopsAnsweringSaysSo)
{
    UpdateNetwork::setTransferTimeout(300);
    struct Case
    {
        const char* what;
        QByteArray download;
        LoopbackHttpServer::Answer answer;
        bool held;
    };
    const Case cases[] = {
        {"no answer at all", "/files/silent.deb", {200, "never", {}}, true},
        {"part of the body, then nothing",
         "/files/stalled.deb",
         {200, "start", {}, 100, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.asked.clear();
        server.answer(checkPath, {200, reply("260101", c.download), {}});
        server.answer(c.download, c.answer);
        if (c.held)
            server.hold(c.download);
        checkNow(QStringLiteral("Download & Install"));
        ASSERT_TRUE(waitFor([&] { return dialogs.asked.size() == 2; }))
            << log.join('\n').toStdString();
        EXPECT_EQ(dialogs.asked[1].message,
                  QStringLiteral("An error occurred during download or opening."));
        EXPECT_EQ(dialogs.asked[1].information, UpdateNetwork::stalledError);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(downloadFolders().isEmpty()) << downloadFolders().join(' ').toStdString();
    }
}
