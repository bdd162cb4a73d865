/*
 * Checks the conversions between CP932 bytes and UTF-16 in both directions, and the decoder that
 * tries UTF-8 first. Bytes that cannot be decoded turn into U+FFFD, while text that cannot be
 * encoded gives no result at all. The two sample constants are the same text in both encodings.
 */
#include "exchange/common/QxCodePageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "テスト" and "表" in CP932 ("表" has the 0x5C trail byte) and a NEC
// special character ("①").
const std::string kCodePageSample = "\x83\x65\x83\x58\x83\x67\x95\x5C\x87\x40";
const std::u16string kWideSample = u"テスト表①";

TEST(CodePageTextTest, RoundTripsJapaneseText) {
    EXPECT_EQ(multiByteToWide(kCodePageSample), kWideSample);
    const std::optional<std::string> back = wideToMultiByte(kWideSample);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, kCodePageSample);
    EXPECT_EQ(multiByteToWide("ABC abc 123"), u"ABC abc 123");
    // The explicit length keeps the NUL and the b after it; from a plain literal the string would
    // end at the a.
    EXPECT_EQ(multiByteToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    // Half-width katakana are single bytes.
    EXPECT_EQ(multiByteToWide("\xB1"), u"ｱ");
}

TEST(CodePageTextTest, InvalidBytesBecomeReplacementCharacters) {
    // A bad trail byte is not swallowed with its lead: 83 20 5A gives U+FFFD, a blank and Z.
    const struct {
        const char* label;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"lead byte at the end", "A\x83", u"A\uFFFD"},
        {"bad trail byte", "\x83\x20Z", u"\uFFFD Z"},
        {"undefined single byte", "\xA0x", u"\uFFFDx"},
        {"two bad bytes", "\xFD\xFE", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(multiByteToWide(c.bytes), c.wide) << c.label;
}

TEST(CodePageTextTest, TextsCp932CannotHoldAreReported) {
    EXPECT_FALSE(wideToMultiByte(u"\u00E9t\u00E9").has_value()); // é
    EXPECT_FALSE(wideToMultiByte(u"\xD83D\xDE00").has_value());  // outside the BMP
    EXPECT_FALSE(wideToMultiByte(u"a\xD83D").has_value());       // unpaired surrogate
    EXPECT_EQ(wideToMultiByte(u"").value(), "");
}

TEST(CodePageTextTest, DecodesUtf8WhenValidElseCodePage) {
    EXPECT_EQ(decodeUtf8OrCodePage("\xE6\x9C\xA8\xE6\x9D\x90"), u"木材");
    // The sample starts with 0x83, which cannot begin a UTF-8 sequence, so the code page is used.
    EXPECT_EQ(decodeUtf8OrCodePage(kCodePageSample), kWideSample);
    EXPECT_EQ(decodeUtf8OrCodePage("plain"), u"plain");
}

TEST(CodePageTextTest, LongTextsConvertWhole) {
    std::string bytes;
    std::u16string wide;
    // Makes 30,000 bytes and 15,000 UTF-16 units.
    for (int i = 0; i < 3000; ++i) {
        bytes += kCodePageSample;
        wide += kWideSample;
    }
    EXPECT_EQ(multiByteToWide(bytes), wide);
    EXPECT_EQ(wideToMultiByte(wide).value(), bytes);
}

} // namespace
