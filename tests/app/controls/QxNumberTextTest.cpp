/*
 * Checks that text is read into numbers as the C library reads it, and that numbers are written as
 * printf writes them. The reading tests feed text to the parsers and compare the value exactly, so
 * prefixes, overflow and underflow each have one fixed answer. The writing tests go the other way,
 * from a value and a precision or pattern to text. The tests share no state.
 */
#include "app/controls/QxNumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// Keeps one byte per UTF-16 unit, so the result is right for ASCII only. That is enough for
// formatted numbers and trace labels; Japanese text is compared as UTF-16 instead.
std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

TEST(NumberTextTest, RealParseReadsTheLeadingNumberLikeWcstod) {
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u"0.5", 0.5},       {u"  -2.5e1xyz", -25.0}, {u"+3", 3.0},    {u".5", 0.5},
        {u"5.", 5.0},        {u"1e", 1.0},            {u"-", 0.0},     {u"--1", 0.0},
        {u"+-1", 0.0},       {u"abc", 0.0},           {u"", 0.0},      {u"0,5", 0.0},
        {u"nan", 0.0},       {u"1e-400", 0.0},        {u"-1e-400", 0.0}, {u"１２", 0.0},
        {u"\t\n7", 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // Positive and negative zero compare equal here, so the sign left by "-1e-400" is not
        // checked.
        EXPECT_EQ(parseLeadingReal(c.text), c.expected);
    }
    EXPECT_EQ(parseLeadingReal(u"1e400"), INFINITY);
    EXPECT_EQ(parseLeadingReal(u"-inf"), -INFINITY);
    // 400 digits overflow without an exponent; 400 leading zeros underflow.
    EXPECT_EQ(parseLeadingReal(std::u16string(400, u'9')), INFINITY);
    // The value is 1e-401, far below the smallest double of about 4.9e-324.
    EXPECT_EQ(parseLeadingReal(u"0." + std::u16string(400, u'0') + u"1"), 0.0);
}

TEST(NumberTextTest, IntegerParseSaturatesAt32Bits) {
    const struct {
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"42", 42},
        {u" -17x", -17},
        {u"+5", 5},
        {u"2.9", 2},
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", INT_MIN},
        {u"99999999999999999999999999", INT_MAX},
        {u"-", 0},
        {u"x1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // Reading stops at the first character that cannot continue an integer, so "2.9" gives 2
        // without rounding.
        EXPECT_EQ(parseLeadingInteger(c.text), c.expected);
    }
}

TEST(NumberTextTest, FormattingMatchesPrintf) {
    const struct {
        double value;
        int precision;
        const char* expected;
    } cases[] = {
        {1e8, 8, "1e+08"},        {1e8, 9, "100000000"}, {0.5, 8, "0.5"},
        {-0.0, 8, "-0"},          {1.0 / 3, 9, "0.333333333"}, {123456.789, 8, "123456.79"},
        {1e-5, 8, "1e-05"},       {0.0001, 8, "0.0001"},
    };
    for (const auto& c : cases) {
        // Precision counts significant digits: 1e8 needs nine, so 8 switches to the exponent form
        // and 9 writes it in full.
        EXPECT_EQ(narrow(formatReal(c.value, c.precision)), c.expected);
    }
    EXPECT_EQ(narrow(formatInteger(-100000000)), "-100000000");
}

TEST(NumberTextTest, PatternSubstitutesValuesInOrder) {
    const struct {
        const char16_t* pattern;
        std::initializer_list<double> values;
        const char16_t* expected;
    } cases[] = {
        {u":%.9lg以上 %.9lg以下の値", {1, 5}, u":1以上 5以下の値"},
        {u":%.9lg以上の値", {0.1}, u":0.1以上の値"},
        {u"%-.8lg", {123456789}, u"1.2345679e+08"},
        {u"%.2f%%", {12.345}, u"12.35%"},
        {u"%G", {1e-10}, u"1E-10"},
        {u"%.9lg and %.9lg", {1}, u"1 and %.9lg"},
        {u"%d stays", {1}, u"%d stays"},
        {u"", {1}, u""},
        {u"trailing %", {1}, u"trailing %"},
    };
    for (const auto& c : cases) {
        // Each supported placeholder takes the next value. Once the values run out, as in "%.9lg
        // and %.9lg" with one value, the rest of the pattern stays as literal text.
        EXPECT_EQ(formatRealPattern(c.pattern, c.values), c.expected);
    }
}

} // namespace
