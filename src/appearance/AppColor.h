#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

// One palette entry. Buttons store the entry's number, never its colour.
struct AppColor
{
    QUuid id;
    QString name;
    QColor color;
    friend bool operator==(const AppColor&, const AppColor&) = default;
};

size_t qHash(const AppColor& c, size_t seed = 0);

namespace ColorNumbers {
inline constexpr int count = 17;
inline constexpr int systemBackground = 15;
inline constexpr int systemText = 16;
inline bool isValid(qint64 number)
{
    return number >= 0 && number < count;
}
} // namespace ColorNumbers

// The palette of 17 entries, made once on first use (fresh ids every run).
const QList<AppColor>& appColors();

// The palette entry for a stored colour number; a number outside 0..16 (only a file edited by
// hand can hold one) falls back to `fallback`.
const AppColor& appColor(qint64 number, int fallback);

// WCAG 2.0 relative luminance of the colour in sRGB, 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);
// True when the plain weighted sum of the sRGB components exceeds 0.5.
bool isLightColor(const QColor& color);
