/*
 * Joins the settings line and the group lines into one text and splits it again, passing each
 * record to RecordsJson and stopping at the first that fails.
 */
#include "model/DataFileText.h"

#include "model/RecordsJson.h"

namespace DataFileText {

Expected<QByteArray> encode(const SettingsData& settings, const QList<GroupData>& groups)
{
    QByteArray plain = RecordsJson::settingsLine(settings);
    for (const GroupData& group : groups) {
        Expected<QByteArray> line = RecordsJson::groupLine(group);
        if (!line)
            return unexpected(line.error());
        // The line feed goes before each group, so the text ends without one; a trailing feed
        // would make decode read an empty last line as a group.
        plain.append('\n');
        plain.append(*line);
    }
    return plain;
}

Expected<Content> decode(const QByteArray& plain)
{
    const QList<QByteArray> lines = plain.split('\n');
    Content content;
    // split gives at least one element even for empty input, so first() has something to return.
    Expected<SettingsData> settings = RecordsJson::settingsFromLine(lines.first());
    if (!settings)
        return unexpected(QStringLiteral("Line 1 (settings): %1").arg(settings.error()));
    content.settings = *settings;
    content.groups.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Expected<GroupData> group = RecordsJson::groupFromLine(lines[i]);
        if (!group)
            return unexpected(QStringLiteral("Line %1 (group): %2").arg(i + 1).arg(group.error()));
        content.groups.append(std::move(*group));
    }
    return content;
}

} // namespace DataFileText
