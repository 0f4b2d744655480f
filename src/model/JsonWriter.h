#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstdint>

// Writes compact JSON straight into UTF-8 bytes: no spaces, no line breaks. Strings escape
// what JSON requires and also U+0085, U+2028 and U+2029, so that one record is one line for
// every reader. The caller keeps the structure well formed.
class JsonWriter
{
public:
    explicit JsonWriter(QByteArray& out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A member name; the next value belongs to it.
    void key(const char* name);
    void string(QStringView text);
    void integer(int64_t value);
    // Only finite numbers: the caller checks.
    void number(double value);
    void boolean(bool value);

private:
    void separate();

    QByteArray& m_out;
    bool m_first = true;
};
