/*
 * Provides the button palette and two separate measures of brightness. The palette is built on the
 * first call of appColors() and kept for the run, so the desktop's button colours are those of
 * that moment. That first call should come after the application object exists, or the last two
 * entries come from a plain grey palette.
 */
#include "appearance/AppColor.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <cmath>

size_t qHash(const AppColor& c, size_t seed)
{
    return qHashMulti(seed, c.id, c.name, c.color.rgba64().toArgb32());
}

namespace {

QList<AppColor> makePalette()
{
    // The standard named colours; the last two follow the desktop's button colours.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette(QColor(0xec, 0xec, 0xec));
    // The position is the number that buttons store: Red is 0, White 14, and the last two match
    // systemBackground and systemText. Moving an entry would recolour stored buttons, and
    // ColorNumbers::count must equal the number of entries.
    const struct
    {
        const char* name;
        QColor color;
    } entries[] = {
        {"Red", QColor(255, 59, 48)},
        {"Orange", QColor(255, 149, 0)},
        {"Yellow", QColor(255, 204, 0)},
        {"Green", QColor(52, 199, 89)},
        {"Mint", QColor(0, 199, 190)},
        {"Teal", QColor(48, 176, 199)},
        {"Cyan", QColor(50, 173, 230)},
        {"Blue", QColor(0, 122, 255)},
        {"Indigo", QColor(88, 86, 214)},
        {"Purple", QColor(175, 82, 222)},
        {"Pink", QColor(255, 45, 85)},
        {"Brown", QColor(162, 132, 94)},
        {"Gray", QColor(142, 142, 147)},
        {"Black", QColor(0, 0, 0)},
        {"White", QColor(255, 255, 255)},
        {"System background", palette.color(QPalette::Button)},
        {"System text", palette.color(QPalette::ButtonText)},
    };
    QList<AppColor> list;
    for (const auto& e : entries)
        list.append({QUuid::createUuid(), QString::fromLatin1(e.name), e.color});
    return list;
}

double linear(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

const QList<AppColor>& appColors()
{
    static const QList<AppColor> palette = makePalette();
    return palette;
}

const AppColor& appColor(qint64 number, int fallback)
{
    const auto& palette = appColors();
    // The range is checked before the cast to int, so a huge number cannot wrap into a valid one.
    // The fallback is not checked and must itself be 0 to 16.
    return palette.at(ColorNumbers::isValid(number) ? int(number) : fallback);
}

double relativeLuminance(const QColor& color)
{
    const QColor c = color.toRgb();
    if (!c.isValid())
        return 0;
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

bool isLightColor(const QColor& color)
{
    const QColor c = color.toRgb();
    if (!c.isValid())
        return true;
    // Yellow (255, 204, 0) gives 0.2126 + 0.7152 × 0.8 = 0.78 and is light; Red gives about 0.39
    // and is not.
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF() > 0.5;
}
