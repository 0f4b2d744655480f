/*
 * Keeps the text variables and carries out the commands that type, assign, ask for or exchange
 * them with the clipboard. runVariableGroup() strips the braces, and runVarCommand() lets
 * parseVarNumber() find the slot and acts on what follows the number. With nothing after it, the
 * value goes back through typeText(), so commands inside a value run too and may reach the same
 * slot again; the per-slot counts detect that. Assigned texts, questions and default answers pass
 * through substituteVariables() first. The slots are shared state without a lock.
 */
#include "typing/Variables.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "typing/Characters.h"
#include "typing/LogText.h"
#include "typing/TypeText.h"

#include <optional>

namespace {

std::function<bool()>& windowCheck()
{
    static std::function<bool()> check;
    return check;
}

// Wider than asciiDigit(): it also accepts digits of other scripts and fractions. parseVarNumber()
// answers -1 for those and leaves `index` as the caller set it.
bool isNumeric(const QString& character)
{
    const QList<uint> ucs = character.toUcs4();
    return !ucs.isEmpty() && QChar::isNumber(ucs[0]);
}

int asciiDigit(const QString& character)
{
    if (character.size() != 1 || character[0] < u'0' || character[0] > u'9')
        return -1;
    return character[0].unicode() - u'0';
}

void flushKeys()
{
    if (KeyPoster* poster = services().keyPoster)
        poster->flush();
}

// How many times each slot is being typed right now (nested).
std::array<int, 100>& slotsBeingTyped()
{
    static std::array<int, 100> counts{};
    return counts;
}

// Marks a slot as being typed for the lifetime of the object. It counts rather than flags, so the
// end of an inner typing does not clear the mark of the outer one.
struct SlotTyping
{
    explicit SlotTyping(size_t slot) : slot(slot) { ++slotsBeingTyped()[slot]; }
    ~SlotTyping() { --slotsBeingTyped()[slot]; }
    size_t slot;
};

} // namespace

std::array<QString, 100>& variables()
{
    static std::array<QString, 100> values;
    return values;
}

qsizetype parseVarNumber(const QStringList& text, int& index)
{
    qsizetype k;
    // Two digits are tried before one: "var12=x" gives slot 12 and 5, the position of "=". "var=x"
    // has no number and means slot 0, with 3 returned.
    if (text.size() >= 5 && isNumeric(text[3]) && isNumeric(text[4])) {
        const int tens = asciiDigit(text[3]);
        const int ones = asciiDigit(text[4]);
        if (tens >= 0 && ones >= 0) {
            index = tens * 10 + ones;
            k = 5;
        } else {
            k = -1;
        }
    } else if (text.size() < 4) {
        index = 0;
        k = 3;
    } else if (isNumeric(text[3])) {
        const int digit = asciiDigit(text[3]);
        if (digit >= 0) {
            index = digit;
            k = 4;
        } else {
            k = -1;
        }
    } else {
        index = 0;
        k = 3;
    }
    // "var7" sets `index` to 7 but returns -1, as position 4 is past its end. Callers therefore
    // use the slot even when the result is -1.
    return k < text.size() ? k : -1;
}

void substituteVariables(QString& text)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(QStringLiteral("{var"), from, Qt::CaseInsensitive);
        if (start < 0)
            return;
        const qsizetype end = text.indexOf(u'}', start + 4);
        if (end < 0)
            return;
        int slot = 0;
        // The braces are cut off because parseVarNumber() expects the number at position 3. Its
        // result is ignored, so "{Var3 x}" is replaced by the value of slot 3 as well.
        parseVarNumber(splitCharacters(text.mid(start + 1, end - start - 1)), slot);
        const QString value = variables()[static_cast<size_t>(slot)];
        text.replace(start, end - start + 1, value);
        // Going on behind the inserted value also guarantees an end: a slot 1 holding "{Var1}"
        // would otherwise be replaced by itself forever.
        from = start + value.size();
    }
}

bool runVariableGroup(const QStringList& group, const QString& lower)
{
    if (!lower.startsWith(u"{var") || !lower.endsWith(u'}'))
        return false;
    runVarCommand(group.mid(1, group.size() - 2));
    return true;
}

void runVarCommand(const QStringList& command)
{
    int slot = 0;
    const qsizetype r = parseVarNumber(command, slot);
    QString& value = variables()[static_cast<size_t>(slot)];
    if (r < 0) {
        // A copy: typing may change the slot.
        const QString text = value;
        VariableTextScope scope;
        const size_t typed = static_cast<size_t>(slot);
        // Typed again inside its own typing: the value refers to itself.
        std::optional<RepeatedTextScope> repeated;
        // This must be asked before SlotTyping raises the count, or even the first typing of a
        // slot would count as repeated.
        if (slotsBeingTyped()[typed] > 0)
            repeated.emplace();
        SlotTyping typing(typed);
        typeText(text, 0);
        return;
    }
    // A rest that is no assignment, getclip or setclip does nothing: "{Var1x}" leaves the slot
    // alone and types nothing.
    const QString rest = joinCharacters(command, r, command.size()).trimmed();
    if (rest.startsWith(u'=')) {
        const QString v = rest.mid(1).trimmed();
        if (v.startsWith(u'?')) {
            const QString q = v.mid(1).trimmed();
            // Split at the first bar and before substitution, so later bars belong to the answer
            // and a bar inside a variable's value does not move the split.
            const qsizetype bar = q.indexOf(u'|');
            QString question = bar < 0 ? q : q.left(bar);
            QString answer = bar < 0 ? QString() : q.mid(bar + 1);
            substituteVariables(question);
            substituteVariables(answer);
            value = askVariableValue(question, answer);
            return;
        }
        QString assigned = rest;
        substituteVariables(assigned);
        // Only the "=" is removed. "{Var1= a }" stores " a": the trailing blank went with the trim
        // of `rest`, the leading one stays.
        value = assigned.mid(1);
    } else if (rest.startsWith(u"getclip", Qt::CaseInsensitive)) {
        // Let a copy typed just before reach the clipboard.
        flushKeys();
        if (Sleeper* sleeper = services().sleeper)
            sleeper->sleepMs(50);
        // Without a clipboard the slot is emptied, not left as it was.
        value = services().clipboard ? services().clipboard->text() : QString();
    } else if (rest.startsWith(u"setclip", Qt::CaseInsensitive)) {
        setClipboard(value);
    }
}

void setVariableInputWindowCheck(std::function<bool()> check)
{
    windowCheck() = std::move(check);
}

QString askVariableValue(const QString& question, const QString& defaultValue)
{
    Dialogs* dialogs = services().dialogs;
    // The check comes last because it may bring the main window to the front, which is pointless
    // without a dialog service.
    if (!dialogs || !windowCheck() || !windowCheck()())
        return {};
    // The user types into the dialog with the keyboard as they left it.
    if (KeyPoster* poster = services().keyPoster)
        poster->finishTyping();
    Dialogs::TextPrompt prompt;
    prompt.windowTitle = QStringLiteral("Variable input");
    prompt.message = question;
    prompt.defaultText = defaultValue;
    prompt.placeholder = QStringLiteral("Enter value");
    prompt.acceptLabel = QStringLiteral("OK");
    prompt.cancelLabel = QStringLiteral("Cancel");
    // A cancelled prompt gives the empty text, which runVarCommand() stores, so cancelling clears
    // the slot's old value.
    return dialogs->askText(prompt).value_or(QString());
}

void setClipboard(const QString& text)
{
    Clipboard* clipboard = services().clipboard;
    // A missing clipboard is reported in the same way as a failed write.
    if (clipboard && clipboard->setText(text))
        logLine(
            QStringLiteral("Successfully set clipboard contents (%1 characters)").arg(text.size()));
    else
        logLine(QStringLiteral("Failed to set clipboard contents."));
}
