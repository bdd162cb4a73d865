// The refined-surface cache of a few control meshes, pinned bit for bit:
// every face's grids, partial material and texture coordinates at level 0
// (with and without records) and at levels 1 and 2. The digests were
// recorded before the level-0 build numbered the control records through
// address tables instead of hash maps; the cache must not change with how
// it finds its records. Levels 1 and 2 were recorded again when the
// refinement step stopped giving the quads of a face that maps no texture
// kind an array of null entries (they have no array, which reads the same).
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "tests/support/test_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sdivtest::IndexLists;

struct GridDigestCase {
    const char* name;
    void (*build)(QxSDivSurfaceMesh& mesh);
    // Level 0 without records, level 0 with records, levels 1 and 2.
    std::uint64_t digests[4];
};

void PrintTo(const GridDigestCase& c, std::ostream* os) {
    *os << c.name;
}

void buildCube(QxSDivSurfaceMesh& mesh) {
    ASSERT_TRUE(sdivtest::buildMesh(mesh, sdivtest::cubePositions(), sdivtest::cubeFaces()));
}

// An open sheet of 90 x 70 squares split into triangles (enough faces for
// the build's parallel passes), its border open.
void buildOpenSheet(QxSDivSurfaceMesh& mesh) {
    constexpr int columns = 90;
    constexpr int rows = 70;
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            positions.emplace_back(x * 0.1, y * 0.13, 0.01 * ((x * 7 + y * 3) % 11));
    const auto at = [](int x, int y) { return y * (columns + 1) + x; };
    IndexLists faces;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    ASSERT_TRUE(sdivtest::buildMesh(mesh, positions, faces));
}

// Triangles, quads and a pentagon with an open border, creased edges, a
// cusp, partial materials and texture coordinates on some faces.
void buildCreasedMixed(QxSDivSurfaceMesh& mesh) {
    constexpr int columns = 5;
    constexpr int rows = 4;
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            positions.emplace_back(x * 1.1, y * 0.9, 0.2 * ((x * 3 + y * 5) % 7));
    const auto apex = static_cast<std::int32_t>(positions.size());
    positions.emplace_back(2.7, 2.4, 0.5);
    const auto at = [](int x, int y) { return y * (columns + 1) + x; };
    IndexLists faces;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const std::int32_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            if (x == 2 && y == 2)
                faces.push_back({a, b, c, apex, d});
            else if ((x + 2 * y) % 3 == 0)
                faces.push_back({a, b, c}), faces.push_back({a, c, d});
            else
                faces.push_back({a, b, c, d});
        }
    auto* red = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    std::vector<QxSDivFaceMaterial> materials;
    std::vector<QxSDivFaceTexCoords> texCoords;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        materials.push_back(f % 4 == 1 ? QxSDivFaceMaterial{red, nullptr} : QxSDivFaceMaterial{});
        auto slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
        if (f % 3 != 2) {
            const auto n = static_cast<std::int32_t>(faces[f].size());
            auto t = std::make_unique<QxTexCoords>(n);
            t->identifier = 7;
            for (std::int32_t c = 0; c < n; ++c) {
                const Qx3DPoint& p = positions[static_cast<std::size_t>(faces[f][static_cast<std::size_t>(c)])];
                t->getU()[c] = static_cast<float>(p.x * 0.31);
                t->getV()[c] = static_cast<float>(p.y * 0.47);
            }
            slots[2] = std::move(t);
        }
        texCoords.push_back(std::move(slots));
    }
    ASSERT_TRUE(mesh.build(positions, faces, sdivtest::countsOf(faces), std::move(texCoords),
                           materials));
    // Every edge along row y = 1 and the column x = 3 creased, one cusp.
    int creased = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        const Qx3DPoint& p = QxPolygonMesh::positionOf(e->origin);
        const Qx3DPoint& q = QxPolygonMesh::positionOf(e->next->origin);
        if ((p.y == 0.9 && q.y == 0.9) || (p.x == 3 * 1.1 && q.x == p.x)) {
            QxSDivMesh::sdivEdge(e)->crease = true;
            ++creased;
        }
    }
    ASSERT_GT(creased, 10);
    QxSDivMesh::sdivVertex(mesh.firstVertex->next->next->next)->cusp = true;
}

// Grids, materials and texture coordinates of every face, as the drawer and
// the triangle accessors read them.
std::uint64_t cacheDigest(const QxSDivSurfaceCache& cache) {
    std::uint64_t hash = 1469598103934665603ull;
    test_digest::mix(hash, static_cast<std::uint64_t>(cache.faceCount()));
    test_digest::mix(hash, static_cast<std::uint64_t>(cache.pointsPerSide()));
    const int plane = cache.pointsPerSide() * cache.pointsPerSide();
    for (int i = 0; i < cache.faceCount(); ++i) {
        const QxSDivCacheFaceGrids g = cache.getFaceGrids(i);
        for (int k = 0; k < 6; ++k)
            for (int p = 0; p < plane; ++p)
                test_digest::mix(hash, test_digest::bitsOf(g.grid[k][p]));
        test_digest::mix(hash, reinterpret_cast<std::uintptr_t>(g.material));
        test_digest::mix(hash, g.texCoords ? 1 : 0);
        if (!g.texCoords)
            continue;
        for (int kind = 0; kind < cache.textureKindCount(); ++kind) {
            const QxTexCoords* t = g.texCoords[kind].get();
            test_digest::mix(hash, t ? static_cast<std::uint64_t>(t->getLength()) : 0);
            for (int c = 0; t && c < t->getLength(); ++c) {
                test_digest::mix(hash, test_digest::bitsOf(t->getU()[c]));
                test_digest::mix(hash, test_digest::bitsOf(t->getV()[c]));
            }
        }
    }
    return hash;
}

class SDivCacheGridDigest : public testing::TestWithParam<GridDigestCase> {};

TEST_P(SDivCacheGridDigest, GridsKeepTheirDigests) {
    const GridDigestCase& c = GetParam();
    QxSDivSurfaceMesh control(7);
    c.build(control);
    control.rebuildArrays();
    const struct {
        int level;
        bool keepRecords;
    } builds[4] = {{0, false}, {0, true}, {1, false}, {2, false}};
    for (int b = 0; b < 4; ++b) {
        QxSDivSurfaceCache cache(7);
        cache.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, builds[b].level,
                          builds[b].keepRecords);
        ASSERT_GT(cache.faceCount(), 0);
        const std::uint64_t digest = cacheDigest(cache);
        EXPECT_EQ(digest, c.digests[b]) << c.name << " build " << b << ": 0x" << std::hex << digest
                                        << "ull";
    }
    // A face array that no longer lists the faces: the build walks the list.
    control.faces.pop_back();
    QxSDivSurfaceCache stale(7);
    stale.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, 0, false);
    EXPECT_EQ(cacheDigest(stale), c.digests[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SDivCacheGridDigest,
    testing::Values(GridDigestCase{"ClosedQuadCube", buildCube,
                                   {0x76ef6697dd849e99ull, 0x76ef6697dd849e99ull,
                                    0x6841a6cc35a2c709ull, 0x6638a614d8085308ull}},
                    GridDigestCase{"OpenTriangleSheet", buildOpenSheet,
                                   {0xf52cedc3d51b417eull, 0xf52cedc3d51b417eull,
                                    0x80c11e027839e3a1ull, 0xba191f4fdededc7bull}},
                    GridDigestCase{"CreasedMixed", buildCreasedMixed,
                                   {0x87bc5293cfaa9c0full, 0x87bc5293cfaa9c0full,
                                    0x7caf5c1471011d77ull, 0xfffd2e54a791b85eull}}),
    [](const testing::TestParamInfo<GridDigestCase>& info) { return std::string(info.param.name); });

// Deeper levels, pinned the same way (recorded with the passes written for
// any grid size): the small grids' passes that take the points per side as a
// constant (refining 2-, 3- and 5-point grids, normals of 3- and 5-point
// grids) and the larger grids' passes must give the same bits. The sheet's
// level 3 is large enough for the passes to run on a team.
struct DeepDigestCase {
    const char* name;
    void (*build)(QxSDivSurfaceMesh& mesh);
    int level;
    std::uint64_t digest;
};

void PrintTo(const DeepDigestCase& c, std::ostream* os) {
    *os << c.name << " level " << c.level;
}

class SDivCacheDeepGridDigest : public testing::TestWithParam<DeepDigestCase> {};

TEST_P(SDivCacheDeepGridDigest, GridsKeepTheirDigests) {
    const DeepDigestCase& c = GetParam();
    QxSDivSurfaceMesh control(7);
    c.build(control);
    control.rebuildArrays();
    QxSDivSurfaceCache cache(7);
    cache.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, c.level, false);
    ASSERT_EQ(cache.pointsPerSide(), (1 << (c.level - 1)) + 1);
    const std::uint64_t digest = cacheDigest(cache);
    EXPECT_EQ(digest, c.digest) << c.name << " level " << c.level << ": 0x" << std::hex << digest
                                << "ull";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SDivCacheDeepGridDigest,
    testing::Values(DeepDigestCase{"ClosedQuadCube", buildCube, 3, 0xb27fe745037dcde6ull},
                    DeepDigestCase{"ClosedQuadCube", buildCube, 4, 0x38e9f27db0a89002ull},
                    DeepDigestCase{"ClosedQuadCube", buildCube, 5, 0x6632153edfb575a2ull},
                    DeepDigestCase{"CreasedMixed", buildCreasedMixed, 3, 0x4bf48daab60719dcull},
                    DeepDigestCase{"CreasedMixed", buildCreasedMixed, 4, 0xb73608d91fb77477ull},
                    DeepDigestCase{"CreasedMixed", buildCreasedMixed, 5, 0xd05823bc331e2cc9ull},
                    DeepDigestCase{"OpenTriangleSheet", buildOpenSheet, 3, 0x03650f3db21c0d21ull}),
    [](const testing::TestParamInfo<DeepDigestCase>& info) {
        return std::string(info.param.name) + "Level" + std::to_string(info.param.level);
    });

} // namespace
