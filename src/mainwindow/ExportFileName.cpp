#include "mainwindow/ExportFileName.h"

#include <utility>

namespace {

// The UTF-8 length of the character starting at `i`, and how many UTF-16 units it takes.
std::pair<qsizetype, qsizetype> utf8Length(const QString& text, qsizetype i)
{
    const char16_t unit = text.at(i).unicode();
    if (unit < 0x80)
        return {1, 1};
    if (unit < 0x800)
        return {2, 1};
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text.at(i + 1).unicode()))
        return {4, 2};
    // Everything else, a lone surrogate included (written as U+FFFD), takes three bytes.
    return {3, 1};
}

} // namespace

QString exportFileName(const QString& groupName)
{
    const QString extension = QStringLiteral(".group");
    QString name = groupName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('"'), QLatin1Char('_'));
    name.replace(QChar(u'\0'), QLatin1Char('_'));

    const qsizetype room = maxFileNameBytes - extension.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < name.size()) {
        const auto [length, units] = utf8Length(name, i);
        if (bytes + length > room)
            break;
        bytes += length;
        i += units;
    }
    name.truncate(i);
    return name + extension;
}
