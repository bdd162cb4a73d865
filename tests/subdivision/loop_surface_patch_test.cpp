// Render patches of the Loop surface: the grid points move into the
// patches and every point gets the normal of its smooth neighbourhood.

#include "subdivision/QxLoopSurface.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Patches = std::vector<std::unique_ptr<QxLoopSurfacePatch>>;

Qx3DPoint patchNormal(const QxLoopSurfacePatch& p, int r, int c) {
    const std::size_t i = QxLoopSurfacePatch::index(r, c);
    return {p.normal[0][i], p.normal[1][i], p.normal[2][i]};
}

Qx3DPoint patchPoint(const QxLoopSurfacePatch& p, int r, int c) {
    const std::size_t i = QxLoopSurfacePatch::index(r, c);
    return {p.position[0][i], p.position[1][i], p.position[2][i]};
}

// The grid place of control vertex `vertex` in the patch of its face.
QxLoopSurface::GridPlace patchCornerOf(const QxLoopSurface& surface, std::size_t face,
                                       const QxMeshVertex* vertex) {
    const QxMeshEdge* e = surface.faces()[face]->edge;
    for (int side = 0; side < 3; ++side, e = e->next)
        if (e->origin == vertex)
            return QxLoopSurface::sidePlace(surface.gridSize(), side, 0);
    ADD_FAILURE() << "vertex not on face " << face;
    return {};
}

void expectSameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST(LoopSurfacePatches, UnrefinedPatchesHoldTheCornersWithFanNormals) {
    const auto figure = loopTest::icosahedronFigure(true);
    QxLoopSurface surface(*figure);
    Patches patches;
    ASSERT_TRUE(surface.makePatches(patches));
    ASSERT_EQ(patches.size(), 20u);
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const QxLoopSurfacePatch& p = *patches[i];
        EXPECT_EQ(p.figure, figure.get());
        EXPECT_EQ(p.faceIndex, static_cast<int>(i));
        EXPECT_EQ(p.gridSize, 2);
        ASSERT_EQ(p.position[0].size(), 3u);
        // Every corner's normal is the mean direction of its five faces:
        // the direction of the vertex itself.
        for (const auto& rc : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) {
            const Qx3DPoint point = patchPoint(p, rc.first, rc.second);
            const Qx3DPoint n = patchNormal(p, rc.first, rc.second);
            EXPECT_NEAR((n - point.normalized()).length(), 0.0, 1e-6);
        }
    }
    // The grids went into the patches: a second call has nothing to give.
    EXPECT_TRUE(surface.faces()[0]->grid[0].empty());
    EXPECT_FALSE(surface.makePatches(patches));
    EXPECT_EQ(patches.size(), 20u);
}

// Two triangles on the x axis, the second folded up by `bend` degrees.
std::unique_ptr<QxTriangleMeshFigure> patchFoldedPair(double bend) {
    const double b = bend * 0.017453292519943295;
    return loopTest::figure({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -std::cos(b), std::sin(b)}},
                            {{0, 1, 2}, {1, 0, 3}}, true, 60.0f, true);
}

TEST(LoopSurfacePatches, CreaseKeepsTwoNormalsSmoothEdgeShares) {
    for (double bend : {90.0, 30.0}) {
        SCOPED_TRACE(bend);
        const auto figure = patchFoldedPair(bend);
        QxLoopSurface surface(*figure);
        surface.refine();
        surface.refine(); // N = 5: three points inside the shared edge
        Patches patches;
        ASSERT_TRUE(surface.makePatches(patches));
        // Face 0's edge 0 runs from (0,0,0) to (1,0,0); face 1's edge 0 back.
        for (int k = 1; k < 4; ++k) {
            const Qx3DPoint a = patchNormal(*patches[0], k, 0);
            const Qx3DPoint b = patchNormal(*patches[1], 4 - k, 0);
            EXPECT_NEAR(a.length(), 1.0, 1e-6);
            if (bend > 60.0) {
                EXPECT_NEAR(a.z, 1.0, 1e-6); // the flat face's own normal
                EXPECT_NEAR(b.y, std::sin(bend * 0.017453292519943295), 1e-6);
            } else {
                expectSameBits(a, b);
            }
        }
    }
}

TEST(LoopSurfacePatches, DartSharesOneNormalCreasedBorderVertexKeepsTwoFans) {
    const auto figure = loopTest::fan(6, 0.3);
    figure->roundInward = true;
    QxLoopSurface surface(*figure);
    const QxMeshVertex* centre = surface.vertices()[0];
    const QxMeshVertex* rim = surface.vertices()[1];
    // Crease the spoke from the centre to rim vertex 1.
    for (QxLoopSurfaceEdge* e : surface.edges())
        if ((e->origin == centre && e->next->origin == rim) ||
            (e->origin == rim && e->next->origin == centre))
            e->crease = true;
    surface.refine();
    Patches patches;
    ASSERT_TRUE(surface.makePatches(patches));
    // The dart: one normal in all six faces, pointing up.
    const auto c0 = patchCornerOf(surface, 0, centre);
    const Qx3DPoint first = patchNormal(*patches[0], c0.r, c0.c);
    EXPECT_GT(first.z, 0.9);
    for (std::size_t f = 1; f < 6; ++f) {
        const auto c = patchCornerOf(surface, f, centre);
        expectSameBits(patchNormal(*patches[f], c.r, c.c), first);
    }
    // Rim vertex 1 lies in faces 0 and 5, one on each side of the crease:
    // each keeps a normal of its own side only.
    const auto a = patchCornerOf(surface, 0, rim);
    const auto b = patchCornerOf(surface, 5, rim);
    const Qx3DPoint na = patchNormal(*patches[0], a.r, a.c);
    const Qx3DPoint nb = patchNormal(*patches[5], b.r, b.c);
    EXPECT_GT((na - nb).length(), 1e-3);
    EXPECT_GT(na.y, 0.0); // face 0 lies on the side of rim vertex 2
    EXPECT_LT(nb.y, 0.0); // face 5 on the side of rim vertex 6
}

TEST(LoopSurfacePatches, DegenerateFaceGetsZeroNormals) {
    const auto figure =
        loopTest::figure({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, true, 60.0f, true);
    QxLoopSurface surface(*figure);
    ASSERT_EQ(surface.faces().size(), 1u);
    surface.refine();
    Patches patches;
    ASSERT_TRUE(surface.makePatches(patches));
    for (const auto& axis : patches[0]->normal)
        for (float v : axis)
            EXPECT_EQ(v, 0.0f);
}

TEST(LoopSurfacePatches, SmoothSurfaceNormalsAreSharedAcrossEveryEdge) {
    const auto figure = loopTest::icosahedronFigure();
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    QxLoopSurface::NormalSums sums;
    surface.computeNormalSums(sums);
    const int n = surface.gridSize();
    for (const QxLoopSurfaceEdge* e : surface.edges()) {
        ASSERT_NE(e->twin, nullptr);
        const auto& f = sums[static_cast<std::size_t>(
            static_cast<const QxLoopSurfaceFace*>(e->face)->number)];
        const auto& g = sums[static_cast<std::size_t>(
            static_cast<const QxLoopSurfaceFace*>(e->twin->face)->number)];
        const int s = surface.faceSide(static_cast<std::size_t>(e->mark));
        const int t = surface.faceSide(static_cast<std::size_t>(e->twin->mark));
        for (int k = 0; k < n; ++k) {
            const auto a = QxLoopSurface::sidePlace(n, s, k);
            const auto b = QxLoopSurface::sidePlace(n, t, n - 1 - k);
            for (std::size_t axis = 0; axis < 3; ++axis)
                EXPECT_EQ(f[axis][QxLoopSurface::gridIndex(a.r, a.c)],
                          g[axis][QxLoopSurface::gridIndex(b.r, b.c)]);
        }
    }
}

} // namespace
