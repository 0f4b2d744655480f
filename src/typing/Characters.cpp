/*
 * Splits text into grapheme clusters, joins ranges of them, and parses and trims command
 * arguments. The pieces keep every code unit in order, so joining the full range restores the
 * text.
 */
#include "typing/Characters.h"

#include <QTextBoundaryFinder>
#include <limits>

QStringList splitCharacters(const QString& text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at 0, so the first step finds the end of the first character; it returns
    // -1 once the end has been passed.
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}

QString joinCharacters(const QStringList& characters, qsizetype from, qsizetype to)
{
    QString out;
    // Both bounds are clamped, so a range that is empty or lies outside the list gives an empty
    // string.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < characters.size(); ++i)
        out += characters[i];
    return out;
}

std::optional<int64_t> parseInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so the most negative value fits.
    int64_t value = 0;
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Checks that the next step stays at or above min without overflowing. For digit 8 the
        // limit is -922337203685477580; that value passes and yields exactly min.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The range has no positive counterpart of min, so negating it would overflow.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    // The bound on start makes a text of nothing but blanks come out empty.
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
