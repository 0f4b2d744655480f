/*
 * Translates key events into packed key combinations and packed combinations into display text. An
 * event passes through modifierSetOf and keysymOf, whose results shortKeyPress turns into an
 * effect with the text and number to store. Capture and display share one prefix table, which
 * fixes the order of the modifier names. No function here changes editShortKey; that is left to
 * the caller.
 */
#include "editor/ShortKey.h"

#include "platform/x11/Keysyms.h"
#include "typing/KeyTables.h"

#include <QKeyEvent>

int64_t editShortKey = 0;

namespace {

constexpr unsigned xLockMask = 0x2;

struct Prefix
{
    int64_t packedBit;
    int modifierBit;
    const char* text;
};

constexpr Prefix prefixes[] = {
    {PackedKey::shift, ModifierSet::shift, "Shift-"},
    {PackedKey::control, ModifierSet::control, "Control-"},
    {PackedKey::option, ModifierSet::option, "Option-"},
    {PackedKey::command, ModifierSet::command, "Command-"},
};

bool isLetter(const QString& text)
{
    // Decoding to code points first means a letter stored as a surrogate pair is tested as one
    // character, not as two halves.
    const QList<uint> codePoints = text.toUcs4();
    return !codePoints.isEmpty() && QChar::isLetter(char32_t(codePoints.first()));
}

} // namespace

QString shortKeyText(int64_t packed)
{
    if (packed == 0)
        return QString();
    QString text;
    for (const Prefix& p : prefixes) {
        if (packed & p.packedBit)
            text += QLatin1String(p.text);
    }
    // The mask drops the modifier bits, so 0x305 gives key code 5 after "Shift-Control-". Codes
    // run up to 255, hence the bounds check before the table is read.
    const int64_t keyCode = packed & 0xFF;
    const QString character = keyCode < int64_t(keyboardLayoutTable[0].size())
                                  ? keyboardLayoutTable[0][keyCode]
                                  : QString();
    return text + (character.isEmpty() ? QStringLiteral("?") : character);
}

ShortKeyPress shortKeyPress(int modifiers, uint32_t keysym)
{
    ShortKeyPress press;
    const QString characters = Keysyms::text(keysym);
    // Shift alone (2) and Caps Lock alone (1) stay below the limit, while together they make 3 and
    // Control alone makes 4. Anything that is not a letter goes on to the checks below, whatever
    // modifiers are held.
    if (modifiers >= 3 && isLetter(characters)) {
        const char32_t codePoint = char32_t(characters.toUcs4().first());
        const QString first = QString::fromUcs4(&codePoint, 1);
        const int keyCode = keyData(first).keyCode();
        // A character the layout read at start-up does not hold (another input source since)
        // has no key code to pack.
        if (keyCode < 0)
            return press;
        for (const Prefix& p : prefixes) {
            if (modifiers & p.modifierBit) {
                press.display += QLatin1String(p.text);
                // Each bit is added at most once to a number that starts at 0, so adding works
                // like setting bits: Shift with Control (2 + 4) gives 0x300. Caps Lock has no row
                // in the table and is not packed.
                press.packed += p.packedBit;
            }
        }
        // Caps Lock gives capitals also with Shift held, where X gives the lower case back.
        press.display += (modifiers & ModifierSet::capsLock) ? characters.toUpper() : characters;
        press.packed += keyCode;
        press.effect = ShortKeyPress::Effect::Captured;
        return press;
    }
    if (keysym == Keysyms::backSpace) {
        press.effect = ShortKeyPress::Effect::Cleared;
        return press;
    }
    if (keysym == Keysyms::tab || keysym == Keysyms::isoLeftTab || keysym == Keysyms::keypadTab)
        press.effect = ShortKeyPress::Effect::NextField;
    return press;
}

int modifierSetOf(const QKeyEvent& event)
{
    int set = 0;
    // Qt's modifier flags have no value for Caps Lock, so it is read from the native state.
    if (event.nativeModifiers() & xLockMask)
        set |= ModifierSet::capsLock;
    const Qt::KeyboardModifiers held = event.modifiers();
    if (held & Qt::ShiftModifier)
        set |= ModifierSet::shift;
    if (held & Qt::ControlModifier)
        set |= ModifierSet::control;
    if (held & Qt::AltModifier)
        set |= ModifierSet::option;
    if (held & Qt::MetaModifier)
        set |= ModifierSet::command;
    return set;
}

uint32_t keysymOf(const QKeyEvent& event)
{
    if (event.nativeVirtualKey() != 0)
        return event.nativeVirtualKey();
    switch (event.key()) {
    case Qt::Key_Backspace:
        return Keysyms::backSpace;
    case Qt::Key_Tab:
        return Keysyms::tab;
    case Qt::Key_Backtab:
        return Keysyms::isoLeftTab;
    default:
        break;
    }
    // A key that yields no text gives 0 here.
    const QList<uint> codePoints = event.text().toUcs4();
    return codePoints.isEmpty() ? 0 : Keysyms::fromCharacter(char32_t(codePoints.first()));
}
