/*
 * Matches braces in two directions: forwards with a stack, for all groups at once, and backwards
 * with two counters, for the group that ends a text. The first answers in character positions, the
 * second in UTF-16 offsets.
 */
#include "typing/BraceGroups.h"

#include "typing/Characters.h"

std::vector<qsizetype> braceGroupEnds(const QStringList& characters)
{
    std::vector<qsizetype> ends(static_cast<size_t>(characters.size()), characters.size());
    std::vector<qsizetype> open;
    for (qsizetype p = 0; p < characters.size(); ++p) {
        if (characters[p] == u"{") {
            open.push_back(p);
        } else if (characters[p] == u"}" && !open.empty()) {
            // In "{a{b}c}" the inner "{" at 2 gets 5 and the outer one at 0 gets 7.
            ends[static_cast<size_t>(open.back())] = p + 1;
            open.pop_back();
        }
    }
    return ends;
}

qsizetype findBraceGroupStart(const QString& text)
{
    const QStringList characters = splitCharacters(text);
    int opened = 0;
    int closed = 0;
    qsizetype offset = text.size();
    for (qsizetype i = characters.size() - 1; i >= 0; --i) {
        // Lowered before the tests, so it marks the start of the current character however many
        // units that has.
        offset -= characters[i].size();
        if (characters[i] == u"}") {
            ++closed;
        } else if (characters[i] == u"{") {
            ++opened;
            // In "x{a{b}}" the counts are 1 and 2 at the inner "{", then 2 and 2 at offset 1.
            if (opened == closed)
                return offset;
        }
    }
    return 0;
}
