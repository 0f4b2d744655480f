#include "platform/CheckedSaveFile.h"

CheckedSaveFile::CheckedSaveFile(const QString& path) : m_file(path) {}

std::optional<QString> CheckedSaveFile::open(QFileDevice::Permissions permissions)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return m_file.errorString();
    if (permissions)
        m_file.setPermissions(permissions);
    return std::nullopt;
}

std::optional<QString> CheckedSaveFile::write(QByteArrayView bytes)
{
    // QFile reports a write that the disk took only in part as that part, with no error set
    // (its reason would read "Unknown error"); the write of the rest then fails with the
    // system's reason.
    while (!bytes.isEmpty()) {
        const qint64 written = m_file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return fail();
        bytes = bytes.sliced(written);
    }
    return std::nullopt;
}

std::optional<QString> CheckedSaveFile::commit()
{
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail();
    if (!m_file.commit())
        return m_file.errorString();
    return std::nullopt;
}

void CheckedSaveFile::cancel()
{
    m_file.cancelWriting();
}

std::optional<QString> CheckedSaveFile::fail()
{
    const QString reason = m_file.errorString();
    cancel();
    return reason;
}

std::optional<QString> CheckedSaveFile::writeWhole(const QString& path, QByteArrayView content,
                                                   QFileDevice::Permissions permissions)
{
    CheckedSaveFile file(path);
    if (std::optional<QString> reason = file.open(permissions))
        return reason;
    if (std::optional<QString> reason = file.write(content))
        return reason;
    return file.commit();
}
