/*
 * Runs the brace commands that act on the desktop instead of typing text: waiting, opening things
 * and asking for a button group. runActionCommand() picks the command from the lower-case copy,
 * while arguments come from the original characters, so paths and names keep their case. Delay and
 * open arguments go through variable substitution and carry a separate text for the log. Keys
 * already posted are flushed before a wait or an opening, so that neither overtakes them.
 */
#include "typing/ActionCommands.h"

#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "platform/Quitting.h"
#include "platform/Services.h"
#include "typing/Characters.h"
#include "typing/LogText.h"
#include "typing/Variables.h"

#include <QUrl>

namespace {

void flushKeys()
{
    if (KeyPoster* poster = services().keyPoster)
        poster->flush();
}

// The argument after variable substitution, and what the log may show of it: never the value
// of a variable.
struct Argument
{
    QString value;
    QString loggable;
};

// Substitution edits value in place while loggable stays as written, so callers can compare the
// two to see whether a variable changed the text.
Argument substituted(const QString& written)
{
    Argument a{written, written};
    substituteVariables(a.value);
    if (a.value == written)
        a.loggable = a.value;
    return a;
}

void runDelay(const QStringList& group)
{
    // Index 7 is the first character after "{delay " and the last character is the closing brace,
    // so "{Delay 250}" gives "250".
    const QString written = joinCharacters(group, 7, group.size() - 1).toLower();
    const Argument argument = substituted(written);
    // Anything but a plain integer ends the command here, with neither a log line nor a wait.
    const std::optional<int64_t> n = parseInteger(argument.value);
    if (!n)
        return;
    // Without substitution the parsed number is logged, so "+050" shows as 50; otherwise the text
    // as written is shown.
    const QString shown = argument.value == written ? QString::number(*n) : argument.loggable;
    logLine(QStringLiteral("Delay value ") + (typingVariableText() ? quotedForLog(shown) : shown));
    if (*n < 10)
        return;
    // Whatever was typed before the delay reaches the application before it starts.
    flushKeys();
    Sleeper* sleeper = services().sleeper;
    // Sleeps in slices of 10 ms so that a request to quit is noticed between two slices. The
    // remainder is dropped: 257 gives 25 slices, or 250 ms.
    for (int64_t i = 0; sleeper && i < *n / 10 && !Quitting::requested(); ++i)
        sleeper->sleepMs(10);
}

// A URL from the argument: strict parsing, as the button editor writes file URLs; a plain
// absolute path counts as a file.
QUrl urlFrom(const QString& text)
{
    // An empty QUrl stands for both empty and invalid text, so callers need only test isEmpty().
    if (text.isEmpty())
        return {};
    if (text.startsWith(u'/'))
        return QUrl::fromLocalFile(text);
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// `fromVariable`: the argument holds a variable's value, so a name made from it stays out of
// the log.
void openApplication(const QString& argument, bool fromVariable)
{
    const QUrl url = urlFrom(argument);
    if (url.isEmpty())
        return;
    Opener* opener = services().opener;
    if (!opener)
        return;
    flushKeys();
    // A file URL is handed over as a plain path, other text unchanged. A bare name such as
    // "editor" parses as a relative URL, so it passes the check above and reaches the opener as
    // written.
    const Opener::Launch launch =
        opener->openApplication(url.isLocalFile() ? url.toLocalFile() : argument);
    if (!launch.started) {
        logLine(QStringLiteral("Error opening document: ") + launch.error);
        return;
    }
    // A name derived from the file name would reveal the variable's value; a name from another
    // source may be shown even then.
    const bool nameShown =
        !launch.applicationName.isEmpty() && !(fromVariable && launch.nameIsFileName);
    logLine(QStringLiteral("Document opened successfully in ") +
            (nameShown ? launch.applicationName : QStringLiteral("an application")) + u'.');
}

void openDocument(const QString& text)
{
    const QUrl url = urlFrom(text);
    if (url.isEmpty())
        return;
    if (Opener* opener = services().opener) {
        flushKeys();
        opener->openUrl(url);
    }
}

void runOpen(const QStringList& group, const QString& lower)
{
    struct Kind
    {
        const char16_t* prefix;
        const char16_t* label; // empty: no line
    };
    // The prefixes are lower case to match `lower`, and each ends with the blank that separates
    // the argument.
    static constexpr Kind kinds[] = {
        {u"{openapp ", u""},
        {u"{openfile ", u"fileUrl: "},
        {u"{openfolder ", u"folderUrl: "},
        {u"{openwebsite ", u"websiteUrl: "},
    };
    for (const Kind& kind : kinds) {
        const QStringView prefix(kind.prefix);
        if (!lower.startsWith(prefix))
            continue;
        // The prefixes are plain ASCII, so their length also counts characters: the argument of
        // "{OpenFile /tmp/a}" starts at index 10. Trimming comes before substitution, so blanks at
        // the ends of a variable's value survive.
        const Argument argument =
            substituted(trimBlanks(joinCharacters(group, prefix.size(), group.size() - 1)));
        if (!QStringView(kind.label).isEmpty())
            logLine(QStringView(kind.label).toString() + quotedForLog(argument.loggable));
        if (prefix == u"{openapp ") {
            openApplication(argument.value,
                            typingVariableText() || argument.value != argument.loggable);
        } else if (prefix == u"{openwebsite ") {
            // Only the test uses the lower-case copy: a scheme in capitals is recognised, and the
            // address keeps its case, which can matter in its path.
            const QString l = argument.value.toLower();
            const bool hasScheme = l.startsWith(u"http://") || l.startsWith(u"https://");
            openDocument(hasScheme ? argument.value : QStringLiteral("http://") + argument.value);
        } else {
            openDocument(argument.value);
        }
        return;
    }
}

void runGroup(const QStringList& group)
{
    // "{group " is seven characters long too. Variables are not substituted here.
    const QString name = trimBlanks(joinCharacters(group, 7, group.size() - 1));
    logLine(QStringLiteral("Group: ") + quotedForLog(name));
    MessageBus::instance().post(Messages::button, {{QStringLiteral("showGroup"), name},
                                                   {QStringLiteral("showButton"), -1}});
}

} // namespace

bool runActionCommand(const QStringList& group, const QString& lower)
{
    // Refuses a group without its closing brace; the helpers rely on this when they drop the last
    // character.
    if (!lower.endsWith(u'}'))
        return false;
    if (lower.startsWith(u"{delay ")) {
        runDelay(group);
        // True means the command was recognised, not that it worked: a delay that isn't a number
        // is still consumed.
        return true;
    }
    if (lower.startsWith(u"{openapp ") || lower.startsWith(u"{openfile ") ||
        lower.startsWith(u"{openfolder ") || lower.startsWith(u"{openwebsite ")) {
        runOpen(group, lower);
        return true;
    }
    if (lower.startsWith(u"{group ")) {
        runGroup(group);
        return true;
    }
    return false;
}
