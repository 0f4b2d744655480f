/*
 * Reads typed members out of one JSON record and stops at the first fault. A caller makes a
 * reader, checks isObject(), then asks for one key after another and finds the first fault in
 * error(). Behind the public readers, small converters decide whether a value fits, while
 * readRequired and readOptional add the lookup and the message. Both paths test the stored error
 * before anything else, so after a fault the member readers return false and leave their outputs
 * alone.
 */
#include "model/JsonReader.h"

#include "model/JsonText.h"

bool jsonInteger(const QJsonValue& value, int64_t& out)
{
    if (!value.isDouble())
        return false;
    // Integers are kept exactly by the parser; toInteger() gives the default for a value with a
    // fraction or out of range, so two different defaults tell that case apart.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    // 2.5 gives 0 and 1 and is refused; 7 gives 7 twice and is taken. A real 0 or 1 also passes,
    // as both calls return it.
    if (a != b)
        return false;
    out = a;
    return true;
}

// toObject() gives an empty object for any other kind of value, so without isObject() first, the
// fault would be reported as a missing key. `record` is kept as a pointer and must outlive the
// reader.
JsonReader::JsonReader(const QJsonValue& value, const char* record)
    : m_value(value), m_object(value.toObject()), m_record(record)
{
}

bool JsonReader::isObject()
{
    if (!m_value.isObject())
        return fail(QStringLiteral("The %1 record is not a JSON object.").arg(m_record));
    return true;
}

// Keeps the first description and drops later ones. The constant false lets callers report and
// return in one statement.
bool JsonReader::fail(const QString& description)
{
    if (m_error.isEmpty())
        m_error = description;
    return false;
}

bool JsonReader::wrongType(const char* key, const char* expected)
{
    return fail(QStringLiteral("The value of \"%1\" in the %2 record is not %3.")
                    .arg(QLatin1String(key), QLatin1String(m_record), QLatin1String(expected)));
}

bool JsonReader::present(const char* key, QJsonValue& out) const
{
    const auto it = m_object.constFind(QLatin1String(key));
    // Null counts as absent here, whereas required() reports it as a fault of its own.
    if (it == m_object.constEnd() || it->isNull())
        return false;
    out = *it;
    return true;
}

bool JsonReader::required(const char* key, QJsonValue& out)
{
    if (!m_error.isEmpty())
        return false;
    const auto it = m_object.constFind(QLatin1String(key));
    if (it == m_object.constEnd())
        return fail(QStringLiteral("The %1 record lacks the key \"%2\".")
                        .arg(QLatin1String(m_record), QLatin1String(key)));
    if (it->isNull())
        return fail(QStringLiteral("The key \"%1\" of the %2 record is null.")
                        .arg(QLatin1String(key), QLatin1String(m_record)));
    out = *it;
    return true;
}

// Does its own checks instead of using readRequired, because a value that is no string and a
// string with broken UTF-16 get different messages.
bool JsonReader::text(const char* key, QString& out)
{
    QJsonValue v;
    if (!required(key, v))
        return false;
    if (!v.isString())
        return wrongType(key, "a text");
    out = v.toString();
    // An escaped surrogate without its partner is no character: it could not be written back.
    if (!QStringView(out).isValidUtf16())
        return wrongType(key, "a valid text");
    return true;
}

namespace {

bool asBoolean(const QJsonValue& v, bool& out)
{
    if (!v.isBool())
        return false;
    out = v.toBool();
    return true;
}

bool asArray(const QJsonValue& v, QJsonArray& out)
{
    if (!v.isArray())
        return false;
    out = v.toArray();
    return true;
}

bool asIntList(const QJsonValue& v, QList<int64_t>& out)
{
    if (!v.isArray())
        return false;
    // Collected apart, so a list such as [1, 2.5] is refused without leaving a half-filled `out`.
    QList<int64_t> values;
    for (const QJsonValue& element : v.toArray()) {
        int64_t n = 0;
        if (!jsonInteger(element, n))
            return false;
        values.append(n);
    }
    out = values;
    return true;
}

bool asDate(const QJsonValue& v, QDateTime& out)
{
    // A value that is no string takes the same way out as a string that does not parse.
    const std::optional<QDateTime> date =
        v.isString() ? JsonText::parseIsoDate(v.toString()) : std::nullopt;
    if (!date)
        return false;
    out = *date;
    return true;
}

} // namespace

template <typename T, typename Convert>
bool JsonReader::readRequired(const char* key, T& out, Convert convert, const char* expected)
{
    QJsonValue v;
    if (!required(key, v))
        return false;
    if (!convert(v, out))
        return wrongType(key, expected);
    return true;
}

template <typename T, typename Convert>
bool JsonReader::readOptional(const char* key, T& out, const T& fallback, Convert convert,
                              const char* expected)
{
    // present() does not look at the stored error as required() does. Without this test, a missing
    // key after an earlier fault would return true.
    if (!m_error.isEmpty())
        return false;
    QJsonValue v;
    if (!present(key, v)) {
        out = fallback;
        return true;
    }
    if (!convert(v, out))
        return wrongType(key, expected);
    return true;
}

bool JsonReader::integer(const char* key, int64_t& out)
{
    return readRequired(key, out, jsonInteger, "a 64-bit integer");
}

bool JsonReader::boolean(const char* key, bool& out)
{
    return readRequired(key, out, asBoolean, "true or false");
}

// [[10, 20], [300, 200]] becomes Rect{10, 20, 300, 200}. Fractions and negative numbers pass, as
// just the shape and the number type are checked.
bool JsonReader::rect(const char* key, Rect& out)
{
    QJsonValue v;
    if (!required(key, v))
        return false;
    const QJsonArray outer = v.toArray();
    if (!v.isArray() || outer.size() != 2 || !outer[0].isArray() || !outer[1].isArray())
        return wrongType(key, "a rectangle [[x, y], [width, height]]");
    const QJsonArray origin = outer[0].toArray();
    const QJsonArray size = outer[1].toArray();
    // The sizes are tested before the elements are read, so each index is in range.
    if (origin.size() != 2 || size.size() != 2 || !origin[0].isDouble() || !origin[1].isDouble() ||
        !size[0].isDouble() || !size[1].isDouble())
        return wrongType(key, "a rectangle [[x, y], [width, height]]");
    out = Rect{origin[0].toDouble(), origin[1].toDouble(), size[0].toDouble(), size[1].toDouble()};
    return true;
}

bool JsonReader::array(const char* key, QJsonArray& out)
{
    return readRequired(key, out, asArray, "a list");
}

bool JsonReader::colour(const char* key, int64_t& out, int64_t fallback)
{
    // Answers true with the fallback for a value such as "red", so readRequired sees a success.
    // 1.5 is a number but not whole and is still refused; a missing or null key fails earlier, in
    // required().
    const auto number = [fallback](const QJsonValue& v, int64_t& n) {
        if (!v.isDouble()) {
            n = fallback;
            return true;
        }
        return jsonInteger(v, n);
    };
    return readRequired(key, out, number, "a 64-bit integer");
}

bool JsonReader::optionalInteger(const char* key, int64_t& out, int64_t fallback)
{
    return readOptional(key, out, fallback, jsonInteger, "a 64-bit integer");
}

// Numbers do not stand in for booleans: 0 is refused, not read as false.
bool JsonReader::optionalBoolean(const char* key, bool& out, bool fallback)
{
    return readOptional(key, out, fallback, asBoolean, "true or false");
}

// An empty list is a present value and reads as empty; the fallback is for a missing or null key.
bool JsonReader::optionalIntList(const char* key, QList<int64_t>& out,
                                 const QList<int64_t>& fallback)
{
    return readOptional(key, out, fallback, asIntList, "a list of integers");
}

// A date that is present but does not parse is an error and does not turn into the fallback.
bool JsonReader::optionalDate(const char* key, QDateTime& out, const QDateTime& fallback)
{
    return readOptional(key, out, fallback, asDate, "an ISO 8601 date");
}
