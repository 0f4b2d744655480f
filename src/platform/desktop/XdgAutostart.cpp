/*
 * Switches the login item by writing or deleting one desktop file, and reads that file afresh on
 * each call, so changes made outside the program count. readEntry sorts what it finds into
 * missing, unreadable, own or foreign, and enable() and disable() act on that. A foreign entry is
 * never changed: it is accepted when it already has the wanted state and reported as an error
 * otherwise. Both return nothing on success and a message on failure.
 */
#include "platform/desktop/XdgAutostart.h"

#include "platform/CheckedSaveFile.h"
#include "platform/desktop/DesktopEntryText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

namespace {

const QString fileName = QStringLiteral("zembrane.desktop");
// entryText writes this pair and readEntry looks for it. If either string changes, entries written
// earlier count as foreign and disable() no longer removes them.
const QString ownKey = QStringLiteral("X-Zembrane-Entry");
const QString ownValue = QStringLiteral("login");

// `own` and `enabled` mean something only when `readable` is set; until then they are just false.
struct Entry
{
    bool exists = false;
    bool readable = false;
    bool own = false;
    bool enabled = false;
};

Entry readEntry(const QString& path)
{
    Entry e;
    QFile file(path);
    e.exists = file.exists();
    if (!e.exists || !file.open(QIODevice::ReadOnly))
        return e;
    e.readable = true;
    const QHash<QString, QString> keys =
        DesktopEntryText::mainGroup(QString::fromUtf8(file.readAll()));
    e.own = keys.value(ownKey) == ownValue;
    // A missing key reads as an empty string, so an entry with neither key is enabled. The
    // comparison is exact: "Hidden=True" does not hide it.
    e.enabled = keys.value(QStringLiteral("Hidden")) != QLatin1String("true") &&
                keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
    return e;
}

QString entryText(const QString& program)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zembrane\n"
                                  "Comment=Types the text of a button into the focused window\n");
    // Quoting keeps a path with spaces as one argument: Exec="/opt/My App/zembrane".
    text += QStringLiteral("Exec=") + DesktopEntryText::execValue({program}) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += ownKey + QLatin1Char('=') + ownValue + QLatin1Char('\n');
    return text;
}

QString unreadable(const QString& path)
{
    return QStringLiteral("The autostart entry %1 cannot be read.").arg(path);
}

QString notOurs(const QString& path)
{
    return QStringLiteral("The autostart entry %1 was not written by Zembrane; it is left as "
                          "it is.")
        .arg(path);
}

QString fileError(const QString& path, const QString& reason)
{
    // One arg() call fills both places at once, so a "%2" within the path is not taken for the
    // second one.
    return QStringLiteral("%1: %2").arg(path, reason);
}

} // namespace

XdgAutostart::XdgAutostart(QString program) : m_program(std::move(program)) {}

QString XdgAutostart::entryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + fileName);
}

bool XdgAutostart::isEnabled()
{
    const Entry e = readEntry(entryPath());
    // An entry that cannot be read counts as off, a foreign one that is enabled as on.
    return e.readable && e.enabled;
}

std::optional<QString> XdgAutostart::enable()
{
    const QString path = entryPath();
    const Entry e = readEntry(path);
    // Without its keys nobody can tell whose entry it is, so it must not be overwritten.
    if (e.exists && !e.readable)
        return unreadable(path);
    if (e.exists && !e.own) {
        if (e.enabled)
            return std::nullopt;
        return notOurs(path);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder %1 cannot be created.").arg(folder);
    // An own entry is rewritten even when enabled: Exec then names the current program, and a
    // "Hidden=true" added since is gone.
    if (const std::optional<QString> why =
            CheckedSaveFile::writeWhole(path, entryText(m_program).toUtf8()))
        return fileError(path, *why);
    return std::nullopt;
}

std::optional<QString> XdgAutostart::disable()
{
    const QString path = entryPath();
    const Entry e = readEntry(path);
    if (!e.exists)
        return std::nullopt;
    if (!e.readable)
        return unreadable(path);
    // An own entry is deleted below even if it is hidden; a foreign one that is already off needs
    // nothing.
    if (!e.own) {
        if (!e.enabled)
            return std::nullopt;
        return notOurs(path);
    }
    QFile file(path);
    if (!file.remove())
        return fileError(path, file.errorString());
    return std::nullopt;
}
