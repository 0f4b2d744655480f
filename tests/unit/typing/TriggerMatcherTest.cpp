#include "typing/TriggerMatcher.h"

#include "model/Info.h"
#include "model/WatchLists.h"
#include "platform/InputBlock.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"
#include "support/FakeKeyboardLayout.h"
#include "support/RecordingKeyPoster.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Key codes of the program (U.S. layout positions).
enum Key : int {
    A = 0,
    S = 1,
    G = 5,
    X = 7,
    C = 8,
    B = 11,
    I = 34,
    K = 40,
    Return = 36,
    Space = 49,
    Delete = 51,
    Escape = 53,
    F20 = 90,
    Beyond = 200,
};
constexpr uint64_t capsLock = 0x10000, shift = 0x20000, control = 0x40000, option = 0x80000;
constexpr uint64_t fn = 0x800000, deviceBit = 0x2000;

struct Step
{
    enum Kind { KeyUp, Flags, DisableMain, Block } kind;
    uint64_t value;
};
Step up(int key)
{
    return {Step::KeyUp, uint64_t(int64_t(key))};
}
Step flags(uint64_t f)
{
    return {Step::Flags, f};
}
Step disableMain(bool on)
{
    return {Step::DisableMain, on};
}
// A typing or one of the program's dialogs begins (true) or ends (false).
Step block(bool on)
{
    return {Step::Block, on};
}

struct Script
{
    const char* name;
    std::vector<Step> steps;
    QString typedText;  // the buffer afterwards
    int hintButton;     // the hinted button while the hint is open, -1 when closed
    QString typed;      // what the matcher typed, as button text; empty: nothing
    int hintOpens = -1; // how often the hint window was asked to open, -1: not checked
};

// One group "Mail": 0 "Greeting" on "sig", 1 on "ab", 2 on "abc", 3 on Control-Option-K,
// 4 on Control-S, 5 on Shift-X (never a combination).
QList<GroupData> mailGroup()
{
    auto make = [](const char* name, const char* shortText, int64_t shortKey, const char* text) {
        ButtonData b;
        b.name = QString::fromUtf8(name);
        b.shortText = QString::fromUtf8(shortText);
        b.shortKey = shortKey;
        b.text = QString::fromUtf8(text);
        return b;
    };
    GroupData mail(QStringLiteral("Mail"));
    mail.buttons = {
        make("Greeting", "sig", 0, "Best regards"), make("Two", "ab", 0, "two"),
        make("Three", "abc", 0, "three"),           make("Combo", "", 0x628, "combo{Enter}"),
        make("Save", "", 0x200 + S, "saved"),       make("Shifted", "", 0x100 + X, "shifted")};
    return {mail};
}

const QString del3 = QStringLiteral("{Delete}{Delete}{Delete}");

// clang-format off
const Script scripts[] = {
    {"ShortcutAfterAResetOpensTheHint", {up(Space), up(S), up(I), up(G)}, "sig", 0, "", 1},
    {"ControlAloneConfirms", {up(S), up(I), up(G), flags(control)}, "", -1, del3 + "Best regards"},
    {"ControlReleasedAfterConfirmingDoesNothingMore",
     {up(S), up(I), up(G), flags(control), flags(0)}, "", -1, del3 + "Best regards"},
    {"ShiftedLettersCountUnshifted", {flags(shift), up(S), flags(0), up(I), up(G)}, "sig", 0, ""},
    {"NoMatchWithoutAResetBefore", {up(X), up(S), up(I), up(G)}, "xsig", -1, ""},
    {"ALetterMoreClosesTheHint", {up(S), up(I), up(G), up(X)}, "sigx", -1, ""},
    {"ResetKeyClosesTheHint", {up(S), up(I), up(G), up(Return)}, "", -1, ""},
    {"EscapeAndArrowsEmptyTheBuffer", {up(S), up(Escape), up(I), up(126)}, "", -1, ""},
    {"LongerShortcutMovesTheOpenHint", {up(A), up(B), up(C)}, "abc", 2, "", 2},
    {"ShorterShortcutMatchesFirst", {up(A), up(B)}, "ab", 1, "", 1},
    {"DeleteRemovesTheLastCharacter", {up(S), up(I), up(K), up(Delete)}, "si", -1, ""},
    {"DeleteOnAnEmptyBuffer", {up(Delete)}, "", -1, ""},
    {"DeleteCanCompleteAShortcut", {up(S), up(I), up(G), up(X), up(Delete)}, "sig", 0, ""},
    {"KeysBeyondTheTableAreLeftOut", {up(S), up(Beyond), up(-3), up(I), up(G)}, "sig", 0, ""},
    {"KeyCombinationTypesItsButton", {up(S), flags(control | option), up(K)}, "s", -1, "combo{Enter}"},
    {"SecondReleaseUnderTheSameModifiersIsTyping",
     {flags(control | option), up(K), up(K)}, "k", -1, "combo{Enter}"},
    {"UnknownCombinationDoesNothing", {up(S), flags(control), up(X)}, "s", -1, ""},
    {"ShiftNeverMakesACombination", {flags(shift), up(X)}, "x", -1, ""},
    {"ControlWithShiftDoesNotConfirm", {up(S), up(I), up(G), flags(control | shift)}, "sig", 0, ""},
    {"ControlWithoutAHintTypesNothing", {up(S), up(I), flags(control)}, "si", -1, ""},
    // Caps Lock, fn and the device bits do not count as modifiers.
    {"CapsLockKeepsCombinations", {flags(capsLock | control | option), up(K)}, "", -1, "combo{Enter}"},
    {"CapsLockKeepsTheConfirmation",
     {flags(capsLock), up(S), up(I), up(G), flags(capsLock | control)}, "", -1, del3 + "Best regards"},
    {"DeviceBitsKeepTheConfirmation",
     {up(S), up(I), up(G), flags(control | deviceBit)}, "", -1, del3 + "Best regards"},
    {"FnKeepsTyping", {flags(fn), up(S), up(I), up(G)}, "sig", 0, ""},
    {"DeviceBitsKeepCombinations", {flags(control | deviceBit), up(S)}, "", -1, "saved"},
    // While an editing window is open the buffer stays empty; combinations still fire.
    {"DisableMainKeepsTheBufferEmpty", {disableMain(true), up(S), up(I), up(G)}, "", -1, "", 0},
    {"DisableMainKeepsCombinations",
     {disableMain(true), flags(control), up(S)}, "", -1, "saved"},
    // While the program types or shows a dialog, the user's keys count for nothing.
    {"BlockedKeysNeitherBuildNorConfirm",
     {up(Space), block(true), up(S), up(I), up(G), flags(control), block(false)}, "", -1, "", 0},
    {"BlockedCombinationsDoNotFire",
     {block(true), flags(control | option), up(K), block(false)}, "", -1, ""},
    {"ABlockedKeyClosesAnOpenHint",
     {up(S), up(I), up(G), block(true), up(X), block(false), flags(control)}, "", -1, "", 1},
    {"ModifiersAreFollowedDuringABlock",
     {flags(control), block(true), flags(0), block(false), up(S)}, "s", -1, ""},
    {"CountingResumesAfterTheBlock",
     {block(true), up(X), block(false), up(S), up(I), up(G)}, "sig", 0, "", 1},
};
// clang-format on

void PrintTo(const Script& script, std::ostream* os)
{
    *os << script.name;
}

class TriggerMatcherScript : public testing::TestWithParam<Script>
{
protected:
    void SetUp() override
    {
        services().keyboardLayout = &layout;
        services().keyPoster = &poster;
        buildKeyboardLayoutTable();
        typedText.clear();
        info.setGroups(mailGroup());
        info.updateWatchLists();
        matcher.showHint = [this] {
            ++hintOpens;
            info.setHintActive(true);
        };
        matcher.hideHint = [this] { info.setHintActive(false); };
    }
    void TearDown() override
    {
        services().keyboardLayout = nullptr;
        services().keyPoster = nullptr;
        typedText.clear();
    }

    // The strokes that typing `text` gives, for comparison with what the matcher typed.
    QList<RecordingKeyPoster::Stroke> strokesOf(const QString& text)
    {
        RecordingKeyPoster reference;
        services().keyPoster = &reference;
        typeText(text, 0);
        services().keyPoster = &poster;
        return reference.strokes;
    }

    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
    Info info;
    TriggerMatcher matcher{&info};
    int hintOpens = 0;
};

TEST_P(TriggerMatcherScript, Runs)
{
    const Script& script = GetParam();
    std::optional<InputBlock> blocked;
    for (const Step& step : script.steps) {
        switch (step.kind) {
        case Step::KeyUp:
            matcher.keyMessage(int(int64_t(step.value)));
            break;
        case Step::Flags:
            matcher.flagsMessage(step.value);
            break;
        case Step::DisableMain:
            info.setDisableMain(step.value != 0);
            break;
        case Step::Block:
            if (step.value)
                blocked.emplace();
            else
                blocked.reset();
            break;
        }
    }
    EXPECT_EQ(typedText, script.typedText);
    EXPECT_EQ(info.hintActive(), script.hintButton >= 0);
    if (script.hintButton >= 0) {
        EXPECT_EQ(info.hintGroup(), 0);
        EXPECT_EQ(info.hintButton(), script.hintButton);
    }
    if (script.hintOpens >= 0) {
        EXPECT_EQ(hintOpens, script.hintOpens);
    }
    const QList<RecordingKeyPoster::Stroke> expected = strokesOf(script.typed);
    EXPECT_EQ(expected.isEmpty(), script.typed.isEmpty());
    EXPECT_EQ(poster.strokes, expected);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TriggerMatcherScript, testing::ValuesIn(scripts),
                         [](const testing::TestParamInfo<Script>& p) { return p.param.name; });

TEST_F(TriggerMatcherScript, EntriesWhoseButtonIsGoneTypeNothing)
{
    // The lists still name buttons 0 and 3 of group 0, which no longer exist.
    info.setGroups({GroupData(QStringLiteral("Empty"))});
    for (int key : {S, I, G})
        matcher.keyMessage(key);
    EXPECT_TRUE(info.hintActive());
    matcher.flagsMessage(control);
    EXPECT_EQ(poster.strokes, strokesOf(del3));
    poster.strokes.clear();
    matcher.flagsMessage(control | option);
    matcher.keyMessage(K);
    EXPECT_TRUE(poster.strokes.isEmpty());
    EXPECT_EQ(matcher.currentModifiers(), 0);
}

TEST_F(TriggerMatcherScript, MessagesWithoutAReadableValueAreIgnored)
{
    typedText = QStringLiteral("si");
    matcher.receiveKeyMessage({});
    matcher.receiveKeyMessage({{"keyValue", QStringLiteral("5")}});
    matcher.receiveKeyMessage({{"keyValue", 5.5}});
    matcher.receiveFlagsMessage({{"flagsValue", QStringLiteral("262144")}});
    EXPECT_EQ(typedText, "si");
    matcher.receiveKeyMessage({{"keyValue", qint64(G)}});
    EXPECT_EQ(typedText, "sig");
    matcher.receiveFlagsMessage({{"flagsValue", quint64(control)}});
    EXPECT_EQ(typedText, "");
    EXPECT_EQ(poster.strokes, strokesOf(del3 + "Best regards"));
}

} // namespace
