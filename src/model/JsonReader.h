#pragma once

#include "model/Records.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>

// Reads the members of one record object. Each reader returns false on the first broken rule
// and keeps its description; later calls then do nothing.
class JsonReader
{
public:
    JsonReader(const QJsonValue& value, const char* record);

    bool isObject();
    bool text(const char* key, QString& out);
    bool integer(const char* key, int64_t& out);
    bool boolean(const char* key, bool& out);
    bool rect(const char* key, Rect& out);
    bool array(const char* key, QJsonArray& out);
    // A colour number: required, but a value that is not a number reads as the fallback.
    bool colour(const char* key, int64_t& out, int64_t fallback);
    // Missing or null keys read as the fallback; a present value must have the right type.
    bool optionalInteger(const char* key, int64_t& out, int64_t fallback);
    bool optionalBoolean(const char* key, bool& out, bool fallback);
    bool optionalIntList(const char* key, QList<int64_t>& out, const QList<int64_t>& fallback);
    bool optionalDate(const char* key, QDateTime& out, const QDateTime& fallback);

    const QString& error() const { return m_error; }

private:
    // The member's value when it is present and not null; otherwise reports it.
    bool required(const char* key, QJsonValue& out);
    bool present(const char* key, QJsonValue& out) const;
    bool fail(const QString& description);
    bool wrongType(const char* key, const char* expected);
    // A required member, or one that reads as `fallback` when missing or null, converted by
    // `convert`; a value it refuses is reported as not being `expected`.
    template <typename T, typename Convert>
    bool readRequired(const char* key, T& out, Convert convert, const char* expected);
    template <typename T, typename Convert>
    bool readOptional(const char* key, T& out, const T& fallback, Convert convert,
                      const char* expected);

    QJsonValue m_value;
    QJsonObject m_object;
    const char* m_record;
    QString m_error;
};

// A JSON number read as a 64-bit integer: only whole values that fit.
bool jsonInteger(const QJsonValue& value, int64_t& out);
