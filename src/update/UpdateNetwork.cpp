#include "update/UpdateNetwork.h"

#include "BuildSettings.h"
#include "platform/Log.h"
#include "update/UpdateReply.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

namespace UpdateNetwork {

namespace {

bool isLoopbackHttp(const QUrl& url)
{
    if (url.scheme().toLower() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme().toLower() == QLatin1String("https") &&
           !url.host().isEmpty();
}

constexpr const char* refusedRedirect = "zembraneRefusedRedirect";

QNetworkAccessManager& network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Every request asks before it follows a redirect (see get()).
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *manager;
}

QNetworkReply* get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (mayFetch(target)) {
            emit reply->redirectAllowed();
        } else {
            reply->setProperty(refusedRedirect, true);
            reply->abort();
        }
    });
    return reply;
}

// An HTTP status that Qt reports as an error: the body still came. Qt reports a 400 answer as
// an invalid operation.
bool isStatusError(const QNetworkReply* reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if ((e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
        (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError))
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && e == QNetworkReply::ProtocolInvalidOperationError;
}

bool failedWithoutAnswer(const QNetworkReply* reply)
{
    return reply->error() != QNetworkReply::NoError && !isStatusError(reply);
}

// Strict: a malformed or cut-off sequence fails instead of turning into U+FFFD.
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QUrl baseAddress()
{
    const QString override = qEnvironmentVariable("ZEMBRANE_UPDATE_URL");
    if (!override.isEmpty()) {
        const QUrl url(override, QUrl::StrictMode);
        if (isHttps(url) || (url.isValid() && isLoopbackHttp(url)))
            return url;
        logLine(QStringLiteral("Ignoring ZEMBRANE_UPDATE_URL: only https addresses, or http "
                               "addresses of this computer, are used"));
    }
    return QUrl(QString::fromUtf8(BuildSettings::updateBaseUrl), QUrl::StrictMode);
}

QString requestAddress()
{
    QString base = baseAddress().toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/qx/macversion.php?version=") +
           QString::fromUtf8(BuildSettings::buildStamp);
}

bool mayFetch(const QUrl& url)
{
    if (isHttps(url))
        return true;
    return url.isValid() && isLoopbackHttp(url) && isLoopbackHttp(baseAddress());
}

void fetchContent(const QString& address, QObject* context,
                  std::function<void(std::optional<QString>)> done)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !mayFetch(url)) {
        done(std::nullopt);
        return;
    }
    QNetworkReply* reply = get(url);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > maxReplyBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        // No answer: transport, TLS, time-out, a refused redirect, too long.
        if (failedWithoutAnswer(reply)) {
            done(std::nullopt);
            return;
        }
        const QByteArray body = reply->readAll();
        if (body.size() > maxReplyBytes) {
            done(std::nullopt);
            return;
        }
        done(decodeUtf8(body));
    });
}

namespace {

// One download: streams the body into a QSaveFile in its own new folder.
class Download : public QObject
{
public:
    Download(QNetworkReply* reply, QString fileName, std::function<void(Expected<QString>)> done)
        : QObject(reply), m_reply(reply), m_fileName(std::move(fileName)), m_done(std::move(done))
    {
        connect(reply, &QNetworkReply::readyRead, this, &Download::receive);
        connect(reply, &QNetworkReply::finished, this, &Download::finish);
    }

private:
    int status() const
    {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    void fail(const QString& error)
    {
        if (!m_error.isEmpty())
            return;
        m_error = error;
        if (m_file)
            m_file->cancelWriting();
        m_reply->abort();
    }

    bool open()
    {
        const QString folder =
            QDir(QDir::tempPath())
                .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        // A new folder only the user can enter; mkdir fails when the name is taken.
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            fail(QStringLiteral("Unable to create the folder ") + folder);
            return false;
        }
        const QString path = QDir(folder).filePath(m_fileName);
        if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
            fail(QStringLiteral("Unable to create the folder ") + folder);
            return false;
        }
        m_folder = folder;
        m_file = std::make_unique<QSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly)) {
            fail(m_file->errorString());
            return false;
        }
        return true;
    }

    void receive()
    {
        if (!m_error.isEmpty())
            return;
        if (status() != 200) {
            fail(statusError);
            return;
        }
        const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > maxDownloadBytes) {
            fail(tooLargeError);
            return;
        }
        if (!m_file && !open())
            return;
        const QByteArray chunk = m_reply->readAll();
        m_written += chunk.size();
        if (m_written > maxDownloadBytes) {
            fail(tooLargeError);
            return;
        }
        if (m_file->write(chunk) != chunk.size())
            fail(m_file->errorString());
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_reply->deleteLater();
        if (m_error.isEmpty() && m_reply->property(refusedRedirect).toBool())
            fail(insecureRedirectError);
        if (m_error.isEmpty() && failedWithoutAnswer(m_reply))
            fail(m_reply->errorString());
        if (m_error.isEmpty() && status() != 200)
            fail(statusError);
        if (m_error.isEmpty()) {
            receive(); // whatever is left, and the file of an empty body
            if (m_error.isEmpty() && !m_file->commit())
                fail(m_file->errorString());
        }
        if (!m_error.isEmpty()) {
            if (m_file)
                m_file->cancelWriting();
            m_file.reset();
            if (!m_folder.isEmpty())
                QDir().rmdir(m_folder); // empty again: nothing of the refused file stays
            m_done(unexpected(m_error));
            return;
        }
        const QString path = m_file->fileName();
        m_file.reset();
        logLine(QStringLiteral("Successfully downloaded DMG to: ") + path);
        m_done(path);
    }

    QNetworkReply* m_reply;
    QString m_fileName;
    std::function<void(Expected<QString>)> m_done;
    std::unique_ptr<QSaveFile> m_file;
    QString m_folder;
    QString m_error;
    qint64 m_written = 0;
    bool m_finished = false;
};

} // namespace

void downloadFile(const QString& address, QObject* context,
                  std::function<void(Expected<QString>)> done)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        done(unexpected(invalidUrlError));
        return;
    }
    if (!mayFetch(url)) {
        done(unexpected(insecureError));
        return;
    }
    QPointer<QObject> guard(context);
    // Named by the address asked for, also when the server redirects.
    new Download(get(url), UpdateReply::downloadFileName(url),
                 [guard, done = std::move(done)](Expected<QString> result) {
                     if (guard)
                         done(std::move(result));
                 });
}

} // namespace UpdateNetwork
