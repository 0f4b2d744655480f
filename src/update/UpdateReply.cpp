/*
 * Turns the update server's text into a notice or an alert, and a download address into a file
 * name. Lines are read by position: header, version, release stamp, download address, information
 * address, then the release notes. Both readers check the number of lines before they index, and
 * treat a valid stamp that differs from the build's as a new version, without comparing dates.
 */
#include "update/UpdateReply.h"

#include <QDate>

namespace UpdateReply {

namespace {

bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Counted in UTF-8 bytes, not characters: 200 times "é" takes 400 and is too long.
constexpr qsizetype maxNameBytes = 255;

} // namespace

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text.at(i))) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last newline is added even when empty: "a\n" gives "a" and "".
    lines.append(text.mid(start));
    return lines;
}

bool isReleaseStamp(const QString& text)
{
    if (text.size() != 6)
        return false;
    // toInt() alone would also accept a sign or spaces: "24+101" would pass as 1 January.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Two-digit years stand for this century and the late part of the last; both have the
    // same leap years, 2000 included.
    const int year = 2000 + text.left(2).toInt();
    // "240229" passes, "230229" and "241301" do not.
    return QDate(year, text.mid(2, 2).toInt(), text.mid(4, 2).toInt()).isValid();
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<Notice> weeklyNotice(const QStringList& lines, const QString& buildStamp)
{
    if (lines.isEmpty() || lines.at(0) != header || lines.size() < 3)
        return std::nullopt;
    if (lines.at(2) == buildStamp)
        return std::nullopt; // up to date
    // The link is the fifth line, while three were enough to see that the build is up to date.
    if (lines.size() < 5 || !isReleaseStamp(lines.at(2)))
        return std::nullopt;
    return Notice{QStringLiteral("There is a new version ") + lines.at(1) +
                      QStringLiteral(" of Zembrane macOS available."),
                  lines.at(4)};
}

std::optional<Offer> manualOffer(const QStringList& lines, const QString& buildStamp)
{
    if (lines.size() < 6 || lines.at(0) != header || !isReleaseStamp(lines.at(2)))
        return std::nullopt;
    Offer offer;
    // The notes are joined with LF, whichever newline characters separated them.
    offer.releaseNotes = lines.mid(5).join(QLatin1Char('\n'));
    offer.downloadAddress = lines.at(3);
    offer.infoAddress = lines.at(4);
    if (lines.at(2) == buildStamp) {
        offer.message = QStringLiteral("You are using the latest version of Zembrane for macOS.");
        offer.buttons = {infoButton, cancelButton};
    } else {
        offer.message = QStringLiteral("There is a new version of Zembrane for macOS available!");
        offer.buttons = {downloadButton, infoButton, cancelButton};
    }
    return offer;
}

QString downloadFileName(const QUrl& address)
{
    // The last segment as the server wrote it, then decoded: an encoded "/" stays in the name
    // and so rules it out. A trailing "/" ends no segment of its own.
    QString path = address.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // "/files/My%20App.dmg" gives "My App.dmg"; "/files/a%2Fb" gives "a/b", which the next test
    // turns down.
    QString name =
        QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QChar(0)) || name.contains(QLatin1Char('/')))
        return fallbackName;
    if (name.toUtf8().size() <= maxNameBytes)
        return name;
    // Shorten the stem, whole characters at a time, and keep a short extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension, and one longer than 16 characters, dot included,
    // counts as part of the stem.
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    // With ".dmg" 251 bytes remain, so 300 ASCII letters before it are cut to 251.
    const qsizetype room = maxNameBytes - extension.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        // The chop took the second half of a surrogate pair; the first half must go too, or the
        // name would end in half a character.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem.isEmpty() ? fallbackName : stem + extension;
}

} // namespace UpdateReply
