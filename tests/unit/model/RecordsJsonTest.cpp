/*
 * Checks the JSON form of groups, buttons and settings in both directions, and the drag data of a
 * button. Most reader tests start from a valid object made by the writer, change one key and read
 * it back, so a failure can be traced to that key. Writer tests look at the raw line as well,
 * since each record must stay on a single line. The reader is strict: only a few keys have
 * fallbacks, and one bad button fails its whole group.
 */
#include "model/RecordsJson.h"

#include "ModelTestEnv.h"
#include "model/ButtonDrag.h"
#include "model/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// Qt's own parser gives a view of the writer's output that does not depend on the reader under
// test. Text that is not a JSON object gives an empty object.
QJsonObject parse(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// The result of groupLine is dereferenced because writing a group can fail, as it does for a
// rectangle that is not finite.
QJsonObject groupObject()
{
    return parse(*RecordsJson::groupLine(sampleGroup(QStringLiteral("G"))));
}

QJsonObject buttonObject()
{
    return parse(RecordsJson::buttonLine(sampleGroup(QStringLiteral("G")).buttons.first()));
}

} // namespace

TEST(RecordsJson, GroupAndSettingsRoundTripOnOneCompactLine)
{
    GroupData g = sampleGroup(QStringLiteral("two\nlines"));
    const QByteArray line = *RecordsJson::groupLine(g);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains('\r'));
    // Compact form has no space after a colon or comma. The check works on the whole line because
    // no sample text holds those sequences itself.
    EXPECT_FALSE(line.contains("\": ") || line.contains(", \""));
    // These are the UTF-8 bytes of U+0085, U+2028 and U+2029, which some readers take as line
    // ends, so they may appear only as escapes.
    for (const char* raw : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"})
        EXPECT_FALSE(line.contains(raw));
    EXPECT_TRUE(line.contains("\\u2028"));
    EXPECT_EQ(*RecordsJson::groupFromLine(line), g);

    const QJsonObject o = parse(line);
    EXPECT_EQ(o.size(), 16);
    // A rectangle is stored as two pairs, position first and size second: [[10.5,20],[450,350]].
    EXPECT_EQ(o.value("winRect").toArray(),
              (QJsonArray{QJsonArray{10.5, 20}, QJsonArray{450, 350}}));
    EXPECT_EQ(o.value("buttons").toArray().at(0).toObject().size(), 9);
    EXPECT_TRUE(o.value("buttons").toArray().at(0).toObject().contains("short"));

    const SettingsData s = sampleSettings();
    const QByteArray settings = RecordsJson::settingsLine(s);
    EXPECT_TRUE(settings.contains("\"lastCheck\":\"2025-11-14T10:30:05Z\""));
    EXPECT_EQ(*RecordsJson::settingsFromLine(settings), s);
}

TEST(RecordsJson, DistantPastAndDatesRoundTripToTheSecond)
{
    // "Never checked" is written as the macOS program writes its earliest date.
    SettingsData s;
    EXPECT_TRUE(RecordsJson::settingsLine(s).contains("\"lastCheck\":\"0000-12-30T00:00:00Z\""));
    EXPECT_EQ(RecordsJson::settingsFromLine(RecordsJson::settingsLine(s))->lastCheck,
              distantPast());

    // The milliseconds are cut off, not rounded: 23:59:59.999 reads back as 23:59:59, where
    // rounding would move the date to 1 March.
    s.lastCheck = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);
    EXPECT_EQ(RecordsJson::settingsFromLine(RecordsJson::settingsLine(s))->lastCheck,
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));

    // The reader refuses fractions of a second, a missing zone, 30 February, a space for the T,
    // hour 24, years outside four digits, and an offset of 24 hours.
    for (const char* bad : {"2025-11-14T10:30:00.5Z", "2025-11-14T10:30:00", "2025-02-30T00:00:00Z",
                            "2025-11-14 10:30:00Z", "2025-11-14T24:00:00Z", "-001-12-31T23:00:00Z",
                            "10000-01-01T04:00:00Z", "2025-11-14T10:30:00+24:00", ""})
        EXPECT_FALSE(JsonText::parseIsoDate(QString::fromLatin1(bad))) << bad;
}

// Whatever the reader accepts, the writer writes a text that reads back: in UTC, and within
// the four-digit years (a date that an offset moves past a limit is written as that limit).
TEST(RecordsJson, DatesReadWriteAndReadBack)
{
    struct Case
    {
        const char* read;
        const char* written;
    };
    // Offsets are taken off to reach UTC: 10:30 at -09:30 becomes 20:00. In the last row 23:00 at
    // -05:00 would be 04:00 on 1 January 10000, so the final second of 9999 is written.
    const Case cases[] = {
        {"0000-12-30T00:00:00Z", "0000-12-30T00:00:00Z"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-02-29T12:00:00Z", "0000-02-29T12:00:00Z"}, // year 0000 is a leap year
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"0001-01-01T00:30:00+01:00", "0000-12-31T23:30:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"2025-11-14T11:30:00+01:00", "2025-11-14T10:30:00Z"},
        {"2025-11-14T10:30:00-09:30", "2025-11-14T20:00:00Z"},
        {"2025-12-31T23:00:00-05:00", "2026-01-01T04:00:00Z"},
        {"0000-01-01T00:00:00+01:00", "0000-01-01T00:00:00Z"},
        {"9999-12-31T23:00:00-05:00", "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> read = JsonText::parseIsoDate(QString::fromLatin1(c.read));
        ASSERT_TRUE(read) << c.read;
        SettingsData s;
        s.lastCheck = *read;
        const QByteArray line = RecordsJson::settingsLine(s);
        EXPECT_TRUE(line.contains(QByteArray("\"lastCheck\":\"") + c.written + '"'))
            << c.read << " gave " << line.constData();
        const auto again = RecordsJson::settingsFromLine(line);
        ASSERT_TRUE(again) << c.read;
        // Comparing the second line with the first shows that the written form is stable, also for
        // dates that were moved to a limit.
        EXPECT_EQ(RecordsJson::settingsLine(*again), line) << c.read;
    }
}

TEST(RecordsJson, GroupNeedsEveryKeyButFontSize)
{
    const QJsonObject full = groupObject();
    // Each key is tried both missing and null. The sample's font size is 17, so reading 13 proves
    // that the fallback was used and not the old value.
    for (const QString& key : full.keys()) {
        QJsonObject missing = full;
        missing.remove(key);
        QJsonObject null = full;
        null.insert(key, QJsonValue::Null);
        if (key == QLatin1String("fontSize")) {
            EXPECT_EQ(RecordsJson::groupFromJson(missing)->fontSize, 13);
            EXPECT_EQ(RecordsJson::groupFromJson(null)->fontSize, 13);
            continue;
        }
        auto r = RecordsJson::groupFromJson(missing);
        ASSERT_FALSE(r) << key.toStdString();
        // The error text has to name the missing key.
        EXPECT_TRUE(r.error().contains(key));
        EXPECT_FALSE(RecordsJson::groupFromJson(null)) << key.toStdString();
    }
    QJsonObject wrong = full;
    // The fallback covers a missing or null font size only; a string is an error even when it
    // spells a number.
    wrong.insert("fontSize", "13");
    EXPECT_FALSE(RecordsJson::groupFromJson(wrong));
}

TEST(RecordsJson, ButtonColourFallbacksOnlyForNonNumbers)
{
    struct Case
    {
        const char* key;
        QJsonValue value;
        std::optional<int64_t> expected; // none: the button fails
    };
    // A value of another type gives the fallback, 16 for text and 15 for background. 3.5 is a
    // number but not a whole one, so it fails the button, and so does null.
    const Case cases[] = {
        {"textColor", "red", 16},
        {"backColor", true, 15},
        {"textColor", QJsonArray{}, 16},
        {"backColor", QJsonObject{}, 15},
        {"textColor", 3, 3},
        {"textColor", 3.5, std::nullopt},
        {"backColor", QJsonValue::Null, std::nullopt},
    };
    for (const Case& c : cases) {
        QJsonObject o = buttonObject();
        o.insert(QLatin1String(c.key), c.value);
        auto b = RecordsJson::buttonFromJson(o);
        ASSERT_EQ(b.hasValue(), c.expected.has_value()) << c.key;
        if (b) {
            EXPECT_EQ(QLatin1String(c.key) == QLatin1String("textColor") ? b->textColor
                                                                         : b->backColor,
                      *c.expected);
        }
    }
    // Leaving out a key fails the button for all nine, the two colours included.
    for (const QString& key : buttonObject().keys()) {
        QJsonObject o = buttonObject();
        o.remove(key);
        EXPECT_FALSE(RecordsJson::buttonFromJson(o)) << key.toStdString();
    }
}

TEST(RecordsJson, IntegersAreWholeAndFitSixtyFourBits)
{
    struct Case
    {
        const char* json;
        std::optional<int64_t> expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reader going through double
    // would return a value one lower. 9223372036854775808 is one above INT64_MAX. Spellings such
    // as 1e2 and 7.0 count as whole numbers.
    const Case cases[] = {
        {"9007199254740993", 9007199254740993LL},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"1e2", 100},
        {"7.0", 7},
        {"1.5", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"\"1\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const Case& c : cases) {
        QJsonObject o = buttonObject();
        // The number goes in as JSON text, so its spelling reaches the reader the way it would
        // from a file.
        const QByteArray text = "{\"v\":" + QByteArray(c.json) + "}";
        o.insert("shortKey", parse(text).value("v"));
        auto b = RecordsJson::buttonFromJson(o);
        ASSERT_EQ(b.hasValue(), c.expected.has_value()) << c.json;
        if (b) {
            EXPECT_EQ(b->shortKey, *c.expected) << c.json;
        }
    }
}

TEST(RecordsJson, SettingsFallbacksAndExtraKeys)
{
    // A null favTextColors and the absent optional keys take their fallbacks, and the unknown key
    // is ignored.
    auto s = RecordsJson::settingsFromLine(
        R"({"numGroups":3,"groupNum":2,"showOnStart":false,"favTextColors":null,"later":[1]})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->favTextColors, QList<int64_t>{2});
    EXPECT_EQ(s->favBackColors, QList<int64_t>{7});
    EXPECT_TRUE(s->checkForUpdates);
    EXPECT_EQ(s->lastCheck, distantPast());
    EXPECT_EQ(s->numGroups, 3);
    // The colour fallbacks belong to the reader: a default SettingsData has an empty list, not
    // {2}.
    EXPECT_TRUE(SettingsData().favTextColors.isEmpty());

    // An optional key that is present with a wrong type fails the record, although leaving it out
    // would be accepted. The number 1 does not pass for true.
    for (const char* bad :
         {R"({"groupNum":0,"showOnStart":true})", R"({"numGroups":1,"groupNum":0,"showOnStart":1})",
          R"({"numGroups":1,"groupNum":0,"showOnStart":true,"favBackColors":[1.5]})",
          R"({"numGroups":1,"groupNum":0,"showOnStart":true,"lastCheck":7})",
          R"({"numGroups":1,"groupNum":0,"showOnStart":true,"checkForUpdates":"y"})", R"([1])",
          R"({"numGroups":1)", "\xFF"})
        EXPECT_FALSE(RecordsJson::settingsFromLine(bad)) << bad;
}

TEST(RecordsJson, RectanglesMustBeTwoPairsOfFiniteNumbers)
{
    GroupData g = sampleGroup(QStringLiteral("G"));
    // JSON has no form for NaN or infinity, so the writer must report an error.
    g.winRect.width = std::nan("");
    EXPECT_FALSE(RecordsJson::groupLine(g));
    // The width is made finite again so that the second failure can come only from editRect.
    g.winRect.width = 1;
    g.editRect.y = INFINITY;
    EXPECT_FALSE(RecordsJson::groupLine(g));

    // The bad shapes are one pair only, a number in place of a pair, a string inside a pair, three
    // numbers in a pair, and no array at all.
    for (const QJsonValue& bad :
         {QJsonValue(QJsonArray{QJsonArray{1, 2}}), QJsonValue(QJsonArray{QJsonArray{1, 2}, 3}),
          QJsonValue(QJsonArray{QJsonArray{1, 2}, QJsonArray{3, "4"}}),
          QJsonValue(QJsonArray{QJsonArray{1, 2, 5}, QJsonArray{3, 4}}), QJsonValue(1)}) {
        QJsonObject o = groupObject();
        o.insert("winRect", bad);
        EXPECT_FALSE(RecordsJson::groupFromJson(o));
    }
}

TEST(RecordsJson, TextsMustBeValidUnicode)
{
    QJsonObject o = buttonObject();
    // These are a high surrogate alone, a low one alone, and a pair in the wrong order. In the
    // right order d83d and de00 join into the single character U+1F600.
    for (const char* bad : {R"("\ud800")", R"("x\udc00")", R"("\ude00\ud83d")"}) {
        o.insert("hint", parse("{\"v\":" + QByteArray(bad) + "}").value("v"));
        EXPECT_FALSE(RecordsJson::buttonFromJson(o)) << bad;
    }
    o.insert("hint", parse(R"({"v":"\ud83d\ude00"})").value("v"));
    EXPECT_EQ(RecordsJson::buttonFromJson(o)->hint, QString::fromUtf8("\U0001F600"));
}

TEST(RecordsJson, OneBadButtonFailsTheGroup)
{
    QJsonObject o = groupObject();
    QJsonArray buttons = o.value("buttons").toArray();
    QJsonObject b = buttons.at(1).toObject();
    b.remove("watch");
    buttons.replace(1, b);
    o.insert("buttons", buttons);
    auto g = RecordsJson::groupFromJson(o);
    ASSERT_FALSE(g);
    // Buttons are counted from 1 in the message, so the one at index 1 is reported as Button 2.
    EXPECT_TRUE(g.error().contains("Button 2"));
}

TEST(ButtonDrag, CarriesAllNineFields)
{
    const ButtonData b = sampleGroup(QStringLiteral("G")).buttons.at(0);
    const QByteArray data = ButtonDrag::toData(b);
    EXPECT_EQ(*ButtonDrag::fromData(data), b);
    // Drag data must be complete: an object with only a name, data short of its last byte, and
    // bytes that are not UTF-8 give no button.
    EXPECT_FALSE(ButtonDrag::fromData("{\"name\":\"x\"}"));
    EXPECT_FALSE(ButtonDrag::fromData(data.left(data.size() - 1)));
    EXPECT_FALSE(ButtonDrag::fromData(QByteArray("\xC3\x28")));
}
