/*
 * Rewrites the line breaks and tabs of a text as brace commands, and finds brace groups for
 * deletion and colouring. Both brace scans walk user-perceived characters, so a brace with a
 * combining mark on it is not counted as a brace. Positions go back to the callers as UTF-16
 * indexes. The functions keep no state between calls.
 */
#include "editor/BraceEditing.h"

#include "typing/BraceGroups.h"

#include <QTextBoundaryFinder>

namespace {

// The user-perceived characters of a text with their UTF-16 positions.
struct Grapheme
{
    qsizetype start;
    qsizetype length;
    QStringView text;
};

QList<Grapheme> graphemes(const QString& text)
{
    QList<Grapheme> list;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at 0 and each step ends one character; it gives -1 past the end, so an
    // empty text gives an empty list.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        list.append({start, end - start, QStringView(text).mid(start, end - start)});
        start = end;
    }
    return list;
}

} // namespace

bool isRewrittenCharacter(QChar c)
{
    return c == u'\n' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

QString rewriteLineBreaks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // The tab must be tested first, because isRewrittenCharacter() is true for it too. A
        // carriage return is not rewritten: "a", CR, LF, "b" becomes "a", CR, "{Enter}b".
        if (c == u'\t')
            result += tabCommand;
        else if (isRewrittenCharacter(c))
            result += enterCommand;
        else
            result += c;
    }
    return result;
}

std::optional<qsizetype> braceDeletionStart(const QString& before)
{
    if (!before.endsWith(u'}') || !before.contains(u'{'))
        return std::nullopt;
    const qsizetype start = findBraceGroupStart(before);
    // The scan gives the start of the text also when nothing balances: make sure a group opens
    // there and closes at the caret.
    int depth = 0;
    bool closedEarly = false;
    const QList<Grapheme> characters = graphemes(before.mid(start));
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i].text == u"{")
            ++depth;
        else if (characters[i].text == u"}")
            --depth;
        // The depth may reach 0 at the last character only. In "{a}}" scanned from 0 it is back at
        // 0 on the first "}", so the last one closes nothing and there is no group to delete.
        if (depth <= 0 && i + 1 < characters.size())
            closedEarly = true;
    }
    if (characters.isEmpty() || characters.first().text != u"{" || depth != 0 || closedEarly)
        return std::nullopt;
    return start;
}

QList<BraceColourRun> braceColourRuns(const QString& text, int colourCount)
{
    QList<BraceColourRun> runs;
    if (colourCount <= 0)
        return runs;
    constexpr int none = -2, error = -1;
    const QList<Grapheme> characters = graphemes(text);
    QList<int> colours(characters.size(), none);
    QList<qsizetype> open; // indexes of the "{" not closed yet
    // With four colours "{a{b}}" gives the runs (0, 2, colour 0), (2, 3, colour 1) and (5, 1,
    // colour 0).
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const qsizetype depth = open.size();
        if (characters[i].text == u"{") {
            colours[i] = int(depth % colourCount);
            open.append(i);
        } else if (characters[i].text == u"}") {
            if (depth == 0) {
                colours[i] = error;
            } else {
                open.removeLast();
                // `depth` was read before the removal, so depth - 1 is the value the matching "{"
                // was coloured with.
                colours[i] = int((depth - 1) % colourCount);
            }
        } else if (depth > 0) {
            colours[i] = int((depth - 1) % colourCount);
        }
    }
    // Only the unclosed brace itself turns to the error colour; the text behind it keeps the
    // colour of its depth.
    for (qsizetype i : std::as_const(open))
        colours[i] = error;

    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (colours[i] == none)
            continue;
        // The position test keeps groups with plain text between them apart: "{a} {b}" gives two
        // runs of colour 0, at 0 and at 4.
        if (!runs.isEmpty() && runs.last().colour == colours[i] &&
            runs.last().start + runs.last().length == characters[i].start) {
            runs.last().length += characters[i].length;
        } else {
            runs.append({characters[i].start, characters[i].length, colours[i]});
        }
    }
    return runs;
}
