// The IGES reader's record layer: line ends, sections, the Global section's
// delimiters, Hollerith strings, numbers, matrix chains, colours and the
// damaged-file checks of counts and pointers.

#include "tests/exchange/iges_read_test_support.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/Qx3DSegment.h"

#include <gtest/gtest.h>

namespace {

// A file of one point and one line.
IgesTestFile igesRecordsPointAndLine() {
    IgesTestFile f;
    f.add(116, "1.,2.,3.");
    f.add(110, "0.,0.,0.,4.,5.,6.");
    return f;
}

// The file without the records of the given section letters.
std::string igesRecordsWithout(const std::string& text, const std::string& letters) {
    std::string out;
    // Each line must end in a newline and hold at least 73 characters: a last line without its
    // newline would send the cursor back to 0, since npos + 1 wraps.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at + 1);
        // Index 72 is column 73, where IgesTestFile::record puts the section letter, so the
        // letters "PT" drop the Parameter and Terminate records.
        if (letters.find(line[72]) == std::string::npos)
            out += line;
        at = end + 1;
    }
    return out;
}

std::string igesRecordsReplaceEnds(std::string text, const std::string& eol) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += eol;
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

TEST(IgesReadTokens, SplitsParametersWithHollerithStrings) {
    struct Case {
        std::string text;
        char parameter, record;
        std::vector<std::string> tokens;
    };
    // A Hollerith count shields its characters from the delimiters: 7H takes a,b,cde whole. It
    // counts just at the start of a token, so A1H stays plain text, and blanks around a number are
    // kept. In the fourth case the text ends after ';' without the record delimiter ':', which
    // yields a last empty token.
    const std::vector<Case> cases = {
        {"110,1.,2.;", ',', ';', {"110", "1.", "2."}},
        {"7Ha,b,cde,5;", ',', ';', {"a,b,cde", "5"}},
        {",,3;", ',', ';', {"", "", "3"}},
        {"1H;;1H:;2;", ';', ':', {";", ":", "2", ""}},
        {"3HAHB,x;", ',', ';', {"AHB", "x"}},
        {"A1H,x;", ',', ';', {"A1H", "x"}},
        {" 2 , 3 ;", ',', ';', {" 2 ", " 3 "}},
        {"0H,1;", ',', ';', {"", "1"}},
    };
    for (const Case& c : cases) {
        QxIgesTokens tokens;
        splitIgesParameters(c.text, c.parameter, c.record, tokens);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

TEST(IgesReadTokens, HollerithCountBeyondTheTextIsDamage) {
    // 9H asks for more characters than the four left, the second count does not fit 64 bits, and
    // 4H is one character short.
    for (const char* text : {"9Habc;", "99999999999999999999Hx;", "4Habc"}) {
        QxIgesTokens tokens;
        EXPECT_THROW(splitIgesParameters(text, ',', ';', tokens), QxException<std::int64_t>)
            << text;
    }
}

TEST(IgesReadTokens, ConvertsNumbersLikeTheFile) {
    EXPECT_EQ(igesInteger("  -12x"), -12);
    EXPECT_EQ(igesInteger(""), 0);
    EXPECT_EQ(igesInteger("+7"), 7);
    // Too many digits saturate instead of wrapping to a small or negative number, while a real
    // that overflows, such as 1e999 below, reads as 0.
    EXPECT_EQ(igesInteger("99999999999999999999999"), INT64_MAX);
    EXPECT_DOUBLE_EQ(igesReal("1.5D2"), 150.0);
    EXPECT_DOUBLE_EQ(igesReal(" -2.5e-1 "), -0.25);
    EXPECT_DOUBLE_EQ(igesReal("3.d0"), 3.0);
    EXPECT_DOUBLE_EQ(igesReal(".5"), 0.5);
    EXPECT_DOUBLE_EQ(igesReal(""), 0.0);
    EXPECT_DOUBLE_EQ(igesReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(igesReal("nan"), 0.0);
    EXPECT_DOUBLE_EQ(igesReal("1e999"), 0.0);
}

TEST(IgesReadRecords, LineEndsOfEveryKindReadAlike) {
    const std::string text = igesRecordsPointAndLine().text();
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        IgesReadRun run;
        ASSERT_TRUE(run.read(igesRecordsReplaceEnds(text, eol))) << eol.size();
        ASSERT_EQ(run.count(), 2u);
        auto* point = run.figure<QxPointFigure>(0);
        ASSERT_NE(point, nullptr);
        auto* line = run.figure<QxLineSegmentFigure>(1);
        ASSERT_NE(line, nullptr);
        const auto b = run.box(1);
        EXPECT_DOUBLE_EQ(b[0], 4.0);
        EXPECT_DOUBLE_EQ(b[2], 6.0);
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST(IgesReadRecords, AFileMayStartWithItsGlobalSection) {
    std::string text = igesRecordsPointAndLine().text();
    // Drops the single S record. The Terminate record still counts one S line, and the read has to
    // succeed despite that.
    text.erase(0, text.find('\n') + 1);
    IgesReadRun run;
    EXPECT_TRUE(run.read(text));
    EXPECT_EQ(run.count(), 2u);
}

TEST(IgesReadRecords, BrokenStructureIsDamage) {
    const std::string good = igesRecordsPointAndLine().text();
    std::vector<std::pair<std::string, std::string>> cases;
    cases.emplace_back("D then T", igesRecordsWithout(good, "P"));
    cases.emplace_back("ends in D", igesRecordsWithout(good, "PT"));
    {
        std::string t = good;
        t[good.find('\n') + 1 + 10] = '\0';
        cases.emplace_back("zero byte", t);
    }
    // A record and its newline take 81 characters, so cutting 20 leaves 61 of the Terminate
    // record, too few to reach its section letter.
    cases.emplace_back("short record", good.substr(0, good.size() - 20));
    {
        std::string t = good;
        t[t.find("D      1")] = 'X';
        cases.emplace_back("foreign letter", t);
    }
    for (const auto& [what, text] : cases) {
        IgesReadRun run;
        EXPECT_FALSE(run.read(text)) << what;
        EXPECT_TRUE(run.failedAsDamaged()) << what;
    }
}

TEST(IgesReadRecords, GlobalDelimitersApplyToParameterData) {
    IgesTestFile f;
    // The first two Global values declare the delimiters, 1H; for parameters and 1H: for records,
    // and the rest of the Global text already uses them. The parameter data must be written with
    // the same pair.
    f.global = "1H;;1H:;;;;;;;;;;;;;;;;;1e-06:";
    f.parameterDelimiter = ';';
    f.recordDelimiter = ':';
    f.add(110, "1.;2.;3.;4.;5.;6.");
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    EXPECT_DOUBLE_EQ(run.box(0)[0], 4.0);

    IgesTestFile d;
    // Empty first and second values leave the defaults ',' and ';', which the entity data here
    // uses.
    d.global = ",,4Htest;";
    d.add(116, "7.,8.,9.");
    IgesReadRun defaults;
    ASSERT_TRUE(defaults.read(d));
    EXPECT_EQ(defaults.count(), 1u);
}

TEST(IgesReadRecords, MatricesChainAndCyclesEnd) {
    // Translation by (1, 0, 0) chained to a scale by 2: scale · translate.
    IgesTestFile f;
    const int scale = f.add(124, "2.,0.,0.,0.,0.,2.,0.,0.,0.,0.,2.,0.");
    const int move = f.add(124, "1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.", scale);
    f.add(116, "1.,1.,1.", move);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    // A point's box reaches 5e-5 beyond it.
    const auto b = run.box(0);
    // (1, 1, 1) is moved to (2, 1, 1) and then doubled to (4, 2, 2); the opposite order would give
    // x = 3.
    EXPECT_NEAR(b[0], 4.0, 1e-4);
    EXPECT_NEAR(b[1], 2.0, 1e-4);
    EXPECT_NEAR(b[2], 2.0, 1e-4);

    // Two matrices naming each other: each walk ends; the figure gets
    // second · first.
    IgesTestFile c;
    const int a = c.add(124, "1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.");
    const int bb = c.add(124, "2.,0.,0.,0.,0.,2.,0.,0.,0.,0.,2.,0.", a);
    // The second matrix has to exist before the first can name it, so the loop is closed here.
    c.entity(a).matrix = bb;
    c.add(116, "1.,1.,1.", a);
    c.add(116, "1.,1.,1.", bb);
    IgesReadRun cycle;
    ASSERT_TRUE(cycle.read(c));
    ASSERT_EQ(cycle.count(), 2u);
    EXPECT_NEAR(cycle.box(0)[0], 4.0, 1e-4); // scale · move
    EXPECT_NEAR(cycle.box(1)[0], 3.0, 1e-4); // move · scale
}

TEST(IgesReadRecords, UnitsAreNotConverted) {
    IgesTestFile mm = igesRecordsPointAndLine();
    IgesTestFile inch = igesRecordsPointAndLine();
    // The unit flag and the unit name are what differs from the default Global text. The boxes are
    // compared for exact equality, so a scaling by 25.4 would show.
    inch.global = "1H,,1H;,4Htest,8Hfile.igs,4Htest,4Htest,32,38,6,308,15,4Htest,1.,1,4HINCH,1,"
                  "0.,15H20261212.120000,1e-06,1000.,4Htest,4Htest,11,0;";
    IgesReadRun a, b;
    ASSERT_TRUE(a.read(mm));
    ASSERT_TRUE(b.read(inch));
    ASSERT_EQ(a.count(), b.count());
    for (std::size_t i = 0; i < a.count(); ++i)
        EXPECT_EQ(a.box(i), b.box(i));
}

TEST(IgesReadRecords, CountsAndPointersOutOfRangeAreDamage) {
    struct Case {
        const char* what;
        int type;
        std::string parameters;
        int form = 0;
    };
    // The first two counts overflow 32-bit arithmetic: 2147483647 + 1 passes INT_MAX, and
    // 4294967295 + 1 wraps to 0, which would make an empty grid look complete. Entry 4 is an even
    // number, while entities start at odd ones. The 124 holds eleven values after its type where
    // twelve are needed.
    const std::vector<Case> cases = {
        {"126 with K = 2^31 - 1", 126, "2147483647,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1."},
        {"128 whose grid wraps", 128,
         "4294967295,4294967295,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1."},
        {"124 of twelve tokens", 124, "1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1."},
        {"314 of three tokens", 314, "1.,2."},
        {"102 naming entry 4", 102, "1,4"},
        {"102 naming an entry past D", 102, "1,99"},
        {"112 with its counts cut", 112, "3,3,3,5,0.,1.,2.,3.,4.,5.,1.,2.,3.,4.,5.,6."},
        {"102 of minus one members", 102, "-1,1"},
    };
    for (const Case& c : cases) {
        IgesTestFile f;
        // A good point takes entry 1, so the tested entity is entry 3 and the member pointer 1 in
        // the last case is valid; there the count alone is wrong.
        f.add(116, "0.,0.,0.");
        f.add(c.type, c.parameters, 0, 0, c.form);
        IgesReadRun run;
        EXPECT_FALSE(run.read(f)) << c.what;
        EXPECT_TRUE(run.failedAsDamaged()) << c.what;
    }
}

TEST(IgesReadRecords, ParameterPointerPastTheFileIsDamage) {
    IgesTestFile f = igesRecordsPointAndLine();
    std::string text = f.text();
    // The second entity's parameter pointer (columns 9-16 of its first D
    // record) set past the P section.
    const std::size_t d = text.find("     110       2");
    ASSERT_NE(d, std::string::npos);
    text.replace(d + 8, 8, "     900");
    IgesReadRun run;
    EXPECT_FALSE(run.read(text));
    EXPECT_TRUE(run.failedAsDamaged());
}

TEST(IgesReadRecords, DamagedParameterDataMidFileFailsOnce) {
    IgesTestFile f = igesRecordsPointAndLine();
    // K = 3 and M = 3 ask for 8 knots, 4 weights and 12 coordinates, but four reals follow. The
    // good entities around it must not turn the failure into success or add a second message.
    f.add(126, "3,3,0,0,1,0,0.,0.,0.,0.");
    f.add(116, "1.,1.,1.");
    IgesReadRun run;
    EXPECT_FALSE(run.read(f));
    EXPECT_TRUE(run.failedAsDamaged());
}

TEST(IgesReadRecords, StopRequestEndsWithoutMessage) {
    IgesReadRun run;
    // The request is set before the read starts; a stopped read returns false but reports nothing
    // as damaged.
    run.stop = true;
    EXPECT_FALSE(run.read(igesRecordsPointAndLine()));
    EXPECT_TRUE(run.messages.empty());
}

TEST(IgesReadRecords, MissingFileFailsWithoutMessage) {
    IgesReadRun run;
    EXPECT_FALSE(run.readPath(run.folder.file("absent.igs")));
    EXPECT_TRUE(run.messages.empty());
}
