// The version server's reply read and compared with the program's 2.8.

#include "app/QxVersionReply.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks the reply functions as plain calls on strings, with no window or transfer. A reply is
// parsed into a list of numbers, the list is compared with 2.8, and for a newer version the notice
// text is made from the same list. Two further tests look at how a single piece becomes a number
// and at a reply cut at the read limit. This helper wraps a version in a well-formed reply with a
// HEAD element that the parser has to pass over.
std::string replyWithBody(const std::string& body) {
    return "<?xml version=\"1.0\"?><Version><HEAD>x</HEAD><BODY>" + body + "</BODY></Version>";
}

struct ReplyCase {
    const char* name;
    std::string reply;
    std::vector<int> numbers;
    bool newer;
    const char* text; // for newer replies
};

TEST(QxVersionReplyTest, BodiesAgainstOwnVersion) {
    const std::vector<ReplyCase> cases = {
        {"third number ignored", replyWithBody("2.8.0.1"), {2, 8, 0, 1}, false, ""},
        {"newer major", replyWithBody("3.0"), {3, 0}, true, "Version 3.0"},
        {"minor compared as a number",
         replyWithBody("2.10.0.0"),
         {2, 10, 0, 0},
         true,
         "Version 2.10.0.0"},
        {"empty piece dropped", replyWithBody("2..9"), {2, 9}, true, "Version 2.9"},
        {"leading zero", replyWithBody("09.1"), {9, 1}, true, "Version 9.1"},
        {"saturated",
         replyWithBody("99999999999999.0"),
         {INT_MAX, 0},
         true,
         "Version 2147483647.0"},
        {"older", replyWithBody("1.9"), {1, 9}, false, ""},
        {"one number", replyWithBody("3"), {3}, false, ""},
        {"not XML", "Service Unavailable", {}, false, ""},
        {"no BODY", "<Version><HEAD>3.0</HEAD></Version>", {}, false, ""},
        {"body in another case",
         "<r><Body>2.9</Body><BODY>1.0</BODY></r>",
         {2, 9},
         true,
         "Version 2.9"},
        {"empty body", "<r><BODY/></r>", {}, false, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> numbers = parseVersionReply(c.reply);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(isNewerVersion(numbers, 2, 8), c.newer);
        if (c.newer) {
            // The text comes from the parsed numbers and not from the reply, so "09.1" is shown as
            // 9.1 and "2..9" as 2.9.
            EXPECT_EQ(versionNoticeText(numbers), c.text);
        }
    }
}

TEST(QxVersionReplyTest, PiecesReadLikeDecimalConversion) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, no digits at all give 0, and values out of range stop at the limits of int.
    const std::vector<std::pair<const char*, int>> pieces = {
        {"12", 12}, {"12abc", 12}, {"abc", 0}, {" 7", 7},
        {"-3", -3}, {"+4", 4},     {"", 0},    {"-99999999999999", INT_MIN},
    };
    for (const auto& [piece, value] : pieces) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(readVersionNumber(piece), value);
    }
}

TEST(QxVersionReplyTest, CutReplyIsNotRead) {
    // A reply cut at the read limit inside its padding is no complete XML.
    std::string reply =
        "<Version><BODY>3.0</BODY><!--" + std::string(200000, 'x') + "--></Version>";
    // The BODY element survives the cut, but the end of the comment and the closing tag are lost,
    // so the parser must reject the whole text.
    reply.resize(maxVersionReplyBytes);
    EXPECT_TRUE(parseVersionReply(reply).empty());
    EXPECT_EQ(maxVersionReplyBytes, 102375u);
}

} // namespace
