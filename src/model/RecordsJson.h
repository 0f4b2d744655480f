#pragma once

#include "model/Expected.h"
#include "model/Records.h"

#include <QJsonValue>

// The JSON form of the records: one member per field under the field's name.
namespace RecordsJson {

// Writers: one compact line of UTF-8 JSON per record. A group fails only when a frame holds a
// number that is not finite.
QByteArray buttonLine(const ButtonData& button);
Expected<QByteArray> groupLine(const GroupData& group);
QByteArray settingsLine(const SettingsData& settings);

// Readers: members in any order, unknown members ignored, the fallbacks of each record applied;
// the first broken rule fails the whole record.
Expected<ButtonData> buttonFromJson(const QJsonValue& value);
Expected<GroupData> groupFromJson(const QJsonValue& value);
Expected<SettingsData> settingsFromJson(const QJsonValue& value);

Expected<GroupData> groupFromLine(const QByteArray& utf8);
Expected<SettingsData> settingsFromLine(const QByteArray& utf8);

} // namespace RecordsJson
