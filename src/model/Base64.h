#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

// Standard base64 (RFC 4648 alphabet, "=" fill to a multiple of four, no line breaks).
namespace Base64 {
QByteArray encode(const QByteArray& bytes);
// Strict: any character outside the alphabet, a length that is not a multiple of four or a "="
// anywhere but in the last one or two places gives no result.
std::optional<QByteArray> decodeStrict(QStringView text);
} // namespace Base64
