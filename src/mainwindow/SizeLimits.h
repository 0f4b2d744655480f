#pragma once

#include <QtGlobal>
#include <cmath>
#include <optional>

// Limits of the grid's sizes (points). Stored sizes of 0 or less take the group default where
// they are used; the stored value stays as it is.
namespace SizeLimits {
inline constexpr double maxButtonSize = 4096;
inline constexpr double maxFontSize = 512;
inline constexpr double defaultWidth = 120;
inline constexpr double defaultHeight = 25;
inline constexpr double defaultFontSize = 13;

// A size from a message: only a positive finite value up to `max` is taken.
inline std::optional<double> accepted(double value, double max)
{
    if (!std::isfinite(value) || value <= 0 || value > max)
        return std::nullopt;
    return value;
}

// A stored size as the grid uses it.
inline double usable(qint64 stored, double fallback, double max)
{
    if (stored <= 0)
        return fallback;
    return stored > max ? max : double(stored);
}
} // namespace SizeLimits
