// STL files large enough for the reader to weld the triangles in bulk: the
// mesh equals the one that adding the facets one by one (at the format's
// tolerance) and finishing the topology gives, and Cancel still appends
// nothing and leaves no worker behind.

#include "document/QxWqzFileIO.h"
#include "exchange/stl/QxStlReader.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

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

} // namespace
