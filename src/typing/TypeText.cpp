#include "typing/TypeText.h"

#include "platform/InputBlock.h"
#include "platform/Log.h"
#include "platform/Quitting.h"
#include "platform/Services.h"
#include "typing/ActionCommands.h"
#include "typing/BraceGroups.h"
#include "typing/Characters.h"
#include "typing/DateCommand.h"
#include "typing/KeyCommands.h"
#include "typing/Variables.h"

#include <array>

namespace {

// Modifier groups, typed variables and dates type through nested calls. Past this depth the
// rest is skipped, so a variable that contains itself ends instead of exhausting the stack.
constexpr int maxDepth = 32;
// A variable typed again while it is being typed can grow without end ("{Var1}{Var1}" in slot
// 1 doubles the work at every level): what such repeated values walk in one outermost call is
// bounded as well. Texts that do not refer to themselves are never cut.
constexpr qsizetype repeatBudget = 200'000;

int depth = 0;
int repeating = 0;
qsizetype repeatWalked = 0;
bool skipReported = false;

struct DepthGuard
{
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

// False, once per outermost call with a line saying so, when a nested text must be skipped.
bool mayWalkNested(qsizetype characters)
{
    const bool tooDeep = depth >= maxDepth;
    const bool overBudget = !tooDeep && repeating > 0 && repeatWalked + characters > repeatBudget;
    if (!tooDeep && !overBudget) {
        if (repeating > 0)
            repeatWalked += characters;
        return true;
    }
    if (!skipReported) {
        skipReported = true;
        logLine(tooDeep ? QStringLiteral("Typing nested too deeply: the rest is skipped")
                        : QStringLiteral("Typing stopped: nested texts too long, the rest is "
                                         "skipped"));
    }
    return false;
}

// The longest command that is matched whole, "{volumedown}", is shorter than this. A longer
// group can only be a command that takes an argument, so its start alone decides whether the
// whole group need be looked at: a long run of "{" then costs no more than its length.
constexpr qsizetype wholeMatchLength = 13;
constexpr std::array<const char16_t*, 13> argumentCommands = {
    u"{shift ",       u"{ctrl ",  u"{cmd ",     u"{option ",   u"{date",
    u"{time",         u"{delay ", u"{openapp ", u"{openfile ", u"{openfolder ",
    u"{openwebsite ", u"{group ", u"{var",
};

bool mayBeCommand(const QStringList& text, qsizetype from, qsizetype n)
{
    if (text[from + n - 1] != u"}")
        return false;
    if (n <= wholeMatchLength)
        return true;
    const QString head = joinCharacters(text, from, from + wholeMatchLength).toLower();
    for (const char16_t* prefix : argumentCommands) {
        if (head.startsWith(QStringView(prefix)))
            return true;
    }
    return false;
}

bool isCommand(const QStringList& group, const QString& lower, uint64_t flags)
{
    if (runKeyCommand(group, lower, flags))
        return true;
    if (!lower.endsWith(u'}'))
        return false;
    if (lower.startsWith(u"{date") || lower.startsWith(u"{time")) {
        runDateCommand(group, lower.startsWith(u"{date") ? DateKind::date : DateKind::time);
        return true;
    }
    return runActionCommand(group, lower) || runVariableGroup(group, lower);
}

void walk(const QStringList& text, uint64_t flags)
{
    const std::vector<qsizetype> ends = braceGroupEnds(text);
    const qsizetype lastClose = text.lastIndexOf(QStringLiteral("}"));
    qsizetype i = 0;
    while (i < text.size()) {
        // A quit stops the typing where it is: nothing more reaches the focused window.
        if (Quitting::requested())
            return;
        const QString& c = text[i];
        if (c != u"{" || lastClose < i) {
            typePlainCharacter(c, flags);
            ++i;
            continue;
        }
        const qsizetype n = ends[static_cast<size_t>(i)] - i;
        if (mayBeCommand(text, i, n)) {
            const QStringList group = text.mid(i, n);
            if (isCommand(group, group.join(QString()).toLower(), flags)) {
                i += n;
                continue;
            }
        }
        typePlainCharacter(c, flags);
        ++i;
    }
}

} // namespace

RepeatedTextScope::RepeatedTextScope()
{
    ++repeating;
}

RepeatedTextScope::~RepeatedTextScope()
{
    --repeating;
}

void typeText(const QString& text, uint64_t flags)
{
    if (text.isEmpty())
        return;
    const QStringList characters = splitCharacters(text);
    if (depth > 0) {
        if (mayWalkNested(characters.size())) {
            DepthGuard guard;
            walk(characters, flags);
        }
        return;
    }
    repeatWalked = 0;
    skipReported = false;
    // The user's keys count for no trigger until every stroke of the text has come back.
    InputBlock block;
    {
        DepthGuard guard;
        walk(characters, flags);
    }
    if (KeyPoster* poster = services().keyPoster)
        poster->finishTyping();
}
