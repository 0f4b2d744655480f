/*
 * Turns key commands and plain characters into strokes for services().keyPoster; without a poster
 * the strokes are dropped. runKeyCommand() tries a brace group against the fixed names, then the
 * numbered function and keypad keys, then the modifier groups. Named and numbered keys post a code
 * straight from the tables here, while a modifier group hands its contents back to typeText(),
 * which is how groups nest. typePlainCharacter() goes through keyData() instead, so it depends on
 * the layout table having been built.
 */
#include "typing/KeyCommands.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "typing/Characters.h"
#include "typing/KeyTables.h"
#include "typing/LogText.h"
#include "typing/TypeText.h"

namespace {

// The name is compared with the lower-cased group, so an entry containing a capital would never
// match. The same holds for ModifierGroup's prefix.
struct NamedKey
{
    const char16_t* name;
    uint16_t keyCode;
};

constexpr NamedKey namedKeys[] = {
    {u"{enter}", 36},   {u"{tab}", 48},      {u"{delete}", 51},     {u"{up}", 126},
    {u"{down}", 125},   {u"{left}", 123},    {u"{right}", 124},     {u"{end}", 119},
    {u"{escape}", 53},  {u"{home}", 115},    {u"{mute}", 74},       {u"{pagedown}", 121},
    {u"{pageup}", 116}, {u"{volumeup}", 72}, {u"{volumedown}", 73},
};

// Indexed by the function key's number; entry 0 is never used.
constexpr uint16_t functionKeyCodes[21] = {0,   122, 120, 99,  118, 96,  97, 98, 100, 101, 109,
                                           103, 111, 105, 107, 113, 106, 64, 79, 80,  90};
// Indexed by the digit. The codes have a gap: 7 gives 89 but 8 gives 91, because 90 is already F20
// above.
constexpr uint16_t keypadKeyCodes[10] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};

struct ModifierGroup
{
    const char16_t* prefix;
    uint64_t flag;
    const char16_t* label;
};

constexpr ModifierGroup modifierGroups[] = {
    {u"{shift ", KeyFlags::shift, u"Shift String: "},
    {u"{ctrl ", KeyFlags::control, u"Ctrl String: "},
    {u"{cmd ", KeyFlags::command, u"Command String: "},
    {u"{option ", KeyFlags::option, u"Option String: "},
};

// The number N of "{<word>N}" when the text is exactly that, with N in [low, high].
int numberedKey(const QString& lower, QStringView word, int low, int high)
{
    if (!lower.startsWith(word) || !lower.endsWith(u'}'))
        return -1;
    // For "{f12}" and the word "{f" this takes 5 - 2 - 1 = 2 characters from position 2, "12".
    // "{f}" leaves nothing and "{f05}" has a leading zero, so both give -1.
    const QString digits = lower.mid(word.size(), lower.size() - word.size() - 1);
    if (digits.isEmpty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == u'0'))
        return -1;
    // toInt() alone would also accept a sign, as in "{f+5}".
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    const int n = digits.toInt();
    return n >= low && n <= high ? n : -1;
}

bool isSpaceLike(const QString& character)
{
    if (character.isEmpty())
        return false;
    for (QChar c : character) {
        if (c.category() != QChar::Separator_Space)
            return false;
    }
    return true;
}

bool isLineBreak(const QString& character)
{
    return character == u"\n" || character == u"\r\n" || character == u"\u2028" ||
           character == u"\u2029";
}

} // namespace

void postKeyStroke(uint16_t keyCode, uint64_t flags)
{
    if (KeyPoster* poster = services().keyPoster)
        poster->postKeyStroke(keyCode, flags);
}

void typePlainCharacter(const QString& character, uint64_t flags)
{
    KeyData data = keyData(character);
    if (data.keyCode() < 0 && isSpaceLike(character))
        data = keyData(QStringLiteral(" "));
    else if (data.keyCode() < 0 && isLineBreak(character))
        data = keyData(QStringLiteral("\r"));
    if (data.keyCode() < 0)
        return;
    postKeyStroke(static_cast<uint16_t>(data.keyCode()), data.flags() | flags);
}

bool runKeyCommand(const QStringList& group, const QString& lower, uint64_t flags)
{
    for (const NamedKey& key : namedKeys) {
        if (lower == QStringView(key.name)) {
            postKeyStroke(key.keyCode, flags);
            return true;
        }
    }
    if (const int n = numberedKey(lower, u"{f", 1, 20); n > 0) {
        logLine(QStringLiteral("Function Key code %1").arg(functionKeyCodes[n]));
        postKeyStroke(functionKeyCodes[n], flags);
        return true;
    }
    if (const int n = numberedKey(lower, u"{keypad", 0, 9); n >= 0) {
        logLine(QStringLiteral("Keypad Key code %1").arg(keypadKeyCodes[n]));
        postKeyStroke(keypadKeyCodes[n], flags);
        return true;
    }
    for (const ModifierGroup& m : modifierGroups) {
        const QStringView prefix(m.prefix);
        if (lower.startsWith(prefix) && lower.endsWith(u'}')) {
            // "{Shift ab}" has 10 characters and a prefix of 7, so characters 7 and 8 are taken,
            // "ab", without the closing brace.
            const QString inner = joinCharacters(group, prefix.size(), group.size() - 1);
            logLine(QStringView(m.label).toString() + quotedForLog(inner));
            // Only this group's flag is passed on, not `flags`: a modifier group nested in another
            // types with its own modifier alone.
            typeText(inner, m.flag);
            return true;
        }
    }
    return false;
}
