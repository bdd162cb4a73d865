/*
 * Splits UTF-16 text at runs of delimiter characters and compares the tokens with tables. Each
 * case goes through both entry points, splitString for string objects and tokenizeString for
 * zero-terminated buffers, which must agree. Both append to the caller's vector, and the tokenizer
 * holds only the delimiters.
 */
#include "geometry/QxTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::u16string>;

struct TokenizerCase {
    const char* name;
    // A zero ends the delimiters as it ends the text: in the three characters comma, zero, 'a'
    // only the comma counts, so "a,b" still yields "a".
    std::u16string delimiters;
    std::u16string text;
    Tokens expected;
};

TEST(QxStringTokenizer, SplitsAtRunsOfDelimiters) {
    const TokenizerCase cases[] = {
        {"blanks and tabs", u" \t", u"  v 1.5\t-2  3e4 ", {u"v", u"1.5", u"-2", u"3e4"}},
        {"empty fields vanish", u",", u"a,,b,", {u"a", u"b"}},
        {"empty text", u",", u"", {}},
        {"only delimiters", u", ", u" ,, , ", {}},
        {"no delimiter in text", u",", u"abc", {u"abc"}},
        {"no delimiters at all", u"", u"a b", {u"a b"}},
        {"text ends at a zero", u",", std::u16string(u"a,b\0c,d", 7), {u"a", u"b"}},
        {"delimiters end at a zero", std::u16string(u",\0a", 3), u"a,b", {u"a", u"b"}},
        {"surrogate pairs pass whole",
         u";",
         u"\U0001F600;x;\u65E5\u672C",
         {u"\U0001F600", u"x", u"\u65E5\u672C"}},
    };
    for (const TokenizerCase& c : cases) {
        const QxStringTokenizer tokenizer(c.delimiters);
        Tokens tokens;
        splitString(c.text, tokenizer, tokens);
        EXPECT_EQ(tokens, c.expected) << c.name;

        // The zero-terminated form gives the same tokens and leaves the buffer.
        std::u16string buffer = c.text;
        const std::u16string before = buffer;
        // A fresh vector is needed, since the call would append to the tokens already found.
        Tokens fromBuffer;
        tokenizeString(buffer.c_str(), fromBuffer, tokenizer);
        EXPECT_EQ(fromBuffer, c.expected) << c.name;
        EXPECT_EQ(buffer, before);
    }
}

TEST(QxStringTokenizer, AppendsAndInterleavesWithoutSharedState) {
    const QxStringTokenizer blanks(u" ");
    const QxStringTokenizer commas(u",");
    // Starts non-empty to show that existing tokens are kept in front of the new ones.
    Tokens first = {u"kept"};
    Tokens second;
    // Alternating between two lines and two tokenizers: each call is complete
    // in itself, so neither disturbs the other.
    splitString(u"a b", blanks, first);
    splitString(u"x,y z", commas, second);
    splitString(u"c", blanks, first);
    splitString(u",w", commas, second);
    EXPECT_EQ(first, (Tokens{u"kept", u"a", u"b", u"c"}));
    // The blank in "y z" survives because only commas split here, and the leading comma of ",w"
    // produces no empty token.
    EXPECT_EQ(second, (Tokens{u"x", u"y z", u"w"}));
}

} // namespace
