#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <optional>

// A file that is replaced whole or not at all, with the system's reason for every failure.
// The new content goes to a QSaveFile opened unbuffered, so that every byte reaches the file in
// write() itself: a buffered save file reports a successful commit even when its buffer could
// not be flushed (a full disk), and the target would be replaced by a cut file. A failed step
// cancels the write; the target stays as it was, and the new content goes with this object.
class CheckedSaveFile
{
public:
    explicit CheckedSaveFile(const QString& path);
    CheckedSaveFile(const CheckedSaveFile&) = delete;
    CheckedSaveFile& operator=(const CheckedSaveFile&) = delete;

    // Each returns the failure's reason, or none when it worked. `permissions`, when given,
    // are those of the new file.
    std::optional<QString> open(QFileDevice::Permissions permissions = {});
    std::optional<QString> write(QByteArrayView bytes);
    std::optional<QString> commit();
    // No later commit() replaces the target.
    void cancel();

    QString fileName() const { return m_file.fileName(); }

    // open(), write() and commit() of `content` in one.
    static std::optional<QString> writeWhole(const QString& path, QByteArrayView content,
                                             QFileDevice::Permissions permissions = {});

private:
    std::optional<QString> fail();

    QSaveFile m_file;
};
