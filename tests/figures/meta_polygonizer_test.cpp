// The metaball polygonizer: closed, consistently wound surfaces from ball
// elements, components of separate and merged balls, edge interpolation and
// the sizing of its hash tables.

#include "figures/metafield/QxMetaSurface.h"

#include "figures/metafield/QxMetaPolygonTable.h"
#include "tests/figures/meta_test_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

void addBall(QxMetaSurface& surface, const MetaTestBall& ball) {
    double b[6];
    ball.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    ASSERT_TRUE(surface.getElementIndex().insert(
        QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])},
        &ball));
}

std::vector<const QxMetaPolygon*> allPolygons(const QxMetaSurface& surface) {
    std::vector<const QxMetaPolygon*> out;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        EXPECT_LE(cell->polygonCount, 6);
        for (int p = 0; p < cell->polygonCount; ++p) {
            out.push_back(&cell->polygons[static_cast<std::size_t>(p)]);
        }
    }
    return out;
}

// Connected components of the polygons through shared vertices.
int componentCount(const std::vector<const QxMetaPolygon*>& polygons) {
    std::map<const QxMetaVertex*, const QxMetaVertex*> parent;
    const auto find = [&](const QxMetaVertex* v) {
        while (parent.at(v) != v) {
            v = parent.at(v);
        }
        return v;
    };
    for (const QxMetaPolygon* poly : polygons) {
        for (int m = 0; m < poly->getCount(); ++m) {
            parent.emplace(poly->getVertex(m), poly->getVertex(m));
        }
    }
    for (const QxMetaPolygon* poly : polygons) {
        for (int m = 1; m < poly->getCount(); ++m) {
            parent[find(poly->getVertex(m))] = find(poly->getVertex(0));
        }
    }
    std::set<const QxMetaVertex*> roots;
    for (const auto& [v, p] : parent) {
        roots.insert(find(v));
    }
    return static_cast<int>(roots.size());
}

// Every polygon side is met once in each direction (closed and consistently
// wound), every use count equals the polygons' references, every normal is a
// unit vector pointing away from the nearest of the given centres.
void expectClosedSurface(const QxMetaSurface& surface,
                         const std::vector<std::array<double, 3>>& centres) {
    const auto polygons = allPolygons(surface);
    ASSERT_FALSE(polygons.empty());
    EXPECT_EQ(surface.getPolygonTotal(), static_cast<std::int32_t>(polygons.size()));

    std::map<std::pair<const QxMetaVertex*, const QxMetaVertex*>, int> sides;
    std::map<const QxMetaVertex*, unsigned> references;
    for (const QxMetaPolygon* poly : polygons) {
        ASSERT_GE(poly->getCount(), 3);
        ASSERT_LE(poly->getCount(), 12);
        for (int m = 0; m < poly->getCount(); ++m) {
            const QxMetaVertex* a = poly->getVertex(m);
            const QxMetaVertex* b = poly->getVertex((m + 1) % poly->getCount());
            ++sides[{a, b}];
            ++references[a];
        }
    }
    for (const auto& [side, count] : sides) {
        EXPECT_EQ(count, 1);
        const auto back = sides.find({side.second, side.first});
        EXPECT_TRUE(back != sides.end() && back->second == 1) << "open or doubled side";
    }
    for (const auto& [v, count] : references) {
        EXPECT_EQ(v->useCount, count);
        const double length =
            std::sqrt(double(v->normalX) * v->normalX + double(v->normalY) * v->normalY +
                      double(v->normalZ) * v->normalZ);
        EXPECT_NEAR(length, 1.0, 1e-4);
        const std::array<double, 3>* nearest = &centres.front();
        double best = std::numeric_limits<double>::max();
        for (const auto& c : centres) {
            const double d = std::hypot(v->x - c[0], v->y - c[1], v->z - c[2]);
            if (d < best) {
                best = d;
                nearest = &c;
            }
        }
        const double outward = v->normalX * (v->x - (*nearest)[0]) +
                               v->normalY * (v->y - (*nearest)[1]) +
                               v->normalZ * (v->z - (*nearest)[2]);
        EXPECT_GT(outward, 0.0);
    }
}

class MetaPolygonizer : public ::testing::Test {
protected:
    MetaPolygonizer() : surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0) {}
    QxMetaSurface surface;
};

TEST_F(MetaPolygonizer, OneBallGivesOneClosedSurface) {
    MetaTestBall ball(0.3, -0.2, 0.1, 2.0);
    ball.setColour(200.0f, 100.0f, 50.0f);
    addBall(surface, ball);
    ASSERT_TRUE(surface.setVoxelSize(0.15, 0.15, 0.15));
    surface.polygonize();

    expectClosedSurface(surface, {{ball.x, ball.y, ball.z}});
    EXPECT_EQ(componentCount(allPolygons(surface)), 1);
    EXPECT_FALSE(surface.isDirty());
    EXPECT_FALSE(surface.getWorker().isRunning());

    // Vertices lie on the sphere of the surface radius; a lone element gives
    // its own colour.
    for (const QxMetaPolygon* poly : allPolygons(surface)) {
        for (int m = 0; m < poly->getCount(); ++m) {
            const QxMetaVertex* v = poly->getVertex(m);
            EXPECT_NEAR(std::hypot(v->x - ball.x, v->y - ball.y, v->z - ball.z),
                        ball.surfaceRadius(), 0.02);
            EXPECT_FLOAT_EQ(v->red, 200.0f);
        }
    }

    // Each cell is visited once.
    std::set<std::tuple<int, int, int>> cells;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        EXPECT_TRUE(cells.insert({cell->i, cell->j, cell->k}).second);
    }

    // Polygonizing again replaces everything, also when the normal worker
    // cannot be started.
    const auto total = surface.getPolygonTotal();
    surface.getWorker().failNextThreadStartForTesting();
    surface.polygonize();
    EXPECT_EQ(surface.getPolygonTotal(), total);
    EXPECT_EQ(surface.getCellIndex().getCount(), cells.size());
    expectClosedSurface(surface, {{ball.x, ball.y, ball.z}});
}

// A seed below the grid origin moves next to the grid plane of its own cell,
// not past the one above: a ball that is inside the surface only close to its
// centre still gives its seed.
TEST(MetaPolygonizerSeeds, SeedBelowTheGridOriginStaysInItsCell) {
    QxMetaSurface surface(10.0, 10.0, 10.0, 0.0, 0.0, 0.0);
    ASSERT_TRUE(surface.setVoxelSize(0.4, 0.4, 0.4));
    // Inside radius about 0.49; the centre is 0.7 voxel above a grid plane.
    MetaTestBall ball(-2.68, -2.68, -2.68, 2.0, 0.6);
    addBall(surface, ball);
    std::array<int, 3> cell{};
    EXPECT_TRUE(surface.findSeedCell(ball.x, ball.y, ball.z, 0, cell));
    surface.polygonize();
    expectClosedSurface(surface, {{ball.x, ball.y, ball.z}});
}

TEST_F(MetaPolygonizer, SeparateBallsGiveSeparateComponentsAndOverlappingOnesOne) {
    ASSERT_TRUE(surface.setVoxelSize(0.2, 0.2, 0.2));
    MetaTestBall a(-4.0, 0.0, 0.0, 2.0);
    MetaTestBall far(4.0, 0.5, 0.0, 2.0);
    addBall(surface, a);
    addBall(surface, far);
    surface.polygonize();
    expectClosedSurface(surface, {{a.x, a.y, a.z}, {far.x, far.y, far.z}});
    EXPECT_EQ(componentCount(allPolygons(surface)), 2);

    QxMetaSurface merged(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    ASSERT_TRUE(merged.setVoxelSize(0.2, 0.2, 0.2));
    MetaTestBall b(-0.5, 0.0, 0.0, 2.0);
    MetaTestBall c(0.5, 0.1, 0.0, 2.0);
    addBall(merged, b);
    addBall(merged, c);
    merged.polygonize();
    EXPECT_EQ(componentCount(allPolygons(merged)), 1);

    // The second ball's seed cell was reached by the march from the first.
    std::set<std::tuple<int, int, int>> cells;
    for (const QxMetaCell* cell : merged.getCellIndex().listCells()) {
        EXPECT_TRUE(cells.insert({cell->i, cell->j, cell->k}).second);
    }
    std::array<int, 3> seedB{};
    std::array<int, 3> seedC{};
    const int top = static_cast<int>(std::floor((c.z + c.r + 10.0) / 0.2));
    ASSERT_TRUE(merged.findSeedCell(b.x, b.y, b.z, top, seedB));
    ASSERT_TRUE(merged.findSeedCell(c.x, c.y, c.z, top, seedC));
    EXPECT_NE(seedB, seedC);
    EXPECT_TRUE(cells.count({seedB[0], seedB[1], seedB[2]}));
    EXPECT_TRUE(cells.count({seedC[0], seedC[1], seedC[2]}));
}

TEST_F(MetaPolygonizer, NoElementsOrNoSeedGiveNoPolygons) {
    surface.polygonize();
    EXPECT_EQ(surface.getPolygonTotal(), 0);
    EXPECT_TRUE(surface.getCellIndex().isEmpty());

    // A negative ball is never inside the surface: no seed of its own.
    MetaTestBall hole(0.0, 0.0, 0.0, 2.0, -1.0);
    addBall(surface, hole);
    surface.polygonize();
    EXPECT_EQ(surface.getPolygonTotal(), 0);
    std::array<int, 3> cell{};
    EXPECT_FALSE(surface.findSeedCell(0.0, 0.0, 0.0, 100, cell));
}

// Vertices on the three edges of corner 0 when corner 0 alone is outside: the
// interpolation parameter, its snapping to the corners, the midpoint for
// vanishing samples and the colours.
TEST_F(MetaPolygonizer, EdgeVerticesInterpolateTheSamples) {
    ASSERT_TRUE(surface.setVoxelSize(1.0, 1.0, 1.0)); // snap below 0.0005
    struct Case {
        double a;        // corner 0, negative
        double b;        // the other corners
        float expectedT; // along each edge of corner 0
        float red;
    };
    const Case cases[] = {
        {-2e-5, 2e-5, 0.5f, 150.0f},   // |a| + |b| <= 5e-5: midpoint
        {-1e-5, 3.9e-5, 0.5f, 150.0f}, // still not above 5e-5
        {-1e-5, 5e-5, 1.0f / 6.0f, 100.0f + 100.0f / 6.0f},
        {-0.25, 0.75, 0.25f, 125.0f},
        {-1e-4, 1.0, 0.0f, 100.0f}, // below the low bound: on corner 0
        {-1.0, 1e-4, 1.0f, 200.0f}, // above the high bound: on the far corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        surface.beginPass(2);
        std::array<QxMetaSample, 8> values{};
        std::array<const QxMetaSample*, 8> samples{};
        for (std::size_t n = 0; n < 8; ++n) {
            values[n] = n == 0 ? QxMetaSample{c.a, 100.0f, 0.0f, 0.0f}
                               : QxMetaSample{c.b, 200.0f, 0.0f, 0.0f};
            samples[n] = &values[n];
        }
        QxMetaCell cell(2, 0, -1);
        const std::array<float, 3> origin{2.0f, 0.0f, -1.0f};
        EXPECT_EQ(surface.polygonizeCell(cell, samples, nullptr, 0, origin), 1);
        surface.endPass();
        ASSERT_EQ(cell.vertexCount, 3);
        ASSERT_EQ(cell.polygonCount, 1);
        for (int n = 0; n < 3; ++n) {
            const QxMetaVertex* v = cell.vertices[static_cast<std::size_t>(n)];
            EXPECT_EQ(v->useCount, 1u);
            const float d[3] = {v->x - origin[0], v->y - origin[1], v->z - origin[2]};
            EXPECT_NEAR(d[0] + d[1] + d[2], c.expectedT, 1e-6);
            EXPECT_EQ((d[0] != 0.0f) + (d[1] != 0.0f) + (d[2] != 0.0f), c.expectedT != 0.0f);
            EXPECT_NEAR(v->red, c.red, 1e-3);
            // No elements near: the field is flat, the normal zero.
            EXPECT_EQ(v->normalX, 0.0f);
        }
    }
}

// A sample of exactly 0 counts as inside.
TEST_F(MetaPolygonizer, ZeroSamplesCountAsInside) {
    const std::pair<double, int> cases[] = {{0.0, 1}, {-1e-300, 255}};
    for (const auto& [others, expectedCase] : cases) {
        surface.beginPass(2);
        std::array<QxMetaSample, 8> values{};
        std::array<const QxMetaSample*, 8> samples{};
        for (std::size_t n = 0; n < 8; ++n) {
            values[n].value = n == 0 ? -1.0 : others;
            samples[n] = &values[n];
        }
        QxMetaCell cell(0, 0, 0);
        EXPECT_EQ(surface.polygonizeCell(cell, samples, nullptr, 0, {0.0f, 0.0f, 0.0f}),
                  expectedCase);
        surface.endPass();
        EXPECT_EQ(cell.polygonCount, expectedCase == 1 ? 1 : 0);
    }
}

// The hash size follows the cells on the surface of the elements' box, and
// no extent, however large or invalid, reaches an out-of-range conversion.
TEST(MetaPolygonizerTables, ExponentIsClampedForEveryExtent) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::array<double, 6> box;
        double voxel;
        int exponent;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 1.0, 2},         // S = 6
        {{10, 10, 10, 0, 0, 0}, 1.0, 4},      // S = 600
        {{100, 100, 100, 0, 0, 0}, 1.0, 6},   // S = 60000
        {{1e30, 1, 1, -1e30, 0, 0}, 5e-5, 7}, // sizes far beyond 32 bits
        {{1e300, 1e300, 1e300, 0, 0, 0}, 5e-5, 7},
        {{inf, 1, 1, 0, 0, 0}, 1.0, 7},
        {{nan, nan, nan, 0, 0, 0}, 1.0, 2},
        {{-9999999999.0, -9999999999.0, -9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0},
         1.0,
         2}, // the empty box
    };
    for (const Case& c : cases) {
        const double r = 1.0 / c.voxel;
        EXPECT_EQ(QxMetaSurface::tableExponent(c.box, {r, r, r}), c.exponent)
            << c.box[0] << " " << c.voxel;
    }
    for (int e : {-3, 0, 2, 7, 12}) {
        const QxCellHash hash(e);
        EXPECT_EQ(hash.getBucketCount(), std::size_t{1} << (3 * std::clamp(e, 2, 7)));
    }
}

TEST(MetaPolygonizerTables, CellHashFindsTheLatestEntryPerKey) {
    QxCellHash hash(2);
    int a = 0;
    int b = 0;
    int c = 0;
    hash.insert(1, 2, 3, &a);
    hash.insert(5, 2, 3, &b); // same bucket: low bits equal
    hash.insert(-3, 2, 3, &c);
    EXPECT_EQ(hash.find(1, 2, 3), &a);
    EXPECT_EQ(hash.find(5, 2, 3), &b);
    EXPECT_EQ(hash.find(-3, 2, 3), &c);
    EXPECT_EQ(hash.find(9, 2, 3), nullptr);
    hash.insert(1, 2, 3, &c);
    EXPECT_EQ(hash.find(1, 2, 3), &c);
    EXPECT_EQ(hash.getCount(), 4u);
    hash.clear();
    EXPECT_EQ(hash.find(1, 2, 3), nullptr);
    EXPECT_EQ(hash.getCount(), 0u);
}

TEST(MetaPolygonizerTables, CellIndexBuildsRangesAndRefusesMismatchedLists) {
    QxMetaCellIndex index;
    std::vector<std::unique_ptr<QxMetaCell>> cells;
    cells.push_back(std::make_unique<QxMetaCell>(3, -2, 7));
    cells.push_back(std::make_unique<QxMetaCell>(-1, -2, 9));
    EXPECT_FALSE(index.build({3}, {-2, -2}, {7, 9}, cells));
    EXPECT_EQ(cells.size(), 2u);
    std::vector<std::unique_ptr<QxMetaCell>> none;
    EXPECT_FALSE(index.build({}, {}, {}, none));
    EXPECT_TRUE(index.isEmpty());

    const QxMetaCell* first = cells[0].get();
    EXPECT_TRUE(index.build({3, -1}, {-2, -2}, {7, 9}, cells));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(index.listCells().front(), first);
    EXPECT_EQ(index.getMinimum(), (std::array<int, 3>{-1, -2, 7}));
    EXPECT_EQ(index.getMaximum(), (std::array<int, 3>{3, -2, 9}));
    EXPECT_DOUBLE_EQ(index.getReciprocalExtent()[0], 0.25);
    EXPECT_DOUBLE_EQ(index.getReciprocalExtent()[1], 0.0); // equal ends: unchanged
    EXPECT_DOUBLE_EQ(index.getReciprocalExtent()[2], 0.5);
    index.clear();
    EXPECT_TRUE(index.listCells().empty());
}

} // namespace
