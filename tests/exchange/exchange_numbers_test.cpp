/*
 * Feeds tables of texts and values to the exchange number parsers and formatters and compares the
 * results exactly. Parsing takes the longest numeric prefix and gives zero where there is none or
 * the value overflows. Formatting is checked as text, down to the exponent's digits.
 */
#include "exchange/common/QxExchangeNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExchangeNumbersTest, ReadsTheLongestNumberPrefix) {
    // consumed counts skipped white space too: "  \t-2.25e1xyz" gives 3 blanks plus 7 characters,
    // so 10. An exponent without digits is handed back ("1e+" consumes 1), while an overflowing
    // number reads as 0 yet is consumed whole.
    const struct {
        const char* text;
        double value;
        std::size_t consumed;
    } cases[] = {
        {"1.5", 1.5, 3},        {"  \t-2.25e1xyz", -22.5, 10},
        {"+.5", 0.5, 3},        {"5.", 5.0, 2},
        {"1e", 1.0, 1},         {"1e+", 1.0, 1},
        {"1.5e-3,", 0.0015, 6}, {"3\n", 3.0, 1},
        {"12abc", 12.0, 2},     {"abc", 0.0, 0},
        {"", 0.0, 0},           {"-", 0.0, 0},
        {".", 0.0, 0},          {"nan", 0.0, 0},
        {"inf", 0.0, 0},        {"-infinity", 0.0, 0},
        {"0x10", 0.0, 1},       {"1e400", 0.0, 5},
        {"-1e400", 0.0, 6},     {"1,5", 1.0, 1},
        {"+-1", 0.0, 0},        {"-.e5", 0.0, 0},
        {".5e2 7", 50.0, 4},    {"1.e2", 100.0, 4},
        {"- 1", 0.0, 0},        {"\n+7 ", 7.0, 3},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that leaves consumed unset fails.
        std::size_t consumed = 99;
        EXPECT_EQ(parseExchangeDouble(std::string_view(c.text), &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
        // The wide form reads the same.
        const std::string narrow(c.text);
        // Widening char by char is enough because the texts are ASCII.
        const std::u16string wide(narrow.begin(), narrow.end());
        EXPECT_EQ(parseExchangeDouble(std::u16string_view(wide)), c.value) << c.text;
    }
}

TEST(ExchangeNumbersTest, SinglePrecisionAndIntegers) {
    EXPECT_EQ(parseExchangeFloat(std::string_view("0.1")), 0.1f);
    EXPECT_EQ(parseExchangeFloat(std::string_view("1e39")), 0.0f); // beyond float
    EXPECT_EQ(parseExchangeFloat(std::u16string_view(u" -3.5 ")), -3.5f);
    // Integers stop at the decimal point, and one step beyond either int limit gives 0 instead of
    // a clamped value.
    const struct {
        const char* text;
        int value;
    } ints[] = {
        {"42", 42},        {" -17x", -17},     {"+8", 8},
        {"3.9", 3},        {"abc", 0},         {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483649", 0}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : ints)
        EXPECT_EQ(parseExchangeInt(std::string_view(c.text)), c.value) << c.text;
}

TEST(ExchangeNumbersTest, WritesThePrintfForms) {
    // precision counts significant digits and trailing zeros are dropped. threeDigits pads a short
    // exponent, so e-05 becomes e-005, but e+120 stays.
    const struct {
        double value;
        int precision;
        bool threeDigits;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, 10, false, "0.3333333333"},
        {0.1, 10, false, "0.1"},
        {4e-05, 10, false, "4e-05"},
        {4e-05, 10, true, "4e-005"},
        {1.5e120, 9, true, "1.5e+120"},
        {123456789012.0, 10, false, "1.23456789e+11"},
        {-0.0, 10, false, "-0"},
        {100.0, 9, false, "100"},
        {0.0, 10, false, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatExchangeNumberG(c.value, c.precision, c.threeDigits), c.text) << c.text;
    EXPECT_EQ(formatExchangeNumberFixed(1.0 / 3.0), "0.333333");
    EXPECT_EQ(formatExchangeNumberFixed(-2.5, 2), "-2.50");
    EXPECT_EQ(formatExchangeNumberFixed(1e20), "100000000000000000000.000000");

    // The prefix shows that appending keeps the text already in the string.
    std::string line = "x=";
    appendExchangeNumberG(line, 2.0, 10);
    EXPECT_EQ(line, "x=2");
}

} // namespace
