/*
 * Gives sample replies, stamps, links and addresses to the update code and compares the results. A
 * reply is split into lines first, and the same lines then go to weeklyNotice and manualOffer,
 * which each return a value or nothing. The order of the lines is fixed: header, version, stamp,
 * download address, information link, notes. The last test steers UpdateNetwork through an
 * environment variable, which the whole process shares, so it has to clear it again.
 */
#include "update/UpdateReply.h"

#include "update/UpdateNetwork.h"

#include <gtest/gtest.h>

using namespace UpdateReply;

namespace {
// The stamp the replies are compared with. An equal one means up to date; any other valid one
// counts as newer, even an earlier date.
const QString stamp = QStringLiteral("251114");
}

TEST(UpdateReply, EveryNewlineCharacterEndsALine)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    // Each newline character ends a line by itself, so CR LF leaves an empty line between a and b.
    // A final newline leaves an empty last line, and blanks are kept.
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
        {" a \n b ", {" a ", " b "}},
        {QString::fromUtf8("a\vb\fc\rd\u0085e\u2028f\u2029g"), {"a", "b", "c", "d", "e", "f", "g"}},
        {"\n\n", {"", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(UpdateReply, RepliesGiveTheNoticeOrTheAlertTheyShould)
{
    const QString h = header;
    // An empty optional means that the function must return nothing. The buttons and notes are
    // compared only where a message is expected.
    struct Case
    {
        const char* what;
        QString reply;
        std::optional<QString> noticeTitle; // weekly
        std::optional<QString> message;     // manual
        QStringList buttons = {};
        QString notes = {};
    };
    const QString newer = "There is a new version of Zembrane for macOS available!";
    const QString latest = "You are using the latest version of Zembrane for macOS.";
    const QStringList three = {downloadButton, infoButton, cancelButton};
    const QStringList two = {infoButton, cancelButton};
    // A notice needs five lines and an alert six, so the reply without notes gives only the
    // notice. With CR LF the lines become header, empty, 2.0, empty and so on; the third is then
    // 2.0 instead of a stamp, and the reply is refused. Notes are the remaining lines joined by
    // line feeds, so n and an empty last line give n with a line feed.
    const Case cases[] = {
        {"up to date, three lines", h + "\n1.0\n251114", {}, {}},
        {"up to date, full",
         h + "\n1.0\n251114\nhttps://u/d.deb\nhttps://u/i\nNotes",
         {},
         latest,
         two,
         "Notes"},
        {"another stamp", h + "\n2.0\n260101\nhttps://u/d.deb\nhttps://u/i\nOne\nTwo",
         "There is a new version 2.0 of Zembrane macOS available.", newer, three, "One\nTwo"},
        {"an earlier stamp counts as newer", h + "\n0.9\n240101\nd\ni\nn",
         "There is a new version 0.9 of Zembrane macOS available.", newer, three, "n"},
        {"empty version text", h + "\n\n260101\nd\ni\nn",
         "There is a new version  of Zembrane macOS available.", newer, three, "n"},
        {"five lines: a notice but no alert",
         h + "\n2.0\n260101\nd\ni",
         "There is a new version 2.0 of Zembrane macOS available.",
         {}},
        {"final newline ends the notes with a line feed", h + "\n2.0\n260101\nd\ni\nn\n",
         "There is a new version 2.0 of Zembrane macOS available.", newer, three, "n\n"},
        {"four lines", h + "\n2.0\n260101\nd", {}, {}},
        {"too few lines", h + "\n2.0", {}, {}},
        {"stamp not a date", h + "\n2.0\n261399\nd\ni\nn", {}, {}},
        {"stamp not six digits", h + "\n2.0\n2601011\nd\ni\nn", {}, {}},
        {"stamp with other digits",
         h + QString::fromUtf8("\n2.0\n\u0662\u0666\u0660101\nd\ni\nn"),
         {},
         {}},
        {"header with a trailing blank", h + " \n2.0\n260101\nd\ni\nn", {}, {}},
        {"CRLF moves every line", h + "\r\n2.0\r\n260101\r\nd\r\ni\r\nn", {}, {}},
        {"an error page", "<html><body>404 Not Found</body></html>", {}, {}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        const QStringList lines = splitLines(c.reply);
        const auto notice = weeklyNotice(lines, stamp);
        // Stops here on a mismatch, because the block below reads both optionals.
        ASSERT_EQ(notice.has_value(), c.noticeTitle.has_value()) << c.what;
        if (notice) {
            EXPECT_EQ(notice->title, *c.noticeTitle) << c.what;
            // The notice links to the information page, the fifth line; the offer further down
            // takes its download address from the fourth.
            EXPECT_EQ(notice->link, lines.at(4)) << c.what;
        }
        const auto offer = manualOffer(lines, stamp);
        ASSERT_EQ(offer.has_value(), c.message.has_value()) << c.what;
        if (offer) {
            EXPECT_EQ(offer->message, *c.message) << c.what;
            EXPECT_EQ(offer->buttons, c.buttons) << c.what;
            EXPECT_EQ(offer->releaseNotes, c.notes) << c.what;
            EXPECT_EQ(offer->downloadAddress, lines.at(3)) << c.what;
        }
    }
}

TEST(UpdateReply, ReleaseStampsAreCalendarDates)
{
    EXPECT_TRUE(isReleaseStamp("251114"));
    EXPECT_TRUE(isReleaseStamp("000229")); // 2000 was a leap year
    // 2025 had no 29 February and 251300 names month 13. 25-1-1 has the right length, so counting
    // characters alone would let it through.
    EXPECT_FALSE(isReleaseStamp("250229"));
    EXPECT_FALSE(isReleaseStamp("251300"));
    EXPECT_FALSE(isReleaseStamp("25111"));
    EXPECT_FALSE(isReleaseStamp("25-1-1"));
}

TEST(UpdateReply, LinksOpenOnlyAsWebAddresses)
{
    // The scheme decides: http and https pass, while other schemes, a bare path and an empty text
    // do not.
    EXPECT_TRUE(isWebAddress("https://example.invalid/info"));
    EXPECT_TRUE(isWebAddress("http://example.invalid/info"));
    EXPECT_FALSE(isWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(isWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(isWebAddress("/usr/bin/xterm"));
    EXPECT_FALSE(isWebAddress(""));
}

TEST(UpdateReply, DownloadNamesStayInsideTheirFolder)
{
    // Longer than the 255 characters a name may have, to make the shortening show.
    const QString longStem(300, QLatin1Char('a'));
    struct Case
    {
        QString address;
        QString name;
    };
    // The name is the last part of the path after percent decoding, with the query and a final
    // slash left out. A decoded slash, a dot name or a NUL gives the fallback name, since such a
    // name could point outside the folder or be cut short. The long name loses characters from its
    // stem and keeps its ending: 251 letters and the four of .deb make 255.
    const Case cases[] = {
        {"https://u.invalid/files/zembrane_1.0_amd64.deb", "zembrane_1.0_amd64.deb"},
        {"https://u.invalid/files/Zembrane%201.0.tar.gz", "Zembrane 1.0.tar.gz"},
        {"https://u.invalid/files/zembrane.deb/?mirror=2", "zembrane.deb"},
        {"https://u.invalid/..%2F..%2Fx", fallbackName},
        {"https://u.invalid/a%2Fb", fallbackName},
        {"https://u.invalid/", fallbackName},
        {"https://u.invalid", fallbackName},
        {"https://u.invalid/files/.", fallbackName},
        {"https://u.invalid/files/..", fallbackName},
        {"https://u.invalid/files/%2E%2E", fallbackName},
        {"https://u.invalid/x%00y.deb", fallbackName},
        {"https://u.invalid/" + longStem + ".deb", QString(251, QLatin1Char('a')) + ".deb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloadFileName(QUrl(c.address)), c.name) << c.address.left(60).toStdString();
}

TEST(UpdateNetwork, TheOverrideTakesOnlyHttpsOrLoopbackHttp)
{
    struct Case
    {
        const char* value;
        bool used;
    };
    const Case cases[] = {
        {"https://mirror.example.invalid", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:8080", true},
        {"http://[::1]:8080", true},
        {"http://mirror.example.invalid", false},
        {"ftp://mirror.example.invalid", false},
        {"file:///tmp/x", false},
        {"not an address", false},
    };
    // The address used without an override. The variable is cleared first, so that a value set
    // outside the test cannot slip in.
    const QUrl build = [] {
        qunsetenv("ZEMBRANE_UPDATE_URL");
        return UpdateNetwork::baseAddress();
    }();
    EXPECT_EQ(build.scheme(), QStringLiteral("https"));
    for (const Case& c : cases) {
        qputenv("ZEMBRANE_UPDATE_URL", c.value);
        // The variable is read anew on each call, and a refused value falls back to the address
        // above.
        EXPECT_EQ(UpdateNetwork::baseAddress(), c.used ? QUrl(c.value) : build) << c.value;
    }
    // Plain http is fetched only from the loopback host, and only under such an override.
    qputenv("ZEMBRANE_UPDATE_URL", "http://127.0.0.1:8080");
    // Port 9 differs from the 8080 of the override: the host has to be loopback, but the port need
    // not match.
    EXPECT_TRUE(UpdateNetwork::mayFetch(QUrl("http://127.0.0.1:9/x.deb")));
    EXPECT_FALSE(UpdateNetwork::mayFetch(QUrl("http://mirror.example.invalid/x.deb")));
    EXPECT_EQ(UpdateNetwork::requestAddress(),
              QStringLiteral("http://127.0.0.1:8080/qx/macversion.php?version=251114"));
    qunsetenv("ZEMBRANE_UPDATE_URL");
    // The same loopback address is refused once the override is gone, while https passes for
    // another host without one.
    EXPECT_FALSE(UpdateNetwork::mayFetch(QUrl("http://127.0.0.1:9/x.deb")));
    EXPECT_TRUE(UpdateNetwork::mayFetch(QUrl("https://mirror.example.invalid/x.deb")));
}
