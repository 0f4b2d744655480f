#pragma once

#include "model/Expected.h"
#include "model/Records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// Reader of the Windows program's data file: CR LF lines, each text field AES-128-CBC encrypted
// and written in the XXencode alphabet.
namespace WindowsDataFile {

struct Secrets
{
    QByteArray key; // 16 bytes
    QByteArray iv;  // 16 bytes
};

// Key and initialisation vector of this build, each padded with zero bytes to 16 bytes.
Secrets buildSecrets();
// Hex text to bytes, padded with zero bytes to 16.
QByteArray paddedFromHex(const char* hex);

std::optional<QByteArray> xxDecodedData(QStringView text);
std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, const QByteArray& key,
                                     const QByteArray& iv);
// One encoded field as text; empty when any step fails.
QString decryptDataFileLine(QStringView line, const Secrets& secrets);

enum class Failure { InvalidHeader, Malformed };

struct Error
{
    Failure failure;
    QString description;
};

// Reads the whole file text into groups; nothing is kept unless all of it was read.
// `y` is the vertical origin given to the groups' frames; `log` receives the progress lines.
Expected<QList<GroupData>, Error> parse(const QString& text, const Secrets& secrets, double y,
                                        const std::function<void(const QString&)>& log);

} // namespace WindowsDataFile
