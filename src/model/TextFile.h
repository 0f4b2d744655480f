#pragma once

#include "model/Expected.h"

#include <QByteArray>
#include <QString>

// Whole-file reads and atomic writes of the program's text files.
namespace TextFile {

// Files larger than this are refused unread; the program's own files stay far below it.
inline constexpr qint64 maxBytes = 64 * 1024 * 1024;

enum class ReadFailure { Missing, Unreadable, TooLarge, NotUtf8 };

struct ReadError
{
    ReadFailure failure;
    QString description;
};

Expected<QString, ReadError> readUtf8(const QString& path);

// Writes through a temporary file beside the target that replaces it in one step; the file is
// readable and writable by its owner only. On failure the target is left as it was.
Status writeAtomically(const QString& path, const QByteArray& content);

} // namespace TextFile
