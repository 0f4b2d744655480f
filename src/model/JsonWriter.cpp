/*
 * Appends JSON tokens to the caller's byte array and places the commas with a single flag,
 * m_first, instead of a stack. Each value and key calls separate() first, which writes a comma
 * unless the flag is set. Opening a container or writing a key sets the flag; closing a container
 * clears it, since the closed container is itself a value of its parent. So {"a":[1,2]} gets its
 * one comma before the 2.
 */
#include "model/JsonWriter.h"

#include <QLocale>

void JsonWriter::separate()
{
    if (!m_first)
        m_out.append(',');
    m_first = false;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_first = true;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_first = false;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_first = true;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_first = false;
}

// The name is copied without escaping, so it must not contain quotes, backslashes or control
// characters.
void JsonWriter::key(const char* name)
{
    separate();
    m_out.append('"');
    m_out.append(name);
    m_out.append("\":");
    m_first = true; // the value follows without a comma
}

void JsonWriter::string(QStringView text)
{
    separate();
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    m_out.append('"');
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    const char* run = p;
    // Bytes that need no escape are copied in whole runs; run marks the first byte not yet
    // written.
    const auto flush = [&](const char* upTo) { m_out.append(run, upTo - run); };
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const char* escape = nullptr;
        int skip = 0;
        char unicode[7] = {'\\', 'u', '0', '0', 0, 0, 0};
        if (c == '"')
            escape = "\\\"";
        else if (c == '\\')
            escape = "\\\\";
        else if (c == '\n')
            escape = "\\n";
        else if (c == '\r')
            escape = "\\r";
        else if (c == '\t')
            escape = "\\t";
        else if (c < 0x20) {
            unicode[4] = hex[c >> 4];
            unicode[5] = hex[c & 15];
            escape = unicode;
        } else if (c == 0xC2 && p + 1 < end && static_cast<unsigned char>(p[1]) == 0x85) {
            escape = "\\u0085";
            skip = 1;
        } else if (c == 0xE2 && p + 2 < end && static_cast<unsigned char>(p[1]) == 0x80 &&
                   (static_cast<unsigned char>(p[2]) == 0xA8 ||
                    static_cast<unsigned char>(p[2]) == 0xA9)) {
            escape = static_cast<unsigned char>(p[2]) == 0xA8 ? "\\u2028" : "\\u2029";
            skip = 2;
        }
        if (!escape)
            continue;
        flush(p);
        m_out.append(escape);
        // Steps over the remaining bytes of a multi-byte character, so that the next run starts
        // after it.
        p += skip;
        run = p + 1;
    }
    flush(end);
    m_out.append('"');
}

void JsonWriter::integer(int64_t value)
{
    separate();
    m_out.append(QByteArray::number(qlonglong(value)));
}

void JsonWriter::number(double value)
{
    separate();
    // The shortest digits that still read back as the same double.
    m_out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
}
