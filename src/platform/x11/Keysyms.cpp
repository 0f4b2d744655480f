/*
 * Converts keysyms to the text they type and characters to keysyms through xkbcommon, without
 * keeping state.
 */
#include "platform/x11/Keysyms.h"

#include <xkbcommon/xkbcommon.h>

namespace Keysyms {

QString text(uint32_t keysym)
{
    char buffer[16] = {};
    const int size = xkb_keysym_to_utf8(keysym, buffer, sizeof buffer);
    // The size counts the terminating zero, so 1 means an empty string; 0 and -1 report failure.
    if (size <= 1)
        return QString();
    const QString result = QString::fromUtf8(buffer);
    if (result.isEmpty() || result.at(0).category() == QChar::Other_Control)
        return QString();
    return result;
}

uint32_t fromCharacter(char32_t character)
{
    return xkb_utf32_to_keysym(character);
}

} // namespace Keysyms
