/*
 * Encrypts text with AES-256-GCM under a key derived from a pass phrase, and reverses it. Writing
 * goes through encryptUtf8, which draws a salt, derives the key, draws a nonce and has
 * sealUtf8WithKey join the base64 fields. Reading goes through decryptUtf8, which splits those
 * fields, derives the key again from the stored salt and has openFieldsUtf8 authenticate and
 * decrypt. The QString functions wrap the byte ones, and errors pass up unchanged. The replaceable
 * random source is shared by the whole process.
 */
#include "model/EncryptedText.h"

#include "BuildSettings.h"
#include "model/Base64.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace EncryptedText {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Empty until setRandomSource fills it. Nothing locks it, so it must not be replaced while another
// thread draws bytes.
RandomSource& randomSource()
{
    static RandomSource source;
    return source;
}

Unexpected<Error> failure(Failure kind, const QString& description)
{
    return {Error{kind, description}};
}

unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

} // namespace

QByteArray buildPassPhrase()
{
    return QByteArray(BuildSettings::passPhrase);
}

// Affects every later salt and nonce; setting an empty source brings back RAND_bytes.
void setRandomSource(RandomSource source)
{
    randomSource() = std::move(source);
}

Expected<QByteArray, Error> randomBytes(int length)
{
    QByteArray out(length, '\0');
    // RAND_bytes reports success only as 1 and may return -1, which would count as true without
    // the comparison.
    const bool ok = randomSource() ? randomSource()(bytes(out), size_t(length))
                                   : RAND_bytes(bytes(out), length) == 1;
    if (!ok)
        return failure(Failure::RandomSource, QStringLiteral("The secure random source failed."));
    return out;
}

Expected<QByteArray, Error> deriveKey(const QByteArray& passPhrase, const QByteArray& salt)
{
    QByteArray key(keyBytes, '\0');
    // The stored text carries the salt but not the round count or the hash, so changing either
    // makes existing texts impossible to open.
    const int status =
        PKCS5_PBKDF2_HMAC(passPhrase.constData(), int(passPhrase.size()), bytes(salt),
                          int(salt.size()), rounds, EVP_sha256(), keyBytes, bytes(key));
    if (status != 1)
        return failure(Failure::KeyDerivation,
                       QStringLiteral("The key derivation failed (status %1).").arg(status));
    return key;
}

Expected<QString, Error> sealWithKey(const QByteArray& plainUtf8, const QByteArray& key,
                                     const QByteArray& salt, const QByteArray& nonce)
{
    Expected<QByteArray, Error> stored = sealUtf8WithKey(plainUtf8, key, salt, nonce);
    if (!stored)
        return unexpected(stored.error());
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(*stored);
}

Expected<QByteArray, Error> sealUtf8WithKey(const QByteArray& plainUtf8, const QByteArray& key,
                                            const QByteArray& salt, const QByteArray& nonce)
{
    const auto sealingFailed = [] {
        return failure(Failure::Sealing, QStringLiteral("The encryption failed."));
    };
    // OpenSSL gets bare pointers without lengths for the key and nonce, so a short array would be
    // read past its end.
    if (key.size() != keyBytes || nonce.size() != nonceBytes)
        return sealingFailed();
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM output is as long as its input; the 16 extra bytes are slack that the truncation below
    // removes.
    QByteArray cipher(plainUtf8.size() + 16, '\0');
    QByteArray tag(tagBytes, '\0');
    int written = 0;
    int finalWritten = 0;
    // The order matters: the cipher, then the nonce length, then key and nonce together, and the
    // tag only once the final call has completed it. The chain stops at the first step that fails.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(cipher), &written, bytes(plainUtf8),
                          int(plainUtf8.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + written, &finalWritten) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagBytes, bytes(tag)) != 1)
        return sealingFailed();
    cipher.truncate(written + finalWritten);
    // Each field is encoded separately, so the first three keep fixed widths and splitStoredText
    // can cut at characters 16, 40 and 64. Encoding them as one block would lose those boundaries.
    return Base64::encode(nonce) + Base64::encode(salt) + Base64::encode(tag) +
           Base64::encode(cipher);
}

Expected<QString, Error> encryptText(const QString& plain, const QByteArray& passPhrase)
{
    Expected<QByteArray, Error> stored = encryptUtf8(plain.toUtf8(), passPhrase);
    if (!stored)
        return unexpected(stored.error());
    return QString::fromLatin1(*stored);
}

// A fresh salt and nonce on each call make the same text encrypt differently every time. GCM
// depends on never using a nonce twice with one key.
Expected<QByteArray, Error> encryptUtf8(const QByteArray& plainUtf8, const QByteArray& passPhrase)
{
    Expected<QByteArray, Error> salt = randomBytes(saltBytes);
    if (!salt)
        return unexpected(salt.error());
    Expected<QByteArray, Error> key = deriveKey(passPhrase, *salt);
    if (!key)
        return unexpected(key.error());
    Expected<QByteArray, Error> nonce = randomBytes(nonceBytes);
    if (!nonce)
        return unexpected(nonce.error());
    return sealUtf8WithKey(plainUtf8, *key, *salt, *nonce);
}

Expected<QString, Error> encryptText(const QString& plain)
{
    return encryptText(plain, buildPassPhrase());
}

Expected<Fields, Error> splitStoredText(const QString& stored)
{
    // Comes first because sliced needs its ranges to lie inside the text. Exactly headerChars
    // characters pass: the ciphertext is then empty, as it is for empty plain text.
    if (stored.size() < headerChars)
        return failure(Failure::TooShort, QStringLiteral("The encrypted text is too short."));
    const QStringView text(stored);
    const std::optional<QByteArray> nonce = Base64::decodeStrict(text.sliced(0, 16));
    // Each field is decoded only if the one before it succeeded, so testing the ciphertext at the
    // end covers all four.
    const std::optional<QByteArray> salt =
        nonce ? Base64::decodeStrict(text.sliced(16, 24)) : std::nullopt;
    const std::optional<QByteArray> tag =
        salt ? Base64::decodeStrict(text.sliced(40, 24)) : std::nullopt;
    const std::optional<QByteArray> cipher =
        tag ? Base64::decodeStrict(text.sliced(headerChars)) : std::nullopt;
    if (!cipher)
        return failure(Failure::BadBase64,
                       QStringLiteral("The encrypted text holds a broken base64 field."));
    return Fields{*nonce, *salt, *tag, *cipher};
}

Expected<QString, Error> openFields(const Fields& fields, const QByteArray& key)
{
    Expected<QByteArray, Error> plain = openFieldsUtf8(fields, key);
    if (!plain)
        return unexpected(plain.error());
    return QString::fromUtf8(*plain);
}

Expected<QByteArray, Error> openFieldsUtf8(const Fields& f, const QByteArray& key)
{
    // Valid base64 of the right width can still be too short: 16 characters ending in "=" decode
    // to 11 bytes, not 12.
    if (f.nonce.size() != nonceBytes || f.tag.size() != tagBytes || key.size() != keyBytes)
        return failure(Failure::BadSealedBox,
                       QStringLiteral("The encrypted text has a nonce or tag of the wrong size."));
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(f.ciphertext.size() + 16, '\0');
    // The control call takes a non-const pointer, so it gets a copy of the tag.
    QByteArray tag = f.tag;
    int written = 0;
    int finalWritten = 0;
    // The tag must be set before the final call, which is the step that verifies it. Until then
    // the decrypted bytes are unverified, and a failure discards them. A wrong pass phrase gives a
    // different key and so ends here too.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(f.nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(f.ciphertext),
                          int(f.ciphertext.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagBytes, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &finalWritten) != 1)
        return failure(Failure::AuthenticationFailed,
                       QStringLiteral("The encrypted text failed authentication."));
    plain.truncate(written + finalWritten);
    // Refuses invalid bytes here, because the fromUtf8 calls in the QString versions would
    // silently put replacement characters in their place.
    if (!plain.isValidUtf8())
        return failure(Failure::NotText, QStringLiteral("The decrypted data is not UTF-8 text."));
    return plain;
}

Expected<QByteArray, Error> decryptUtf8(const QString& stored, const QByteArray& passPhrase)
{
    Expected<Fields, Error> fields = splitStoredText(stored);
    if (!fields)
        return unexpected(fields.error());
    Expected<QByteArray, Error> key = deriveKey(passPhrase, fields->salt);
    if (!key)
        return unexpected(key.error());
    return openFieldsUtf8(*fields, *key);
}

Expected<QString, Error> decryptText(const QString& stored, const QByteArray& passPhrase)
{
    Expected<QByteArray, Error> plain = decryptUtf8(stored, passPhrase);
    if (!plain)
        return unexpected(plain.error());
    return QString::fromUtf8(*plain);
}

// Uses the same build pass phrase as the one-argument encryptText, so the two read and write the
// same texts.
Expected<QString, Error> decryptText(const QString& stored)
{
    return decryptText(stored, buildPassPhrase());
}

} // namespace EncryptedText
