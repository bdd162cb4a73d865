// Displacement of the Loop surface: bump heights, mitred directions at
// creases and corners, averaged shared points, and the point call.

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "subdivision/QxLoopSurface.h"
#include "tests/subdivision/loop_surface_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Grid = std::array<std::vector<float>, 3>;

// A 1 x 1 displacing bump texture of the given bytes.
std::unique_ptr<QxTexture> displacingBump(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          double strength = 1.0) {
    auto texture = std::make_unique<QxTexture>();
    // A single pixel gives the same height wherever it is sampled, so the tests need no texture
    // coordinates of their own.
    texture->getImage().create(1, 1);
    texture->getImage().setPixel(0, 0, r, g, b);
    texture->bumpDisplacement = true;
    texture->strength = strength;
    return texture;
}

// The figure takes over the coordinates, but these only point to the texture. The caller has to
// keep the texture alive until the displacement has been applied.
void bindBump(QxTriangleMeshFigure& figure, int triangle, QxTexture& texture) {
    auto coords = std::make_unique<QxTriangleTexCoords>();
    coords->texture = &texture;
    figure.setTriangleTextureCoords(std::move(coords), triangle, 1);
}

// Returns copies, because applyDisplacement moves the grid points in place. It has to be called
// before the displacement to have something to compare with.
std::vector<Grid> gridsOf(const QxLoopSurface& surface) {
    std::vector<Grid> out;
    for (const QxLoopSurfaceFace* f : surface.faces())
        out.push_back(f->grid);
    return out;
}

// The floats are widened to double before subtracting, so the small difference is not rounded to
// float again.
Qx3DPoint moveOf(const Grid& before, const Grid& after, std::size_t i) {
    return {double(after[0][i]) - before[0][i], double(after[1][i]) - before[1][i],
            double(after[2][i]) - before[2][i]};
}

// The largest extent of the figure's mesh box.
double boxExtent(const QxTriangleMeshFigure& figure) {
    double mx[3], mn[3];
    figure.getMesh()->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
    return std::max({mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]});
}

// The height is the byte sum divided by 765, less one half. Since 765 is odd, no colour gives
// exactly zero: the sums 382 and 383 lie just below and just above it, which shows that all three
// bytes count at full resolution.
TEST(LoopSurfaceDisplacement, BumpBytesGiveTheHeight) {
    const struct {
        std::uint8_t r, g, b;
        double factor;
    } cases[] = {{127, 127, 128, 382.0 / 765.0 - 0.5},
                 {127, 128, 128, 383.0 / 765.0 - 0.5},
                 {255, 255, 255, 0.5},
                 {0, 0, 0, -0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.r + c.g + c.b));
        const auto figure = loopTest::figure({{0, 0, 0}, {2, 0, 0}, {1, 1.5, 0}}, {{0, 1, 2}},
                                             true, 130.0f, true);
        auto bump = displacingBump(c.r, c.g, c.b, 2.0);
        bindBump(*figure, 0, *bump);
        QxLoopSurface surface(*figure);
        surface.refine();
        surface.refine();
        const Grid before = surface.faces()[0]->grid;
        surface.applyDisplacement(nullptr);
        // Here the extent is 2, so with strength 2 the amplitude is 2 * 0.05 * 2 = 0.2. White then
        // lifts the triangle by 0.1 along +z and black lowers it by 0.1.
        const double amplitude = 2.0 * 0.05 * boxExtent(*figure);
        for (std::size_t i = 0; i < before[0].size(); ++i) {
            const Qx3DPoint move = moveOf(before, surface.faces()[0]->grid, i);
            EXPECT_NEAR(move.z, c.factor * amplitude, 1e-6) << i;
            EXPECT_NEAR(move.x, 0.0, 1e-6) << i;
        }
    }
    EXPECT_NEAR((382.0 / 765.0 - 0.5), -0.00065, 1e-5);
}

// Every shared side point and corner holds the same floats in its faces.
void expectClosedSeams(const QxLoopSurface& surface) {
    const int n = surface.gridSize();
    for (const QxLoopSurfaceEdge* e : surface.edges()) {
        // An edge without a twin is an open border, with no second face to agree with.
        if (!e->twin)
            continue;
        const auto& f = *static_cast<const QxLoopSurfaceFace*>(e->face);
        const auto& g = *static_cast<const QxLoopSurfaceFace*>(e->twin->face);
        const int s = surface.faceSide(static_cast<std::size_t>(e->mark));
        const int t = surface.faceSide(static_cast<std::size_t>(e->twin->mark));
        for (int k = 0; k < n; ++k) {
            const auto a = QxLoopSurface::sidePlace(n, s, k);
            // The two faces run along their common edge in opposite directions, so point k of one
            // is point n - 1 - k of the other; with n = 5, point 1 meets point 3. The end points
            // are included, which covers the corners.
            const auto b = QxLoopSurface::sidePlace(n, t, n - 1 - k);
            for (std::size_t axis = 0; axis < 3; ++axis)
                ASSERT_EQ(f.grid[axis][QxLoopSurface::gridIndex(a.r, a.c)],
                          g.grid[axis][QxLoopSurface::gridIndex(b.r, b.c)]);
        }
    }
}

TEST(LoopSurfaceDisplacement, RightAngledCreaseOffsetsEachFaceAlongItsNormal) {
    // Face 0 in z = 0 (normal +z), face 1 in y = 0 folded up (normal +y).
    const auto figure = loopTest::figure({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, 0, 1}},
                                         {{0, 1, 2}, {1, 0, 3}}, true, 60.0f, true);
    auto white = displacingBump(255, 255, 255);
    bindBump(*figure, 0, *white);
    bindBump(*figure, 1, *white);
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    const std::vector<Grid> before = gridsOf(surface);
    surface.applyDisplacement(nullptr);
    // The extent is 1, so h = 0.5 * 0.05 = 0.025.
    const double h = 0.5 * 0.05 * boxExtent(*figure);
    for (std::size_t i = 0; i < before[0][0].size(); ++i) {
        // The loop includes the crease points, which therefore have to move by the full h along
        // both normals: (0, h, h), a step of h * sqrt(2). A step of only h along the averaged unit
        // normal would give about 0.018 per axis and bend the faces near the crease.
        EXPECT_NEAR(moveOf(before[0], surface.faces()[0]->grid, i).z, h, 1e-6) << i;
        EXPECT_NEAR(moveOf(before[1], surface.faces()[1]->grid, i).y, h, 1e-6) << i;
    }
    // The crease points moved along nA + nB.
    const Qx3DPoint middle = moveOf(before[0], surface.faces()[0]->grid,
                                    QxLoopSurface::gridIndex(2, 0));
    EXPECT_NEAR(middle.y, h, 1e-6);
    expectClosedSeams(surface);
}

TEST(LoopSurfaceDisplacement, CubeCornerMovesAlongTheSumOfItsNormals) {
    const Qx3DPoint o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), xy(1, 1, 0), yz(0, 1, 1),
        xz(1, 0, 1);
    // Two triangles on each of the three cube faces meet at the origin, all facing outwards along
    // -x, -y or -z.
    const auto figure = loopTest::figure({o, x, y, z, xy, yz, xz},
                                         {{0, 2, 4}, {0, 4, 1}, {0, 1, 6}, {0, 6, 3}, {0, 3, 5},
                                          {0, 5, 2}},
                                         true, 60.0f, true);
    auto white = displacingBump(255, 255, 255);
    for (int t = 0; t < 6; ++t)
        bindBump(*figure, t, *white);
    QxLoopSurface surface(*figure);
    surface.refine();
    const Qx3DPoint before = loopTest::vertexPoint(surface, surface.vertices()[0]);
    surface.applyDisplacement(nullptr);
    const Qx3DPoint after = loopTest::vertexPoint(surface, surface.vertices()[0]);
    const double h = 0.5 * 0.05 * boxExtent(*figure);
    // Each face normal has to count once although two triangles carry it; a sum over the triangles
    // would move the corner twice as far. The extent is 1, so h = 0.025.
    EXPECT_NEAR(after.x - before.x, -h, 1e-6);
    EXPECT_NEAR(after.y - before.y, -h, 1e-6);
    EXPECT_NEAR(after.z - before.z, -h, 1e-6);
    expectClosedSeams(surface);
}

TEST(LoopSurfaceDisplacement, SmoothSurfaceMovesAlongItsNormals) {
    const auto figure = loopTest::icosahedronFigure();
    auto white = displacingBump(255, 255, 255);
    for (int t = 0; t < 20; ++t)
        bindBump(*figure, t, *white);
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    QxLoopSurface::NormalSums sums;
    // The sums have to be taken before the displacement, because they describe the grids as they
    // are at the time of the call.
    surface.computeNormalSums(sums);
    const std::vector<Grid> before = gridsOf(surface);
    surface.applyDisplacement(nullptr);
    const double h = 0.5 * 0.05 * boxExtent(*figure);
    for (std::size_t f = 0; f < before.size(); ++f)
        for (std::size_t i = 0; i < before[f][0].size(); ++i) {
            // The sums are not unit vectors, and only their direction is used. On this smooth
            // surface each point has to move by exactly h along it, including those on edges and
            // at corners.
            const Qx3DPoint n =
                Qx3DPoint(sums[f][0][i], sums[f][1][i], sums[f][2][i]).normalized();
            const Qx3DPoint move = moveOf(before[f], surface.faces()[f]->grid, i);
            EXPECT_NEAR((move - n * h).length(), 0.0, 1e-5) << f << " " << i;
        }
    expectClosedSeams(surface);
}

TEST(LoopSurfaceDisplacement, DifferentTexturesOnASharedEdgeLeaveNoCrack) {
    const auto figure = loopTest::figure({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0.3}},
                                         {{0, 1, 2}, {1, 0, 3}}, true, 60.0f, true);
    auto white = displacingBump(255, 255, 255);
    auto black = displacingBump(0, 0, 0);
    bindBump(*figure, 0, *white);
    bindBump(*figure, 1, *black);
    QxLoopSurface surface(*figure);
    surface.refine();
    surface.refine();
    const std::vector<Grid> before = gridsOf(surface);
    // The y extent is 2, so h = 0.05, and the two faces push the seam by +h and -h. If each face
    // kept its own result, the seam would open by about 0.1; the mean of the two closes it.
    surface.applyDisplacement(nullptr);
    expectClosedSeams(surface);
    // Up by h on one side, down by h on the other: the seam keeps its place.
    const Qx3DPoint seam =
        moveOf(before[0], surface.faces()[0]->grid, QxLoopSurface::gridIndex(2, 0));
    EXPECT_NEAR(seam.length(), 0.0, 1e-6);
}

// The point call of the tests: shifts along x by the material's shininess.
void loopShiftByMaterial(const QxModelFigure&, const Qx3DPoint&, const Qx3DPoint&,
                         const QxMaterial& material, Qx3DPoint& displacement) {
    // Adds to the displacement passed in rather than replacing it.
    displacement.x += material.getShininess();
}

TEST(LoopSurfaceDisplacement, UnrefinedSurfaceMovesCornersByTheMeanOfItsFaces) {
    const auto figure = loopTest::figure({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0.3}},
                                         {{0, 1, 2}, {1, 0, 3}}, true, 60.0f, true);
    QxMaterial one;
    QxMaterial three;
    one.setShininess(1.0f);
    three.setShininess(3.0f);
    figure->setMaterial(&one);
    // Triangle 1 gets its own material and triangle 0 keeps the figure's, so the point call shifts
    // them by 3 and by 1.
    figure->setPartialMaterial(1, &three);
    QxLoopSurface surface(*figure);
    const std::vector<Grid> before = gridsOf(surface);
    // The surface has not been refined, so this also covers displacing the coarsest grids.
    surface.applyDisplacement(&loopShiftByMaterial);
    // Vertices 0 and 1 lie in both faces, 2 only in face 0, 3 only in face 1.
    const double expected[4] = {2.0, 2.0, 1.0, 3.0};
    for (std::size_t v = 0; v < 4; ++v) {
        const Qx3DPoint p = loopTest::vertexPoint(surface, surface.vertices()[v]);
        Qx3DPoint original;
        // The mesh still holds the undisplaced positions, since only the grids of the surface are
        // moved.
        figure->getMesh()->getVertex(original, static_cast<int>(v));
        EXPECT_NEAR(p.x - original.x, expected[v], 1e-6) << v;
    }
    expectClosedSeams(surface);
    // Twice displaces twice.
    surface.applyDisplacement(&loopShiftByMaterial);
    EXPECT_NEAR(loopTest::vertexPoint(surface, surface.vertices()[3]).x, 0.5 + 6.0, 1e-6);
}

} // namespace
