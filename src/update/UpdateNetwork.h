#pragma once

#include "model/Expected.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

// The update server over Qt Network. Only https is fetched; plain http only on the loopback
// host, and only while the update address itself is such a one (set by ZEMBRANE_UPDATE_URL for
// tests). TLS errors are never ignored. Redirects are followed here, each hop a new request:
// only to an address that could have been fetched itself, and at most `maxRedirects` of them.
namespace UpdateNetwork {

inline constexpr int timeoutMs = 60 * 1000;
inline constexpr qint64 maxReplyBytes = 1024 * 1024;
inline constexpr qint64 maxDownloadBytes = qint64(1024) * 1024 * 1024;
inline constexpr int maxRedirects = 10;

// The time-out of each request started from now on: no byte for that long ends it. Tests
// shorten it; 0 restores `timeoutMs`.
void setTransferTimeout(int ms);

// The update server: ZEMBRANE_UPDATE_URL when it holds an https address or an http address of
// the loopback host, else the build's setting. An override of any other kind is logged and
// ignored.
QUrl baseAddress();
// The update request's address: the base, "/qx/macversion.php?version=" and the build stamp.
QString requestAddress();
bool mayFetch(const QUrl& url);

// GETs `address` and hands the body, decoded as strict UTF-8, to `done`; none on any failure
// (no address, not allowed, a redirect refused or one too many, network, time-out, too long,
// not UTF-8). The status is not looked at: an error page is a body like any other, but a
// redirect is followed. `done` is dropped with `context`.
void fetchContent(const QString& address, QObject* context,
                  std::function<void(std::optional<QString>)> done);

// Downloads `address` into a new private folder (named by a new UUID) in the temporary folder,
// which is made first when it does not exist, as the file named by the address's last path
// component (made safe), and hands its path to `done`, or the description of what failed. Only
// a reply with status 200 is kept; a partial or refused file is removed. The file keeps the
// name of `address` when the server redirects. `done` is dropped, and the download ended, with
// `context`.
void downloadFile(const QString& address, QObject* context,
                  std::function<void(Expected<QString>)> done);

inline const QString invalidUrlError = QStringLiteral("Invalid URL string");
inline const QString statusError = QStringLiteral("Download failed with invalid status code");
inline const QString insecureError =
    QStringLiteral("Only secure (https) download addresses are accepted");
inline const QString insecureRedirectError =
    QStringLiteral("The server redirected the download to an address that is not secure (https)");
inline const QString tooLargeError = QStringLiteral("The download is larger than allowed");
inline const QString tooManyRedirectsError =
    QStringLiteral("The server redirected the download too many times or in a loop");
inline const QString stalledError =
    QStringLiteral("The server stopped answering before the download was complete");

} // namespace UpdateNetwork
