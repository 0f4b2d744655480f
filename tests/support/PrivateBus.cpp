/*
 * Runs dbus-daemon as a child process on a configuration written to a temporary folder, and takes
 * the bus address from the daemon's standard output. A step that fails in the constructor returns
 * early, and the empty address is the only sign of it. The destructor closes the named connections
 * before it stops the daemon.
 */
#include "support/PrivateBus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace {

QByteArray configuration(const QString& folder)
{
    // The path goes into XML, where a bare & or < would break the configuration.
    const QByteArray path = folder.toHtmlEscaped().toUtf8();
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <keep_umask/>\n"
           "  <listen>unix:tmpdir=" +
           path +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" +
           path +
           "/services</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

} // namespace

PrivateBus::PrivateBus()
{
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("services")) ||
        !config.open(QIODevice::WriteOnly) || config.write(configuration(m_dir.path())) < 0)
        return;
    // Closing flushes the buffered text, so the daemon reads a complete file.
    config.close();
    // With --nofork the daemon stays this QProcess's own child, so state() and terminate() act on
    // the bus itself.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    QByteArray line;
    const QDeadlineTimer deadline(10000);
    // The address may arrive in pieces; the short reads also let the loop notice a daemon that
    // exits early.
    while (!line.contains('\n') && !deadline.hasExpired() &&
           m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(100);
        line += m_daemon.readAllStandardOutput();
    }
    // An address without its newline may be cut short, so it is dropped.
    if (line.contains('\n'))
        m_address = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(2000);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    // Qt returns the existing connection for a known name, so each name is listed once.
    if (!m_connections.contains(name))
        m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
