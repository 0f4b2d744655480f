/*
 * Imports groups from a text file whose name, hint, text and shortcut lines are encrypted one by
 * one, while counts are plain integers. An encrypted line is decoded to bytes, decrypted with
 * AES-128-CBC and checked as UTF-8. parse() first compares the decrypted first line with the
 * header, then walks the groups by line offsets, and finally makes a second pass for the
 * shortcuts, which are stored together after the last group.
 */
#include "model/WindowsDataFile.h"

#include "BuildSettings.h"

#include <QStringDecoder>
#include <memory>
#include <openssl/evp.h>

namespace WindowsDataFile {
namespace {

const QString header = QStringLiteral("ZemBraNe DataFile");

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts. An
// empty text is not a number.
bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// An optional sign and decimal digits that fit a 64-bit signed integer, nothing else.
std::optional<int64_t> plainInteger(QStringView s)
{
    // One sign is removed before the digit test, so "+-5" and "--5" fail. The minus stays for the
    // conversion below, which lets the smallest 64-bit value through; an overflow clears ok.
    const QStringView digits = (s.startsWith(u'+') || s.startsWith(u'-')) ? s.sliced(1) : s;
    if (!isDigits(digits))
        return std::nullopt;
    bool ok = false;
    const qlonglong v = (s.startsWith(u'+') ? s.sliced(1) : s).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int64_t(v);
}

// The check for a following group: leading white space allowed.
bool isIntegerLine(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return plainInteger(s.sliced(i)).has_value();
}

class Lines
{
public:
    Lines(const QString& text) : m_lines(QStringView(text).split(QStringLiteral("\r\n"))) {}
    qsizetype size() const { return m_lines.size(); }
    bool has(int64_t n) const { return n >= 0 && n < m_lines.size(); }
    QStringView at(int64_t n) const { return m_lines[qsizetype(n)]; }

private:
    QList<QStringView> m_lines;
};

// Takes a line index counted from 0 and reports it counted from 1.
Unexpected<Error> malformed(const QString& what, int64_t line)
{
    return {
        Error{Failure::Malformed,
              QStringLiteral("The file ends before the %1 in line %2.").arg(what).arg(line + 1)}};
}

GroupData makeGroup(const QString& name, double y)
{
    GroupData g(name);
    g.winRect = Rect{100, y, 450, 350};
    g.editRect = Rect{250, y, 450, 350};
    return g;
}

} // namespace

// Fills up to 16 bytes, the key and block size of AES-128: 14 bytes get two zero bytes. Longer
// input is not cut, and aesDecrypt then refuses it.
QByteArray paddedFromHex(const char* hex)
{
    QByteArray bytes = QByteArray::fromHex(QByteArray(hex));
    if (bytes.size() < 16)
        bytes.append(QByteArray(16 - bytes.size(), '\0'));
    return bytes;
}

Secrets buildSecrets()
{
    return Secrets{paddedFromHex(BuildSettings::windowsKeyHex),
                   paddedFromHex(BuildSettings::windowsIvHex)};
}

// Each character adds six bits, highest first, and a byte leaves once eight are collected. "--"
// has the values 1 and 1, so the buffer is 65 with 12 bits; the byte 65 >> 4 = 4 goes out and the
// four bits left over are dropped. A character outside the alphabet fails the whole text.
std::optional<QByteArray> xxDecodedData(QStringView text)
{
    static const QString alphabet =
        QStringLiteral("+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QByteArray out;
    out.reserve(text.size() * 3 / 4 + 1);
    uint32_t buffer = 0;
    int bits = 0;
    int fill = 0;
    for (QChar c : text) {
        if (c == u'=') {
            ++fill;
            continue;
        }
        const qsizetype k = alphabet.indexOf(c);
        if (k < 0)
            return std::nullopt;
        buffer = (buffer << 6) | uint32_t(k);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xFF));
        }
    }
    // Fill characters add no bits but remove bytes from the end: four letters and one '=' decode
    // to three bytes, cut to two.
    if (fill == 1 && out.size() >= 1)
        out.chop(1);
    else if (fill == 2 && out.size() >= 2)
        out.chop(2);
    return out;
}

std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, const QByteArray& key,
                                     const QByteArray& iv)
{
    if (key.size() != 16 || iv.size() != 16)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // Decryption may write up to one block more than its input, hence the 16 spare bytes; the
    // array is cut to the real length at the end.
    QByteArray plain(cipher.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int finalWritten = 0;
    // The order is fixed: set up, process, finish. The last call checks the padding and fails if
    // it does not fit or if the input is not whole blocks.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(cipher.constData()),
                          int(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    plain.truncate(written + finalWritten);
    return plain;
}

// Any failure returns an empty string, the same as an empty field, so callers cannot tell the two
// apart.
QString decryptDataFileLine(QStringView line, const Secrets& secrets)
{
    const std::optional<QByteArray> cipher = xxDecodedData(line);
    if (!cipher)
        return {};
    const std::optional<QByteArray> plain = aesDecrypt(*cipher, secrets.key, secrets.iv);
    if (!plain)
        return {};
    // Stateless makes a character cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to a QString, so hasError() must be asked
    // after this line.
    QString text = decoder(*plain);
    return decoder.hasError() ? QString() : text;
}

Expected<QList<GroupData>, Error> parse(const QString& text, const Secrets& secrets, double y,
                                        const std::function<void(const QString&)>& log)
{
    const Lines lines(text);
    if (decryptDataFileLine(lines.at(0), secrets) != header)
        return unexpected(Error{Failure::InvalidHeader, QStringLiteral("Not a valid header.")});

    const auto field = [&](int64_t n) { return decryptDataFileLine(lines.at(n), secrets); };
    QList<GroupData> groups;
    int64_t i = 1;
    int64_t next = 0;
    for (;;) {
        if (!lines.has(i))
            return malformed(QStringLiteral("group name"), i);
        // Testing the later of the two lines covers both.
        if (!lines.has(i + 2))
            return malformed(QStringLiteral("button count and column count"), i + 1);
        const int64_t count = plainInteger(lines.at(i + 1)).value_or(0);
        if (count < 0)
            return unexpected(
                Error{Failure::Malformed,
                      QStringLiteral("The button count in line %1 is negative.").arg(i + 2)});
        GroupData group = makeGroup(field(i), y);
        group.numButtons = count;
        // The grid needs at least one column.
        group.columns = std::max<int64_t>(1, plainInteger(lines.at(i + 2)).value_or(1));
        // The button at t has its fields in t + 1 to t + 3; line t itself is not read. With i = 1
        // and a count of 2, t is 8 and 12, and next becomes 16. A huge count ends at the first
        // missing line, before 4 * count is computed.
        for (int64_t j = 0; j < count; ++j) {
            const int64_t t = i + 7 + 4 * j;
            if (!lines.has(t + 3))
                return malformed(
                    QStringLiteral("button %1 of group %2").arg(j + 1).arg(groups.size() + 1),
                    std::min<int64_t>(t + 1, lines.size()));
            ButtonData button;
            button.name = field(t + 1);
            button.hint = field(t + 2);
            button.text = field(t + 3);
            // log must hold a function: calling an empty std::function throws.
            log(QStringLiteral("Group '%1', Button '%2'").arg(group.name, button.name));
            group.buttons.append(button);
        }
        groups.append(std::move(group));
        next = i + 7 + 4 * count;
        bool following = true;
        for (int64_t n = next + 1; n <= next + 4; ++n)
            following = following && lines.has(n) && isIntegerLine(lines.at(n));
        if (!following)
            break;
        log(QStringLiteral("next group found"));
        i = next;
    }

    // Shortcuts begin four lines per group after next: one group with next = 16 gives 20. They
    // follow the order of groups and buttons, so s simply advances by one per button.
    int64_t s = next + 4 * int64_t(groups.size());
    for (GroupData& group : groups) {
        for (ButtonData& button : group.buttons) {
            if (!lines.has(s))
                return malformed(QStringLiteral("shortcut of button '%1'").arg(button.name), s);
            button.shortText = field(s);
            ++s;
            if (!button.shortText.isEmpty())
                log(QStringLiteral("Shortcut for '%1' '%2' is '%3'")
                        .arg(group.name, button.name, button.shortText));
        }
    }
    return groups;
}

} // namespace WindowsDataFile
