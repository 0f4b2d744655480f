#include "model/DataFileText.h"

#include "model/RecordsJson.h"

namespace DataFileText {

Expected<QString> encode(const SettingsData& settings, const QList<GroupData>& groups)
{
    QByteArray plain = RecordsJson::settingsLine(settings);
    for (const GroupData& group : groups) {
        Expected<QByteArray> line = RecordsJson::groupLine(group);
        if (!line)
            return unexpected(line.error());
        plain.append('\n');
        plain.append(*line);
    }
    return QString::fromUtf8(plain);
}

Expected<Content> decode(const QString& plain)
{
    const QList<QStringView> lines = QStringView(plain).split(u'\n');
    Content content;
    Expected<SettingsData> settings = RecordsJson::settingsFromLine(lines.first().toUtf8());
    if (!settings)
        return unexpected(QStringLiteral("Line 1 (settings): %1").arg(settings.error()));
    content.settings = *settings;
    content.groups.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Expected<GroupData> group = RecordsJson::groupFromLine(lines[i].toUtf8());
        if (!group)
            return unexpected(QStringLiteral("Line %1 (group): %2").arg(i + 1).arg(group.error()));
        content.groups.append(std::move(*group));
    }
    return content;
}

} // namespace DataFileText
