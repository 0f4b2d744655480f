/*
 * Types the current date or time, optionally moved by an offset and written in a given pattern.
 * runDateCommand() splits the argument into pattern and offset, formatMoment() shifts and formats
 * the moment through ICU in the user's locale, and the result goes to typeText(). A shift that
 * can't be made leaves the moment as it was, and a formatter that can't be created gives an empty
 * text.
 */
#include "typing/DateCommand.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "typing/Characters.h"
#include "typing/LogText.h"
#include "typing/TypeText.h"
#include "typing/Variables.h"

#include <limits>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace {

// Both libraries store UTF-16, so the units are copied without conversion.
icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()),
                              static_cast<int32_t>(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    // getBuffer() promises no terminating zero, so the length has to be passed along.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The locale the user formats dates and times in: LC_ALL, then LC_TIME, then LANG.
icu::Locale userLocale()
{
    // The first variable that is set and not empty decides. Encoding and modifier are cut off:
    // "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        const qsizetype cut = value.indexOf('.');
        if (cut >= 0)
            value.truncate(cut);
        const qsizetype at = value.indexOf('@');
        if (at >= 0)
            value.truncate(at);
        if (value == "C" || value == "POSIX")
            return icu::Locale("en_US_POSIX");
        return icu::Locale(value.constData());
    }
    return icu::Locale::getDefault();
}

// now, moved by the offset; now when the calendar cannot add it.
UDate movedMoment(UDate now, DateKind kind, int64_t offset, const icu::Locale& locale)
{
    // ICU takes a 32-bit amount; the cast below would turn a larger offset into a different one.
    if (offset < std::numeric_limits<int32_t>::min() ||
        offset > std::numeric_limits<int32_t>::max())
        return now;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return now;
    calendar->setTime(now, status);
    // Dates move by days and times by minutes. Adding to the calendar's day field, not a fixed 24
    // hours, keeps the time of day across a clock change.
    calendar->add(kind == DateKind::date ? UCAL_DATE : UCAL_MINUTE, static_cast<int32_t>(offset),
                  status);
    const UDate moved = calendar->getTime(status);
    // ICU functions do nothing once status holds a failure, so this one test covers setTime(),
    // add() and getTime().
    return U_FAILURE(status) ? now : moved;
}

} // namespace

QString formatMoment(const QDateTime& now, DateKind kind, const std::optional<QString>& pattern,
                     const std::optional<int64_t>& offset)
{
    const icu::Locale locale = userLocale();
    UDate moment = static_cast<UDate>(now.toMSecsSinceEpoch());
    if (offset)
        moment = movedMoment(moment, kind, *offset, locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format;
    if (pattern) {
        format = std::make_unique<icu::SimpleDateFormat>(toIcu(*pattern), locale, status);
    } else if (kind == DateKind::date) {
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
    } else {
        format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    }
    // The pattern constructor reports failure through status, the two factory functions by
    // returning null; both end here.
    if (U_FAILURE(status) || !format)
        return {};
    icu::UnicodeString out;
    format->format(moment, out);
    return fromIcu(out);
}

void runDateCommand(const QStringList& group, DateKind kind)
{
    // Read once, before variables are substituted, so the time that takes doesn't shift the
    // result.
    const QDateTime now = currentTime();
    std::optional<QString> pattern;
    std::optional<int64_t> offset;
    // Six characters leave no room for an argument, so pattern and offset stay unset and the
    // locale's own format is typed. Otherwise the argument runs from index 6 up to the closing
    // brace.
    if (group.size() != 6) {
        const QString written = joinCharacters(group, 6, group.size() - 1);
        QString argument = written;
        substituteVariables(argument);
        // Values of variables stay out of the log.
        logLine(QStringLiteral("Date String: ") +
                quotedForLog(argument == written ? argument : written));
        if (argument.contains(u',')) {
            // "yyyy-MM-dd,7" gives a pattern and an offset of 7; "HH:mm," gives only a pattern and
            // ",-5" only an offset. Empty pieces are dropped, so a lone comma sets neither, and
            // pieces after the second are ignored.
            const QStringList pieces = argument.split(u',', Qt::SkipEmptyParts);
            if (pieces.size() >= 2) {
                pattern = pieces[0];
                // An offset that parseInteger() refuses, such as one with a blank before it, stays
                // unset and the moment is not moved.
                offset = parseInteger(pieces[1]);
            } else if (pieces.size() == 1) {
                // One piece: the format when it stands before the comma, else the offset.
                if (argument.startsWith(pieces[0]))
                    pattern = pieces[0];
                else
                    offset = parseInteger(pieces[0]);
            }
        } else {
            // Without a comma the whole argument is the pattern, even when it consists of digits.
            pattern = argument;
        }
    }
    typeText(formatMoment(now, kind, pattern, offset), 0);
}
