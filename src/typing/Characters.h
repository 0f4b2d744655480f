#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Button texts are walked by user-perceived characters (grapheme clusters): a letter with its
// combining marks or an emoji sequence is one character.
QStringList splitCharacters(const QString& text);
// Characters [from, to) joined again.
QString joinCharacters(const QStringList& characters, qsizetype from, qsizetype to);

// A decimal integer: an optional "+" or "-", then one or more ASCII digits and nothing else,
// within the signed 64-bit range.
std::optional<int64_t> parseInteger(const QString& text);

// Removes blanks and tabs (not line breaks) at both ends.
QString trimBlanks(const QString& text);
