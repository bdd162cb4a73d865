// The STL reader: the binary rule (with sizes that wrap in 32 bits), both
// reading paths, merging tolerances, batches in file order, line ends, the
// axis change, progress and Cancel.

#include "document/QxWqzFileIO.h"
#include "exchange/stl/QxStlFacetCheck.h"
#include "exchange/stl/QxStlReadBuffer.h"
#include "exchange/stl/QxStlReader.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

// Writes STL files into a test folder, reads them back and compares the result with the facets
// that went in. Most cases build facets as corner triples, turn them into binary or ASCII bytes,
// run readStlFile on the context of a StlReadRun, and then look at the mesh, the messages and the
// skipped counts held by that run. Options and the stop flag therefore have to be set between
// making the run and reading. Other cases call the size rule, the ASCII facet reader, the facet
// check, the coordinate parser and the line buffer directly, to see details that a whole read
// hides.
class StlReaderTest : public ::testing::Test {
protected:
    // Each call writes the same file name, so a second call in one test replaces the first file; a
    // run must be read before the next binary file is written.
    std::string writeBinary(const std::vector<StlCorners>& facets, const std::string& header = "binary") {
        const std::string path = folder.file("binary.stl");
        writeWholeFile(path, makeBinaryStl(facets, header));
        return path;
    }
    std::string writeText(const std::string& text, const std::string& name = "ascii.stl") {
        const std::string path = folder.file(name);
        writeStlText(path, text);
        return path;
    }

    WqzTestFolder folder;
};

// The header opens with the word that starts an ASCII file, but 84 + 50 * 3 = 234 bytes fit the
// count of 3, and that match has to win over the header.
TEST_F(StlReaderTest, BinaryIsChosenBySizeEvenWithSolidHeader) {
    const std::vector<StlCorners> facets = stlStrip(3);
    StlReadRun run(writeBinary(facets, "solid looks like text"));
    ASSERT_TRUE(readStlFile(run.context));
    ASSERT_NE(run.figure(), nullptr);
    EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), facets));
    EXPECT_EQ(run.figure()->getMaterial(), &run.material);
    EXPECT_FALSE(run.figure()->smoothShading);
    EXPECT_TRUE(run.messages.empty());
}

TEST_F(StlReaderTest, BinaryWithoutFacetsReadsNothing) {
    // No empty figure: the loader says the file held nothing to read.
    const std::string path = writeBinary({});
    // The 80-byte header and the 4-byte count make 84 bytes with no record after them.
    ASSERT_EQ(std::filesystem::file_size(path), 84u);
    StlReadRun run(path);
    // A binary file with a count of 0 is a successful read without a figure, while a text file
    // without a facet is refused as damaged.
    ASSERT_TRUE(readStlFile(run.context));
    EXPECT_TRUE(run.batch.figures.empty());
    EXPECT_TRUE(run.messages.empty());
}

TEST_F(StlReaderTest, CountThatWrapsIn32BitsIsReadAsText) {
    // 84 + 50 * 85899346 is 2^32 + 88: only 32-bit arithmetic would call the
    // 88-byte file binary and read 85899346 records past its end.
    std::vector<std::uint8_t> bytes(80, ' ');
    putLe32(bytes, 85899346u);
    // These four bytes bring the file to the 88 that the wrapped sum would give, and end its only
    // line of text.
    bytes.insert(bytes.end(), {'x', 'y', 'z', '\n'});
    ASSERT_EQ(bytes.size(), 88u);
    // In 64 bits the count asks for 4294967384 bytes, which is not 88. The second check is the
    // plain match, 84 + 50 * 2 = 184.
    EXPECT_FALSE(isBinaryStlSize(85899346u, 88));
    EXPECT_TRUE(isBinaryStlSize(2u, 184));
    const std::string path = folder.file("wrap.stl");
    writeWholeFile(path, bytes);
    // Read as text, it holds no facet: a damaged file.
    StlReadRun run(path);
    EXPECT_FALSE(readStlFile(run.context));
    EXPECT_TRUE(run.batch.figures.empty());
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, wqzDamagedMessage);
}

TEST_F(StlReaderTest, AsciiFacetsGoToTheWorkerInBatchesOfAThousandInFileOrder) {
    const std::vector<StlCorners> facets = stlStrip(2500);
    const std::string path = writeText(makeAsciiStl(facets));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<std::size_t> sizes;
    std::vector<StlCorners> handed;
    {
        // The inner block ends the buffer's life before the file it reads from is closed; the test
        // opened the file and closes it itself.
        QxStlReadBuffer buffer(file);
        // The facet reader is called without readStlFile around it, so that the batches can be
        // seen as they are handed over. The second callback answers false each time, which lets
        // the read run to its end.
        EXPECT_TRUE(readStlAsciiFacets(
            buffer,
            [&](std::vector<Qx3DTriangle>&& batch) {
                sizes.push_back(batch.size());
                for (const Qx3DTriangle& t : batch)
                    handed.push_back({t.getVertex0(), t.getVertex1(), t.getVertex2()});
            },
            [](std::uint64_t) { return false; }));
    }
    std::fclose(file);
    // The 500 facets left after two full batches must still be handed over at the end of the file,
    // in a shorter batch.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1000, 1000, 500}));
    EXPECT_TRUE(sameStlCorners(handed, facets, 0.0));

    // The same file now goes through the whole reader, which shows that the order of the batches
    // also survives on the way into the mesh.
    StlReadRun run(path);
    ASSERT_TRUE(readStlFile(run.context));
    ASSERT_NE(run.figure(), nullptr);
    EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), facets, 0.0));
}

TEST_F(StlReaderTest, LineEndsCrLfAndCrLfGiveEqualMeshes) {
    const std::vector<StlCorners> facets = stlStrip(5);
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
        StlReadRun run(writeText(makeAsciiStl(facets, eol)));
        ASSERT_TRUE(readStlFile(run.context)) << eol.size();
        // The text below prints the first byte as a number because LF and CR are both one byte
        // long: 10 and 13 tell them apart.
        ASSERT_NE(run.figure(), nullptr);
        EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), facets, 0.0))
            << "line end of " << eol.size() << " bytes, first " << int(eol[0]);
    }
}

TEST_F(StlReaderTest, BlankLinesBetweenFacetsArePassedOver) {
    const std::vector<StlCorners> facets = stlStrip(4);
    std::string text = makeAsciiStl(facets);
    // "endfacet\n" has 9 characters, so the insertion at + 9 lands right behind it and adds a line
    // of blanks and an empty line. The next search starts at + 12, past the match just handled, so
    // no facet end is found twice.
    for (std::size_t at = text.find("endfacet\n"); at != std::string::npos;
         at = text.find("endfacet\n", at + 12))
        text.insert(at + 9, " \t\n\n");
    StlReadRun run(writeText(text));
    ASSERT_TRUE(readStlFile(run.context));
    EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), facets, 0.0));
}

TEST_F(StlReaderTest, DamagedOrCutTextIsRefusedWithNothingAppended) {
    // Reading on past a facet that cannot be read would drop what the rest
    // of the file holds: the file is refused as damaged.
    const std::string valid = makeAsciiStl(stlStrip(3));
    // The third corner has only two numbers. In the first case below this facet stands between two
    // valid solids, so a reader that merely skipped it would still find facets and report success.
    const std::string broken =
        "facet normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8\nendloop\nendfacet\n";
    // The first three texts break off or go wrong inside a facet, the other three hold no facet at
    // all. Cutting at + 9 behind the start of "vertex 2 0 0" leaves "vertex 2 ", a corner line
    // with one number.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a facet of two numbers in a corner", valid + broken + makeAsciiStl(stlStrip(2))},
        {"cut in a corner line", valid.substr(0, valid.find("vertex 2 0 0") + 9)},
        {"cut after a facet's first line", valid.substr(0, valid.rfind("outer loop"))},
        {"empty", ""},
        {"one line of text", "not an STL file\n"},
        {"only a solid's lines", "solid a\nendsolid a\n"},
    };
    for (const auto& c : cases) {
        StlReadRun run(writeText(c.text));
        EXPECT_FALSE(readStlFile(run.context)) << c.what;
        EXPECT_TRUE(run.batch.figures.empty()) << c.what;
        // A damaged file is reported exactly once, unlike a cancelled read or a missing file,
        // which leave the messages empty.
        ASSERT_EQ(run.messages.size(), 1u) << c.what;
        EXPECT_EQ(run.messages[0].text, wqzDamagedMessage) << c.what;
    }
}

TEST_F(StlReaderTest, EverySolidOfATextFileGoesIntoTheOneMesh) {
    const std::vector<StlCorners> first = stlStrip(3);
    std::vector<StlCorners> second;
    // The second solid is moved by 5 along z, so that its triangles can be told from those of the
    // first and a lost solid shows in the comparison.
    for (const StlCorners& f : stlStrip(2))
        second.push_back({f[0] + Qx3DPoint(0, 0, 5), f[1] + Qx3DPoint(0, 0, 5), f[2] + Qx3DPoint(0, 0, 5)});
    std::vector<StlCorners> all = first;
    all.insert(all.end(), second.begin(), second.end());
    for (const std::string eol : {"\n", "\r\n"}) {
        StlReadRun run(writeText(makeAsciiStl(first, eol) + eol + makeAsciiStl(second, eol)));
        ASSERT_TRUE(readStlFile(run.context));
        // A second solid line must not start a second figure; its facets follow those of the first
        // solid.
        ASSERT_EQ(run.batch.figures.size(), 1u);
        ASSERT_NE(run.figure(), nullptr);
        EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), all, 0.0));
        EXPECT_TRUE(run.messages.empty());
    }
}

TEST_F(StlReaderTest, BinaryMergesCornersWithinTheTolerancePlainTextOnlyIdenticalOnes) {
    // Two facets sharing an edge whose ends differ by 1e-9 in the second.
    const std::vector<StlCorners> facets = {
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)},
        {Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(1e-9, 1, 0)},
        {Qx3DPoint(1e-9, 1, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(1e-9, 2, 0)},
    };
    // Binary floats hold 1e-9 exactly enough to differ from 0.
    ASSERT_NE(static_cast<float>(1e-9), 0.0f);
    StlReadRun binary(writeBinary(facets));
    ASSERT_TRUE(readStlFile(binary.context));
    StlReadRun text(writeText(makeAsciiStl(facets)));
    ASSERT_TRUE(readStlFile(text.context));
    // Facets 1 and 2 share an edge of identical corners in both formats;
    // facets 0 and 1 share theirs, (1, 0, 0) to (0, 1, 0) against
    // (1e-9, 1, 0), only in the binary file: 3 + 1 + 1 vertices there, while
    // the text file keeps facet 0 apart (3 + 3 + 1).
    EXPECT_EQ(binary.figure()->getMesh()->getVertexCount(), 5);
    EXPECT_EQ(text.figure()->getMesh()->getVertexCount(), 7);
}

TEST_F(StlReaderTest, FacetWithTwoIdenticalCornersAddsNoTriangleAndIsNamed) {
    std::vector<StlCorners> facets = stlStrip(2);
    // The equal corners are the first and second here, and the first and third in the next facet,
    // so a check of neighbouring corners in one direction only would miss one of them.
    facets.push_back({Qx3DPoint(5, 5, 5), Qx3DPoint(5, 5, 5), Qx3DPoint(6, 5, 5)});
    facets.push_back({Qx3DPoint(7, 5, 5), Qx3DPoint(8, 5, 5), Qx3DPoint(7, 5, 5)});
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        StlReadRun run(binary ? writeBinary(facets) : writeText(makeAsciiStl(facets)));
        ASSERT_TRUE(readStlFile(run.context));
        EXPECT_EQ(run.figure()->getMesh()->getFaceCount(), 2);
        // Named as the OBJ reader names faces without area.
        EXPECT_EQ(run.batch.skipped.count("degenerate faces"), 2u);
    }
    // A file of facets that all have area names none.
    StlReadRun clean(writeBinary(stlStrip(3)));
    ASSERT_TRUE(readStlFile(clean.context));
    EXPECT_TRUE(clean.batch.skipped.empty());
}

// Facets of no point or no area, mixed into a strip: each path (binary one
// by one and in bulk, text one by one and in bulk) drops and names them.
class StlUnusableFacetsTest : public StlReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(StlUnusableFacetsTest, NonFiniteAndCollinearFacetsAreDroppedAndNamed) {
    // The parameter packs two choices: 0 and 1 are binary, 2 and 3 text, and odd values take the
    // bulk path. So 3 means text in bulk.
    const bool binary = GetParam() < 2;
    const bool bulk = GetParam() % 2 == 1;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 140,000 facets take the binary bulk path; 40,000 text facets (some
    // 8 MB) the text one.
    const int strip = bulk ? (binary ? 140000 : 40000) : 3;
    std::vector<StlCorners> facets = stlStrip(strip);
    const std::vector<StlCorners> notFinite = {
        {Qx3DPoint(5, 0, 0), Qx3DPoint(nan, 0, 0), Qx3DPoint(5, 1, 0)},
        {Qx3DPoint(inf, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)},
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, -inf)},
    };
    // These coordinates are exact in a 32-bit float, so the corners stay on one line in the binary
    // file too. In the third facet the first corner lies between the other two.
    const std::vector<StlCorners> collinear = {
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 1, 1), Qx3DPoint(2, 2, 2)},
        {Qx3DPoint(5, 7, 0), Qx3DPoint(6, 7, 0), Qx3DPoint(9, 7, 0)},
        {Qx3DPoint(0.5, 0.25, 3), Qx3DPoint(0.75, 0.5, 3), Qx3DPoint(0.25, 0, 3)},
    };
    // The facets that are not finite are spread over a long strip, at 0, 46666 and 93333 for
    // 140000 facets; in a strip of 3 they end up side by side at the front. The collinear ones go
    // to the end.
    for (std::size_t k = 0; k < 3; ++k) {
        facets.insert(facets.begin() + static_cast<std::ptrdiff_t>(k * strip / 3), notFinite[k]);
        facets.push_back(collinear[k]);
    }
    // Very nearly collinear, yet with area: kept.
    facets.push_back({Qx3DPoint(0, 0, 8), Qx3DPoint(1, 0, 8), Qx3DPoint(2, 0.001, 8)});
    std::string text;
    if (!binary) {
        text = makeAsciiStl(facets);
        // The words as other programs spell them.
        const std::size_t nanAt = text.find(" nan ");
        ASSERT_NE(nanAt, std::string::npos);
        text.replace(nanAt, 5, " NaN ");
        // The negative infinity is a z coordinate and ends its line, so it is searched for without
        // a blank behind it; the nan above is an x coordinate with blanks on both sides.
        const std::size_t infAt = text.find("-inf");
        ASSERT_NE(infAt, std::string::npos);
        text.replace(infAt, 4, "-Infinity");
    }
    StlReadRun run(binary ? writeBinary(facets) : writeText(text));
    ASSERT_TRUE(readStlFile(run.context));
    ASSERT_NE(run.figure(), nullptr);
    const QxTriangleMesh& mesh = *run.figure()->getMesh();
    // Of the seven facets added to the strip only the nearly collinear one stays, hence strip + 1.
    EXPECT_EQ(mesh.getFaceCount(), strip + 1);
    // Each dropped facet counts under one reason: a corner that is not finite must not make the
    // facet count as degenerate as well.
    EXPECT_EQ(run.batch.skipped.count("facet", "corner not finite"), 3u);
    EXPECT_EQ(run.batch.skipped.count("degenerate faces"), 3u);
    EXPECT_NE(run.batch.skipped.message().find(u"corner not finite"), std::u16string::npos);
    double max[3], min[3];
    mesh.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(std::isfinite(max[k]) && std::isfinite(min[k])) << k;
    }
    // Dropped facets must leave no vertices behind. In the short strip a corner of the collinear
    // facet that reaches x = 9 would raise this maximum above 3. The z of 8 checked next belongs
    // to the nearly collinear facet that was kept.
    EXPECT_DOUBLE_EQ(max[0], bulk ? strip : 3.0);
    EXPECT_DOUBLE_EQ(max[2], 8.0);
}

// The parameter value is the index into the names, so their order must follow the way the test
// decodes it, and a new value needs a new name here.
std::string stlUnusableFacetsPathName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"BinaryOneByOne", "BinaryBulk", "TextOneByOne", "TextBulk"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryPath, StlUnusableFacetsTest, ::testing::Values(0, 1, 2, 3),
                         stlUnusableFacetsPathName);

// The check of a binary record's floats gives what the check of the doubles
// they convert to gives, and counts alike: a corner not finite on any of the
// nine coordinates, corners on one line seen along z but not in space (and
// seen along x or y only), on one line in space, and a sliver too thin for a
// rounded determinant to decide.
TEST(StlDroppedFacets, FloatRecordsAreCheckedAsTheirDoubles) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Of these nine only the fifth and sixth lie on one line, the sixth because two corners are
    // equal. The seventh is the sliver: 1 * 2 - (1 + 2^-23) * 2 = -2^-22, small but not zero. The
    // last two hold values whose products leave the range of a float but not that of a double.
    std::vector<QxFloatTriangle> cases = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, 0}, {1, 1, 0}, {2, 2, 1}}},
        {{{0, 0, 0}, {0, 1, 1}, {1, 2, 2}}},
        {{{0, 0, 0}, {1, 0, 1}, {2, 1, 2}}},
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {{{1, 1, 1}, {1, 1, 1}, {3, 5, 7}}},
        {{{0, 0, 0}, {1.0f, 1.0f + 0x1p-23f, 0}, {2, 2, 0}}},
        {{{1e-40f, 0, 0}, {0, 1e-40f, 0}, {0, 0, 1e-40f}}},
        {{{1e30f, 1e30f, 0}, {-1e30f, 1e-30f, 0}, {0, 3e30f, 1}}},
    };
    for (const float bad : {inf, -inf, nan})
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) {
                // Each case starts from a fresh facet that has area, so the one bad coordinate is
                // the only cause for dropping it. Three values on nine coordinates give the 27
                // counted at the end.
                QxFloatTriangle t = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
                t.corner[k][j] = bad;
                cases.push_back(t);
            }
    // The two counters run on over all cases and are compared after each one, so the trace names
    // the first case where the float check and the double check part.
    QxStlDroppedFacets fromFloats, fromDoubles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QxFloatTriangle& t = cases[i];
        auto corner = [&](int k) {
            return Qx3DPoint(t.corner[k][0], t.corner[k][1], t.corner[k][2]);
        };
        EXPECT_EQ(fromFloats.keep(t), fromDoubles.keep(corner(0), corner(1), corner(2)));
        EXPECT_EQ(fromFloats.notFinite, fromDoubles.notFinite);
        EXPECT_EQ(fromFloats.collinear, fromDoubles.collinear);
    }
    EXPECT_EQ(fromFloats.notFinite, 27u);
    EXPECT_EQ(fromFloats.collinear, 2u);
}

TEST(StlCoordinate, WordsForNoNumberReadAsWhatTheyName) {
    EXPECT_TRUE(std::isnan(stlCoordinate("nan")));
    EXPECT_TRUE(std::isnan(stlCoordinate("-NaN")));
    EXPECT_TRUE(std::isnan(stlCoordinate("nan(0x7)")));
    EXPECT_EQ(stlCoordinate("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(stlCoordinate("+Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(stlCoordinate("-INF"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(stlCoordinate("-2.5e1"), -25.0);
    // Parsing stops at the first character that does not belong to the number, and text without a
    // number gives 0. VertexLineFields expects the same of a whole line.
    EXPECT_EQ(stlCoordinate("1.5x"), 1.5);
    EXPECT_EQ(stlCoordinate("x"), 0.0);
}

TEST_F(StlReaderTest, TopYtoZTurnsTheCorners) {
    const std::vector<StlCorners> facets = {{Qx3DPoint(1, 2, 3), Qx3DPoint(4, 2, 3), Qx3DPoint(1, 5, 3)}};
    for (const bool binary : {true, false}) {
        StlReadRun run(binary ? writeBinary(facets) : writeText(makeAsciiStl(facets)));
        run.context.options.stl.inputTopYtoZ = true;
        ASSERT_TRUE(readStlFile(run.context));
        // Each corner (x, y, z) becomes (z, x, y): (4, 2, 3) turns into (3, 4, 2). This is a
        // rotation of the axes, so the order of the corners, and with it the side a facet faces,
        // is kept.
        const std::vector<StlCorners> turned = {
            {Qx3DPoint(3, 1, 2), Qx3DPoint(3, 4, 2), Qx3DPoint(3, 1, 5)}};
        EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), turned)) << binary;
        double max[3], min[3];
        run.figure()->getMesh()->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        // The bounding box has to be that of the turned corners. Unturned corners would give a
        // largest x of 4, a largest y of 5 and a smallest z of 3.
        EXPECT_DOUBLE_EQ(max[0], 3.0);
        EXPECT_DOUBLE_EQ(max[1], 4.0);
        EXPECT_DOUBLE_EQ(min[2], 2.0);
    }
}

TEST_F(StlReaderTest, ProgressReportsBytesFromTheFirstTriangle) {
    const std::string path = writeBinary(stlStrip(2));
    StlReadRun run(path, 184);
    ASSERT_TRUE(readStlFile(run.context));
    // The report comes after the first record, at 84 + 50 = 134 bytes, and 134 * 100 / 184 is
    // 72.8, cut to 72. The second record adds no report of its own.
    ASSERT_EQ(run.progress.texts.size(), 1u);
    EXPECT_EQ(run.progress.texts[0], u"134 / 184バイト");
    EXPECT_EQ(run.progress.percents, (std::vector<int>{72}));
}

TEST_F(StlReaderTest, CancelInTextReadingAppendsNothingAndLeavesNoWorker) {
    const std::string path = writeText(makeAsciiStl(stlStrip(3000)));
    // Counted before the read, so that an equal count afterwards shows that the worker thread has
    // ended by the time readStlFile returns.
    const int threadsBefore = processThreadCount();
    StlReadRun run(path);
    run.progress.stopAtFirst = &run.stop;
    EXPECT_FALSE(readStlFile(run.context));
    EXPECT_TRUE(run.batch.figures.empty());
    // Cancel fails the read like damage does, but it is no error to tell the user about, so no
    // message may be added.
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(processThreadCount(), threadsBefore);
}

TEST_F(StlReaderTest, CancelInBinaryReadingAppendsNothing) {
    StlReadRun run(writeBinary(stlStrip(10)));
    // The flag must be linked before the read begins: the first report already comes with the
    // first triangle, and ten facets leave enough to stop before the end.
    run.progress.stopAtFirst = &run.stop;
    EXPECT_FALSE(readStlFile(run.context));
    EXPECT_TRUE(run.batch.figures.empty());
}

TEST_F(StlReaderTest, MissingFileFailsWithoutMessage) {
    StlReadRun run(folder.file("missing.stl"));
    // Only the return value tells of a file that cannot be opened; the damaged-file message is
    // kept for content that was read.
    EXPECT_FALSE(readStlFile(run.context));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_TRUE(run.batch.figures.empty());
}

// ---- The line reader ----

class StlReadBufferTest : public ::testing::Test {
protected:
    // Lines of `text` read through a buffer of `capacity` bytes.
    std::vector<std::string> lines(const std::string& text, std::size_t capacity) {
        const std::string path = folder.file("lines.txt");
        writeStlText(path, text);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<std::string> out;
        {
            QxStlReadBuffer buffer(file, capacity);
            // readLine fills this array with one line, without its line end and closed by a NUL,
            // which is what lets it be stored as a string below. It returns false when no further
            // whole line is left.
            char line[kStlLineCapacity];
            while (buffer.readLine(line))
                out.emplace_back(line);
        }
        std::fclose(file);
        return out;
    }

    WqzTestFolder folder;
};

TEST_F(StlReadBufferTest, LineEndsAcrossBufferRefills) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // A CR directly followed by LF is one line end, while two CRs are two and give an empty line
    // between them. With a capacity of 1 the CR and the LF always arrive in different refills, so
    // the reader has to remember the CR; otherwise the LF would add an empty line.
    const Case cases[] = {
        {"a\nb\rc\r\nd\n", {"a", "b", "c", "d"}},
        {"a\r\rb\n", {"a", "", "b"}},
        {"a\nlost", {"a"}},      // a partial last line is lost
        {"\r\n\r\n", {"", ""}},
    };
    for (const Case& c : cases)
        for (const std::size_t capacity : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kStlReadBufferBytes})
            EXPECT_EQ(lines(c.text, capacity), c.expected) << c.text << " capacity " << capacity;
}

TEST_F(StlReadBufferTest, OverlongLineIsCutAndItsRestDropped) {
    const std::string longLine(1'000'000, 'x');
    // One place of the line buffer is taken by the closing NUL, so this is the longest line that
    // is kept whole.
    const std::string full(kStlLineCapacity - 1, 'x');
    // Lines that fill the line buffer exactly, overrun it by one byte or by
    // far, read in refills smaller and larger than a line, ended by CR.
    for (const std::size_t capacity : {std::size_t{7}, std::size_t{4096}, kStlReadBufferBytes}) {
        const std::vector<std::string> read =
            lines(longLine + "\nnext\r" + full + "\r" + full + "y\r\nend\r", capacity);
        // Exactly five lines: neither the dropped rest of a long line nor the line end behind a
        // line that just fits may turn up as a line of its own.
        ASSERT_EQ(read.size(), 5u) << capacity;
        EXPECT_EQ(read[0], full) << capacity;
        EXPECT_EQ(read[1], "next") << capacity;
        EXPECT_EQ(read[2], full) << capacity;
        EXPECT_EQ(read[3], full) << capacity;
        EXPECT_EQ(read[4], "end") << capacity;
    }
}

TEST_F(StlReadBufferTest, ManyCrLinesAndTheBytesConsumed) {
    // CR-only files find each line end without searching ahead for an LF;
    // every byte, the line ends included, counts as consumed.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("line " + std::to_string(i));
        // The line ends take turns, CR for i = 0, CR LF for i = 1 and LF for i = 2, so each kind
        // follows another all through the file.
        text += expected.back() + (i % 3 == 0 ? "\r" : (i % 3 == 1 ? "\r\n" : "\n"));
    }
    const std::string path = folder.file("cr.txt");
    writeStlText(path, text);
    for (const std::size_t capacity : {std::size_t{5}, std::size_t{4096}, kStlReadBufferBytes}) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<std::string> read;
        std::uint64_t consumed = 0;
        {
            QxStlReadBuffer buffer(file, capacity);
            char line[kStlLineCapacity];
            while (buffer.readLine(line))
                read.emplace_back(line);
            // Asked inside the block, while the buffer still exists. A line end of CR LF has to
            // count as two bytes even when a refill falls between them, or the sum would miss the
            // size of the text.
            consumed = buffer.consumed();
        }
        std::fclose(file);
        EXPECT_EQ(read, expected) << capacity;
        EXPECT_EQ(consumed, text.size()) << capacity;
    }
}

TEST_F(StlReadBufferTest, VertexLineFields) {
    struct Case {
        std::string line;
        bool ok;
        double x, y, z;
    };
    // A line fails when a coordinate is missing, not when one is unreadable: "abc" counts as a
    // field and reads as 0. Blanks and tabs both part the fields, and fields after the third
    // coordinate are ignored.
    const Case cases[] = {
        {"vertex 1 2 3", true, 1, 2, 3},
        {"  \t vertex\t1.5   -2e3\t3.25 extra fields", true, 1.5, -2000, 3.25},
        {"vertex 1 2", false, 1, 2, 0},
        {"vertex abc 2 3", true, 0, 2, 3},
        {"vertex 1.5x 2 3", true, 1.5, 2, 3},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("vertex.txt");
        writeStlText(path, c.line + "\n");
        std::FILE* file = std::fopen(path.c_str(), "rb");
        // No expected coordinate is 9, so an output that a successful read left unwritten would
        // show.
        double x = 9, y = 9, z = 9;
        bool ok;
        {
            QxStlReadBuffer buffer(file);
            ok = buffer.readVertexLine(x, y, z);
        }
        std::fclose(file);
        EXPECT_EQ(ok, c.ok) << c.line;
        // After a failed line the coordinates are not checked, so the numbers in the failing rows
        // of the table have no effect.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(x, c.x) << c.line;
            EXPECT_DOUBLE_EQ(y, c.y) << c.line;
            EXPECT_DOUBLE_EQ(z, c.z) << c.line;
        }
    }
}

} // namespace
