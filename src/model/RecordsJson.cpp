#include "model/RecordsJson.h"

#include "model/JsonReader.h"
#include "model/JsonText.h"

#include <QJsonArray>
#include <cmath>

namespace RecordsJson {
namespace {

bool finite(const Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

QJsonArray rectJson(const Rect& r)
{
    return QJsonArray{QJsonArray{r.x, r.y}, QJsonArray{r.width, r.height}};
}

QJsonArray intList(const QList<int64_t>& values)
{
    QJsonArray array;
    for (int64_t v : values)
        array.append(qint64(v));
    return array;
}

} // namespace

QJsonObject toJson(const ButtonData& b)
{
    return QJsonObject{
        {QStringLiteral("name"), b.name},
        {QStringLiteral("text"), b.text},
        {QStringLiteral("hint"), b.hint},
        {QStringLiteral("short"), b.shortText},
        {QStringLiteral("shortKey"), qint64(b.shortKey)},
        {QStringLiteral("watch"), b.watch},
        {QStringLiteral("match"), qint64(b.match)},
        {QStringLiteral("textColor"), qint64(b.textColor)},
        {QStringLiteral("backColor"), qint64(b.backColor)},
    };
}

Expected<QJsonObject> toJson(const GroupData& g)
{
    if (!finite(g.winRect) || !finite(g.editRect))
        return unexpected(QStringLiteral("The frame of the group \"%1\" holds a number that is "
                                         "not finite.")
                              .arg(g.name));
    QJsonArray buttons;
    for (const ButtonData& b : g.buttons)
        buttons.append(toJson(b));
    return QJsonObject{
        {QStringLiteral("name"), g.name},
        {QStringLiteral("winRect"), rectJson(g.winRect)},
        {QStringLiteral("editRect"), rectJson(g.editRect)},
        {QStringLiteral("savePosition"), g.savePosition},
        {QStringLiteral("numButtons"), qint64(g.numButtons)},
        {QStringLiteral("columns"), qint64(g.columns)},
        {QStringLiteral("password"), g.password},
        {QStringLiteral("passHint"), g.passHint},
        {QStringLiteral("unlocked"), g.unlocked},
        {QStringLiteral("appName"), g.appName},
        {QStringLiteral("windowTitle"), g.windowTitle},
        {QStringLiteral("buttonWidth"), qint64(g.buttonWidth)},
        {QStringLiteral("buttonHeight"), qint64(g.buttonHeight)},
        {QStringLiteral("fontSize"), qint64(g.fontSize)},
        {QStringLiteral("shortKey"), qint64(g.shortKey)},
        {QStringLiteral("buttons"), buttons},
    };
}

QJsonObject toJson(const SettingsData& s)
{
    return QJsonObject{
        {QStringLiteral("numGroups"), qint64(s.numGroups)},
        {QStringLiteral("groupNum"), qint64(s.groupNum)},
        {QStringLiteral("showOnStart"), s.showOnStart},
        {QStringLiteral("favTextColors"), intList(s.favTextColors)},
        {QStringLiteral("favBackColors"), intList(s.favBackColors)},
        {QStringLiteral("checkForUpdates"), s.checkForUpdates},
        {QStringLiteral("lastCheck"), JsonText::isoDate(s.lastCheck)},
    };
}

Expected<ButtonData> buttonFromJson(const QJsonValue& value)
{
    JsonReader r(value, "button");
    ButtonData b;
    const bool ok = r.isObject() && r.text("name", b.name) && r.text("text", b.text) &&
                    r.text("hint", b.hint) && r.text("short", b.shortText) &&
                    r.integer("shortKey", b.shortKey) && r.text("watch", b.watch) &&
                    r.integer("match", b.match) && r.colour("textColor", b.textColor, 16) &&
                    r.colour("backColor", b.backColor, 15);
    if (!ok)
        return unexpected(r.error());
    return b;
}

Expected<GroupData> groupFromJson(const QJsonValue& value)
{
    JsonReader r(value, "group");
    GroupData g;
    QJsonArray buttons;
    const bool ok = r.isObject() && r.text("name", g.name) && r.rect("winRect", g.winRect) &&
                    r.rect("editRect", g.editRect) && r.boolean("savePosition", g.savePosition) &&
                    r.integer("numButtons", g.numButtons) && r.integer("columns", g.columns) &&
                    r.text("password", g.password) && r.text("passHint", g.passHint) &&
                    r.boolean("unlocked", g.unlocked) && r.text("appName", g.appName) &&
                    r.text("windowTitle", g.windowTitle) &&
                    r.integer("buttonWidth", g.buttonWidth) &&
                    r.integer("buttonHeight", g.buttonHeight) &&
                    r.optionalInteger("fontSize", g.fontSize, 13) &&
                    r.integer("shortKey", g.shortKey) && r.array("buttons", buttons);
    if (!ok)
        return unexpected(r.error());
    g.buttons.reserve(buttons.size());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        Expected<ButtonData> b = buttonFromJson(buttons.at(i));
        if (!b)
            return unexpected(
                QStringLiteral("Button %1 of the group: %2").arg(i + 1).arg(b.error()));
        g.buttons.append(std::move(*b));
    }
    return g;
}

Expected<SettingsData> settingsFromJson(const QJsonValue& value)
{
    JsonReader r(value, "settings");
    SettingsData s;
    const bool ok = r.isObject() && r.integer("numGroups", s.numGroups) &&
                    r.integer("groupNum", s.groupNum) && r.boolean("showOnStart", s.showOnStart) &&
                    r.optionalIntList("favTextColors", s.favTextColors, {2}) &&
                    r.optionalIntList("favBackColors", s.favBackColors, {7}) &&
                    r.optionalBoolean("checkForUpdates", s.checkForUpdates, true) &&
                    r.optionalDate("lastCheck", s.lastCheck, distantPast());
    if (!ok)
        return unexpected(r.error());
    return s;
}

Expected<QByteArray> groupLine(const GroupData& group)
{
    Expected<QJsonObject> object = toJson(group);
    if (!object)
        return unexpected(object.error());
    return JsonText::compact(*object);
}

QByteArray settingsLine(const SettingsData& settings)
{
    return JsonText::compact(toJson(settings));
}

Expected<GroupData> groupFromLine(const QByteArray& utf8)
{
    Expected<QJsonObject> object = JsonText::parseObject(utf8);
    if (!object)
        return unexpected(object.error());
    return groupFromJson(*object);
}

Expected<SettingsData> settingsFromLine(const QByteArray& utf8)
{
    Expected<QJsonObject> object = JsonText::parseObject(utf8);
    if (!object)
        return unexpected(object.error());
    return settingsFromJson(*object);
}

} // namespace RecordsJson
