#include "typing/TypeText.h"

#include "platform/Log.h"
#include "platform/Quitting.h"
#include "platform/Services.h"
#include "typing/ActionCommands.h"
#include "typing/BraceGroups.h"
#include "typing/Characters.h"
#include "typing/DateCommand.h"
#include "typing/KeyCommands.h"
#include "typing/Variables.h"

namespace {

// Modifier groups, typed variables and dates type through nested calls. Past this depth the
// rest is skipped, so a variable that contains itself ends instead of exhausting the stack.
constexpr int maxDepth = 32;
// Variables can also refer to themselves more than once ("{Var1}{Var1}" in slot 1), which
// doubles the work at every level; the characters walked in nested calls of one outermost
// call are bounded as well.
constexpr qsizetype nestedBudget = 200'000;

int depth = 0;
qsizetype nestedWalked = 0;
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
    if (!tooDeep && nestedWalked + characters <= nestedBudget) {
        nestedWalked += characters;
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
    qsizetype lastClose = text.lastIndexOf(QStringLiteral("}"));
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
        const qsizetype n = findBraceGroupEnd(text, i);
        const QStringList group = text.mid(i, n);
        const QString lower = group.join(QString()).toLower();
        if (isCommand(group, lower, flags)) {
            i += n;
        } else {
            typePlainCharacter(c, flags);
            ++i;
        }
    }
}

} // namespace

void typeText(const QString& text, uint64_t flags)
{
    if (text.isEmpty())
        return;
    const QStringList characters = splitCharacters(text);
    if (depth == 0) {
        nestedWalked = 0;
        skipReported = false;
    } else if (!mayWalkNested(characters.size())) {
        return;
    }
    {
        DepthGuard guard;
        walk(characters, flags);
    }
    if (depth == 0) {
        if (KeyPoster* poster = services().keyPoster)
            poster->flush();
    }
}
