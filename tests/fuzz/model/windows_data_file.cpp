// The Windows data-file parser. Inputs whose first byte is odd get a valid header line in front,
// so that the fuzzer reaches the group layout behind it.
#include "model/WindowsDataFile.h"

#include <cstdlib>
#include <openssl/evp.h>

namespace {

// Encrypts the fixed header text with AES-128-CBC under the given key and IV, then writes the
// bytes as text, six bits a character, in the alphabet below.
QString encodedHeader(const WindowsDataFile::Secrets& s)
{
    static const char alphabet[] =
        "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QByteArray plain("ZemBraNe DataFile");
    // CBC padding adds between 1 and 16 bytes, so one spare block is enough: the 17 bytes of text
    // become 32.
    QByteArray cipher(plain.size() + 16, '\0');
    int n = 0;
    int m = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(s.key.constData()),
                       reinterpret_cast<const unsigned char*>(s.iv.constData()));
    EVP_EncryptUpdate(ctx, out, &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                      int(plain.size()));
    EVP_EncryptFinal_ex(ctx, out + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    cipher.truncate(n + m);
    // Zero bytes fill the last group of three: 32 bytes need one, giving 33 bytes and 44
    // characters.
    const int pad = (3 - cipher.size() % 3) % 3;
    cipher.append(QByteArray(pad, '\0'));
    QString text;
    for (qsizetype i = 0; i < cipher.size(); i += 3) {
        const uint32_t q = uint32_t(uint8_t(cipher[i])) << 16 |
                           uint32_t(uint8_t(cipher[i + 1])) << 8 | uint8_t(cipher[i + 2]);
        for (int k = 0; k < 4; ++k)
            text.append(QLatin1Char(alphabet[(q >> (18 - 6 * k)) & 63]));
    }
    // The '=' signs come after the full groups and replace no character, unlike in standard
    // Base64, so the header has 45 characters here.
    return text + QString(pad, u'=');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const WindowsDataFile::Secrets secrets = WindowsDataFile::buildSecrets();
    static const QString header = encodedHeader(secrets);
    // The first byte only selects the mode, so an empty input has nothing to parse.
    if (size == 0)
        return 0;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        text.prepend(header + QStringLiteral("\r\n"));
    auto groups = WindowsDataFile::parse(text, secrets, 150, [](const QString&) {});
    // A refused text is a valid outcome; a group that is returned must have a column and a button
    // count that matches its list.
    if (groups) {
        for (const GroupData& g : *groups)
            if (g.columns < 1 || g.numButtons != g.buttons.size())
                std::abort();
    }
    return 0;
}
