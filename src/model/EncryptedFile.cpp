/*
 * Encrypts the text completely before the atomic write starts, so a failed encryption leaves the
 * file untouched.
 */
#include "model/EncryptedText.h"
#include "model/TextFile.h"

Status EncryptedText::writeFile(const QString& path, const QByteArray& plainUtf8)
{
    Expected<QByteArray, Error> stored = encryptUtf8(plainUtf8);
    if (!stored)
        return Status::failure(stored.error().description);
    return TextFile::writeAtomically(path, *stored);
}
