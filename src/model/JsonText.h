#pragma once

#include "model/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Parsing of record text and the date form shared by every record: ISO 8601 in UTC.
namespace JsonText {

// Parses one JSON object from UTF-8 bytes; anything else (another value, trailing text, bytes
// that are not UTF-8) is an error.
Expected<QJsonObject> parseObject(const QByteArray& utf8);

// "yyyy-MM-ddTHH:mm:ssZ" in UTC; the fraction of the second is dropped.
QString isoDate(const QDateTime& dateTime);
// Internet date-time without fraction: "Z" or a "+hh:mm"/"-hh:mm" offset.
std::optional<QDateTime> parseIsoDate(const QString& text);

} // namespace JsonText
