// STL files large enough for the reader to weld the triangles in bulk: the
// mesh equals the one that adding the facets one by one (at the format's
// tolerance) and finishing the topology gives, and Cancel still appends
// nothing and leaves no worker behind.

#include "document/QxWqzFileIO.h"
#include "exchange/stl/QxStlBinaryBlocks.h"
#include "exchange/stl/QxStlReader.h"
#include "geometry/QxParallelTeam.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

// Above the reader's bulk size (2^17 triangles).
constexpr int kSide = 260;

// A wavy grid of 2 * kSide^2 facets on coordinates that floats and ten
// digits hold exactly, with flipped, repeated and refused facets, and corner
// copies 1e-9 apart (one tolerance of binary files, apart in text files).
std::vector<StlCorners> largeFacets() {
    auto at = [](int i, int j) {
        return Qx3DPoint(0.125 * i, 0.125 * j, 0.25 * ((i * 7 + j * 3) % 5));
    };
    std::vector<StlCorners> facets;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            const StlCorners a = {at(i, j), at(i + 1, j), at(i + 1, j + 1)};
            const StlCorners b = {at(i, j), at(i + 1, j + 1), at(i, j + 1)};
            facets.push_back(a);
            if ((i + j) % 97 == 5)
                facets.push_back({b[0], b[2], b[1]});
            else
                facets.push_back(b);
            if ((i * j) % 131 == 7)
                facets.push_back(a);
            if ((i + 2 * j) % 211 == 3)
                facets.push_back({a[0], a[0], a[1]});
        }
    }
    const Qx3DPoint o(0, 0, 0), x(1e-9, 0, 0);
    facets.push_back({Qx3DPoint(-1, 0, 0), o, Qx3DPoint(-1, -1, 0)});
    facets.push_back({x, Qx3DPoint(-1, 0, 0), Qx3DPoint(-1, 1, 0)});
    return facets;
}

// The records of a finished mesh by list position.
std::string describe(const QxTriangleMesh& mesh) {
    std::map<const void*, int> at;
    for (std::size_t i = 0; i < mesh.getVertices().size(); ++i)
        at[mesh.getVertices()[i].get()] = static_cast<int>(i);
    for (std::size_t i = 0; i < mesh.getEdges().size(); ++i)
        at[mesh.getEdges()[i].get()] = static_cast<int>(i);
    for (std::size_t i = 0; i < mesh.getFaces().size(); ++i)
        at[mesh.getFaces()[i].get()] = static_cast<int>(i);
    at[nullptr] = -1;
    std::string out;
    char text[160];
    for (const auto& v : mesh.getVertices()) {
        std::snprintf(text, sizeof text, "v%.17g,%.17g,%.17g f%d\n", v->x, v->y, v->z, at[v->face]);
        out += text;
    }
    for (const auto& e : mesh.getEdges())
        out += "e" + std::to_string(at[e->vertexA]) + ">" + std::to_string(at[e->vertexB]) + " " +
               std::to_string(at[e->faceA]) + "|" + std::to_string(at[e->faceB]) + "\n";
    for (const auto& f : mesh.getFaces())
        out += "f" + std::to_string(at[f->edges[0]]) + " " + std::to_string(at[f->edges[1]]) + " " +
               std::to_string(at[f->edges[2]]) + "\n";
    return out;
}

// The reader's mesh for the facets, built one triangle at a time.
std::string addedOneByOne(const std::vector<StlCorners>& facets, bool binary) {
    QxTriangleMesh mesh;
    for (const StlCorners& f : facets) {
        Qx3DPoint c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = f[static_cast<std::size_t>(k)];
            if (binary)
                c[k] = Qx3DPoint(static_cast<float>(c[k].x), static_cast<float>(c[k].y),
                                 static_cast<float>(c[k].z));
        }
        mesh.addTriangle(Qx3DTriangle(c[0], c[1], c[2]), binary ? 1e-08 : 0.0);
    }
    mesh.buildTopology();
    return describe(mesh);
}

class StlSoupImportTest : public ::testing::Test {
protected:
    std::string write(const std::vector<StlCorners>& facets, bool binary) {
        const std::string path = folder.file(binary ? "large-binary.stl" : "large-ascii.stl");
        if (binary)
            writeWholeFile(path, makeBinaryStl(facets));
        else
            writeStlText(path, makeAsciiStl(facets, "\r\n"));
        return path;
    }

    WqzTestFolder folder;
};

TEST_F(StlSoupImportTest, LargeFilesGiveTheMeshOfAddingOneByOne) {
    const std::vector<StlCorners> facets = largeFacets();
    ASSERT_GT(facets.size(), std::size_t{1} << 17);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        StlReadRun run(write(facets, binary));
        ASSERT_TRUE(readStlFile(run.context));
        ASSERT_NE(run.figure(), nullptr);
        EXPECT_TRUE(run.messages.empty());
        const QxTriangleMesh& mesh = *run.figure()->getMesh();
        EXPECT_TRUE(mesh.isLocked());
        EXPECT_EQ(describe(mesh), addedOneByOne(facets, binary));
    }
}

TEST_F(StlSoupImportTest, CancelDuringALargeReadAppendsNothingAndLeavesNoWorker) {
    const std::vector<StlCorners> facets = largeFacets();
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string path = write(facets, binary);
        const int threadsBefore = processThreadCount();
        StlReadRun run(path);
        // The first report comes after 5,000,000 bytes, inside the file.
        run.progress.stopAtFirst = &run.stop;
        EXPECT_FALSE(readStlFile(run.context));
        EXPECT_EQ(run.progress.texts.size(), 1u);
        EXPECT_TRUE(run.batch.figures.empty());
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(processThreadCount(), threadsBefore);
    }
}

// A binary file that another program cuts while it is read (its count and
// size agreed when it was opened) is damaged: no figure of what was read so
// far, and the word says so. Both the record-by-record path (under 2^17
// facets) and the bulk path.
TEST_F(StlSoupImportTest, BinaryFileCutWhileReadIsReportedDamaged) {
    for (const int facets : {110000, 0}) {
        SCOPED_TRACE(facets);
        const std::vector<StlCorners> list = facets > 0 ? stlStrip(facets) : largeFacets();
        const std::string path = write(list, true);
        StlReadRun run(path);
        // The first report comes after 5,000,000 bytes; cut the file there.
        run.progress.atFirst = [&] { std::filesystem::resize_file(path, 5000000); };
        EXPECT_FALSE(readStlFile(run.context));
        EXPECT_EQ(run.progress.texts.size(), 1u);
        EXPECT_TRUE(run.batch.figures.empty());
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].text, std::u16string(wqzDamagedMessage));
    }
}

// The bulk read leaves out the facets of no point or no area as it reads
// them: every piece of every block keeps its usable records in file order
// and the pieces close up, on one thread and on several, with unusable runs
// at block and piece borders and a whole piece of them. The kept triangles
// are those that filtering the whole read keeps, and the counts agree.
TEST_F(StlSoupImportTest, BulkReadDropsUnusableFacetsInFileOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Three blocks of 65536 records and a part.
    std::vector<StlCorners> facets = stlStrip(200000);
    const StlCorners notFinite = {Qx3DPoint(5, 0, 0), Qx3DPoint(nan, 0, 0), Qx3DPoint(5, 1, 0)};
    const StlCorners collinear = {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 1, 1), Qx3DPoint(2, 2, 2)};
    for (const std::size_t at : {0u, 1u, 65535u, 65536u, 65537u, 131071u, 199999u})
        facets[at] = at % 2 == 0 ? notFinite : collinear;
    // A run longer than a piece of twelve threads' block (65536 / 48).
    for (std::size_t at = 70000; at < 72000; ++at)
        facets[at] = at % 3 == 0 ? notFinite : collinear;
    const std::string path = write(facets, true);
    auto bitsOf = [](const QxUninitialisedVector<QxFloatTriangle>& list) {
        std::vector<std::uint32_t> bits(list.size() * 9);
        if (!list.empty())
            std::memcpy(bits.data(), list.data(), bits.size() * sizeof(std::uint32_t));
        return bits;
    };
    auto readAll = [&](QxStlDroppedFacets* dropped, std::uint64_t* records) {
        QxUninitialisedVector<QxFloatTriangle> triangles;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        EXPECT_TRUE(readStlBinaryBlocks(file, facets.size(), triangles, [](std::uint64_t) { return false; },
                                        dropped, records));
        std::fclose(file);
        return triangles;
    };
    QxStlDroppedFacets filtered;
    QxUninitialisedVector<QxFloatTriangle> expected = readAll(nullptr, nullptr);
    ASSERT_EQ(expected.size(), facets.size());
    filtered.filter(expected);
    ASSERT_EQ(filtered.notFinite + filtered.collinear, 2007u);
    for (const int threads : {1, 3, 12}) {
        SCOPED_TRACE(threads);
        const QxParallelTeam::ScopedLimit team(threads);
        QxStlDroppedFacets dropped;
        std::uint64_t records = 0;
        const QxUninitialisedVector<QxFloatTriangle> kept = readAll(&dropped, &records);
        EXPECT_EQ(records, facets.size());
        EXPECT_EQ(dropped.notFinite, filtered.notFinite);
        EXPECT_EQ(dropped.collinear, filtered.collinear);
        EXPECT_TRUE(bitsOf(kept) == bitsOf(expected));
    }
}

} // namespace
