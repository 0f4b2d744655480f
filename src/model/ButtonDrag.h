#pragma once

#include "model/Expected.h"
#include "model/Records.h"

#include <QByteArray>
#include <QString>

// The drag-and-drop form of a button: its JSON object as UTF-8 plain text.
namespace ButtonDrag {
inline const QString mimeType = QStringLiteral("text/plain");
// Dropped text comes from any application: anything longer is not a button of ours.
inline constexpr qsizetype maxDataSize = 1024 * 1024;

QByteArray toData(const ButtonData& button);
// Exactly one JSON object whose members are all button keys, of at most maxDataSize bytes.
Expected<ButtonData> fromData(const QByteArray& data);
} // namespace ButtonDrag
