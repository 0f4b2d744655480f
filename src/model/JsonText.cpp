/*
 * Turns record text into JSON objects, and dates into text and back, with bad input reported
 * through the return value. The year helpers sit on both date paths because QDate has no year 0.
 * Writing clamps to the years 0000 to 9999, the range the reader's four-digit pattern can express,
 * so a written date can be read back.
 */
#include "model/JsonText.h"

#include "model/Records.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace JsonText {

Expected<QJsonObject> parseObject(const QByteArray& utf8)
{
    // Checked before parsing so that bad bytes get their own message.
    if (!utf8.isValidUtf8())
        return unexpected(QStringLiteral("The record is not UTF-8 text."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError)
        return unexpected(QStringLiteral("The record is not valid JSON (%1 at offset %2).")
                              .arg(error.errorString())
                              .arg(error.offset));
    if (!document.isObject())
        return unexpected(QStringLiteral("The record is not a JSON object."));
    return document.object();
}

namespace {

// ISO 8601 counts a year 0000 (1 BC); QDate has no year 0 and calls that year -1.
int isoYear(const QDate& date)
{
    return date.year() < 0 ? date.year() + 1 : date.year();
}

QDate fromIsoYear(int year, int month, int day)
{
    return QDate(year == 0 ? -1 : year, month, day);
}

const QDateTime& earliestWritten()
{
    static const QDateTime limit(fromIsoYear(0, 1, 1), QTime(0, 0), Qt::UTC);
    return limit;
}

const QDateTime& latestWritten()
{
    static const QDateTime limit(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    return limit;
}

} // namespace

QString isoDate(const QDateTime& dateTime)
{
    // Only four-digit years read back; a date beyond them (one read with an offset that moves
    // it past a limit) is written as the limit.
    QDateTime utc = dateTime.isValid() ? dateTime.toUTC() : distantPast();
    // For example, 0000-01-01T00:00:00+01:00 is read as 23:00 of the day before, in QDate's year
    // -2, and is written as 0000-01-01T00:00:00Z.
    if (utc < earliestWritten())
        utc = earliestWritten();
    else if (utc > latestWritten())
        utc = latestWritten();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", isoYear(d), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

std::optional<QDateTime> parseIsoDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date =
        fromIsoYear(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern only counts digits, so month 13, 30 February, hour 24 and second 60 are refused
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    // An empty capture 7 means the offset form matched, and captures 8 to 10 hold sign, hours and
    // minutes.
    if (m.captured(7).isEmpty()) {
        const int hours = m.captured(9).toInt();
        const int minutes = m.captured(10).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds =
            (hours * 60 + minutes) * 60 * (m.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    // The clock reading is first labelled UTC and then moved by the offset: 10:00:00+02:00 gives
    // 7200 seconds and ends as 08:00:00 UTC.
    const QDateTime local(date, time, Qt::UTC);
    return local.addSecs(-offsetSeconds);
}

} // namespace JsonText
