#pragma once

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// An HTTP server on 127.0.0.1 that answers one request with `size` bytes of body, sent from a
// thread of its own as fast as the connection takes them: a sender that never waits for the
// program. The body has a Content-Length or none (it then ends when the connection closes); a
// size of -1 is a body without end, sent until the program closes the connection. Blocking
// sends keep its own memory to one chunk.
class FastHttpSender
{
public:
    FastHttpSender(qint64 size, bool declareLength) : m_size(size), m_declareLength(declareLength)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) ||
            ::listen(m_listener, 1) ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length))
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~FastHttpSender()
    {
        // Wakes an accept() or a send() that still waits; the sockets close once the thread
        // is done with them.
        ::shutdown(m_listener, SHUT_RDWR);
        const int connection = m_connection.load();
        if (connection >= 0)
            ::shutdown(connection, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection >= 0)
            ::close(m_connection);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    FastHttpSender(const FastHttpSender&) = delete;
    FastHttpSender& operator=(const FastHttpSender&) = delete;

    bool listening() const { return m_port != 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    qint64 sent() const { return m_sent.load(); }

private:
    void serve()
    {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        m_connection = connection;
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                            "Connection: close\r\n";
        if (m_declareLength && m_size >= 0)
            header += "Content-Length: " + QByteArray::number(m_size) + "\r\n";
        header += "\r\n";
        if (sendAll(connection, header)) {
            const QByteArray chunk(256 * 1024, 'z');
            while (m_size < 0 || m_sent < m_size) {
                const qint64 part =
                    m_size < 0 ? chunk.size() : std::min<qint64>(chunk.size(), m_size - m_sent);
                if (!sendAll(connection, chunk.first(part)))
                    break;
                m_sent += part;
            }
        }
        // The end of a body without a length.
        ::shutdown(connection, SHUT_WR);
    }

    static bool sendAll(int connection, QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const ssize_t n = ::send(connection, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes = bytes.sliced(n);
        }
        return true;
    }

    const qint64 m_size;
    const bool m_declareLength;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<int> m_connection{-1};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};
