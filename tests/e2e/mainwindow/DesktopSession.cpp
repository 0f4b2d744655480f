#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

DesktopSession::DesktopSession(const QString& dataHome, const QString& configHome)
    : m_dataHome(dataHome), m_configHome(configHome)
{
}

DesktopSession::~DesktopSession()
{
    for (auto* process : {m_program.get(), m_windowManager.get()}) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
    m_bus.reset();
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. A
// slow condition can overrun the limit, as time is checked only between tries.
bool DesktopSession::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A timeout and a command that prints nothing both give an empty string; the exit code is not
// looked at.
QString DesktopSession::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool DesktopSession::startWindowManager(const QString& name)
{
    QStringList arguments;
    QProcessEnvironment env = environment();
    if (name == QLatin1String("openbox")) {
        arguments = {QStringLiteral("--sm-disable")};
    } else if (name == QLatin1String("i3")) {
        // Its own small configuration: no bar, no first-run wizard. The first line marks it as
        // of the current kind; without it i3 takes it for an old one and converts it, adding a
        // bar with a status area.
        const QString config = m_configHome + QStringLiteral("/i3-test.conf");
        QDir().mkpath(m_configHome);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("# i3 config file (v4)\nfont pango:monospace 8\n") < 0)
            return false;
        file.close();
        arguments = {QStringLiteral("-c"), config};
    } else if (name == QLatin1String("fluxbox")) {
        // It writes its settings into the home folder on its first start. Its style's background
        // would be set by a helper that finds no image tool here and says so in a window that
        // takes the keyboard; the overlay keeps the background as it is.
        env.insert(QStringLiteral("HOME"), m_configHome);
        QDir().mkpath(m_configHome + QStringLiteral("/.fluxbox"));
        QFile overlay(m_configHome + QStringLiteral("/.fluxbox/overlay"));
        if (!overlay.open(QIODevice::WriteOnly) || overlay.write("background: none\n") < 0)
            return false;
    } else if (name == QLatin1String("xfwm4")) {
        // It asks for its settings over a session bus, which it gets of its own: the program's
        // environment keeps none. The bus starts no settings service, so the defaults hold.
        m_bus = std::make_unique<PrivateBus>();
        if (m_bus->address().isEmpty())
            return false;
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        env.insert(QStringLiteral("HOME"), m_configHome);
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        arguments = {QStringLiteral("--compositor=off")};
    }
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(name, arguments);
    if (!m_windowManager->waitForStarted(5000))
        return false;
    return waitFor([] { return property(0, "_NET_SUPPORTING_WM_CHECK").contains("window id"); });
}

bool DesktopSession::stopWindowManager()
{
    if (!m_windowManager)
        return true;
    m_windowManager->terminate();
    if (!m_windowManager->waitForFinished(5000)) {
        m_windowManager->kill();
        m_windowManager->waitForFinished(2000);
    }
    m_windowManager.reset();
    return waitFor([] {
        const QByteArray out = property(0, "_NET_SUPPORTING_WM_CHECK");
        if (!out.contains("window id"))
            return true;
        // A manager that ended leaves its check window's id behind.
        const QByteArray id = out.mid(out.lastIndexOf(' ') + 1).trimmed();
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {"-id", QString::fromLatin1(id)});
        info.waitForFinished(5000);
        return info.exitCode() != 0;
    });
}

bool DesktopSession::startProgram()
{
    // This drops the previous QProcess along with its unread output, so call programOutput()
    // before a restart to keep that log.
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment());
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    m_program->start(QStringLiteral(ZEM_BINARY_PATH), {});
    if (!m_program->waitForStarted(5000))
        return false;
    return waitFor([this] {
        const QString found = xdotool({"search", "--onlyvisible", "--name", "^Zembrane$"});
        // No match gives an empty string, which converts to 0 and keeps the wait going.
        m_mainWindow = found.section(QLatin1Char('\n'), 0, 0).toULong();
        return m_mainWindow != 0;
    });
}

QString DesktopSession::programOutput()
{
    // The program's log is buffered while it runs: stop it first, so that all of it is there.
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->terminate();
        if (!m_program->waitForFinished(5000))
            m_program->kill();
        m_program->waitForFinished(2000);
    }
    // readAll empties the process buffer, so a second call adds nothing twice and still returns
    // the earlier runs.
    if (m_program)
        m_output += m_program->readAll();
    return QString::fromUtf8(m_output);
}

QRect DesktopSession::clientRect(unsigned long window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-id", QString::number(window)});
    xwininfo.waitForFinished(5000);
    QRect r;
    for (const QString& line :
         QString::fromLatin1(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (key == QLatin1String("Absolute upper-left X"))
            r.moveLeft(value);
        else if (key == QLatin1String("Absolute upper-left Y"))
            r.moveTop(value);
        else if (key == QLatin1String("Width"))
            r.setWidth(value);
        else if (key == QLatin1String("Height"))
            r.setHeight(value);
    }
    return r;
}

QRect DesktopSession::geometry(unsigned long window)
{
    const QString shell = xdotool({"getwindowgeometry", "--shell", QString::number(window)});
    // Moving keeps the size and resizing keeps the top left corner, so the lines may come in any
    // order: X=300 and WIDTH=130 give left 300, right 429. Without output the rectangle stays
    // empty at 0,0.
    QRect r;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            r.moveLeft(value);
        else if (key == QLatin1String("Y"))
            r.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            r.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            r.setHeight(value);
    }
    return r;
}

unsigned long DesktopSession::focusedWindow()
{
    return xdotool({"getwindowfocus", "-f"}).toULong();
}

QByteArray DesktopSession::property(unsigned long window, const char* name)
{
    QProcess xprop;
    const QStringList where = window ? QStringList{QStringLiteral("-id"), QString::number(window)}
                                     : QStringList{QStringLiteral("-root")};
    xprop.start(QStringLiteral("xprop"), where + QStringList{QString::fromLatin1(name)});
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput();
}

QList<int> DesktopSession::frameExtents(unsigned long window)
{
    const QString out = QString::fromLatin1(property(window, "_NET_FRAME_EXTENTS"));
    QList<int> extents;
    if (out.contains(QLatin1Char('='))) {
        for (const QString& value : out.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
            extents.append(value.trimmed().toInt());
    }
    return extents;
}

bool DesktopSession::isManaged(unsigned long window)
{
    return property(window, "WM_STATE").contains("Normal");
}

void DesktopSession::clickAt(const QPoint& point, int button)
{
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click",
             QString::number(button)});
}

bool DesktopSession::drag(unsigned long window, QPoint from, QPoint by, QPoint expected)
{
    const auto arg = [](int value) { return QString::number(value); };
    xdotool({"mousemove", "--sync", arg(from.x()), arg(from.y())});
    xdotool({"mousedown", "1"});
    constexpr int steps = 15;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + by * i / steps;
        xdotool({"mousemove", arg(at.x()), arg(at.y())});
    }
    // A window manager follows the pointer's moves once it has taken the drag: the pointer
    // stirs on the spot until the window is there.
    const QPoint to = from + by;
    const bool followed = waitFor([&] {
        xdotool({"mousemove", arg(to.x() + 1), arg(to.y())});
        xdotool({"mousemove", arg(to.x()), arg(to.y())});
        return geometry(window).topLeft() == expected;
    });
    xdotool({"mouseup", "1"});
    return followed;
}

void DesktopSession::keys(const QStringList& names)
{
    for (const QString& k : names)
        xdotool({"key", "--delay", "80", k});
}

unsigned long DesktopSession::visibleWindow(const QString& title)
{
    // The title becomes part of a regular expression, so characters such as brackets or dots in it
    // would act as a pattern.
    return xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"})
        .section(QLatin1Char('\n'), 0, 0)
        .toULong();
}
