#pragma once

#include "model/Expected.h"

#include <QByteArray>
#include <QString>

// Whole-file reads and atomic writes of the program's text files.
namespace TextFile {

// The one size limit of the program's files: larger files are refused unread, and no write
// makes a file larger, so that everything written reads back.
inline constexpr qint64 maxBytes = 64 * 1024 * 1024;
// The limit in force: maxBytes, unless a test has lowered it (0 restores maxBytes).
qint64 sizeLimit();
void setSizeLimitForTesting(qint64 bytes);

enum class ReadFailure { Missing, Unreadable, TooLarge, NotUtf8 };

struct ReadError
{
    ReadFailure failure;
    QString description;
};

Expected<QString, ReadError> readUtf8(const QString& path);

// Writes through a temporary file beside the target that replaces it in one step; the file is
// readable and writable by its owner only. Content over the size limit is refused before
// anything is written. On failure the target is left as it was.
Status writeAtomically(const QString& path, const QByteArray& content);

} // namespace TextFile
