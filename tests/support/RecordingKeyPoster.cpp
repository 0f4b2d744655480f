/*
 * Appends each key stroke to a list, then hands the stored entry to the callback if one is set.
 */
#include "support/RecordingKeyPoster.h"

void RecordingKeyPoster::postKeyStroke(uint16_t keyCode, uint64_t flags)
{
    strokes.append({keyCode, flags});
    if (onStroke)
        onStroke(strokes.back());
}

void PrintTo(const RecordingKeyPoster::Stroke& s, std::ostream* os)
{
    *os << "{" << s.keyCode << ", 0x" << std::hex << s.flags << std::dec << "}";
}
