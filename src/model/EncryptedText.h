#pragma once

#include "model/Expected.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

// The encrypted file form: base64(nonce 12) | base64(salt 18) | base64(tag 16) | base64(cipher),
// one line of ASCII. The key is PBKDF2-HMAC-SHA256 of the pass phrase and the salt, 100000
// rounds, 32 bytes; the seal is AES-256-GCM without additional data.
namespace EncryptedText {

inline constexpr int nonceBytes = 12;
inline constexpr int saltBytes = 18;
inline constexpr int tagBytes = 16;
inline constexpr int keyBytes = 32;
inline constexpr int rounds = 100000;
inline constexpr int headerChars = 64;

enum class Failure {
    TooShort,
    BadBase64,
    KeyDerivation,
    BadSealedBox,
    AuthenticationFailed,
    NotText,
    RandomSource,
    Sealing,
};

struct Error
{
    Failure failure;
    QString description;
};

struct Fields
{
    QByteArray nonce;
    QByteArray salt;
    QByteArray tag;
    QByteArray ciphertext;
};

// The pass phrase of this build.
QByteArray buildPassPhrase();

// The stored text as ASCII bytes, and the plain text as checked UTF-8 bytes: the same operations
// without conversions for callers that hold bytes.
Expected<QByteArray, Error> encryptUtf8(const QByteArray& plainUtf8,
                                        const QByteArray& passPhrase = buildPassPhrase());
Expected<QByteArray, Error> decryptUtf8(const QString& stored,
                                        const QByteArray& passPhrase = buildPassPhrase());

Expected<QString, Error> encryptText(const QString& plain);
Expected<QString, Error> encryptText(const QString& plain, const QByteArray& passPhrase);
Expected<QString, Error> decryptText(const QString& stored);
Expected<QString, Error> decryptText(const QString& stored, const QByteArray& passPhrase);

// Seals the plain text and writes it atomically to `path` (the data file, backups, group files).
Status writeFile(const QString& path, const QByteArray& plainUtf8);

// The steps, for callers that hold a key already (benchmarks, fuzzing).
Expected<QByteArray, Error> deriveKey(const QByteArray& passPhrase, const QByteArray& salt);
Expected<Fields, Error> splitStoredText(const QString& stored);
Expected<QString, Error> openFields(const Fields& fields, const QByteArray& key);
Expected<QByteArray, Error> openFieldsUtf8(const Fields& fields, const QByteArray& key);
Expected<QString, Error> sealWithKey(const QByteArray& plainUtf8, const QByteArray& key,
                                     const QByteArray& salt, const QByteArray& nonce);
Expected<QByteArray, Error> sealUtf8WithKey(const QByteArray& plainUtf8, const QByteArray& key,
                                            const QByteArray& salt, const QByteArray& nonce);

// The secure random source; tests replace it to see a failure. An empty function restores
// the system's source. Returns false when the source failed.
using RandomSource = std::function<bool(unsigned char* buffer, size_t length)>;
void setRandomSource(RandomSource source);
Expected<QByteArray, Error> randomBytes(int length);

} // namespace EncryptedText
