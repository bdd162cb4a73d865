/*
 * Checks conversion between UTF-8 and UTF-16 in both directions: valid text must come back
 * unchanged, while malformed input must yield an empty optional rather than a partial or patched
 * result. Each case table pairs an input with its expected text or with a label that is printed on
 * failure.
 */
#include "geometry/QxTextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextConversionTest, ValidTextRoundTrips) {
    // The embedded-nul strings are given a length of 12 (8 + 1 + 3), because a plain literal would
    // end at the nul. The last case takes the edges of the UTF-8 lengths, such as U+007F in one
    // byte and U+0080 in two.
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"plain ASCII", u"plain ASCII"},
        {"直方体の追加", u"直方体の追加"},
        {"\xF0\x9F\x98\x80 emoji outside the basic plane",
         u"\xD83D\xDE00 emoji outside the basic plane"},
        {std::string("embedded\0nul", 12), std::u16string(u"embedded\0nul", 12)},
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         u"\x7F\x80\x7FF\x800\xFFFF\xD800\xDC00\xDBFF\xDFFF"},
    };
    for (const auto& c : cases) {
        const std::optional<std::u16string> wide = convertToWide(c.utf8);
        ASSERT_TRUE(wide.has_value()) << c.utf8;
        EXPECT_EQ(*wide, c.wide) << c.utf8;
        const std::optional<std::string> back = convertToUtf8(*wide);
        ASSERT_TRUE(back.has_value()) << c.utf8;
        EXPECT_EQ(*back, c.utf8);
    }
}

TEST(TextConversionTest, InvalidUtf8IsAFailure) {
    // The overlong cases spell a character in more bytes than it needs: C0 AF would give 2F, a
    // slash, if the length went unchecked.
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"lone continuation", "a\x80"},
        {"truncated sequence", "\xE6\x97"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80"},
        {"lead without continuation", "\xC3(x"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(convertToWide(c.bytes).has_value()) << c.label;
    }
}

TEST(TextConversionTest, UnpairedSurrogatesAreAFailure) {
    // A \x escape takes every hex digit that follows, so the letter after the high surrogate is z,
    // which cannot be read as part of it.
    const struct {
        const char* label;
        std::u16string text;
    } cases[] = {
        {"high at the end", u"a\xD83D"},
        {"low alone", u"\xDE00 b"},
        {"high before a letter", u"\xD83Dz"},
        {"two highs", u"\xD83D\xD83D"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(convertToUtf8(c.text).has_value()) << c.label;
    }
}

TEST(TextConversionTest, ResultsStayValidTogether) {
    // Each result owns its string, so the second call must not disturb the first.
    const std::optional<std::u16string> first = convertToWide("first");
    const std::optional<std::u16string> second = convertToWide("second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, u"first");
    EXPECT_EQ(*second, u"second");
}

} // namespace
