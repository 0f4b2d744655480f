#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The bits of the freedesktop Desktop Entry format that the autostart entry needs.
namespace DesktopEntryText {

// The value of an Exec key as it stands in the file: every argument quoted, the characters
// that need it escaped inside the quotes, "%" doubled, then the string escapes of the format.
QString execValue(const QStringList& arguments);
// The reverse: the arguments of an Exec value read from a file.
QStringList execArguments(const QString& value);

// The string escapes of the format (\s, \n, \t, \r, \\).
QString escape(const QString& text);
QString unescape(const QString& text);

// The keys of the group "[Desktop Entry]" with their unescaped values.
QHash<QString, QString> mainGroup(const QString& text);

} // namespace DesktopEntryText
