/*
 * Encoding goes to Qt; decoding maps four characters at a time through a reverse table built at
 * compile time and gives up at the first one it can't map.
 */
#include "model/Base64.h"

namespace Base64 {
namespace {

struct Table
{
    signed char value[128];
    constexpr Table() : value{}
    {
        for (auto& v : value)
            v = -1;
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            value[int(alphabet[i])] = static_cast<signed char>(i);
    }
};

constexpr Table table;

int sextet(char16_t c)
{
    // The bound keeps non-ASCII characters from indexing past the table. "=" maps to -1 too, so
    // misplaced fill is refused.
    return c < 128 ? table.value[c] : -1;
}

} // namespace

QByteArray encode(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding);
}

std::optional<QByteArray> decodeStrict(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray out(text.size() / 4 * 3, Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        if (last && text[i + 3] == u'=')
            fill = text[i + 2] == u'=' ? 2 : 1;
        // For "TQ==" fill is 2: T is 19 and Q is 16, giving 0x4D0000, so only the byte 0x4D is
        // written.
        uint32_t quantum = 0;
        for (int k = 0; k < 4 - fill; ++k) {
            const int v = sextet(text[i + k].unicode());
            if (v < 0)
                return std::nullopt;
            quantum |= uint32_t(v) << (18 - 6 * k);
        }
        *o++ = char(quantum >> 16);
        if (fill < 2)
            *o++ = char((quantum >> 8) & 0xFF);
        if (fill < 1)
            *o++ = char(quantum & 0xFF);
    }
    // The buffer was sized as if there were no fill; this drops the unused bytes.
    out.truncate(o - out.constData());
    return out;
}

} // namespace Base64
