// The reader of the encrypted form, past the key derivation (one fixed key, so that a run
// covers the parsing and the opening rather than PBKDF2).
#include "model/EncryptedText.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray key =
        *EncryptedText::deriveKey(EncryptedText::buildPassPhrase(), QByteArray(18, 's'));
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    auto fields = EncryptedText::splitStoredText(stored);
    if (!fields)
        return 0;
    auto plain = EncryptedText::openFields(*fields, key);
    // What opens must seal again to the same text under the same salt and nonce.
    if (plain) {
        auto again = EncryptedText::sealWithKey(plain->toUtf8(), key, fields->salt, fields->nonce);
        if (!again ||
            EncryptedText::openFields(*EncryptedText::splitStoredText(*again), key).value() !=
                *plain)
            std::abort();
    }
    return 0;
}
