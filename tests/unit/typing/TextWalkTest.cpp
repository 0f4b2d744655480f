/*
 * Types texts through the fixture and compares the strokes, each a key code with its modifier
 * flags. The cases cover plain characters, key and modifier commands, braces that form no command,
 * and texts nested through groups or variables. The last part sets the limits for nesting: a text
 * that refers to itself must be cut off, while a long one that does not must come out whole.
 * findBraceGroupStart is tested on its own at the end.
 */
#include "TypingFixture.h"
#include "typing/BraceGroups.h"

namespace {

constexpr uint64_t shift = KeyFlags::shift;
constexpr uint64_t control = KeyFlags::control;

class TextWalk : public TypingFixture
{
};

} // namespace

TEST_F(TextWalk, TypesCharactersAndKeyCommands)
{
    struct Case
    {
        QString text;
        QList<Stroke> strokes;
    };
    // An inner modifier command replaces the outer one, so {Shift {Ctrl a}} gives Control alone,
    // while the Shift that a capital needs is added, as in {Ctrl C}. Characters without a key are
    // left out, and a carriage return with its line feed is one Return.
    const QList<Case> cases = {
        {"Hi{Enter}", {{4, shift}, {34, 0}, {36, 0}}},
        {"{ENTER}{enter}", {{36, 0}, {36, 0}}},
        {"{F17}{f1}{F20}", {{64, 0}, {122, 0}, {90, 0}}},
        {"{Keypad5}{keypad0}{Keypad9}", {{87, 0}, {82, 0}, {92, 0}}},
        {"{Shift {Ctrl a}}", {{0, control}}},
        {"{Ctrl {Enter}}", {{36, control}}},
        {"{Shift 1}", {{18, shift}}},
        {"{Ctrl C}", {{8, shift | control}}},
        {"{Option a}{Cmd v}", {{0, KeyFlags::option}, {9, KeyFlags::command}}},
        {"{Shift {Enter}} x", {{36, shift}, {49, 0}, {7, 0}}},
        {"{{Enter}", {{33, shift}, {36, 0}}},
        {"€æÆ", {{14, KeyFlags::level3}, {0, KeyFlags::level3}, {0, KeyFlags::level3 | shift}}},
        {"é{Enter}", {{36, 0}}},
        {"😀a👍🏽", {{0, 0}}},
        {"a\u202Fb\u00A0c", {{0, 0}, {49, 0}, {11, 0}, {49, 0}, {8, 0}}},
        {"a\nb\r\nc", {{0, 0}, {36, 0}, {11, 0}, {36, 0}, {8, 0}}},
        {"{Tab}{Delete}{Up}{Down}{Left}{Right}{End}{Escape}{Home}",
         {{48, 0}, {51, 0}, {126, 0}, {125, 0}, {123, 0}, {124, 0}, {119, 0}, {53, 0}, {115, 0}}},
        {"{Mute}{PageDown}{PageUp}{VolumeUp}{VolumeDown}",
         {{74, 0}, {121, 0}, {116, 0}, {72, 0}, {73, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(c.text), c.strokes) << c.text.toStdString();
}

TEST_F(TextWalk, GroupsThatAreNoCommandAreTypedAsCharacters)
{
    for (const QString text : {"{ Enter}", "{Enter }", "{F21}", "{F0}", "{F01}", "{Keypad10}",
                               "{Shift}", "{}", "a{b", "x}", "{Unknown thing}", "{Shift x"})
        EXPECT_EQ(typed(text), plain(text)) << text.toStdString();
    // Every "{" of a long run opens a group that never closes (found in one pass).
    const QString run = QString(u'{').repeated(40'000) + u'}';
    // Compared inside EXPECT_TRUE so that a failure does not print 40,000 strokes twice.
    EXPECT_TRUE(typed(run) == plain(run));
}

TEST_F(TextWalk, FlagsApplyToWhatTheCallTypesItself)
{
    EXPECT_EQ(typed("v", KeyFlags::command), (QList<Stroke>{{9, KeyFlags::command}}));
    EXPECT_EQ(typed("A{Tab}", control), (QList<Stroke>{{0, shift | control}, {48, control}}));
    EXPECT_GE(poster.flushes, 1);
}

TEST_F(TextWalk, PrintsTheKeyAndModifierLines)
{
    typed("{F17}{Keypad5}{Shift Hello}{Ctrl c}{Cmd a}{Option {Enter}}");
    // The argument is logged as it stands in the text, so {Enter} appears unresolved.
    EXPECT_EQ(log,
              (QStringList{"Function Key code 64", "Keypad Key code 87", "Shift String: 'Hello'",
                           "Ctrl String: 'c'", "Command String: 'a'", "Option String: '{Enter}'"}));
}

TEST_F(TextWalk, NestingIsBoundedWithoutCrashing)
{
    QString deep;
    for (int i = 0; i < 500; ++i)
        deep += "{Shift ";
    deep += "a";
    deep += QString("}").repeated(500);
    // The a sits at the innermost level, beyond the limit, and is therefore never reached.
    EXPECT_TRUE(typed(deep).isEmpty());

    variables()[1] = "x{Var1}";
    const QList<Stroke> strokes = typed("{Var1}");
    EXPECT_FALSE(strokes.isEmpty());
    // Each level types one x before going deeper, so the number of strokes shows how deep the
    // typing went.
    EXPECT_LT(strokes.size(), 64);
    EXPECT_EQ(log.last(), "Typing nested too deeply: the rest is skipped");

    // A value that types itself twice doubles at every level: bounded all the same.
    log.clear();
    variables()[2] = "y{Var2}{Var2}";
    const qsizetype count = typed("{Var2}").size();
    EXPECT_GT(count, 1000);
    EXPECT_LT(count, 200'000);
    // Many branches run into the limit here, but the message may appear only once per call.
    EXPECT_EQ(log.size(), 1);
    // The next call starts afresh.
    EXPECT_EQ(typed("{Shift a}"), (QList<Stroke>{{0, shift}}));
}

TEST_F(TextWalk, TextsThatDoNotReferToThemselvesAreTypedWhole)
{
    // 21 copies of a long value, and a long modifier group: nothing is cut.
    variables()[1] = QString(u'a').repeated(10'000);
    // 21 times 10,000 is 210,000 strokes, more than the bound of 200,000 in the test above: the
    // length of the output alone must not stop a typing.
    EXPECT_EQ(typed(QStringLiteral("{Var1}").repeated(21)).size(), 210'000);
    // The same output reached through two more levels of variables.
    variables()[2] = QStringLiteral("{Var1}").repeated(21);
    variables()[3] = QStringLiteral("{Var2}");
    EXPECT_EQ(typed(QStringLiteral("{Var3}")).size(), 210'000);
    EXPECT_EQ(typed(QStringLiteral("{Shift ") + variables()[1].repeated(25) + u'}').size(),
              250'000);
    EXPECT_TRUE(log.filter(QStringLiteral("skipped")).isEmpty());
}

TEST(BraceGroups, FindsTheStartOfTheLastGroup)
{
    // Positions count UTF-16 units: the emoji takes two and {a} three, so {b} starts at 5. For
    // nested groups the outer start counts. 0 also stands for a text that does not end in a closed
    // group.
    const std::pair<QString, qsizetype> cases[] = {
        {"abc{Shift {Enter}}", 3}, {"abc{x", 0},   {"", 0},  {"{a}", 0}, {"é{a}", 1},
        {"e\u0301{a}", 2},         {"😀{a}{b}", 5}, {"}", 0},
    };
    for (const auto& [text, start] : cases)
        EXPECT_EQ(findBraceGroupStart(text), start) << text.toStdString();
}
