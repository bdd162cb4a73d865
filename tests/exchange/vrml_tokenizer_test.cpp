// The VRML tokenizer and value readers: words, separators, comments, lists,
// quoted strings and the skipped value.

#include "tests/exchange/vrml_test_support.h"

#include <gtest/gtest.h>

namespace {

// Collects words until scanVrmlToken returns false, which happens at a brace as well as at the end
// of the text. The result therefore holds only what stands before the first stop: "Separator{ "
// gives one word, and "last", with no separator after it, gives none.
std::vector<std::string> vrmlTokenizerWords(const std::string& text) {
    VrmlTextContext t(text);
    std::vector<std::string> words;
    std::string word;
    while (scanVrmlToken(t.context, word))
        words.push_back(word);
    return words;
}

struct VrmlWordCase {
    const char* text;
    std::vector<std::string> words;
};

TEST(VrmlTokenizerTest, CutsWordsAtSeparatorsAndDelimiters) {
    const VrmlWordCase cases[] = {
        {"Separator{ ", {"Separator"}},              // the brace stops the call
        {"1,2 ,3 , ,4\n", {"1", "2", "3", "4"}},    // commas around blanks
        {"ab#comment\ncd ", {"abcd"}},               // a comment continues a word
        {"last", {}},                                // no separator: not delivered
        {"a\rb c\r\n", {"a\rb", "c"}},               // a lone CR stays, CR LF folds
        {"#VRML V1.0 ascii\nCube ", {"Cube"}},       // the header is a comment
        {"x\t\"q\" ", {"x", "\"q\""}},               // quotes belong to words
    };
    for (const VrmlWordCase& c : cases)
        EXPECT_EQ(vrmlTokenizerWords(c.text), c.words) << c.text;
}

// The order of calls is the point here. The scan that meets the brace fails, empties the word and
// leaves the brace unread; the refused bracket leaves it unread too, so acceptVrmlBrace can still
// take it and the next scan starts at Cube.
TEST(VrmlTokenizerTest, LeavesTheBraceForTheAcceptRoutines) {
    VrmlTextContext t("Separator{ Cube ");
    std::string word;
    ASSERT_TRUE(scanVrmlToken(t.context, word));
    EXPECT_EQ(word, "Separator");
    EXPECT_FALSE(scanVrmlToken(t.context, word));
    EXPECT_TRUE(word.empty());
    EXPECT_FALSE(acceptVrmlBracket(t.context));
    EXPECT_TRUE(acceptVrmlBrace(t.context));
    ASSERT_TRUE(scanVrmlToken(t.context, word));
    EXPECT_EQ(word, "Cube");
}

TEST(VrmlTokenizerTest, ReadsBooleansInAnyCaseOnly) {
    const std::pair<const char*, int> cases[] = {
        {"True ", 1}, {"FALSE ", 0}, {"1 ", -1}, {"yes ", -1}, {"", -1}};
    for (const auto& [text, expected] : cases) {
        VrmlTextContext t(text);
        bool value = false;
        const bool ok = readVrmlBool(t.context, value);
        // A refused read is mapped to -1 so that it can't pass for a false that was read, which is
        // 0.
        EXPECT_EQ(ok ? static_cast<int>(value) : -1, expected) << text;
    }
}

// A word that is no number still reads successfully: "abc" gives 0 and "7x" gives the leading 7.
// Only the lack of a further word makes the read return false.
TEST(VrmlTokenizerTest, ReadsNumbersLikeTheCRuntime) {
    VrmlTextContext t("1.5 abc -3 7x ");
    float f = 0.0f;
    std::int32_t i = 0;
    ASSERT_TRUE(readVrmlFloat(t.context, f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    ASSERT_TRUE(readVrmlFloat(t.context, f));
    // f still held 1.5 from the read before, so 0 shows that the failed conversion overwrites it.
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(readVrmlInt(t.context, i));
    EXPECT_EQ(i, -3);
    ASSERT_TRUE(readVrmlInt(t.context, i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(readVrmlInt(t.context, i));
}

// A triple that never starts is a plain false, but one that breaks off is a syntax error: "1 2 }"
// has x and y and meets the brace where z is due.
TEST(VrmlTokenizerTest, Float3FailsOnTheFirstValueAndRaisesOnTheOthers) {
    {
        VrmlTextContext t("} ");
        std::array<float, 3> v{};
        EXPECT_FALSE(readVrmlFloat3(t.context, v));
    }
    VrmlTextContext t("1 2 }");
    std::array<float, 3> v{};
    EXPECT_THROW(readVrmlFloat3(t.context, v), QxException<int>);
}

TEST(VrmlTokenizerTest, IndexListsKeepClosedPolygonsOnly) {
    // The first -1 closes nothing and is dropped, 0 1 2 is closed by the second as a polygon of
    // three, and the last -1 is again empty.
    VrmlTextContext t("[-1 0 1 2 -1 -1] ");
    QxVrmlIndexList list(nullptr);
    readVrmlIndexList(t.context, list);
    ASSERT_EQ(list.polygons.size(), 1u);
    EXPECT_EQ(list.polygons[0], (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(list.counts, std::vector<std::int32_t>{3});

    // In turn: the last polygon lacks its -1, the opening bracket is missing, and the text ends
    // before the closing bracket.
    const char* faulty[] = {"[0 1 2] ", "0 1 2 -1 ", "[0 1 2 -1 "};
    for (const char* text : faulty) {
        VrmlTextContext bad(text);
        QxVrmlIndexList other(nullptr);
        EXPECT_THROW(readVrmlIndexList(bad.context, other), QxException<int>) << text;
    }
}

TEST(VrmlTokenizerTest, ListsNeedTheirBrackets) {
    {
        VrmlTextContext t("[1 2 3] ");
        std::vector<float> list;
        readVrmlFloatList(t.context, list);
        EXPECT_EQ(list, (std::vector<float>{1, 2, 3}));
    }
    {
        VrmlTextContext t("4 ");
        std::vector<float> list;
        EXPECT_THROW(readVrmlFloatList(t.context, list), QxException<int>);
    }
    {
        // Unlike the float list, a triple list without brackets is accepted as a single triple,
        // split over the three parallel vectors.
        VrmlTextContext t("1 2 3 ");
        std::vector<float> x, y, z;
        readVrmlVec3List(t.context, x, y, z);
        EXPECT_EQ(z, std::vector<float>{3});
    }
    {
        VrmlTextContext t("[\"a\" \"b c\"] ");
        std::vector<std::string> list;
        readVrmlStringList(t.context, list);
        EXPECT_EQ(list, (std::vector<std::string>{"a", "b c"}));
    }
}

TEST(VrmlTokenizerTest, QuotedStringsReadTheTwoEscapePairsBack) {
    VrmlTextContext t(R"(  "say \"hi\" \ ok \\ end" )");
    std::string text;
    ASSERT_TRUE(readVrmlQuotedString(t.context, text));
    EXPECT_EQ(text, R"(say "hi" \ ok \ end)");

    VrmlTextContext braced("} \"x\"");
    EXPECT_FALSE(readVrmlQuotedString(braced.context, text));
    EXPECT_TRUE(acceptVrmlBrace(braced.context));
}

TEST(VrmlTokenizerTest, SkipsOneLineOrOneBalancedValue) {
    {
        // A value that starts with a word is skipped up to the end of its line, so "rest" goes
        // with it.
        VrmlTextContext t("TRUE rest\nnext ");
        EXPECT_TRUE(skipVrmlValue(t.context));
        std::string word;
        ASSERT_TRUE(scanVrmlToken(t.context, word));
        EXPECT_EQ(word, "next");
    }
    {
        // A value that opens with a brace ends at the matching one, whatever nested brackets and
        // line breaks lie between.
        VrmlTextContext t(" { a [ b ] \n c } after ");
        EXPECT_TRUE(skipVrmlValue(t.context));
        std::string word;
        ASSERT_TRUE(scanVrmlToken(t.context, word));
        EXPECT_EQ(word, "after");
    }
    {
        // The closing bracket meets an open brace as the innermost level, which raises. A text
        // that merely ends with levels still open, as in the next block, returns false instead.
        VrmlTextContext t("[ { ]");
        EXPECT_THROW(skipVrmlValue(t.context), QxException<int>);
    }
    {
        VrmlTextContext t("[ [ ");
        EXPECT_FALSE(skipVrmlValue(t.context));
    }
}

TEST(VrmlTokenizerTest, CountsCharactersWithPushBack) {
    VrmlTextContext t("ab{ ");
    std::string word;
    ASSERT_TRUE(scanVrmlToken(t.context, word));
    // The scan has to read the brace to know that the word ended, then pushes it back, so the
    // count is 2 and not 3.
    EXPECT_EQ(t.context.bytesRead, 2u);
}

} // namespace
