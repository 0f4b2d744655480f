#pragma once

#include "model/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The text form shared by every record: compact JSON on one line, ISO 8601 dates in UTC.
namespace JsonText {

// One object as compact UTF-8 JSON. U+0085, U+2028 and U+2029 are written as escapes, so the
// output holds no character that any reader could take for a line break.
QByteArray compact(const QJsonObject& object);

// Parses one JSON object from UTF-8 bytes; anything else (another value, trailing text, bytes
// that are not UTF-8) is an error.
Expected<QJsonObject> parseObject(const QByteArray& utf8);

// "yyyy-MM-ddTHH:mm:ssZ" in UTC; the fraction of the second is dropped.
QString isoDate(const QDateTime& dateTime);
// Internet date-time without fraction: "Z" or a "+hh:mm"/"-hh:mm" offset.
std::optional<QDateTime> parseIsoDate(const QString& text);

} // namespace JsonText
