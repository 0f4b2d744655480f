#include "update/UpdateNetwork.h"

#include "BuildSettings.h"
#include "platform/CheckedSaveFile.h"
#include "platform/Log.h"
#include "update/UpdateReply.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUuid>
#include <type_traits>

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

int& transferTimeout()
{
    static int ms = timeoutMs;
    return ms;
}

QNetworkAccessManager& network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects come back as they are: Request follows them.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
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

// The transfer time-out passed with no byte: Qt ends such a reply as if it had been cancelled
// (nothing here cancels one; an ended request deletes its reply).
bool stalled(const QNetworkReply* reply)
{
    return reply->error() == QNetworkReply::OperationCanceledError ||
           reply->error() == QNetworkReply::TimeoutError;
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

void setTransferTimeout(int ms)
{
    transferTimeout() = ms > 0 ? ms : timeoutMs;
}

bool mayFetch(const QUrl& url)
{
    if (isHttps(url))
        return true;
    return url.isValid() && isLoopbackHttp(url) && isLoopbackHttp(baseAddress());
}

namespace {

// One GET, and a new one for each redirect. It hears from its reply through the event loop
// (queued connections), never from within the reply's own signals, so it can end the request at
// any time by deleting the reply: no network code is left on the stack to return into, and
// nothing that the network thread has already posted to the reply arrives any more. (abort()
// emits finished() from within, and the errors already on their way still reach the ended
// reply, each one a Qt warning.) The reply is gone before the outcome is handed on, so a modal
// alert there runs with no reply beneath it. The request belongs to `owner` and ends with it.
//
// Redirects are followed here rather than by Qt, which loses its way from the second hop on:
// each target is resolved against the address that answered, checked as the first address was,
// and asked for with a request of its own.
class Request : public QObject
{
public:
    // Each reply holds at most `readBufferBytes` of the body at a time (0: no bound).
    Request(const QUrl& url, QObject* owner, qint64 readBufferBytes = 0)
        : QObject(owner), m_readBufferBytes(readBufferBytes)
    {
        get(url);
    }
    ~Request() override { dropReply(); }

protected:
    // Null once the request ended.
    QNetworkReply* reply() const { return m_reply; }
    // Bytes of the final answer wait in the reply.
    virtual void received() {}
    // The final answer ended by itself and can still be read.
    virtual void finished() = 0;
    // The server redirected to an address that may not be fetched; the reply is gone.
    virtual void redirectRefused() = 0;
    // The server redirected once more after `maxRedirects` hops; the reply is gone.
    virtual void tooManyRedirects() = 0;

    // Ends the request at once: the reply goes now, this object with the next turn of the loop.
    void end()
    {
        dropReply();
        deleteLater();
    }

    // Ends the request and hands `result` to `done`, which is taken first: what it does may end
    // this object's owner, and with it this object.
    template <typename Result>
    void endWith(std::function<void(Result)>& done, std::type_identity_t<Result> result)
    {
        std::function<void(Result)> taken = std::move(done);
        end();
        if (taken)
            taken(std::move(result));
    }

private:
    void get(const QUrl& url)
    {
        m_url = url;
        QNetworkRequest request(url);
        request.setTransferTimeout(transferTimeout());
        m_reply = network().get(request);
        // In time for the first byte: the request starts with the next turn of the event loop.
        if (m_readBufferBytes > 0)
            m_reply->setReadBufferSize(m_readBufferBytes);
        // What an earlier hop's reply had already posted is not heard once the next hop began.
        const int hop = m_hops;
        connect(
            m_reply, &QNetworkReply::readyRead, this,
            [this, hop] {
                if (m_reply && hop == m_hops && !followedRedirect())
                    received();
            },
            Qt::QueuedConnection);
        connect(
            m_reply, &QNetworkReply::finished, this,
            [this, hop] {
                if (m_reply && hop == m_hops && !followedRedirect())
                    finished();
            },
            Qt::QueuedConnection);
    }

    // When the reply is a redirect, its body is not read: the next hop is asked for, or the
    // request ends. False for any other reply.
    bool followedRedirect()
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = m_reply->rawHeader("Location");
        if ((status != 301 && status != 302 && status != 303 && status != 307 && status != 308) ||
            location.isEmpty())
            return false;
        const QUrl target = m_url.resolved(QUrl(QString::fromUtf8(location)));
        if (!target.isValid() || !mayFetch(target)) {
            end();
            redirectRefused();
        } else if (m_hops == maxRedirects) {
            end();
            tooManyRedirects();
        } else {
            dropReply();
            ++m_hops;
            get(target);
        }
        return true;
    }

    void dropReply()
    {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        if (!reply)
            return;
        reply->disconnect(this);
        delete reply;
    }

    qint64 m_readBufferBytes;
    QUrl m_url; // the address that the reply answers
    int m_hops = 0;
    // The manager deletes its replies when it goes first, at the program's end.
    QPointer<QNetworkReply> m_reply;
};

class Fetch : public Request
{
public:
    Fetch(const QUrl& url, QObject* context, std::function<void(std::optional<QString>)> done)
        : Request(url, context), m_done(std::move(done))
    {
    }

private:
    void received() override
    {
        if (reply()->bytesAvailable() > maxReplyBytes)
            report(std::nullopt);
    }

    void finished() override
    {
        // No answer: transport, TLS, time-out.
        if (failedWithoutAnswer(reply())) {
            report(std::nullopt);
            return;
        }
        const QByteArray body = reply()->readAll();
        report(body.size() > maxReplyBytes ? std::nullopt : decodeUtf8(body));
    }

    void redirectRefused() override { report(std::nullopt); }
    void tooManyRedirects() override { report(std::nullopt); }

    void report(std::optional<QString> text) { endWith(m_done, std::move(text)); }

    std::function<void(std::optional<QString>)> m_done;
};

// The user's temporary folder as the environment names it, whether it exists or not.
// QDir::tempPath() gives its canonical path, which is empty for a folder that does not exist.
QString temporaryFolder()
{
    QString path = qEnvironmentVariable("TMPDIR");
    if (path.isEmpty())
        path = QStringLiteral("/tmp");
    return QDir::cleanPath(QDir(path).absolutePath());
}

// One download: streams the body into a save file in its own new folder. The reply holds at
// most `readBufferBytes` of it at a time: the network stops reading from a faster sender until
// the file took what came, so the body never piles up in memory, whatever its length.
class Download : public Request
{
public:
    static constexpr qint64 readBufferBytes = 1024 * 1024;

    Download(const QUrl& url, QString fileName, QObject* context,
             std::function<void(Expected<QString>)> done)
        : Request(url, context, readBufferBytes), m_fileName(std::move(fileName)),
          m_done(std::move(done))
    {
    }
    // Ended with its owner before it was done: nothing of it stays.
    ~Download() override { discard(); }

private:
    int status() const
    {
        return reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    bool open()
    {
        const QString temporary = temporaryFolder();
        const QString folder =
            QDir(temporary).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        // The temporary folder with whatever is missing above it, as any folder is made; then
        // a new folder in it that only the user can enter (mkdir fails when the name is taken).
        if (!QDir().mkpath(temporary) ||
            !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            fail(QStringLiteral("Unable to create the folder ") + folder);
            return false;
        }
        m_folder = folder;
        const QString path = QDir(folder).filePath(m_fileName);
        if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
            fail(QStringLiteral("Unable to create the folder ") + folder);
            return false;
        }
        m_file = std::make_unique<CheckedSaveFile>(path);
        if (const std::optional<QString> why = m_file->open()) {
            fail(*why);
            return false;
        }
        return true;
    }

    // Writes what has arrived into the file; false when that failed the download.
    bool store()
    {
        if (status() != 200) {
            fail(statusError);
            return false;
        }
        const qint64 declared = reply()->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > maxDownloadBytes) {
            fail(tooLargeError);
            return false;
        }
        if (!m_file && !open())
            return false;
        const QByteArray chunk = reply()->readAll();
        m_written += chunk.size();
        if (m_written > maxDownloadBytes) {
            fail(tooLargeError);
            return false;
        }
        if (const std::optional<QString> why = m_file->write(chunk)) {
            fail(*why);
            return false;
        }
        return true;
    }

    void received() override { store(); }

    void finished() override
    {
        if (failedWithoutAnswer(reply())) {
            fail(stalled(reply()) ? stalledError : reply()->errorString());
            return;
        }
        // Whatever is left, and the file of an empty body.
        if (!store())
            return;
        if (const std::optional<QString> why = m_file->commit()) {
            fail(*why);
            return;
        }
        const QString path = m_file->fileName();
        m_file.reset();
        m_folder.clear(); // it holds the download now
        logLine(QStringLiteral("Successfully downloaded DMG to: ") + path);
        report(path);
    }

    void redirectRefused() override { fail(insecureRedirectError); }
    void tooManyRedirects() override { fail(tooManyRedirectsError); }

    // Removes the unfinished file and its folder, which is empty again.
    void discard()
    {
        if (m_file)
            m_file->cancel();
        m_file.reset();
        if (!m_folder.isEmpty())
            QDir().rmdir(m_folder);
        m_folder.clear();
    }

    void fail(const QString& error)
    {
        discard();
        report(unexpected(error));
    }

    void report(Expected<QString> result) { endWith(m_done, std::move(result)); }

    QString m_fileName;
    std::function<void(Expected<QString>)> m_done;
    std::unique_ptr<CheckedSaveFile> m_file;
    QString m_folder;
    qint64 m_written = 0;
};

} // namespace

void fetchContent(const QString& address, QObject* context,
                  std::function<void(std::optional<QString>)> done)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !mayFetch(url)) {
        done(std::nullopt);
        return;
    }
    new Fetch(url, context, std::move(done));
}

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
    // Named by the address asked for, also when the server redirects.
    new Download(url, UpdateReply::downloadFileName(url), context, std::move(done));
}

} // namespace UpdateNetwork
