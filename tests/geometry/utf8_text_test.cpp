// The program's UTF-8 decoder.

#include "geometry/QxUtf8Text.h"

#include <gtest/gtest.h>

#include <string>

// Feeds each byte string to decodeUtf8 and compares both the text and the validity flag. In the
// malformed rows each rejected byte becomes its own U+FFFD, so the three bytes ED A0 80 give
// three, and valid text after a bad byte is kept.
TEST(Utf8Text, DecodesAndReplacesEachMalformedSequence) {
    const struct {
        const char* label;
        std::string bytes;
        std::u16string text;
        bool valid;
    } cases[] = {
        {"ascii", "/home/a.kme", u"/home/a.kme", true},
        {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"é日😀", true},
        {"empty", "", u"", true},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz", false},
        {"bad lead byte", "\xF8z", u"\uFFFDz", false},
        {"cut short at the end", "a\xE6\x97", u"a\uFFFD\uFFFD", false},
        {"lead without continuation", "\xE6z", u"\uFFFDz", false},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so a decoder that leaves it unwritten fails
        // the row.
        bool valid = !c.valid;
        EXPECT_EQ(decodeUtf8(c.bytes, &valid), c.text) << c.label;
        EXPECT_EQ(valid, c.valid) << c.label;
    }
}
