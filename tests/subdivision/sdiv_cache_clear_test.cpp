// Clearing a built cache ends its records in bulk: the lists are empty and
// the cache builds again to the same grids as a fresh one, at level 0 and
// after refinement, with textured faces; a record appended by hand makes
// the clear take the one-by-one path, which frees it as well (the
// sanitizer build reports any leak or double release).
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/subdivision/sdiv_cache_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a 40 x 40 field in which quads alternate with pairs of triangles like a chessboard: 800
// quads and 1600 triangles over 41 * 41 points. It returns void because the gtest ASSERT macros
// leave a function with a plain return.
void cacheClearBuildControl(QxSDivSurfaceMesh& control) {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    constexpr int side = 40;
    // Rows of side + 1 points, x running fastest, which the index arithmetic below depends on. The
    // remainder gives uneven heights, so the surface is not flat.
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            positions.emplace_back(x * 0.5, y * 0.25, 0.05 * ((x * 5 + y * 3) % 11));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The corners go round the cell from a. For x = 1, y = 0 they are 1, 2, 43 and 42, as
            // one row holds 41 points.
            const std::int32_t a = y * (side + 1) + x;
            const std::int32_t b = a + 1, c = a + side + 2, d = a + side + 1;
            const bool split = (x + y) % 2 == 0;
            const std::vector<std::vector<std::int32_t>> parts =
                split ? std::vector<std::vector<std::int32_t>>{{a, b, c}, {a, c, d}}
                      : std::vector<std::vector<std::int32_t>>{{a, b, c, d}};
            for (const auto& part : parts) {
                faces.push_back(part);
                counts.push_back(static_cast<std::int32_t>(part.size()));
                // The 7 slots match the kind count the callers pass to the control mesh.
                QxSDivFaceTexCoords array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
                // Every third column gets coordinates in slot 2 and the others stay empty, so the
                // cache meets faces with and without them.
                if (x % 3 == 0) {
                    array[2] = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(part.size()));
                    for (std::size_t k = 0; k < part.size(); ++k) {
                        array[2]->getU()[k] = static_cast<float>(x + k);
                        array[2]->getV()[k] = static_cast<float>(y);
                    }
                }
                tex.push_back(std::move(array));
            }
        }
    std::vector<QxSDivFaceMaterial> materials(faces.size());
    // The coordinate arrays are moved into the mesh, so tex must not be used after this call.
    ASSERT_TRUE(control.build(positions, faces, counts, std::move(tex), materials));
    control.rebuildArrays();
}

void cacheClearExpectSameGrids(const QxSDivSurfaceCache& again, const QxSDivSurfaceCache& fresh) {
    // These two checks stop the helper at once, because the loop below indexes both caches with
    // the sizes of the first.
    ASSERT_EQ(again.faceCount(), fresh.faceCount());
    ASSERT_EQ(again.pointsPerSide(), fresh.pointsPerSide());
    EXPECT_EQ(again.vertexCount, fresh.vertexCount);
    EXPECT_EQ(again.edgeCount, fresh.edgeCount);
    const int a = again.pointsPerSide();
    // Differences are counted and reported once, which avoids thousands of messages when a build
    // goes wrong.
    std::size_t differing = 0;
    for (int f = 0; f < again.faceCount(); ++f) {
        const QxSDivCacheFaceGrids g = again.getFaceGrids(f);
        const QxSDivCacheFaceGrids h = fresh.getFaceGrids(f);
        // The six planes must match bit for bit; no tolerance is allowed between a reused cache
        // and a new one.
        for (int k = 0; k < 6; ++k)
            differing += std::memcmp(g.grid[k], h.grid[k], sizeof(float) * a * a) != 0 ? 1 : 0;
        // Checks whether coordinates are present on both sides, not their values. Either the outer
        // pointer or the one it leads to may be null.
        differing += (g.texCoords && *g.texCoords) != (h.texCoords && *h.texCoords) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(SDivCacheClear, BulkClearLeavesNothingAndBuildsAgain) {
    QxSDivSurfaceMesh control(7);
    cacheClearBuildControl(control);
    // Level 0 and a refined level, each with its own cache, so one build does not influence the
    // other.
    for (const int level : {0, 2}) {
        QxSDivSurfaceCache cache;
        makeSDivCacheAtLevel(cache, control, level);
        ASSERT_GT(cache.faceCount(), 0);
        cache.clear();
        // The face array is rebuilt from the emptied list, so faceCount() below speaks for the
        // state after the clear.
        cache.rebuildFaceArray();
        EXPECT_EQ(cache.firstVertex, nullptr);
        EXPECT_EQ(cache.firstEdge, nullptr);
        EXPECT_EQ(cache.lastFace, nullptr);
        // The qualified name reads the counter in the base class, which the faceCount() method of
        // the cache hides.
        EXPECT_EQ(cache.vertexCount + cache.edgeCount + cache.QxMeshTopology::faceCount, 0);
        EXPECT_EQ(cache.faceCount(), 0);
        EXPECT_EQ(cache.memoryBytes(), 0u);
        // Builds in the cleared object itself; fresh has had no earlier build and serves as the
        // reference.
        makeSDivCacheAtLevel(cache, control, level);
        QxSDivSurfaceCache fresh;
        makeSDivCacheAtLevel(fresh, control, level);
        cacheClearExpectSameGrids(cache, fresh);
        // A build over a built cache clears it first.
        makeSDivCacheAtLevel(cache, control, level);
        cacheClearExpectSameGrids(cache, fresh);
    }
}

TEST(SDivCacheClear, RecordAppendedByHandIsFreedToo) {
    QxSDivSurfaceMesh control(7);
    cacheClearBuildControl(control);
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 0);
    // Counted before the extra vertex is linked in, to show that appending moves the counter.
    const std::int32_t vertices = cache.vertexCount;
    // The new vertex belongs to no face, so a clear that went by the faces would miss it.
    cache.appendVertex(cache.newVertex());
    EXPECT_EQ(cache.vertexCount, vertices + 1);
    cache.clear();
    EXPECT_EQ(cache.firstVertex, nullptr);
    EXPECT_EQ(cache.vertexCount, 0);
    // The cache must be fully usable after this path too, which the comparison with a fresh build
    // shows.
    makeSDivCacheAtLevel(cache, control, 0);
    QxSDivSurfaceCache fresh;
    makeSDivCacheAtLevel(fresh, control, 0);
    cacheClearExpectSameGrids(cache, fresh);
}

} // namespace
