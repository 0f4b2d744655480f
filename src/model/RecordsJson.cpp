/*
 * Converts buttons, groups and settings to single JSON lines and back. Writers feed a JsonWriter
 * member by member, and groups embed their buttons through the same helper that writes a lone
 * button. Readers run the other way: a line is parsed into an object, a JsonReader fills a fresh
 * record from it, and the record is returned only when every step succeeded. Member names appear
 * once in a writer and once in a reader, so a renamed or added field must be changed in both.
 */
#include "model/RecordsJson.h"

#include "model/JsonReader.h"
#include "model/JsonText.h"
#include "model/JsonWriter.h"

#include <QJsonArray>
#include <cmath>

namespace RecordsJson {
namespace {

// JSON has no notation for infinity or NaN, and JsonWriter::number leaves this check to its
// caller.
bool finite(const Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

// A frame is written as two nested pairs, position then size: x 100, y 200, width 450 and height
// 350 give [[100,200],[450,350]].
void writeRect(JsonWriter& w, const char* key, const Rect& r)
{
    w.key(key);
    w.beginArray();
    w.beginArray();
    w.number(r.x);
    w.number(r.y);
    w.endArray();
    w.beginArray();
    w.number(r.width);
    w.number(r.height);
    w.endArray();
    w.endArray();
}

void writeIntList(JsonWriter& w, const char* key, const QList<int64_t>& values)
{
    w.key(key);
    w.beginArray();
    for (int64_t v : values)
        w.integer(v);
    w.endArray();
}

// Writes a complete object without a line break, so it serves both as a record of its own and as
// an element of a group's array. The text shortcut goes under "short", not under its field name.
void writeButton(JsonWriter& w, const ButtonData& b)
{
    w.beginObject();
    w.key("name");
    w.string(b.name);
    w.key("text");
    w.string(b.text);
    w.key("hint");
    w.string(b.hint);
    w.key("short");
    w.string(b.shortText);
    w.key("shortKey");
    w.integer(b.shortKey);
    w.key("watch");
    w.string(b.watch);
    w.key("match");
    w.integer(b.match);
    w.key("textColor");
    w.integer(b.textColor);
    w.key("backColor");
    w.integer(b.backColor);
    w.endObject();
}

} // namespace

QByteArray buttonLine(const ButtonData& button)
{
    QByteArray out;
    JsonWriter w(out);
    writeButton(w, button);
    return out;
}

Expected<QByteArray> groupLine(const GroupData& g)
{
    // Tested before any output is produced, so a failing group yields an error naming it and no
    // partial line.
    if (!finite(g.winRect) || !finite(g.editRect))
        return unexpected(QStringLiteral("The frame of the group \"%1\" holds a number that is "
                                         "not finite.")
                              .arg(g.name));
    QByteArray out;
    // An estimate to save reallocations, not a limit: three buttons reserve 1280 bytes, and longer
    // text still grows the array.
    out.reserve(512 + g.buttons.size() * 256);
    JsonWriter w(out);
    w.beginObject();
    w.key("name");
    w.string(g.name);
    writeRect(w, "winRect", g.winRect);
    writeRect(w, "editRect", g.editRect);
    w.key("savePosition");
    w.boolean(g.savePosition);
    w.key("numButtons");
    // Taken from the field itself, not derived from the length of the buttons list.
    w.integer(g.numButtons);
    w.key("columns");
    w.integer(g.columns);
    w.key("password");
    w.string(g.password);
    w.key("passHint");
    w.string(g.passHint);
    w.key("unlocked");
    w.boolean(g.unlocked);
    w.key("appName");
    w.string(g.appName);
    w.key("windowTitle");
    w.string(g.windowTitle);
    w.key("buttonWidth");
    w.integer(g.buttonWidth);
    w.key("buttonHeight");
    w.integer(g.buttonHeight);
    w.key("fontSize");
    w.integer(g.fontSize);
    w.key("shortKey");
    w.integer(g.shortKey);
    w.key("buttons");
    w.beginArray();
    for (const ButtonData& b : g.buttons)
        writeButton(w, b);
    w.endArray();
    w.endObject();
    return out;
}

QByteArray settingsLine(const SettingsData& s)
{
    QByteArray out;
    JsonWriter w(out);
    w.beginObject();
    w.key("numGroups");
    w.integer(s.numGroups);
    w.key("groupNum");
    w.integer(s.groupNum);
    w.key("showOnStart");
    w.boolean(s.showOnStart);
    writeIntList(w, "favTextColors", s.favTextColors);
    writeIntList(w, "favBackColors", s.favBackColors);
    w.key("checkForUpdates");
    w.boolean(s.checkForUpdates);
    w.key("lastCheck");
    // The date passes through isoDate, so a fraction of a second is lost and an invalid date is
    // stored as distantPast().
    w.string(JsonText::isoDate(s.lastCheck));
    w.endObject();
    return out;
}

Expected<ButtonData> buttonFromJson(const QJsonValue& value)
{
    JsonReader r(value, "button");
    ButtonData b;
    // The chain stops at the first call that returns false, so r.error() is asked right after the
    // step that failed. The object test comes first because the others look up members. The
    // numbers 16 and 15 repeat the defaults in ButtonData and must stay in step with them.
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
    // Receives the raw array; its elements are converted only after the group's own members have
    // been accepted.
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
        // One bad button fails the whole group. The message counts from 1, so index 0 is reported
        // as button 1, followed by the button's own error.
        Expected<ButtonData> b = buttonFromJson(buttons.at(i));
        if (!b)
            return unexpected(
                QStringLiteral("Button %1 of the group: %2").arg(i + 1).arg(b.error()));
        // Moves the button out of the result, which is not used again.
        g.buttons.append(std::move(*b));
    }
    return g;
}

// The lists {2} and {7} passed for the favourite colours differ from SettingsData, whose own lists
// start empty; a default-built record and one read from JSON are therefore not interchangeable.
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

// Parsing errors and record errors come back through the same result, so a caller sees one message
// whichever stage failed.
Expected<GroupData> groupFromLine(const QByteArray& utf8)
{
    Expected<QJsonObject> object = JsonText::parseObject(utf8);
    if (!object)
        return unexpected(object.error());
    return groupFromJson(*object);
}

// Takes the same two stages as groupFromLine: text to object, then object to record.
Expected<SettingsData> settingsFromLine(const QByteArray& utf8)
{
    Expected<QJsonObject> object = JsonText::parseObject(utf8);
    if (!object)
        return unexpected(object.error());
    return settingsFromJson(*object);
}

} // namespace RecordsJson
