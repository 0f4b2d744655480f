#pragma once

#include "model/Expected.h"
#include "model/Records.h"

#include <QByteArray>
#include <QString>

// The drag-and-drop form of a button: its JSON object as UTF-8 plain text.
namespace ButtonDrag {
inline const QString mimeType = QStringLiteral("text/plain");

QByteArray toData(const ButtonData& button);
Expected<ButtonData> fromData(const QByteArray& data);
} // namespace ButtonDrag
