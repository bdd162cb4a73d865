// The settings file's value forms: numbers printed as printf prints them in
// the C locale, parsed by the C library's rules, and the element helpers.

#include "app/QxSettingsValues.h"
#include "document/QxXmlDocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

// The longest text asked for is "%f" of 1.5e300: 301 digits, the point and 6 decimals make 308
// characters, so 512 bytes hold it. With a smaller buffer snprintf would cut the expected text
// short.
std::string printfText(const char* format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

TEST(SettingsValuesTest, RealsMatchPrintfInTheCLocale) {
    // The expected text comes from printf, which follows LC_NUMERIC, and that setting belongs to
    // the whole process. Pinning it keeps a locale left by the environment or another test out of
    // the comparison.
    std::setlocale(LC_NUMERIC, "C");
    // The values sit around the points where "%g" changes form. 123456 has six digits and prints
    // plainly, 1234567 becomes 1.23457e+06 with "%g" but stays 1234567 with "%.9g", and 1e-5
    // prints as 1e-05. Negative zero must keep its sign and print as "-0".
    const double values[] = {0.0,  0.1,      1e-5,      0.5,         2.0 / 3.0, -123.456,
                             1e10, 123456.0, 1234567.0, 1e-300,      1.5e300,   57.2957795130823,
                             30.0, -0.0,     0.001,     100000000.0, 1e16,      0.000123456789};
    const struct {
        QxRealFormat format;
        const char* printf;
    } forms[] = {{QxRealFormat::g9, "%.9g"}, {QxRealFormat::g, "%g"}, {QxRealFormat::f, "%f"}};
    for (const auto& form : forms) {
        for (const double value : values) {
            EXPECT_EQ(formatReal(value, form.format), printfText(form.printf, value))
                << form.printf << " " << value;
        }
    }
    // Fixed literals check the text without going through printfText, one for each format.
    EXPECT_EQ(formatReal(0.1, QxRealFormat::g9), "0.1");
    EXPECT_EQ(formatReal(1e-5, QxRealFormat::g), "1e-05");
    EXPECT_EQ(formatReal(0.5, QxRealFormat::f), "0.500000");
}

TEST(SettingsValuesTest, RealsIgnoreALocaleWithADecimalComma) {
    // A locale with a decimal comma changes printf but not the file.
    struct NumericLocale {
        // A copy, not the pointer: the next setlocale call may overwrite the string that the
        // earlier one returned.
        std::string saved;
        NumericLocale() {
            // A null locale name only asks for the current setting and changes nothing.
            const char* previous = std::setlocale(LC_NUMERIC, nullptr);
            saved = previous != nullptr ? previous : "C";
        }
        // Restoring in the destructor also covers the early return of a failed ASSERT. Otherwise
        // the decimal comma would stay on for the tests that follow in this process.
        ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    // scripts/install-deps.sh generates the locale.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "no de_DE.UTF-8 locale: run scripts/install-deps.sh";
    // Shows that the locale really took effect. If printf still wrote "0.5", the checks below
    // would pass without proving anything.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the locale has a decimal comma";
    EXPECT_EQ(formatReal(0.5, QxRealFormat::f), "0.500000");
    EXPECT_DOUBLE_EQ(parseReal("1.25"), 1.25);
}

TEST(SettingsValuesTest, IntegersParseLikeTheCLibrary) {
    // Leading blanks and one sign are taken, then decimal digits up to the first other character:
    // "3.9" gives 3, "0x10" stops at the x and gives 0, and "- 5" gives 0 because a blank follows
    // the sign. Numbers out of range stop at the ends of long long. The lowest one is written as a
    // subtraction because 9223372036854775808 does not fit the type before it is negated.
    const struct {
        const char* text;
        long long value;
    } cases[] = {
        {" -12abc", -12},
        {"abc", 0},
        {"+7", 7},
        {"", 0},
        {"\t\n 42", 42},
        {"- 5", 0},
        {"3.9", 3},
        {"0x10", 0},
        {"-0", 0},
        {"99999999999999999999999", 9223372036854775807LL},
        {"-99999999999999999999999", -9223372036854775807LL - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(formatInt(-12), "-12");
}

TEST(SettingsValuesTest, RealsParseDecimalNumbersOnly) {
    // The longest valid number at the front counts and the rest is ignored: "1.5e2x" gives 150,
    // while "1e" gives 1 because an exponent without digits is not part of the number. "1e-400" is
    // too small for a double and becomes 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5e2x", 150.0},
        {"  -0.25", -0.25},
        {"+3", 3.0},
        {".5", 0.5},
        {"abc", 0.0},
        {"", 0.0},
        {"1e", 1.0},
        {"2.", 2.0},
        {"1e-400", 0.0},
        {"-", 0.0},
        // Words carry no digits: a file cannot hand on an infinity or NaN.
        {"inf", 0.0},
        {"nan", 0.0},
        {"-infinity", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseReal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(parseReal("1e400"), std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(parseReal("-1e400"), -std::numeric_limits<double>::max());
}

TEST(SettingsValuesTest, TextBoolsCompareWithCaseUnlessTold) {
    // The whole text has to match, so a leading blank or a trailing letter gives false in both
    // modes, and "1" does not count as true. Only the upper and mixed case spellings tell the two
    // modes apart.
    const struct {
        const char* text;
        bool exact;
        bool ignoringCase;
    } cases[] = {
        {"true", true, true},    {"TRUE", false, true}, {"True", false, true},
        {"false", false, false}, {"", false, false},    {" true", false, false},
        {"truex", false, false}, {"1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseTextBool(c.text, false), c.exact) << c.text;
        EXPECT_EQ(parseTextBool(c.text, true), c.ignoringCase) << c.text;
    }
}

// Every test gets a fresh fixture, so elements added in one test are not found in another. The
// document has to stay declared before root, because members are initialised in that order and
// root is created from it.
class SettingsElementsTest : public ::testing::Test {
protected:
    QxXmlDocument document;
    QxXmlElement root = document.createRoot("Root");
};

TEST_F(SettingsElementsTest, ReadersLeaveValuesAloneWhenTheElementIsMissing) {
    // The starting values differ from 0 and false, so a reader that reset its output for a missing
    // element would be noticed.
    bool flag = true;
    int number = 5;
    double real = 2.5;
    std::uint32_t colour = 0x123456;
    double vector[3] = {1, 2, 3};
    EXPECT_FALSE(readTextBool(root, "Missing", flag));
    EXPECT_FALSE(readTextInt(root, "Missing", number));
    EXPECT_FALSE(readTextReal(root, "Missing", real));
    EXPECT_FALSE(readColour(root, "Missing", colour));
    EXPECT_FALSE(readVector(root, "Missing", vector));
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(colour, 0x123456u);
    EXPECT_EQ(vector[2], 3.0);

    // An element without text reads as empty text: off, 0.
    root.addChild("Empty");
    // The result tells whether the element exists, not whether it holds a usable value. Here flag
    // goes from true to false and number from 5 to 0, although there was no text to parse.
    EXPECT_TRUE(readTextBool(root, "Empty", flag));
    EXPECT_TRUE(readTextInt(root, "Empty", number));
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 0);
}

TEST_F(SettingsElementsTest, ColoursSplitRedLowAndKeepTheLowByteOnRead) {
    // Red is the lowest byte: 0x40 is 64, 0x80 in the middle is 128 and 0xc0 above it is 192.
    // Three different values make a swapped channel visible.
    writeColour(root, "Colour", 0x00c08040u);
    const QxXmlElement written = root.child("Colour");
    EXPECT_EQ(written.attribute("red"), "64");
    EXPECT_EQ(written.attribute("green"), "128");
    EXPECT_EQ(written.attribute("blue"), "192");

    QxXmlElement odd = root.addChild("Odd");
    // Only the low eight bits of a channel are kept: 300 is 256 + 44 and gives 44, and -1 has all
    // its bits set and gives 255. Blue is left out on purpose for the two reads below.
    odd.setAttribute("red", "300");
    odd.setAttribute("green", "-1");
    std::uint32_t rgb = 0;
    ASSERT_TRUE(readColour(root, "Odd", rgb));
    EXPECT_EQ(rgb, 44u | (255u << 8) | (0u << 16));
    // The last argument stands in for a missing channel. Blue becomes 255 instead of 0, while red
    // and green still come from the attributes.
    ASSERT_TRUE(readColour(root, "Odd", rgb, 255));
    EXPECT_EQ(rgb, 44u | (255u << 8) | (255u << 16));
}

TEST_F(SettingsElementsTest, VectorsAreWrittenTruncatedTowardZero) {
    // Dropping the fraction turns -1.5 into -1, where rounding down would give -2. -0.4 must come
    // out as "0", without a minus sign.
    const double v[3] = {2.7, -1.5, -0.4};
    writeVector(root, "V", v);
    const QxXmlElement written = root.child("V");
    EXPECT_EQ(written.attribute("x"), "2");
    EXPECT_EQ(written.attribute("y"), "-1");
    EXPECT_EQ(written.attribute("z"), "0");

    QxXmlElement partial = root.addChild("Partial");
    partial.setAttribute("y", "4.5");
    // A missing attribute leaves its component alone. The 1 in z shows this, since a reader that
    // filled in 0 would change it. Reading also keeps the fraction of 4.5, although the writer
    // drops fractions.
    double read[3] = {0, 0, 1};
    ASSERT_TRUE(readVector(root, "Partial", read));
    EXPECT_EQ(read[0], 0.0);
    EXPECT_EQ(read[1], 4.5);
    EXPECT_EQ(read[2], 1.0);
}

TEST_F(SettingsElementsTest, AttrBoolsAreUnsetWhenMissingOrEmpty) {
    QxXmlElement element = root.addChild("E");
    writeAttrBool(element, "on", true);
    element.setAttribute("empty", "");
    // Attribute booleans compare with case, so "TRUE" is a set value that reads as false. That
    // differs from an empty or missing attribute, which gives no value at all and leaves the
    // choice to the caller.
    element.setAttribute("upper", "TRUE");
    EXPECT_EQ(readAttrBool(element, "on"), std::optional<bool>(true));
    EXPECT_EQ(readAttrBool(element, "upper"), std::optional<bool>(false));
    EXPECT_EQ(readAttrBool(element, "empty"), std::nullopt);
    EXPECT_EQ(readAttrBool(element, "missing"), std::nullopt);
}

TEST(XmlDocumentTest, SavesTheDeclarationAndReadsBack) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("km-xml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "a.xml").string();
    {
        // The writing document ends with this block, so what is checked afterwards can only come
        // from the file.
        QxXmlDocument document;
        QxXmlElement root = document.createRoot("KalvenModeller");
        QxXmlElement version = root.addChild("Version");
        version.setAttribute("Major", "2");
        version.setAttribute("Minor", "8");
        // "<" and "&" have to be escaped in XML text and the other characters lie outside ASCII,
        // so the round trip covers both escaping and encoding.
        root.addChild("Text").setText("a < b & 日本");
        ASSERT_TRUE(document.save(path));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with the declaration.
        EXPECT_EQ(document.toString().rfind("<?xml version=\"1.0\" ?>", 0), 0u);
    }
    QxXmlDocument loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.root().name(), "KalvenModeller");
    EXPECT_EQ(loaded.root().child("Version").attribute("Minor"), "8");
    EXPECT_EQ(loaded.root().child("Text").text(), "a < b & 日本");
    // Attributes keep the order of writing.
    EXPECT_NE(loaded.toString().find("Major=\"2\" Minor=\"8\""), std::string::npos);

    // Not XML: false, and a missing file too.
    { std::ofstream(folder / "bad.xml") << "this is not <xml"; }
    EXPECT_FALSE(loaded.load((folder / "bad.xml").string()));
    EXPECT_FALSE(loaded.load((folder / "none.xml").string()));
    // A failed load leaves the loaded document as it was.
    EXPECT_EQ(loaded.root().name(), "KalvenModeller");

    // A path under a regular file cannot be written: false, old file whole.
    EXPECT_FALSE(loaded.save(path + "/x.xml"));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("KalvenModeller"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(XmlDocumentTest, NullHandlesAnswerAsMissing) {
    // A default handle refers to no element. Lookups on it give another null handle or empty text,
    // so a chain such as root().child("A").text() needs no check at each step.
    QxXmlElement none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.child("A"));
    EXPECT_EQ(none.text(), "");
    EXPECT_FALSE(none.hasAttribute("a"));
    EXPECT_FALSE(none.addChild("A"));
    // Setters on a null handle return nothing to compare; the check is that both calls come back.
    none.setText("x");
    none.setAttribute("a", "b");
}

} // namespace
