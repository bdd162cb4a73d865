/*
 * Checks how control-point animation values, held as one list of points per figure, are turned
 * into XML text, written to disk, read back and gathered from figures. The formatter is compared
 * byte for byte with a literal and with a printed element tree, and the reader gets the point
 * count expected of each figure. The parse tests fix the order in which bad input is refused and
 * require the caller's values to survive a refusal. The file tests share a fixture that gives each
 * test its own folder.
 */
#include "operations/QxControlPointAnimationFile.h"

#include "document/QxXmlDocument.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Binary mode keeps line ends as they are stored, so the comparisons see the real bytes. A file
// that cannot be opened gives an empty string, not an error.
std::string kpaFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private folder under the build's temporary folder, removed afterwards.
class ControlPointAnimationFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kpa-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // folder name is known only after the call. A failed ASSERT here keeps the test body from
        // running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};


TEST_F(ControlPointAnimationFileTest, WritesTheDeclarationRootAndFourSpaceLayoutWithNineDigits) {
    // Nine significant digits turn 1/3 into 0.333333333. The general format switches to an
    // exponent below 1e-4 or from 1e9 up, hence 1e-05 and 1.23456789e+11, and negative zero keeps
    // its sign.
    const QxControlPointAnimationValues values{
        {{0, 0, 0}, {1.0 / 3.0, -2.5, 1e-5}},
        {{123456789012.0, 0.1, -0.0}},
    };
    const std::filesystem::path path = folder / "animation.kpa";
    ASSERT_TRUE(writeControlPointAnimationFile(path, values));
    EXPECT_EQ(kpaFileText(path),
              "<?xml version=\"1.0\" ?>\n"
              "<VertexAnimation>\n"
              "    <Figure>\n"
              "        <Position>\n"
              "            <x>0</x>\n"
              "            <y>0</y>\n"
              "            <z>0</z>\n"
              "        </Position>\n"
              "        <Position>\n"
              "            <x>0.333333333</x>\n"
              "            <y>-2.5</y>\n"
              "            <z>1e-05</z>\n"
              "        </Position>\n"
              "    </Figure>\n"
              "    <Figure>\n"
              "        <Position>\n"
              "            <x>1.23456789e+11</x>\n"
              "            <y>0.1</y>\n"
              "            <z>-0</z>\n"
              "        </Position>\n"
              "    </Figure>\n"
              "</VertexAnimation>\n");
}

// The same document built as an element tree and printed by the XML
// wrapper: the layout the file has always had.
std::string kpaTreeText(const QxControlPointAnimationValues& values) {
    auto number = [](double value) {
        char buffer[32];
        // to_chars ignores the locale and writes no terminating null, so the string is built from
        // the end pointer. At nine digits the longest finite text, such as -1.23456789e-308, has
        // 16 characters and fits the buffer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, 9);
        return std::string(buffer, result.ptr);
    };
    QxXmlDocument document;
    QxXmlElement root = document.createRoot("VertexAnimation");
    for (const std::vector<Qx3DPoint>& figure : values) {
        // The element is added before the points are visited, so a figure without points still
        // leaves an empty element.
        QxXmlElement figureElement = root.addChild("Figure");
        for (const Qx3DPoint& point : figure) {
            QxXmlElement position = figureElement.addChild("Position");
            position.addChild("x").setText(number(point.x));
            position.addChild("y").setText(number(point.y));
            position.addChild("z").setText(number(point.z));
        }
    }
    return document.toString();
}

TEST_F(ControlPointAnimationFileTest, TheFileHoldsTheBytesOfThePrintedElementTree) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The extremes sit on both sides of the format's limits: 123456789 stays plain while
    // 1234567890 needs an exponent, and -99999.99995 has ten digits and must be rounded. 5e-324 is
    // the smallest positive double.
    const struct {
        const char* name;
        QxControlPointAnimationValues values;
    } cases[] = {
        {"no figure", {}},
        {"one figure without points", {{}}},
        {"empty figures between others", {{}, {{1, 2, 3}}, {}, {}, {{-4, 5.5, 0.1 + 0.2}}}},
        {"extremes",
         {{{1e308, -1e-308, 5e-324},
           {inf, -inf, nan},
           {-0.0, 123456789.0, 1234567890.0},
           {0.000123456789, -99999.99995, 1e21}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = kpaTreeText(c.values);
        EXPECT_EQ(formatControlPointAnimation(c.values), expected);
        // The path is the same for each case, so from the second case on the write also has to
        // replace an existing file.
        const std::filesystem::path path = folder / "compare.kpa";
        ASSERT_TRUE(writeControlPointAnimationFile(path, c.values));
        EXPECT_EQ(kpaFileText(path), expected);
    }
}

TEST_F(ControlPointAnimationFileTest, WhatIsWrittenReadsBackToNineDigits) {
    // These values have few enough digits to survive the nine-digit text, which is why the
    // read-back can be compared exactly. The counts {2, 0, 1} include the empty middle figure, and
    // the file name tests a path outside ASCII.
    const QxControlPointAnimationValues values{{{1.25, -3, 7}, {0.1, 0.2, 0.3}}, {}, {{5, 6, 7}}};
    const std::filesystem::path path = folder / "日本語の名前.kpa";
    ASSERT_TRUE(writeControlPointAnimationFile(path, values));
    QxControlPointAnimationValues read;
    ASSERT_EQ(readControlPointAnimationFile(path, {2, 0, 1}, read),
              QxControlPointAnimationReadResult::read);
    EXPECT_EQ(read, values);
}

TEST_F(ControlPointAnimationFileTest, AFailedWriteLeavesTheOldFileWholeAndReportsIt) {
    const std::filesystem::path missingFolder = folder / "missing" / "a.kpa";
    EXPECT_FALSE(writeControlPointAnimationFile(missingFolder, {{{1, 2, 3}}}));
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    // A target that is a folder cannot be replaced by a file: the folder and
    // what it holds stay, and no temporary file is left beside it.
    const std::filesystem::path target = folder / "target.kpa";
    std::filesystem::create_directory(target);
    { std::ofstream(target / "inside") << "kept"; }
    EXPECT_FALSE(writeControlPointAnimationFile(target, {{{1, 2, 3}}}));
    EXPECT_EQ(kpaFileText(target / "inside"), "kept");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // The iterator does not descend, so the file inside the target is not counted. The one entry
    // is the target folder itself; a leftover temporary file would make it two.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(std::u16string(controlPointAnimationWriteFailedMessage), u"ファイルの書き出しに失敗しました。");
}

TEST(ControlPointAnimationParseTest, ReadsFiguresAndPositionsByNameUnderAnyRoot) {
    const std::string text =
        "<Other>"
        "<Figure><Position><z>3</z><x> 1 </x><Extra/><y>2</y><x>9</x></Position>"
        "<Point><x>5</x></Point>"
        "<Position><x/><y>abc</y></Position></Figure>"
        "<Figures/>"
        "<Figure/>"
        "</Other>";
    // Children are matched by name and not by order, and the first x wins, so the point is 1, 2, 3
    // and the later 9 is ignored. An empty x, the text "abc" and a missing z each read as 0. Point
    // and Figures are skipped, leaving two figures with 2 and 0 points.
    QxControlPointAnimationValues values;
    ASSERT_EQ(parseControlPointAnimation(text, {2, 0}, values),
              QxControlPointAnimationReadResult::read);
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0].size(), 2u);
    EXPECT_EQ(values[0][0], (Qx3DPoint{1, 2, 3}));
    EXPECT_EQ(values[0][1], (Qx3DPoint{0, 0, 0}));
    EXPECT_TRUE(values[1].empty());
}

TEST(ControlPointAnimationParseTest, RefusalsComeInOrderAndChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> counts;
        QxControlPointAnimationReadResult expected;
    };
    const std::string twoFigures =
        "<VertexAnimation><Figure><Position/></Figure><Figure><Position/><Position/></Figure>"
        "</VertexAnimation>";
    // The text holds two figures with 1 and 2 points. The counts {5, 5, 5} disagree in both ways,
    // and the figure count must be reported first. The counts {2, 1} have the right total of 3, so
    // only a comparison figure by figure finds the difference.
    const Case cases[] = {
        {"not xml", "<VertexAnimation><Figure>", {1}, QxControlPointAnimationReadResult::cannotOpen},
        {"no root", "<?xml version=\"1.0\" ?>", {}, QxControlPointAnimationReadResult::cannotOpen},
        {"figure count before point counts", twoFigures, {5, 5, 5},
         QxControlPointAnimationReadResult::figureCountDiffers},
        {"two figures with wrong point counts", twoFigures, {2, 1},
         QxControlPointAnimationReadResult::pointCountDiffers},
        {"a value beyond the double range",
         "<VertexAnimation><Figure><Position><x>1e999</x></Position></Figure></VertexAnimation>",
         {1}, QxControlPointAnimationReadResult::cannotOpen},
        {"a negative value beyond the double range",
         "<VertexAnimation><Figure><Position><y>-2e400</y></Position></Figure></VertexAnimation>",
         {1}, QxControlPointAnimationReadResult::cannotOpen},
    };
    for (const Case& c : cases) {
        // A recognisable value is put in first; a parser that filled the output before finishing
        // its checks would disturb it.
        QxControlPointAnimationValues values{{{7, 7, 7}}};
        EXPECT_EQ(parseControlPointAnimation(c.text, c.counts, values), c.expected) << c.name;
        EXPECT_EQ(values, (QxControlPointAnimationValues{{{7, 7, 7}}})) << c.name;
    }
    EXPECT_EQ(controlPointAnimationReadMessage(QxControlPointAnimationReadResult::figureCountDiffers),
              u"読み込めませんでした。ファイル内の図形の数と、選択されている図形の数が異なります。");
    EXPECT_EQ(controlPointAnimationReadMessage(QxControlPointAnimationReadResult::pointCountDiffers),
              u"読み込めませんでした。ファイル内の図形の制御点の数と、選択されている図形の制御点の数の数が異なります。");
    EXPECT_EQ(controlPointAnimationReadMessage(QxControlPointAnimationReadResult::cannotOpen),
              u"ファイルを開くことができませんでした。");
    EXPECT_TRUE(controlPointAnimationReadMessage(QxControlPointAnimationReadResult::read).empty());
}

TEST(ControlPointAnimationParseTest, AMissingFileCannotBeOpened) {
    QxControlPointAnimationValues values;
    EXPECT_EQ(readControlPointAnimationFile("/nonexistent-folder/none.kpa", {}, values),
              QxControlPointAnimationReadResult::cannotOpen);
}

TEST(ControlPointAnimationNumberTest, TakesTheLeadingDecimalNumberOnly) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // Leading white space and a sign are accepted, and reading stops at the first character that
    // cannot continue the number. An exponent counts only if it has digits, so "3.5e+" is 3.5 but
    // "7.e1" is 70. Text without a number and values too small for a double are accepted as 0;
    // only overflow is refused. "0e99999" is still zero despite its exponent.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {"  \t\n-2e3", true, -2000},
        {"+.25", true, 0.25},
        {"12abc", true, 12},
        {"3.5e", true, 3.5},
        {"3.5e+", true, 3.5},
        {"7.e1", true, 70},
        {"1,5", true, 1},
        {"", true, 0},
        {".", true, 0},
        {"-", true, 0},
        {"e5", true, 0},
        {"nan", true, 0},
        {"inf", true, 0},
        {"-infinity", true, 0},
        {"0x10", true, 0},
        {"1e-999", true, 0},
        {"0.000000000001e-400", true, 0},
        {"1e999", false, 0},
        {"-1e309", false, 0},
        {"1e99999999999999999999", false, 0},
        {"0e99999", true, 0},
    };
    for (const Case& c : cases) {
        // The odd starting value shows up if an accepted call forgets to store its result. After a
        // refusal the value is not checked.
        double value = -99.0;
        EXPECT_EQ(readControlPointAnimationNumber(c.text, value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ControlPointAnimationValuesTest, GathersLocalDisplacementsOfTheOperationPoints) {
    QxGroupNode joint(u"関節", 2);
    joint.values[0] = 3.14159265358979 / 2; // local x is world y
    joint.updateTransforms();
    QxLineSegmentFigure grouped(Qx3DSegment({0, 0, 0}, {1, 0, 0}));
    QxLineSegmentFigure alone(Qx3DSegment({0, 0, 0}, {0, 1, 0}));
    joint.addMember(&grouped, false);
    joint.poseTime = 0.5;
    // Only point 1 gets a key, a world move of (0, 2, 0). With the joint turned a quarter, that is
    // (2, 0, 0) in local axes, while point 0 and the ungrouped figure must report zero.
    joint.recordControlPointKeys(&grouped, {{0, 2, 0}}, {1});
    grouped.select(true);
    alone.select(true);

    const QxControlPointAnimationValues values = controlPointAnimationValues({&grouped, &alone});
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0].size(), 2u);
    EXPECT_EQ(values[0][0], (Qx3DPoint{0, 0, 0}));
    EXPECT_NEAR(values[0][1].x, 2.0, 1e-9);
    EXPECT_NEAR(values[0][1].y, 0.0, 1e-9);
    EXPECT_EQ(values[1], (std::vector<Qx3DPoint>{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(controlPointAnimationIndices(grouped), (std::vector<int>{0, 1}));
    // Locals are destroyed in reverse order, so the member figure goes before the joint. The group
    // must let go of it first.
    joint.removeAllMembers();
}

} // namespace
