/*
 * Plays the remote side in tests, on a free port that the system picks. Each accepted socket feeds
 * read(), which gathers bytes up to the blank line that ends the headers, records the path, and
 * either answers through respond() or parks the request until release(). All of it runs on
 * signals, so a test has to wait with the event loop running.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 that answers each path from a table and records the
// requests. A path marked held gets its answer only when release() is called.
class LoopbackHttpServer : public QObject
{
public:
    // With the body "start" and a declaredLength of 100, five bytes go out under a promise of 100:
    // a cut-off body if the connection closes, an unfinished one with keepOpen.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders;    // e.g. "Location: ...\r\n"
        qint64 declaredLength = -1; // a Content-Length other than the body's
        bool keepOpen = false;      // the connection stays open after the body
    };

    LoopbackHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void answer(const QByteArray& path, Answer a) { m_answers[path] = std::move(a); }
    void hold(const QByteArray& path) { m_held.append(path); }
    // Parked requests look up their answer only now. A socket deleted meanwhile has become null
    // and is skipped.
    void release()
    {
        m_held.clear();
        for (const auto& [socket, path] : std::as_const(m_waiting))
            if (socket)
                respond(socket, path);
        m_waiting.clear();
    }
    QList<QByteArray> requests;

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        // Kept per socket, as a request can arrive in several pieces.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_buffers.remove(socket);
        // Recorded with its query, and before any hold, so a test can see a request that still
        // waits.
        requests.append(path);
        if (m_held.contains(path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'))))
            m_waiting.append({socket, path});
        else
            respond(socket, path);
    }

    void respond(QTcpSocket* socket, const QByteArray& fullPath)
    {
        const int q = fullPath.indexOf('?');
        const QByteArray path = q < 0 ? fullPath : fullPath.left(q);
        const Answer a = m_answers.value(path, Answer{404, "<html>Not Found</html>", {}});
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        out += "Content-Type: text/plain\r\nConnection: close\r\n";
        out += "Content-Length: " +
               QByteArray::number(a.declaredLength < 0 ? a.body.size() : a.declaredLength) + "\r\n";
        out += a.extraHeaders + "\r\n" + a.body;
        socket->write(out);
        // Qt sends what is still unwritten before it closes.
        if (!a.keepOpen)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<QByteArray> m_held;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_waiting;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
