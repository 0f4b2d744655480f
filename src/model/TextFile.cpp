/*
 * Reads whole text files and replaces them in one step, with the same size limit on both sides.
 * Reading goes from cheap checks to costly ones: existence, file type, opening, size, content,
 * encoding; each failure carries a kind and a message. Writing refuses an empty path or oversized
 * content first and then hands the work to CheckedSaveFile.
 */
#include "model/TextFile.h"

#include "platform/CheckedSaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace TextFile {

namespace {
qint64 limitOverride = 0;
}

qint64 sizeLimit()
{
    // Zero and negative overrides both select maxBytes.
    return limitOverride > 0 ? limitOverride : maxBytes;
}

// The override holds for the whole process until it is set again, so a test has to put 0 back.
void setSizeLimitForTesting(qint64 bytes)
{
    limitOverride = bytes;
}

Expected<QString, ReadError> readUtf8(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return unexpected(ReadError{ReadFailure::Missing,
                                    QStringLiteral("The file \"%1\" does not exist.").arg(path)});
    // Regular files only, checked before the open: opening a named pipe waits for a writer that
    // may never come, and a device is no file of ours.
    if (!info.isFile())
        return unexpected(
            ReadError{ReadFailure::Unreadable,
                      QStringLiteral("The file \"%1\" could not be opened: %2")
                          .arg(path, info.isDir() ? QStringLiteral("it is a folder")
                                                  : QStringLiteral("it is not a regular file"))});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unexpected(ReadError{ReadFailure::Unreadable,
                                    QStringLiteral("The file \"%1\" could not be opened: %2")
                                        .arg(path, file.errorString())});
    // Taken once, so that both size checks and the bounded read use the same number.
    const qint64 limit = sizeLimit();
    if (file.size() > limit)
        return unexpected(ReadError{
            ReadFailure::TooLarge,
            QStringLiteral("The file \"%1\" is too large (%2 bytes).").arg(path).arg(file.size())});
    // A file whose size the system does not report is read to at most one byte beyond the limit.
    const QByteArray content = file.size() > 0 ? file.readAll() : file.read(limit + 1);
    // A failed read can return empty or short content, which looks like a small file; only the
    // error state tells them apart.
    if (file.error() != QFileDevice::NoError)
        return unexpected(ReadError{
            ReadFailure::Unreadable,
            QStringLiteral("The file \"%1\" could not be read: %2").arg(path, file.errorString())});
    // With a limit of 10, up to 11 bytes are read: 10 pass, 11 prove the file too large. A file
    // that grew after the first check is caught here too.
    if (content.size() > limit)
        return unexpected(ReadError{ReadFailure::TooLarge,
                                    QStringLiteral("The file \"%1\" is too large.").arg(path)});
    // Needed before the conversion, because fromUtf8 replaces bad bytes silently and a later save
    // would make that loss permanent.
    if (!content.isValidUtf8())
        return unexpected(ReadError{
            ReadFailure::NotUtf8, QStringLiteral("The file \"%1\" is not UTF-8 text.").arg(path)});
    return QString::fromUtf8(content);
}

Status writeAtomically(const QString& path, const QByteArray& content)
{
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No file location is known."));
    // Content of exactly the limit is accepted, as it is in readUtf8.
    if (content.size() > sizeLimit())
        return Status::failure(
            QStringLiteral("The file \"%1\" would be %2 bytes, more than the %3 bytes that "
                           "Zembrane can read back. Nothing was written.")
                .arg(path)
                .arg(content.size())
                .arg(sizeLimit()));
    // A returned text is the reason for failure; no value means success.
    if (const std::optional<QString> why = CheckedSaveFile::writeWhole(
            path, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Status::failure(
            QStringLiteral("The file \"%1\" could not be written: %2").arg(path, *why));
    return Status::ok();
}

} // namespace TextFile
