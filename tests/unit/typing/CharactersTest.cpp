/*
 * Checks the text helpers that read integers, split a text into visible characters and trim
 * blanks.
 */
#include "typing/Characters.h"

#include <gtest/gtest.h>

TEST(Characters, ParsesIntegers)
{
    // Both 64-bit limits parse and one step beyond fails; blanks, exponents, a lone sign and
    // non-ASCII digits are refused.
    const std::pair<QString, std::optional<int64_t>> cases[] = {
        {"0", 0},
        {"+7", 7},
        {"-50", -50},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"٣", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseInteger(text), value) << text.toStdString();
}

TEST(Characters, SplitsByUserPerceivedCharacters)
{
    EXPECT_EQ(splitCharacters("ae\u0301👍🏽\r\n{"),
              (QStringList{"a", "e\u0301", "👍🏽", "\r\n", "{"}));
    // Only the leading blanks go; those before the line break stay.
    EXPECT_EQ(trimBlanks(" \t a b\t \n"), "a b\t \n");
}
