#include "typing/BraceGroups.h"

#include "typing/Characters.h"

qsizetype findBraceGroupEnd(const QStringList& characters, qsizetype from)
{
    int opened = 0;
    int closed = 0;
    for (qsizetype p = from; p < characters.size(); ++p) {
        const QString& c = characters[p];
        if (c == u"{") {
            ++opened;
        } else if (c == u"}") {
            ++closed;
            if (closed == opened)
                return p + 1 - from;
        }
    }
    return characters.size() - from;
}

qsizetype findBraceGroupStart(const QString& text)
{
    const QStringList characters = splitCharacters(text);
    int opened = 0;
    int closed = 0;
    qsizetype offset = text.size();
    for (qsizetype i = characters.size() - 1; i >= 0; --i) {
        offset -= characters[i].size();
        if (characters[i] == u"}") {
            ++closed;
        } else if (characters[i] == u"{") {
            ++opened;
            if (opened == closed)
                return offset;
        }
    }
    return 0;
}
