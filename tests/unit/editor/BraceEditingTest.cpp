/*
 * Tables of input and expected result pin down three text helpers: one turns line breaks and tabs
 * into commands, one finds where a deletion behind a closing brace starts, and one splits a text
 * into coloured runs by brace depth. Positions and lengths count QChars, and the tests share no
 * state.
 */
#include "editor/BraceEditing.h"

#include <gtest/gtest.h>

namespace {

TEST(BraceEditing, LineBreaksAndTabsBecomeCommands)
{
    EXPECT_EQ(rewriteLineBreaks(QStringLiteral("a\nb\tc")), "a{Enter}b{Tab}c");
    EXPECT_EQ(rewriteLineBreaks(QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + "b" +
                                QChar(QChar::LineSeparator)),
              "a{Enter}b{Enter}");
    // A no-break space is neither a break nor a tab, so it has to come through unchanged.
    const QString noBreakSpace = QStringLiteral("a\u00A0b");
    EXPECT_EQ(rewriteLineBreaks(noBreakSpace), noBreakSpace);
}

TEST(BraceEditing, BackspaceBehindAClosingBrace)
{
    // Read from the end, "}" counts up and "{" down, and the start is where the count is back at
    // 0: "{a}{b}" gives 3, while "a{b}}" only gets down to 1 and gives no start.
    const std::pair<const char*, std::optional<qsizetype>> cases[] = {
        {"ab{Enter}", 2},
        {"{Enter}", 0},
        {"x{Shift {Ctrl a}}", 1}, // a nested group goes whole
        {"{a}{b}", 3},
        {"x}", std::nullopt},    // nothing opens it: only the "}" goes
        {"a{b}}", std::nullopt}, // the counts never balance: only the last "}" goes
        {"{a}{b}}", std::nullopt},
        {"}", std::nullopt},
        {"ab", std::nullopt}, // not behind a "}"
        {"{ab", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [before, start] : cases)
        EXPECT_EQ(braceDeletionStart(QString::fromUtf8(before)), start) << before;
}

TEST(BraceEditing, ColoursByDepth)
{
    using Runs = QList<BraceColourRun>;
    constexpr int error = -1;
    // A run is start, length, colour: in "x{a{b}c}y" the inner group at 3 to 5 cuts the outer one
    // into runs at 1 and 6.
    const std::pair<const char*, Runs> cases[] = {
        {"{ab}", {{0, 4, 0}}},
        {"x{a{b}c}y", {{1, 2, 0}, {3, 3, 1}, {6, 2, 0}}},
        {"{{{a}}}", {{0, 1, 0}, {1, 1, 1}, {2, 3, 0}, {5, 1, 1}, {6, 1, 0}}}, // third level: A
        {"{a}{b}", {{0, 6, 0}}},
        {"}a", {{0, 1, error}}},
        {"{ab", {{0, 1, error}, {1, 2, 0}}},
        {"{a}}", {{0, 3, 0}, {3, 1, error}}},
        {"plain text", {}},
        {"{e\u0301}", {{0, 4, 0}}}, // a combining mark goes with its letter
    };
    for (const auto& [text, runs] : cases) {
        SCOPED_TRACE(text);
        const Runs got = braceColourRuns(QString::fromUtf8(text), 2);
        ASSERT_EQ(got.size(), runs.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(got[i].start, runs[i].start) << i;
            EXPECT_EQ(got[i].length, runs[i].length) << i;
            EXPECT_EQ(got[i].colour, runs[i].colour) << i;
        }
    }
    // With 0 colours there are no runs at all, not even the error run for the surplus brace.
    EXPECT_TRUE(braceColourRuns(QStringLiteral("{a}}"), 0).isEmpty());
}

} // namespace
