/*
 * A refused setText still counts in `sets` and leaves `contents` as it was.
 */
#include "support/FakeClipboard.h"

bool FakeClipboard::setText(const QString& text)
{
    ++sets;
    if (refuse)
        return false;
    contents = text;
    return true;
}
