#include "model/Base64.h"

namespace Base64 {
namespace {

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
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
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        if (last && text[i + 3] == u'=')
            fill = text[i + 2] == u'=' ? 2 : 1;
        uint32_t quantum = 0;
        for (int k = 0; k < 4 - fill; ++k) {
            const int v = sextet(text[i + k].unicode());
            if (v < 0)
                return std::nullopt;
            quantum |= uint32_t(v) << (18 - 6 * k);
        }
        out.append(char(quantum >> 16));
        if (fill < 2)
            out.append(char((quantum >> 8) & 0xFF));
        if (fill < 1)
            out.append(char(quantum & 0xFF));
    }
    return out;
}

} // namespace Base64
