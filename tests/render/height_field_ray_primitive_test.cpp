#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxTexture.h"
#include "render/primitives/QxHeightFieldRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

struct HeightFieldScene {
    explicit HeightFieldScene(QxHeightRows rows) {
        auto* field = new QxHeightField();
        field->setData(std::move(rows));
        figure.setShape(field);
        figure.setMaterial(&look.material);
    }
    QxHeightField& field() { return *figure.getHeightField(); }
    RenderTestMaterial look;
    QxHeightFieldFigure figure;
};

struct HeightFieldHit {
    bool hit = false;
    double t = 0.0;
    double u = 0.0;
    double v = 0.0;
    Qx3DPoint shading;
    Qx3DPoint geometric;
};

HeightFieldHit heightFieldHitTest(const QxHeightFieldRayPrimitive& primitive,
                                  const Qx3DPoint& origin, const Qx3DPoint& direction,
                                  double bound = 0.0) {
    HeightFieldHit out;
    out.t = bound;
    out.hit = primitive.hitTest(direction, origin, out.t, out.u, out.v, out.shading,
                                out.geometric);
    return out;
}

TEST(QxHeightFieldRayPrimitive, FlatGridHitStraightDown) {
    HeightFieldScene scene({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    const HeightFieldHit hit = heightFieldHitTest(primitive, {0.5, 1.5, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_DOUBLE_EQ(hit.t, 4.0);
    EXPECT_DOUBLE_EQ(hit.u, 0.25);
    EXPECT_DOUBLE_EQ(hit.v, 0.75);
    EXPECT_EQ(hit.geometric, Qx3DPoint(0, 0, 1));
    // Only crossings at or beyond the bound count.
    EXPECT_FALSE(heightFieldHitTest(primitive, {0.5, 1.5, 5}, {0, 0, -1}, 4.5).hit);
    EXPECT_FALSE(heightFieldHitTest(primitive, {2.5, 1.5, 5}, {0, 0, -1}).hit);
}

TEST(QxHeightFieldRayPrimitive, VerticalRayPicksTheTriangleBySum) {
    // One cell whose triangles differ: h00 0, h10 0, h01 0, h11 3.
    HeightFieldScene scene({{0, 0}, {0, 3}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    // fx + fy = 1 exactly: triangle B (heights h11, h01, h10 interpolated).
    const HeightFieldHit onDiagonal = heightFieldHitTest(primitive, {0.25, 0.75, 10}, {0, 0, -1});
    ASSERT_TRUE(onDiagonal.hit);
    EXPECT_NEAR(onDiagonal.t, 10.0, 1e-12); // B's plane through h01 and h10 is 0 on the diagonal
    const HeightFieldHit inB = heightFieldHitTest(primitive, {0.75, 0.75, 10}, {0, 0, -1});
    ASSERT_TRUE(inB.hit);
    EXPECT_NEAR(inB.t, 10.0 - 1.5, 1e-12);
    const HeightFieldHit inA = heightFieldHitTest(primitive, {0.25, 0.25, 10}, {0, 0, -1});
    ASSERT_TRUE(inA.hit);
    EXPECT_NEAR(inA.t, 10.0, 1e-12);
}

TEST(QxHeightFieldRayPrimitive, SlantedRayOnTheDiagonalGoesToTriangleA) {
    HeightFieldScene scene({{0, 0}, {0, 0}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    const HeightFieldHit hit = heightFieldHitTest(primitive, {0.0, 1.0, 1}, {0.5, -0.5, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 1.0, 1e-12);
    EXPECT_NEAR(hit.u, 0.5, 1e-12);
    EXPECT_NEAR(hit.v, 0.5, 1e-12);
}

TEST(QxHeightFieldRayPrimitive, ARidgeMetByTriangleBFirstReportsB) {
    // A ridge along the cell's diagonal: A is z = x + y, B is z = 2 - x - y.
    HeightFieldScene scene({{0, 1}, {1, 0}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    // Coming from the B side at height 0.9: B's plane at t = 0.95, A's at 1.05.
    const HeightFieldHit hit = heightFieldHitTest(primitive, {1.5, 1.5, 0.9}, {-1, -1, 0});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 0.95, 1e-12);
    EXPECT_NEAR(hit.geometric.x, 1.0 / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(hit.geometric.y, 1.0 / std::sqrt(3.0), 1e-12);
    // From the A side A is met first.
    const HeightFieldHit other = heightFieldHitTest(primitive, {-0.5, -0.5, 0.9}, {1, 1, 0});
    ASSERT_TRUE(other.hit);
    EXPECT_NEAR(other.t, 0.95, 1e-12);
    EXPECT_NEAR(other.geometric.x, -1.0 / std::sqrt(3.0), 1e-12);
}

TEST(QxHeightFieldRayPrimitive, EqualBoundaryDistancesAdvanceY) {
    // Flat at 0 except h(0, 2) = 1 and h(2, 0) = 2. A level ray along the
    // diagonal lies in cell (0, 0)'s planes (no crossing there) and reaches
    // the corner (1, 1) with both boundaries equally near: the walk goes on
    // into cell (0, 1), whose triangle A meets the ray at that corner with the
    // normal (0, -1, 1); cell (1, 0) would have given (-2, 0, 1).
    HeightFieldScene scene({{0, 0, 2}, {0, 0, 0}, {1, 0, 0}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    const HeightFieldHit hit = heightFieldHitTest(primitive, {0.6, 0.6, 0}, {1, 1, 0});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 0.4, 1e-12);
    const Qx3DPoint expected = Qx3DPoint(0, -1, 1).normalized();
    EXPECT_NEAR(hit.geometric.x, expected.x, 1e-12);
    EXPECT_NEAR(hit.geometric.y, expected.y, 1e-12);
    EXPECT_NEAR(hit.geometric.z, expected.z, 1e-12);
}

TEST(QxHeightFieldRayPrimitive, WalkFindsTheFirstCellWithAHill) {
    HeightFieldScene scene({{0, 0, 0, 0, 0}, {0, 0, 0, 4, 0}, {0, 0, 0, 0, 0}});
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    // Along +x at height 1: the hill at column 3 is met in cell 2.
    const HeightFieldHit hit = heightFieldHitTest(primitive, {-1, 1, 1}, {1, 0, 0});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 3.25, 1e-9); // z = 4 (x - 2) meets z = 1 at x = 2.25
    EXPECT_GT(hit.geometric.z, 0.0);
    EXPECT_LT(hit.geometric.x, 0.0); // the slope faces the ray
    // Smooth drawing blends the point normals.
    scene.figure.smooth = true;
    const HeightFieldHit smooth = heightFieldHitTest(primitive, {-1, 1, 1}, {1, 0, 0});
    ASSERT_TRUE(smooth.hit);
    EXPECT_NE(smooth.shading, smooth.geometric);
    EXPECT_NEAR(smooth.shading.length(), 1.0, 1e-12);
}

TEST(QxHeightFieldRayPrimitive, TooSmallGridsAreNotTraced) {
    HeightFieldScene scene({{0, 1, 2, 3, 4}});
    EXPECT_FALSE(QxHeightFieldRayPrimitive::canTrace(scene.figure));
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    EXPECT_FALSE(heightFieldHitTest(primitive, {1, 0, 5}, {0, 0, -1}).hit);
    EXPECT_FALSE(castViewRay(primitive, {1, 0, 5}, {0, 0, -1}).hit);
}

TEST(QxHeightFieldRayPrimitive, PlacementCarriesTheRay) {
    HeightFieldScene scene({{2, 2}, {2, 2}});
    scene.field().origin = Qx3DPoint(10, 0, 0);
    scene.field().setSize(3.0f, 1.0f);
    scene.field().updateTransform();
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    const HeightFieldHit hit = heightFieldHitTest(primitive, {11.5, 0.5, 5}, {0, 0, -2});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.t, 1.5, 1e-12);
    EXPECT_NEAR(hit.u, 0.5, 1e-12);
    double box[6];
    primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_FLOAT_EQ(static_cast<float>(box[0]), 13.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(box[3]), 10.0f);
}

std::unique_ptr<QxTexture> heightFieldTexel(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                            int alpha = -1) {
    auto texture = std::make_unique<QxTexture>();
    texture->interpolation = false;
    texture->getImage().create(1, 1);
    texture->getImage().setPixel(0, 0, r, g, b);
    if (alpha >= 0) {
        QxGrayImage plane(1, 1);
        plane.pixels()[0] = static_cast<std::uint8_t>(alpha);
        texture->setImage(plane);
    }
    return texture;
}

void mapHeightFieldTexture(QxHeightFieldFigure& figure, int kind, QxTexture& texture) {
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = &texture;
    figure.setMapping(kind, std::move(mapping));
}

TEST(QxHeightFieldRayPrimitive, KeyColourTransparencyTexelKeepsTheOpacity) {
    HeightFieldScene scene({{0, 0}, {0, 0}});
    auto texture = heightFieldTexel(40, 40, 40);
    texture->transparentColorOn = true;
    texture->transparentColor[0] = texture->transparentColor[1] = texture->transparentColor[2] = 40;
    mapHeightFieldTexture(scene.figure, 2, *texture);
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    const RenderViewHit keyed = castViewRay(primitive, {0.5, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(keyed.hit);
    EXPECT_EQ(keyed.sample.opacity, 1.0);
    texture->transparentColor[0] = 41;
    const RenderViewHit set = castViewRay(primitive, {0.5, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(set.hit);
    EXPECT_NEAR(set.sample.opacity, 120.0 / 765.0, 1e-12);
}

TEST(QxHeightFieldRayPrimitive, AlphaZeroColourTexelPassesTheRayOn) {
    HeightFieldScene scene({{0, 0}, {0, 0}});
    auto texture = heightFieldTexel(255, 0, 0, 0);
    mapHeightFieldTexture(scene.figure, 0, *texture);
    const QxHeightFieldRayPrimitive primitive(scene.figure);
    EXPECT_FALSE(castViewRay(primitive, {0.5, 0.5, 1}, {0, 0, -1}).hit);
    EXPECT_FALSE(castShadowRay(primitive, {0.5, 0.5, 1}, {0, 0, -2}).hit);
    auto opaque = heightFieldTexel(255, 0, 0, 255);
    mapHeightFieldTexture(scene.figure, 0, *opaque);
    const RenderViewHit hit = castViewRay(primitive, {0.5, 0.5, 1}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_FLOAT_EQ(hit.sample.diffuse[0], 1.0f);
    EXPECT_EQ(hit.sample.diffuse[1], 0.0f);
}

} // namespace

namespace {

// Rolling hills with a flat plain and a single spike, of any size.
QxHeightRows rollingHills(int columns, int rows, std::mt19937& random) {
    std::uniform_real_distribution<double> phase(0.0, 6.0);
    const double a = phase(random), b = phase(random);
    QxHeightRows heights(static_cast<std::size_t>(rows), std::vector<float>(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            double h = 3.0 * std::sin(c * 0.11 + a) * std::cos(r * 0.07 + b);
            if (c < columns / 3 && r < rows / 2)
                h = -0.5; // a plain
            heights[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                static_cast<float>(h);
        }
    }
    heights[static_cast<std::size_t>(rows / 2)][static_cast<std::size_t>(columns / 2)] = 9.0f;
    return heights;
}

} // namespace

// The walk that crosses clear blocks in one step lands on the cells the
// cell-by-cell walk reaches: the same hits to the last bit, for grids of
// every size, rays grazing the plain and the hilltops, rays along the grid's
// axes and down its diagonals, from inside and outside the grid.
TEST(QxHeightFieldRayPrimitive, BlockWalkFindsTheCellByCellHits) {
    std::mt19937 random(41u);
    // (The largest blocks are 256 cells a side: the last grids hold whole
    // ones, cut ones and rays that end inside them.)
    const int sizes[][2] = {{2, 2},    {3, 9},     {9, 9},     {17, 16},   {64, 65},
                            {100, 37}, {203, 150}, {600, 300}, {1030, 140}};
    std::size_t hits = 0;
    for (const auto& size : sizes) {
        HeightFieldScene scene(rollingHills(size[0], size[1], random));
        scene.field().origin = Qx3DPoint(-3, 2, 0.5);
        scene.field().setSize(0.25f, 0.5f);
        scene.field().updateTransform();
        const QxHeightFieldRayPrimitive cells(scene.figure);
        const QxHeightFieldRayPrimitive blocks(scene.figure, QxHeightFieldRayPrimitive::WithBlocks{});
        const double width = 0.25 * (size[0] - 1), depth = 0.5 * (size[1] - 1);
        std::uniform_real_distribution<double> x(-4.0, width - 2.0), y(1.0, depth + 3.0),
            z(-2.0, 12.0), unit(-1.0, 1.0), level(-0.6, -0.4);
        for (int i = 0; i < 3000; ++i) {
            Qx3DPoint origin(x(random), y(random), z(random));
            Qx3DPoint direction(unit(random), unit(random), unit(random) * 0.3);
            switch (i % 6) {
            case 1: // grazing the plain (at -0.5 + 0.5) or a hilltop
                origin.z = i % 12 == 1 ? level(random) + 0.5 : 3.5 - 1e-6 * unit(random);
                direction.z = 1e-7 * unit(random);
                break;
            case 2: // along an axis
                direction = i % 4 == 0 ? Qx3DPoint(unit(random) > 0 ? 1 : -1, 0, -0.05)
                                       : Qx3DPoint(0, unit(random) > 0 ? 1 : -1, -0.05);
                break;
            case 3: // down a diagonal of the cells, through grid points
                origin = Qx3DPoint(-3 - 0.25 * 3, 2 - 0.5 * 3, z(random));
                direction = Qx3DPoint(0.25, 0.5, -0.01 * (1.0 + unit(random)));
                break;
            case 4: // steeply down
                direction.z = -3.0;
                break;
            default:
                break;
            }
            const HeightFieldHit a = heightFieldHitTest(cells, origin, direction);
            const HeightFieldHit b = heightFieldHitTest(blocks, origin, direction);
            ASSERT_EQ(a.hit, b.hit) << size[0] << "x" << size[1] << " ray " << i;
            if (!a.hit)
                continue;
            ++hits;
            EXPECT_EQ(a.t, b.t) << i;
            EXPECT_EQ(a.u, b.u) << i;
            EXPECT_EQ(a.v, b.v) << i;
            EXPECT_EQ(a.geometric, b.geometric) << i;
            EXPECT_EQ(a.shading, b.shading) << i;
        }
    }
    EXPECT_GT(hits, 5000u);
}
