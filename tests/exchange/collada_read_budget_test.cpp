// The memory a Collada import is held to, against what it builds: a
// geometry placed many times is converted once per placement, but its file
// arrays are read once.

#include "tests/exchange/collada_read_test_support.h"
#include "tests/support/allocation_probe.h"

#include "document/QxReadBudget.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMemoryBudget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A grid geometry "g" of 2 × side × side triangles.
std::string colladaBudgetGrid(int side) {
    std::vector<double> positions;
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            positions.push_back(x);
            positions.push_back(y);
            positions.push_back((x * 7 + y * 3) % 5 * 0.1);
        }
    std::string p;
    const auto at = [&](int x, int y) { return std::to_string(y * (side + 1) + x); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p += at(x, y) + " " + at(x + 1, y) + " " + at(x, y + 1) + " " + at(x + 1, y) + " " + at(x + 1, y + 1) +
                 " " + at(x, y + 1) + " ";
    return colladaTestGeometry(positions, "<triangles count=\"" + std::to_string(2 * side * side) +
                                              "\"><input semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>" + p +
                                              "</p></triangles>");
}

// The grid placed `copies` times, each in a node of its own.
std::string colladaBudgetScene(int side, int copies) {
    std::string nodes;
    for (int i = 0; i < copies; ++i)
        nodes += "<node id=\"n" + std::to_string(i) + "\"><translate>" + std::to_string(i * (side + 2)) +
                 " 0 0</translate><instance_geometry url=\"#g\"/></node>";
    return colladaTestDocument("<library_geometries>" + colladaBudgetGrid(side) +
                               "</library_geometries><library_visual_scenes><visual_scene id=\"s\">" + nodes +
                               "</visual_scene></library_visual_scenes><scene><instance_visual_scene "
                               "url=\"#s\"/></scene>");
}

// A grid of 7,200 triangles placed 40 times (288,000 triangles) is held to
// what it builds: a read triangle's cost for the geometry's first
// conversion, a placed triangle's for the other 39. Under memory that holds
// that (though not 288,000 read triangles) it reads, and its peak stays
// within what was reserved for the batch; under memory that does not it is
// refused before the meshes are built, naming the memory.
TEST(ColladaReadBudgetTest, PlacedCopiesAreCountedAtWhatTheyBuild) {
    ASSERT_TRUE(LargestAllocationProbe::available());
    constexpr int side = 60;
    constexpr int copies = 40;
    constexpr std::uint64_t triangles = 2 * side * side;
    const std::uint64_t estimate =
        triangles * readBytesPerTriangle + (copies - 1) * triangles * readBytesPerPlacedTriangle;
    ASSERT_LT(estimate + (8u << 20), copies * triangles * readBytesPerTriangle);
    const std::string scene = colladaBudgetScene(side, copies);
    {
        const QxMemoryBudget::ScopedAvailable memory(estimate + (8u << 20));
        ColladaReadRun run;
        run.write("scene.dae", scene);
        LargestAllocationProbe probe;
        ASSERT_TRUE(run.readFile("scene.dae"));
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), static_cast<std::size_t>(copies));
        // The batch holds its share of what was reserved (the document's
        // figures take the rest once the batch is added).
        EXPECT_LT(static_cast<std::uint64_t>(probe.peakBytes()),
                  triangles * 662 + (copies - 1) * triangles * (readBytesPerPlacedTriangle - 380));
    }
    {
        const QxMemoryBudget::ScopedAvailable memory(estimate / 2);
        ColladaReadRun run;
        run.write("scene.dae", scene);
        LargestAllocationProbe probe;
        EXPECT_FALSE(run.readFile("scene.dae"));
        EXPECT_TRUE(run.refusedByBudget());
        EXPECT_TRUE(run.batch.figures.empty());
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_TRUE(run.messages[0].text.starts_with(u"メモリが不足しています。必要なメモリは "));
        // Refused with the file's arrays read, before any placement's mesh.
        EXPECT_LT(static_cast<std::uint64_t>(probe.peakBytes()), triangles * readBytesPerPlacedTriangle);
    }
}

} // namespace
