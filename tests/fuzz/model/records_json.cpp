// The JSON record readers: every record that reads must write back to one line that reads
// to an equal record. Inputs whose first byte is odd are spliced into a valid data file, so
// that the fuzzer works on records rather than on JSON syntax.
#include "model/ButtonDrag.h"
#include "model/DataFileText.h"
#include "model/JsonText.h"
#include "model/RecordsJson.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool oneLine(const QByteArray& line)
{
    return !line.contains('\n') && !line.contains('\r') && !line.contains("\xC2\x85") &&
           !line.contains("\xE2\x80\xA8") && !line.contains("\xE2\x80\xA9");
}

QByteArray sample()
{
    GroupData g(QStringLiteral("Examples"));
    g.winRect = Rect{100, 550.5, 450, 350};
    ButtonData b;
    b.name = QStringLiteral("Example");
    b.text = QStringLiteral("Typed{Enter}");
    b.shortKey = 0x200 | 4;
    g.buttons = {b, b};
    SettingsData s;
    s.favTextColors = {1, 2};
    s.favBackColors = {3, 4};
    return RecordsJson::settingsLine(s) + '\n' + RecordsJson::groupLine(g).value();
}

QByteArray fuzzInput(const uint8_t* data, size_t size)
{
    static const QByteArray base = sample();
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size < 3 || !(data[0] & 1))
        return raw;
    // Replace data[2] % 8 bytes at offset data[1] (scaled) with the rest of the input.
    const qsizetype at = qsizetype(data[1]) * base.size() / 256;
    QByteArray spliced = base;
    spliced.replace(at, data[2] % 8, raw.mid(3));
    // The group line alone when the offset lies in it, so that the single-record readers see it.
    const qsizetype cut = spliced.indexOf('\n');
    return at > cut && cut >= 0 && (data[0] & 2) ? spliced.mid(cut + 1) : spliced;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    if (auto group = RecordsJson::groupFromLine(input)) {
        auto line = RecordsJson::groupLine(*group);
        check(line.hasValue() && oneLine(*line));
        check(RecordsJson::groupFromLine(*line).value() == *group);
    }
    if (auto settings = RecordsJson::settingsFromLine(input)) {
        const QByteArray line = RecordsJson::settingsLine(*settings);
        check(oneLine(line));
        auto again = RecordsJson::settingsFromLine(line);
        check(again.hasValue());
        check(RecordsJson::settingsLine(*again) == line);
        // Dates keep whole seconds only, and stay within the four-digit years: one that an
        // offset moved past a limit is written as that limit.
        static const QDateTime earliest = *JsonText::parseIsoDate("0000-01-01T00:00:00Z");
        static const QDateTime latest = *JsonText::parseIsoDate("9999-12-31T23:59:59Z");
        const QDateTime& read = settings->lastCheck;
        const QDateTime expected = read < earliest ? earliest : read > latest ? latest : read;
        check(again->lastCheck.toSecsSinceEpoch() == expected.toSecsSinceEpoch());
    }
    if (auto button = ButtonDrag::fromData(input))
        check(ButtonDrag::fromData(ButtonDrag::toData(*button)).value() == *button);
    if (auto content = DataFileText::decode(input)) {
        auto plain = DataFileText::encode(content->settings, content->groups);
        check(plain.hasValue());
        check(DataFileText::decode(*plain).value().groups == content->groups);
    }
    return 0;
}
