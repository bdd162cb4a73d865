// The IGES file's records: the exact lines of a one-segment file, the empty
// file, the Global section's units and file name in CP932 bytes, the rule
// that starts a new Parameter Data line and the continuation of fields too
// long for one line.

#include "exchange/common/QxCodePageText.h"
#include "exchange/iges/QxIgesOutputRecords.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "tests/exchange/iges_write_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

class IgesWriteRecordsTest : public IgesWriteFixture {};

// The whole file is compared byte for byte, so a single shifted column fails the test. The literal
// includes a timestamp, which means the run has to use a fixed clock.
TEST_F(IgesWriteRecordsTest, OneSegmentFileHasTheExactLines) {
    add(new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3))));
    const std::string blank72(72, ' ');
    // Each line is 80 columns plus CRLF: 72 of data, the section letter and a seven-column number.
    // The Parameter line gives up columns 65-72 to the number of its Directory entry, hence "1P".
    // In "9Hmodel.igs" the 9 counts the characters after the H. The last line repeats the line
    // count of each section: 2, 3, 2 and 1.
    const std::string expected =
        blank72 + "S      1\r\n" + blank72 + "S      2\r\n" +
        "1H,,1H;,8H        ,9Hmodel.igs,8H        ,8H        ,32,38,6,308,15,    G      1\r\n"
        "8H        ,1,2,2HMM,1,1,15H20261212.120000,1e-008,0,8H        ,         G      2\r\n"
        "8H        ,11,1;                                                        G      3\r\n"
        "     110       1       0       0       0       0       0       000000000D      1\r\n"
        "     110       0       0       1       0       0       0               0D      2\r\n"
        "110,0,0,0,1,2,3;                                                       1P      1\r\n"
        "S      2G      3D      2P      1                                        T      1\r\n";
    EXPECT_EQ(writeIges("model.igs"), expected);
}

TEST_F(IgesWriteRecordsTest, EmptyDocumentHasStartGlobalAndTerminateOnly) {
    // Sections are indexed in file order: S, G, D, P, T.
    const IgesWrittenFile file = writeParsed("e.igs");
    EXPECT_TRUE(file.everyLineEighty);
    EXPECT_EQ(file.section[0].size(), 2u);
    EXPECT_EQ(file.section[1].size(), 3u);
    EXPECT_TRUE(file.section[2].empty());
    EXPECT_TRUE(file.section[3].empty());
    // This must stop the test when it fails, because the next check indexes the first Terminate
    // line. The same holds for the size check on the Global fields below.
    ASSERT_EQ(file.section[4].size(), 1u);
    EXPECT_EQ(file.section[4][0].substr(0, 32), "S      2G      3D      0P      0");
    ASSERT_EQ(file.global.size(), 24u);
    EXPECT_EQ(file.global[22], "11");
    EXPECT_EQ(file.global[23], "1");
}

TEST_F(IgesWriteRecordsTest, UnitOptionNamesTheUnitOnly) {
    add(new QxPointFigure(Qx3DPoint(1.5, 0, 0)));
    const struct {
        // Unit 7 is not a known option value and must give the same result as 2, inches. The
        // Global indices count from zero, so 13 is the unit flag and 14 the unit name.
        int unit;
        const char* flag;
        const char* name;
    } cases[] = {{0, "2", "MM"}, {1, "6", "M"}, {2, "1", "INCH"}, {7, "1", "INCH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        options.outputUnit = c.unit;
        const IgesWrittenFile file = writeParsed();
        ASSERT_EQ(file.global.size(), 24u);
        EXPECT_EQ(file.global[13], c.flag);
        EXPECT_EQ(file.global[14], c.name);
        ASSERT_EQ(file.entities.size(), 1u);
        // Index 0 holds the entity type, so 1 is the x coordinate. It stays 1.5 under each unit:
        // the option relabels the numbers and never rescales them.
        EXPECT_EQ(file.entities[0].parameters[1], "1.5");
    }
}

TEST_F(IgesWriteRecordsTest, JapaneseFileNameCountsItsCodePageBytes) {
    add(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    const std::string name = "模型データ.igs"; // five characters of two bytes each
    const std::string text = writeIges(name);
    const std::optional<std::string> bytes = wideToMultiByte(u"模型データ.igs");
    ASSERT_TRUE(bytes.has_value());
    // Five characters of two bytes plus the four of ".igs" make 14. A character count would give 9
    // and the UTF-8 form 19, so the 14H prefix shows that the name is converted first and counted
    // afterwards.
    ASSERT_EQ(bytes->size(), 14u);
    EXPECT_NE(text.find("14H" + *bytes + ","), std::string::npos);
    // The width is measured in bytes as well, so two-byte characters must not push a line past 80.
    EXPECT_TRUE(igesWriteParse(text).everyLineEighty);
}

TEST(IgesWriteCodePageText, UnrepresentableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(igesCodePageText(u"AB"), "AB");
    // The emoji takes two UTF-16 units yet gives one question mark, so a surrogate pair has to be
    // consumed as a whole.
    EXPECT_EQ(igesCodePageText(u"A\u00e9B\U0001F600C"), "A?B?C");
    EXPECT_EQ(igesHollerith(igesCodePageText(u"部品")).substr(0, 2), "4H");
}

// Fields appended to one Parameter Data record and the lines (columns 1-64,
// blanks trimmed) that come out.
TEST(IgesWriteSectionLines, FieldsStartNewLinesAndLongFieldsContinue) {
    // A field stays on the pending line only if its delimiter fits too. After 30 characters and a
    // comma, 31 columns are used: a field of 32 ends at 63 and the semicolon fills column 64,
    // while one of 33 would leave no room and moves down. A field too long for any line also
    // starts on a fresh one, so "1," stands alone before the 64 + 36 split. With exactly 64
    // characters the comma itself wraps, giving ",2;".
    const struct {
        const char* what;
        std::vector<std::string> fields;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", {std::string(30, 'a'), std::string(32, 'b')},
         {std::string(30, 'a') + "," + std::string(32, 'b') + ";"}},
        {"reaches 64 with the pending line: next line", {std::string(30, 'a'), std::string(33, 'b')},
         {std::string(30, 'a') + ",", std::string(33, 'b') + ";"}},
        {"beyond 64: next line", {std::string(30, 'a'), std::string(34, 'b')},
         {std::string(30, 'a') + ",", std::string(34, 'b') + ";"}},
        {"longest single field", {std::string(63, 'c')}, {std::string(63, 'c') + ";"}},
        {"longer than a line", {"1", std::string(100, 'd')},
         {"1,", std::string(64, 'd'), std::string(36, 'd') + ";"}},
        {"exactly a line", {std::string(64, 'e'), "2"}, {std::string(64, 'e'), ",2;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QxUniqueFd fd = openUnlinkedTemporaryFile();
        ASSERT_TRUE(fd.isValid());
        {
            QxExportOutput out(fd.get());
            QxIgesSectionWriter p(out, 'P');
            for (const std::string& f : c.fields)
                appendParameterField(p, f, 7);
            endParameterData(p, 7);
            // Numbering starts at 1, so after n lines the next number is n + 1.
            EXPECT_EQ(p.nextSequence(), static_cast<int>(c.lines.size()) + 1);
            // Without the flush, buffered lines could be absent from the file when its size is
            // taken below.
            ASSERT_TRUE(out.flush());
        }
        // Seeking to the end yields the file size. The moved position does not matter, since the
        // read names offset 0 explicitly.
        std::string text(static_cast<std::size_t>(::lseek(fd.get(), 0, SEEK_END)), '\0');
        ASSERT_TRUE(readAllAt(fd.get(), text.data(), text.size(), 0));
        const IgesWrittenFile file = igesWriteParse(text);
        EXPECT_TRUE(file.everyLineEighty);
        ASSERT_EQ(file.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::string body = file.lines[i].substr(0, 64);
            // For a body of blanks only, the search returns npos, and adding 1 wraps it to 0, so
            // the whole string is erased.
            body.erase(body.find_last_not_of(' ') + 1);
            EXPECT_EQ(body, c.lines[i]) << i;
            char tail[32];
            // Eight columns for the owning entry, the letter and seven for the line number fill
            // columns 65-80. The 7 is the number passed with each field above.
            std::snprintf(tail, sizeof tail, "%8dP%7d", 7, static_cast<int>(i) + 1);
            EXPECT_EQ(file.lines[i].substr(64), tail);
        }
    }
}

TEST_F(IgesWriteRecordsTest, LongPartNameAndFileNameContinueWithinEightyColumns) {
    auto* part = new QxPart();
    // With its "100H" prefix the name takes 104 characters, more than the 64 a Parameter line
    // holds. The file name, 94 characters plus "94H", likewise exceeds the 72 of a Global line.
    part->name = std::u16string(100, u'N');
    part->setFigures({new QxPointFigure(Qx3DPoint(1, 2, 3))}, true);
    document->getPartList().push_back(part);
    const std::string longName = std::string(90, 'f') + ".igs";
    const IgesWrittenFile file = writeParsed(longName);
    EXPECT_TRUE(file.everyLineEighty);
    ASSERT_EQ(file.global.size(), 24u);
    EXPECT_EQ(file.global[3], longName);
    const auto definitions = file.ofType(308);
    ASSERT_EQ(definitions.size(), 1u);
    EXPECT_GT(definitions[0]->lineCount, 1);
    ASSERT_GE(definitions[0]->parameters.size(), 4u);
    // The parsed value comes back joined and without its count prefix, so a character lost or
    // added at the line break would show here.
    EXPECT_EQ(definitions[0]->parameters[2], std::string(100, 'N'));
}

// Sequence numbers have seven columns: the line that would need an eighth
// digit is not written, and the writer says so (the file is then refused).
TEST(IgesWriteSectionLines, SectionsStopAtTheLastSevenDigitNumber) {
    // Both sections together come to about 1.6 GB, so the output goes to the null device and only
    // the byte counts are checked.
    const QxUniqueFd sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(sink.isValid());
    QxExportOutput out(sink.get());

    QxIgesDirectoryWriter directory(out);
    const std::string first(80, 'D'), second(80, 'E');
    // A directory entry takes two numbers. With a maximum of 9999999 this gives 4999999 entries,
    // leaving one number unused.
    const int entries = (kIgesMaximumSequence - 1) / 2; // the last pair ends at 9999998
    for (int i = 0; i < entries; ++i)
        directory.writeLines(first.c_str(), second.c_str());
    EXPECT_FALSE(directory.overflowed());
    EXPECT_EQ(directory.lineCount(), kIgesMaximumSequence - 1);
    const std::uint64_t directoryBytes = out.bytesWritten();
    // Two lines of 80 characters plus CRLF make 164 bytes per entry.
    EXPECT_EQ(directoryBytes, static_cast<std::uint64_t>(entries) * 164u);
    // One number is still free but the pair needs two, so neither line may be written. The
    // unchanged byte count proves that no half entry got out.
    directory.writeLines(first.c_str(), second.c_str());
    EXPECT_TRUE(directory.overflowed());
    EXPECT_EQ(out.bytesWritten(), directoryBytes);

    // This writer has its own numbering but shares the output, so the directory's bytes are
    // subtracted from each total below.
    QxIgesSectionWriter parameters(out, 'P');
    // Each pass closes its record and so produces exactly one line, "1;". Parameter lines are
    // numbered singly, which lets this section use the last number as well.
    for (int i = 0; i < kIgesMaximumSequence; ++i) {
        appendParameterField(parameters, "1", 1);
        endParameterData(parameters, 1);
    }
    EXPECT_FALSE(parameters.overflowed());
    EXPECT_EQ(parameters.lineCount(), kIgesMaximumSequence);
    const std::uint64_t parameterBytes = out.bytesWritten() - directoryBytes;
    EXPECT_EQ(parameterBytes, static_cast<std::uint64_t>(kIgesMaximumSequence) * 82u);
    appendParameterField(parameters, "1", 1);
    endParameterData(parameters, 1);
    EXPECT_TRUE(parameters.overflowed());
    EXPECT_EQ(out.bytesWritten() - directoryBytes, parameterBytes);
}

} // namespace
