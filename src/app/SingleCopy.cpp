#include "app/SingleCopy.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QString objectPath = QStringLiteral("/org/zembrane/Zembrane");
constexpr int handOverTimeoutMs = 5000;
// The one request a later start sends over the local socket.
const QByteArray showRequest = QByteArrayLiteral("show\n");

} // namespace

SingleCopy::SingleCopy(QObject* parent) : QObject(parent) {}

SingleCopy::~SingleCopy() = default;

QString SingleCopy::runtimeFolder()
{
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleCopy::claim()
{
    // Both, always: a start without a bus address (cron, ssh) finds the lock of a copy that owns
    // the bus name, and a start with a bus finds the lock of a copy that has none.
    const Outcome lock = claimLock();
    const Outcome name = lock == Outcome::handedOver ? Outcome::handedOver : claimBusName();
    if (name == Outcome::handedOver) {
        // What this start may have taken is given back at once.
        delete m_server;
        m_server = nullptr;
        m_lock.reset();
        logLine(QStringLiteral("Zembrane is running already: its main window is shown"));
        return false;
    }
    if (lock == Outcome::unavailable && name == Outcome::unavailable)
        logLine(QStringLiteral("Neither the session bus nor the runtime folder can tell whether "
                               "Zembrane runs already: starting anyway"));
    return true;
}

void SingleCopy::ShowWindow()
{
    emit showRequested();
}

SingleCopy::Outcome SingleCopy::claimBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Outcome::unavailable;
    // The object first, so that whoever finds the name finds the call behind it.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return Outcome::unavailable;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(busName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Outcome::owned;
    bus.unregisterObject(objectPath);
    if (!reply.isValid())
        return Outcome::unavailable;
    // The interface is the one the class info names.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(busName, objectPath, busName, QStringLiteral("ShowWindow"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, handOverTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage)
        logLine(QStringLiteral("The running copy did not answer: ") + answer.errorMessage());
    return Outcome::handedOver;
}

SingleCopy::Outcome SingleCopy::claimLock()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return Outcome::unavailable;
    const QDir dir(folder);
    m_lock = std::make_unique<QLockFile>(dir.filePath(QStringLiteral("Zembrane.lock")));
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
    const QString socketPath = dir.filePath(QStringLiteral("Zembrane.socket"));
    if (m_lock->tryLock(0)) {
        serveLocalSocket(socketPath);
        return Outcome::owned;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error != QLockFile::LockFailedError)
        return Outcome::unavailable;
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::WriteOnly);
    if (socket.waitForConnected(handOverTimeoutMs)) {
        socket.write(showRequest);
        socket.waitForBytesWritten(handOverTimeoutMs);
        socket.disconnectFromServer();
    } else {
        logLine(QStringLiteral("The running copy did not answer: ") + socket.errorString());
    }
    return Outcome::handedOver;
}

void SingleCopy::serveLocalSocket(const QString& path)
{
    // We hold the lock, so a socket left there belongs to a copy that has gone.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // One short line, and nothing else is understood.
                if (peer->bytesAvailable() > showRequest.size()) {
                    peer->abort();
                    return;
                }
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == showRequest)
                    emit showRequested();
                peer->disconnectFromServer();
            });
        }
    });
    if (!m_server->listen(path))
        logLine(QStringLiteral("A later start cannot reach this copy: ") + m_server->errorString());
}
