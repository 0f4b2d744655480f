#pragma once

#include <QString>

#include <functional>

// Diagnostic lines: standard output, no level, no prefix, never shown to the user.
// A line never carries a clipboard's contents, a variable's value, a key or a pass phrase.
void logLine(const QString& line);

namespace Log {
// Tests capture the lines; an empty sink restores standard output.
void setSink(std::function<void(const QString&)> sink);
} // namespace Log
