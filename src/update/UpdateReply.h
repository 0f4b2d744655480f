#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The update server's reply and what each check makes of it. No network here.
namespace UpdateReply {

inline const QString header = QStringLiteral("Zembrane Mac Version");

// Every single newline character ends a line (LF, VT, FF, CR, NEL, LS, PS): "\r\n" gives an
// empty line between the two. Lines are not trimmed; an empty text is one empty line.
QStringList splitLines(const QString& text);

// Six ASCII digits that form a calendar date as yyMMdd.
bool isReleaseStamp(const QString& text);

// An http or https address with a host: what a notice's link or "More information" may open.
bool isWebAddress(const QString& text);

// The weekly check's notice for a newer version, or none (a reply to ignore, or up to date).
struct Notice
{
    QString title;
    QString link;
};
std::optional<Notice> weeklyNotice(const QStringList& lines, const QString& buildStamp);

// The manual check's alert, or none (no alert for this reply). `lines` has a valid header.
struct Offer
{
    QString message;
    QString releaseNotes;
    QStringList buttons; // in order; "Download & Install" only for another version
    QString downloadAddress;
    QString infoAddress;
};
inline const QString downloadButton = QStringLiteral("Download & Install");
inline const QString infoButton = QStringLiteral("More information");
inline const QString cancelButton = QStringLiteral("Cancel");
std::optional<Offer> manualOffer(const QStringList& lines, const QString& buildStamp);

// The file name a download is stored under: the last path component of its address. One that
// could leave its folder or name nothing ("/", NUL, ".", "..", empty) gives `fallbackName`;
// a name longer than a file system takes is shortened, its extension kept.
inline const QString fallbackName = QStringLiteral("Zembrane-download");
QString downloadFileName(const QUrl& address);

} // namespace UpdateReply
