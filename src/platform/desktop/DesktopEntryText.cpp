/*
 * Turns argument lists into Exec values and back, and reads the keys of a desktop file. An Exec
 * value carries two layers: quoting for each argument, then string escapes over the whole line, so
 * execArguments peels them off in the reverse order of execValue. It does its own unescaping and
 * so takes the value as the file spells it, whereas mainGroup hands out values already unescaped.
 */
#include "platform/desktop/DesktopEntryText.h"

namespace DesktopEntryText {

namespace {

// Inside a quoted argument these four stand behind a backslash.
bool escapedInQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

// An empty argument becomes "" and so still counts as one when the line is split again.
QString quoted(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        if (escapedInQuotes(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace

QString execValue(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& a : arguments)
        parts.append(quoted(a));
    QString line = parts.join(QLatin1Char(' '));
    line.replace(QLatin1Char('%'), QLatin1String("%%"));
    // Last, so that the backslashes from quoting are doubled too: the argument a$b is quoted as
    // "a\$b" and stands in the file as "a\\$b".
    return escape(line);
}

// Quoted and bare stretches without a blank between them form one argument: a"b c"d gives "ab cd".
// A quote left open runs to the end of the value.
QStringList execArguments(const QString& value)
{
    const QString line = unescape(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            // Before another character, or at the very end, a backslash inside quotes stands for
            // itself.
            if (c == QLatin1Char('\\') && i + 1 < line.size() && escapedInQuotes(line.at(i + 1)))
                current += line.at(++i);
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // Set at the quote, not at the first character, or "" would be lost.
            inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            // A run of blanks ends one argument and adds no empty ones.
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    // Halves doubled signs only: "50%%" gives "50%", while a code such as "%u" stays.
    for (QString& a : arguments)
        a.replace(QLatin1String("%%"), QLatin1String("%"));
    return arguments;
}

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    // A leading blank would be taken for the space around "=".
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

// One pass from left to right, so an escaped backslash followed by "n" yields a backslash and "n",
// not a line break.
QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            // An unknown escape keeps both characters.
            out += c;
            out += next;
        }
    }
    return out;
}

QHash<QString, QString> mainGroup(const QString& text)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            inMain = trimmed == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The first "=" splits the line, so the value may contain more of them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inMain || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        // Blanks go before unescaping, so that a leading "\s" survives as a space. Trailing blanks
        // stay in the value.
        while (value.startsWith(QLatin1Char(' ')) || value.startsWith(QLatin1Char('\t')))
            value.remove(0, 1);
        // The first of duplicate keys wins.
        if (!keys.contains(key))
            keys.insert(key, unescape(value));
    }
    return keys;
}

} // namespace DesktopEntryText
