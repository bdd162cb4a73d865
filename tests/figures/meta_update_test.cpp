// Element changes and the incremental update of the metaball surface: single
// balls (soft ones too), moving one ball, the region decision, non-blending
// groups, the store and index queries against brute force, and elements far
// away or not finite.

#include "figures/metafield/QxMetaSurface.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/metafield/QxMetaElement.h"
#include "tests/figures/meta_soft_test_ball.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Key = std::tuple<int, int, int>;
using Position = std::tuple<float, float, float>;

Position positionOf(const QxMetaVertex* v) {
    return {v->x, v->y, v->z};
}

// Checks that the polygons form closed, consistently wound surfaces once
// coincident vertices are merged, that every polygon has 3..12 vertices and
// every cell at most 6 polygons; returns the number of connected pieces.
int expectClosedMergedSurface(const QxMetaSurface& surface) {
    const std::vector<const QxMetaPolygon*> polygons = surface.collectPolygons();
    EXPECT_EQ(static_cast<std::int32_t>(polygons.size()), surface.getPolygonTotal());
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        EXPECT_LE(cell->polygonCount, 6);
    }
    // Vertices by position, numbered once; sides and pieces work on numbers.
    std::map<Position, int> ids;
    const auto idOf = [&ids](const QxMetaVertex* v) {
        return ids.emplace(positionOf(v), static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> sides;
    for (const QxMetaPolygon* poly : polygons) {
        EXPECT_GE(poly->getCount(), 3);
        EXPECT_LE(poly->getCount(), 12);
        for (int m = 0; m < poly->getCount(); ++m) {
            const int a = idOf(poly->getVertex(m));
            const int b = idOf(poly->getVertex((m + 1) % poly->getCount()));
            if (a != b) { // a vertex snapped onto a grid point may repeat
                ++sides[{a, b}];
            }
        }
    }
    std::vector<int> parent(ids.size());
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = static_cast<int>(i);
    }
    const auto find = [&parent](int p) {
        while (parent[static_cast<std::size_t>(p)] != p) {
            const int up = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(p)])];
            parent[static_cast<std::size_t>(p)] = up; // path halving
            p = up;
        }
        return p;
    };
    int pieces = static_cast<int>(parent.size());
    for (const auto& [side, count] : sides) {
        const auto back = sides.find({side.second, side.first});
        EXPECT_TRUE(back != sides.end() && back->second == count) << "open or flipped side";
        const int ra = find(side.first);
        const int rb = find(side.second);
        if (ra != rb) {
            parent[static_cast<std::size_t>(ra)] = rb;
            --pieces;
        }
    }
    return pieces;
}

std::array<double, 6> metaUpdateBoxOf(const QxMetaElement& e) {
    std::array<double, 6> b{};
    e.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

std::map<Key, const QxMetaCell*> cellMap(const QxMetaSurface& surface) {
    std::map<Key, const QxMetaCell*> out;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        EXPECT_TRUE(out.emplace(Key{cell->i, cell->j, cell->k}, cell).second) << "duplicate cell";
    }
    return out;
}

// Per cell its polygons as lists of vertex positions, to compare two fields.
std::map<Key, std::vector<std::vector<Position>>> cellPolygons(const QxMetaSurface& surface) {
    std::map<Key, std::vector<std::vector<Position>>> out;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells()) {
        auto& polygons = out[Key{cell->i, cell->j, cell->k}];
        for (std::size_t p = 0; p < cell->polygonCount; ++p) {
            std::vector<Position> corners;
            for (int m = 0; m < cell->polygons[p].getCount(); ++m) {
                corners.push_back(positionOf(cell->polygons[p].getVertex(m)));
            }
            polygons.push_back(corners);
        }
    }
    return out;
}

// Two lobes in one element whose seed lies in the first: a pass over it alone
// makes the first lobe's surface only.
class MetaTwoLobeElement final : public QxMetaElement {
public:
    MetaTwoLobeElement(const MetaTestBall& seeded, const MetaTestBall& other)
        : first(seeded), second(other) {}

    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        std::array<double, 6> a = metaUpdateBoxOf(first);
        const std::array<double, 6> b = metaUpdateBoxOf(second);
        for (std::size_t n = 0; n < 3; ++n) {
            a[n] = std::max(a[n], b[n]);
            a[n + 3] = std::min(a[n + 3], b[n + 3]);
        }
        maxX = a[0];
        maxY = a[1];
        maxZ = a[2];
        minX = a[3];
        minY = a[4];
        minZ = a[5];
        return true;
    }

    double evaluate(double px, double py, double pz) const override {
        return first.evaluate(px, py, pz) + second.evaluate(px, py, pz);
    }

    bool getSeedPoint(double& sx, double& sy, double& sz) const override {
        sx = first.x;
        sy = first.y;
        sz = first.z;
        return true;
    }

    MetaTestBall first;
    MetaTestBall second;
};

// A field over [-40, 40]^3 with cells of 0.5.
std::unique_ptr<QxMetaSurface> makeMetaSurface(double voxel = 0.5) {
    auto surface = std::make_unique<QxMetaSurface>(40, 40, 40, -40, -40, -40);
    EXPECT_TRUE(surface->setVoxelSize(voxel, voxel, voxel));
    return surface;
}

// Whether `surface` holds what a full pass over `elements`, added in that
// order, makes: the same polygon total and, cell by cell, the same polygons.
::testing::AssertionResult matchesFullPass(const QxMetaSurface& surface,
                                           const std::vector<const QxMetaElement*>& elements) {
    auto fresh = makeMetaSurface();
    for (const QxMetaElement* element : elements) {
        if (!fresh->addElement(element, nullptr, false))
            return ::testing::AssertionFailure() << "the full pass refused an element";
    }
    fresh->polygonize();
    if (surface.getPolygonTotal() != fresh->getPolygonTotal()) {
        return ::testing::AssertionFailure()
               << surface.getPolygonTotal() << " polygons, the full pass "
               << fresh->getPolygonTotal();
    }
    if (cellPolygons(surface) != cellPolygons(*fresh))
        return ::testing::AssertionFailure() << "the cells differ from the full pass's";
    return ::testing::AssertionSuccess();
}

} // namespace

// A lone ball shows one closed surface at 0.4542 R, soft or not: below softness
// 0.5 the core under the threshold is climbed out of before the surface search.
TEST(MetaSurfaceUpdate, LoneBallGivesOneClosedSurfaceAtTheVisibleRadius) {
    for (const double softness : {1.0, 0.7, 0.5, 0.4}) {
        SCOPED_TRACE(softness);
        auto surface = makeMetaSurface();
        const MetaSoftTestBall ball(1.3, -2.1, 0.7, 10.0, softness);
        ASSERT_TRUE(surface->addElement(&ball, nullptr, true));
        EXPECT_FALSE(surface->isDirty());
        ASSERT_GT(surface->getPolygonTotal(), 0);
        EXPECT_EQ(expectClosedMergedSurface(*surface), 1);
        const double visible = 10.0 * MetaSoftTestBall::surfaceRatio;
        for (const QxMetaPolygon* poly : surface->collectPolygons()) {
            for (int m = 0; m < poly->getCount(); ++m) {
                const QxMetaVertex* v = poly->getVertex(m);
                const double d =
                    std::sqrt((v->x - 1.3) * (v->x - 1.3) + (v->y + 2.1) * (v->y + 2.1) +
                              (v->z - 0.7) * (v->z - 0.7));
                ASSERT_NEAR(d, visible, 0.05) << "vertex off the visible sphere";
            }
        }
    }
}

TEST(MetaSurfaceUpdate, VoxelSizeBelowTheSmallestIsRefused) {
    const struct {
        double size;
        bool accepted;
    } cases[] = {{0.00004, false},
                 {0.00005, true},
                 {1.0, true},
                 {-1.0, false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QxMetaSurface surface(10, 10, 10, 0, 0, 0);
        EXPECT_EQ(surface.setVoxelSize(1.0, c.size, 1.0), c.accepted);
        EXPECT_EQ(surface.getVoxelSize()[1], c.accepted ? c.size : 0.1);
    }
}

// The ring box (region grown by one cell) of 10,000,000 cells is the largest
// updated incrementally. 10,000,001 = 11 x 909091 is no product of three
// extents of at least 3, so the next reachable sizes stand for "one more".
TEST(MetaSurfaceUpdate, RegionDecisionBetweenIncrementalAndFull) {
    const std::int64_t big = std::int64_t{1} << 28;
    EXPECT_TRUE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {97, 97, 997}));
    EXPECT_TRUE(QxMetaSurface::isIncrementalRegion({-50, 7, -500}, {47, 104, 497}));
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {97, 97, 998}));
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {98, 97, 997}));
    // 3 * 3 * 1,111,111 = 9,999,999 and 3 * 3 * 1,111,112 = 10,000,008.
    EXPECT_TRUE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {0, 0, 1111108}));
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {0, 0, 1111109}));
    EXPECT_TRUE(QxMetaSurface::isIncrementalRegion({5, 5, 5}, {5, 5, 5}));
    // Products that overflow 32 bits, and inverted boxes.
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({-big, -big, -big}, {big, big, big}));
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {65535, 65535, 0}));
    EXPECT_FALSE(QxMetaSurface::isIncrementalRegion({0, 0, 0}, {-4, 0, 0}));
}

// Moving one ball among others rebuilds only the cells of the box around its
// old and new field boxes; every other cell keeps its identity, the result has
// the cells a full pass would build, and the seams close once coincident
// vertices are merged.
TEST(MetaSurfaceUpdate, MovingOneBallRebuildsOnlyItsRegion) {
    auto surface = makeMetaSurface();
    std::vector<std::unique_ptr<MetaTestBall>> balls;
    for (const auto& c : std::vector<std::array<double, 3>>{{-20, -20, 0},
                                                            {20, -18, 3},
                                                            {0.3, 0.2, 0.1},
                                                            {-19, 21, -4},
                                                            {22, 20, 1},
                                                            {11, 0.4, -0.2}}) {
        balls.push_back(std::make_unique<MetaTestBall>(c[0], c[1], c[2], 8.0));
        ASSERT_TRUE(surface->addElement(balls.back().get(), nullptr, false));
    }
    ASSERT_TRUE(surface->update());
    const auto before = cellMap(*surface);
    EXPECT_EQ(expectClosedMergedSurface(*surface), 6);

    MetaTestBall& moved = *balls[2];
    const auto oldBox = metaUpdateBoxOf(moved);
    ASSERT_TRUE(surface->removeElement(&moved, nullptr));
    moved.x += 3.3;
    moved.z -= 1.7;
    const auto newBox = metaUpdateBoxOf(moved);
    ASSERT_TRUE(surface->addElement(&moved, nullptr, true));
    EXPECT_FALSE(surface->lastUpdateWasFull());

    std::array<int, 3> low{};
    std::array<int, 3> high{};
    for (int a = 0; a < 3; ++a) {
        const auto s = static_cast<std::size_t>(a);
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        ASSERT_TRUE(surface->gridIndex(std::min(oldBox[s + 3], newBox[s + 3]), a, lo));
        ASSERT_TRUE(surface->gridIndex(std::max(oldBox[s], newBox[s]), a, hi));
        low[s] = static_cast<int>(lo);
        high[s] = static_cast<int>(hi);
    }
    const auto inRegion = [&](const Key& k) {
        return std::get<0>(k) >= low[0] && std::get<0>(k) <= high[0] && std::get<1>(k) >= low[1] &&
               std::get<1>(k) <= high[1] && std::get<2>(k) >= low[2] && std::get<2>(k) <= high[2];
    };
    const auto after = cellMap(*surface);
    int kept = 0;
    for (const auto& [key, cell] : before) {
        if (!inRegion(key)) {
            const auto it = after.find(key);
            ASSERT_TRUE(it != after.end());
            EXPECT_EQ(it->second, cell) << "a cell outside the region was rebuilt";
            ++kept;
        }
    }
    EXPECT_GT(kept, 0);
    // The moved ball now blends with its neighbour, whose surface the region cuts.
    EXPECT_EQ(expectClosedMergedSurface(*surface), 5);

    // The kept and the rebuilt cells meet with coincident but distinct vertices.
    std::map<Position, std::set<const QxMetaVertex*>> byPosition;
    for (const QxMetaPolygon* poly : surface->collectPolygons()) {
        for (int m = 0; m < poly->getCount(); ++m) {
            byPosition[positionOf(poly->getVertex(m))].insert(poly->getVertex(m));
        }
    }
    std::size_t doubled = 0;
    for (const auto& [p, vertices] : byPosition) {
        doubled += vertices.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(doubled, 0u);

    auto fresh = makeMetaSurface();
    for (const auto& ball : balls) {
        ASSERT_TRUE(fresh->addElement(ball.get(), nullptr, false));
    }
    fresh->polygonize();
    std::set<Key> freshKeys;
    for (const auto& [key, cell] : cellMap(*fresh)) {
        freshKeys.insert(key);
    }
    std::set<Key> updatedKeys;
    for (const auto& [key, cell] : after) {
        updatedKeys.insert(key);
    }
    EXPECT_EQ(updatedKeys, freshKeys);
    EXPECT_EQ(surface->getPolygonTotal(), fresh->getPolygonTotal());
}

TEST(MetaSurfaceUpdate, DirtyBoxCoveringTheConstructionBoxRebuildsEverything) {
    QxMetaSurface surface(10, 10, 10, -10, -10, -10);
    ASSERT_TRUE(surface.setVoxelSize(0.5, 0.5, 0.5));
    const MetaTestBall ball(0, 0, 0, 6.0);
    ASSERT_TRUE(surface.addElement(&ball, nullptr, true));
    EXPECT_FALSE(surface.lastUpdateWasFull());
    EXPECT_FALSE(surface.update()) << "nothing dirty";
    surface.markDirty({10, 10, 10, -10, -10, -10});
    ASSERT_TRUE(surface.update());
    EXPECT_TRUE(surface.lastUpdateWasFull());
    EXPECT_EQ(expectClosedMergedSurface(surface), 1);
}

TEST(MetaSurfaceUpdate, RemovingAnElementClearsItsSurfaceAndUnknownOnesMarkNothing) {
    auto surface = makeMetaSurface();
    const MetaTestBall a(-10, 0, 0, 6.0);
    const MetaTestBall b(10, 0, 0, 6.0);
    const MetaTestBall stranger(0, 0, 0, 6.0);
    ASSERT_TRUE(surface->addElement(&a, nullptr, false));
    ASSERT_TRUE(surface->addElement(&b, nullptr, true));
    EXPECT_EQ(expectClosedMergedSurface(*surface), 2);
    EXPECT_FALSE(surface->removeElement(&stranger, nullptr));
    EXPECT_FALSE(surface->isDirty());
    ASSERT_TRUE(surface->removeElement(&b, nullptr));
    ASSERT_TRUE(surface->update());
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);
    for (const QxMetaCell* cell : surface->getCellIndex().listCells()) {
        EXPECT_LT(cell->i * 0.5 - 40, 0.0) << "a cell of the removed ball remains";
    }
}

// Elements in groups that do not blend: the larger of the competing sums wins
// per point, so two balls one radius apart stay two surfaces; blending balls
// merge into one.
TEST(MetaSurfaceUpdate, NonBlendingGroupsGiveSeparateSurfaces) {
    QxGroupNode root;
    const struct {
        const char* name;
        int fusionA;
        int fusionB;
        bool blend;
    } cases[] = {
        {"制限なし", 0, 0, true},
        {"子孫と融合", 1, 1, false},
        {"先祖/子孫と融合", 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxGroupNode groupA;
        QxGroupNode groupB;
        groupA.setParent(&root);
        groupB.setParent(&root);
        groupA.metaballFusion = c.fusionA;
        groupB.metaballFusion = c.fusionB;
        const MetaTestBall a(-5.0, 0.1, 0.2, 10.0, 1.0, &groupA);
        const MetaTestBall b(5.0, 0.1, 0.2, 10.0, 1.0, &groupB);
        ASSERT_EQ(a.blendsWith(b), c.blend);

        auto surface = makeMetaSurface();
        ASSERT_TRUE(surface->addElement(&a, nullptr, false));
        ASSERT_TRUE(surface->addElement(&b, nullptr, true));
        EXPECT_EQ(expectClosedMergedSurface(*surface), c.blend ? 1 : 2);
        // Midway each ball gives (1 - 0.25)^3.
        const double one = 0.421875;
        EXPECT_NEAR(surface->valueAt(0.0f, 0.1f, 0.2f), (c.blend ? 2 * one : one) - 0.5, 1e-5);
        groupA.setParent(nullptr);
        groupB.setParent(nullptr);
    }
}

TEST(MetaSurfaceUpdate, CellStoreQueriesMatchBruteForce) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(-30, 30);
    QxMetaCellIndex store;
    std::set<Key> present;
    std::vector<std::unique_ptr<QxMetaCell>> cells;
    for (int n = 0; n < 3000; ++n) {
        const Key key{coordinate(random), coordinate(random) / 3, coordinate(random) * 5};
        if (present.insert(key).second) {
            cells.push_back(
                std::make_unique<QxMetaCell>(std::get<0>(key), std::get<1>(key), std::get<2>(key)));
        }
    }
    ASSERT_TRUE(store.insertCells(cells));
    EXPECT_EQ(store.getMinimum()[1], -10);
    EXPECT_EQ(store.getMaximum()[2], 150);
    const auto inside = [](const Key& k, const std::array<int, 3>& lo,
                           const std::array<int, 3>& hi) {
        return std::get<0>(k) >= lo[0] && std::get<0>(k) <= hi[0] && std::get<1>(k) >= lo[1] &&
               std::get<1>(k) <= hi[1] && std::get<2>(k) >= lo[2] && std::get<2>(k) <= hi[2];
    };
    for (int q = 0; q < 200; ++q) {
        std::array<int, 3> lo{coordinate(random), coordinate(random) / 3, coordinate(random) * 5};
        std::array<int, 3> hi{coordinate(random), coordinate(random) / 3, coordinate(random) * 5};
        for (std::size_t a = 0; a < 3; ++a) {
            if (lo[a] > hi[a]) {
                std::swap(lo[a], hi[a]);
            }
        }
        std::set<Key> expected;
        for (const Key& k : present) {
            if (inside(k, lo, hi)) {
                expected.insert(k);
            }
        }
        std::set<Key> found;
        for (const QxMetaCell* cell : store.cellsInBox(lo, hi)) {
            EXPECT_TRUE(found.insert({cell->i, cell->j, cell->k}).second);
        }
        ASSERT_EQ(found, expected);

        if (q % 10 == 0) {
            std::vector<std::unique_ptr<QxMetaCell>> removed;
            EXPECT_EQ(store.removeCellsInBox(lo, hi, removed), !expected.empty());
            std::set<Key> gone;
            for (const auto& cell : removed) {
                gone.insert({cell->i, cell->j, cell->k});
            }
            ASSERT_EQ(gone, expected);
            for (const Key& k : expected) {
                present.erase(k);
            }
            ASSERT_EQ(store.getCount(), present.size());
            std::set<Key> listed;
            for (const QxMetaCell* cell : store.listCells()) {
                listed.insert({cell->i, cell->j, cell->k});
            }
            ASSERT_EQ(listed, present);
        }
    }
}

// A build refused at any allocation, once or from then on, leaves the index
// and the cells handed to it as they were, and the index still answers.
TEST(MetaSurfaceUpdate, CellStoreBuildThatRunsOutLeavesStoreAndCellsAsTheyWere) {
    QxMetaCellIndex store;
    std::vector<std::unique_ptr<QxMetaCell>> first;
    for (int n = 0; n < 6; ++n)
        first.push_back(std::make_unique<QxMetaCell>(n, -n, 2 * n));
    ASSERT_TRUE(store.insertCells(first));
    const std::set<Key> stored = {{0, 0, 0},  {1, -1, 2}, {2, -2, 4},
                                  {3, -3, 6}, {4, -4, 8}, {5, -5, 10}};
    const auto keysOf = [](const std::vector<QxMetaCell*>& cells) {
        std::set<Key> keys;
        for (const QxMetaCell* cell : cells)
            keys.insert({cell->i, cell->j, cell->k});
        return keys;
    };

    const auto makeCells = [] {
        std::vector<std::unique_ptr<QxMetaCell>> cells;
        for (int n = 0; n < 5; ++n)
            cells.push_back(std::make_unique<QxMetaCell>(10 + n, n, -n));
        return cells;
    };
    std::uint64_t points = 0;
    {
        std::vector<std::unique_ptr<QxMetaCell>> cells = makeCells();
        QxMetaCellIndex probe;
        points = fault_injection::allocationsOf([&] { probe.insertCells(cells); });
    }
    ASSERT_GE(points, 5u * 4u);
    for (const std::uint64_t failing : {std::uint64_t{1}, std::uint64_t{0}}) {
        for (std::uint64_t point = 1; point <= points; ++point) {
            SCOPED_TRACE(::testing::Message() << "point " << point << " failing " << failing);
            std::vector<std::unique_ptr<QxMetaCell>> cells = makeCells();
            std::vector<const QxMetaCell*> handed;
            for (const auto& cell : cells)
                handed.push_back(cell.get());
            bool threw = false;
            {
                const fault_injection::AllocationFault fault({point, 0, failing});
                try {
                    store.insertCells(cells);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
            }
            if (!threw) {
                // Nothing was refused: the build stands whole.
                ASSERT_TRUE(cells.empty());
                ASSERT_EQ(store.getCount(), 11u);
                std::vector<std::unique_ptr<QxMetaCell>> removed;
                ASSERT_TRUE(store.removeCellsInBox({10, 0, -4}, {14, 4, 0}, removed));
                ASSERT_EQ(removed.size(), 5u);
                ASSERT_EQ(store.getCount(), 6u);
                continue;
            }
            ASSERT_EQ(cells.size(), handed.size());
            for (std::size_t n = 0; n < cells.size(); ++n)
                ASSERT_EQ(cells[n].get(), handed[n]);
            ASSERT_EQ(store.getCount(), 6u);
            ASSERT_EQ(keysOf(store.listCells()), stored);
            for (std::size_t a = 0; a < 3; ++a) {
                // Tight on axis a alone, so that the query walks that axis's
                // map: each map in turn, where one left with an entry the
                // list lost would show.
                std::array<int, 3> low{-100, -100, -100};
                std::array<int, 3> high{100, 100, 100};
                low[a] = std::array<int, 3>{0, -5, 0}[a];
                high[a] = std::array<int, 3>{5, 0, 10}[a];
                ASSERT_EQ(keysOf(store.cellsInBox(low, high)), stored);
            }
            EXPECT_EQ(store.getMinimum(), (std::array<int, 3>{0, -5, 0}));
            EXPECT_EQ(store.getMaximum(), (std::array<int, 3>{5, 0, 10}));
        }
    }
    std::vector<std::unique_ptr<QxMetaCell>> removed;
    EXPECT_TRUE(store.removeCellsInBox({0, -5, 0}, {5, 0, 10}, removed));
    EXPECT_EQ(removed.size(), 6u);
    EXPECT_TRUE(store.isEmpty());
}

TEST(MetaSurfaceUpdate, ElementIndexQueriesMatchBruteForce) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> place(-200.0, 200.0);
    std::uniform_real_distribution<double> size(0.5, 30.0);
    QxMetaSurface surface(10, 10, 10, -10, -10, -10);
    std::vector<std::unique_ptr<MetaTestBall>> balls;
    for (int n = 0; n < 400; ++n) {
        balls.push_back(std::make_unique<MetaTestBall>(place(random), place(random), place(random),
                                                       size(random)));
        ASSERT_TRUE(surface.addElement(balls.back().get(), nullptr, false));
    }
    // Some removed again.
    std::set<const QxMetaElement*> live;
    for (std::size_t n = 0; n < balls.size(); ++n) {
        if (n % 7 == 3) {
            ASSERT_TRUE(surface.removeElement(balls[n].get(), nullptr));
        } else {
            live.insert(balls[n].get());
        }
    }
    EXPECT_EQ(surface.getElementIndex().getCount(), static_cast<int>(live.size()));
    for (int q = 0; q < 300; ++q) {
        const double cx = place(random);
        const double cy = place(random);
        const double cz = place(random);
        const double h = size(random);
        const QxFloatBox box{float(cx + h), float(cy + h), float(cz + h),
                             float(cx - h), float(cy - h), float(cz - h)};
        std::set<const QxMetaElement*> expected;
        for (const QxMetaElement* e : live) {
            const auto b = metaUpdateBoxOf(*e);
            bool meets = true;
            for (std::size_t a = 0; a < 3; ++a) {
                meets = meets && float(b[a]) >= box[a + 3] && float(b[a + 3]) <= box[a];
            }
            if (meets) {
                expected.insert(e);
            }
        }
        const auto found = surface.getElementIndex().findInBox(box);
        ASSERT_EQ(std::set<const QxMetaElement*>(found.begin(), found.end()), expected);
        EXPECT_EQ(found.size(), expected.size()) << "an element listed twice";
    }
}

// Elements that cannot be indexed or gridded never hang or crash: not finite
// boxes are refused, elements beyond the grid's index range are left out.
TEST(MetaSurfaceUpdate, FarAndNonFiniteElementsAreHandled) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto surface = makeMetaSurface();
    const MetaTestBall near(0.2, 0.1, 0.3, 8.0);
    ASSERT_TRUE(surface->addElement(&near, nullptr, true));
    const std::int32_t alone = surface->getPolygonTotal();
    ASSERT_GT(alone, 0);

    for (const auto& bad : {MetaTestBall(0, 0, 0, nan), MetaTestBall(nan, 0, 0, 1.0),
                            MetaTestBall(0, inf, 0, 1.0), MetaTestBall(1e39, 0, 0, 1.0)}) {
        EXPECT_FALSE(surface->addElement(&bad, nullptr, true));
        EXPECT_FALSE(surface->isDirty());
    }
    EXPECT_EQ(surface->getElementIndex().getCount(), 1);

    // Beyond the indexable grid: indexed, never polygonized.
    const MetaTestBall far(1e12, -3e11, 5e11, 10.0);
    ASSERT_TRUE(surface->addElement(&far, nullptr, true));
    EXPECT_EQ(surface->getPolygonTotal(), alone);
    ASSERT_TRUE(surface->removeElement(&far, nullptr));
    ASSERT_TRUE(surface->update());
    EXPECT_EQ(surface->getPolygonTotal(), alone);

    // A dirty box that is not a number falls back to the full pass.
    surface->markDirty({nan, 1, 1, 0, 0, 0});
    ASSERT_TRUE(surface->update());
    EXPECT_EQ(surface->getPolygonTotal(), alone);
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);
}

// A ball added over the unseeded lobe of an element joins that lobe to its own
// surface, which then reaches out of the ball's region: the update makes the
// same cells and polygons as a full pass over the same elements, in either
// order, and the surface is closed.
TEST(MetaSurfaceUpdate, AddedElementJoiningAnUnseededPieceMatchesTheFullPass) {
    const MetaTwoLobeElement lobes(MetaTestBall(-10.0, 0.1, 0.2, 4.0),
                                   MetaTestBall(10.0, 0.1, 0.2, 4.0));
    const MetaTestBall added(13.0, 0.1, 0.2, 4.0);

    auto surface = makeMetaSurface();
    ASSERT_TRUE(surface->addElement(&lobes, nullptr, true));
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);
    for (const QxMetaCell* cell : surface->getCellIndex().listCells()) {
        ASSERT_LT(cell->i * 0.5 - 40, 0.0) << "the second lobe has no seed of its own";
    }
    ASSERT_TRUE(surface->addElement(&added, nullptr, true));
    ASSERT_FALSE(surface->lastUpdateWasFull());
    EXPECT_EQ(expectClosedMergedSurface(*surface), 2);
    bool outside = false;
    for (const QxMetaCell* cell : surface->getCellIndex().listCells()) {
        const double x = cell->i * 0.5 - 40;
        outside = outside || (x > 0.0 && x + 0.5 <= 9.0);
    }
    EXPECT_TRUE(outside) << "the joined lobe reaches out of the added ball's box";

    for (const bool lobesFirst : {true, false}) {
        SCOPED_TRACE(lobesFirst);
        EXPECT_TRUE(matchesFullPass(
            *surface, lobesFirst ? std::vector<const QxMetaElement*>{&lobes, &added}
                                 : std::vector<const QxMetaElement*>{&added, &lobes}));
    }
}

// The reverse: once that ball is removed, or moved away, no seed reaches the
// joined lobe any more, and the update takes its cells out again, those
// beyond the ball's region too, as a full pass over the remaining elements
// would leave them out.
TEST(MetaSurfaceUpdate, RemovedElementLeavesNoPieceThatNoSeedReaches) {
    const struct {
        const char* name;
        bool moved; // else removed
    } cases[] = {{"removed", false}, {"moved away", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MetaTwoLobeElement lobes(MetaTestBall(-10.0, 0.1, 0.2, 4.0),
                                       MetaTestBall(10.0, 0.1, 0.2, 4.0));
        MetaTestBall added(13.0, 0.1, 0.2, 4.0);
        auto surface = makeMetaSurface();
        ASSERT_TRUE(surface->addElement(&lobes, nullptr, true));
        ASSERT_TRUE(surface->addElement(&added, nullptr, true));
        ASSERT_EQ(expectClosedMergedSurface(*surface), 2);

        ASSERT_TRUE(surface->removeElement(&added, nullptr));
        if (c.moved) {
            added.y += 25.0; // the union of both boxes leaves the lobe's far side out
            ASSERT_TRUE(surface->addElement(&added, nullptr, false));
        }
        ASSERT_TRUE(surface->update());
        ASSERT_FALSE(surface->lastUpdateWasFull());
        EXPECT_EQ(expectClosedMergedSurface(*surface), c.moved ? 2 : 1);

        EXPECT_TRUE(
            matchesFullPass(*surface, c.moved ? std::vector<const QxMetaElement*>{&lobes, &added}
                                              : std::vector<const QxMetaElement*>{&lobes}));
    }
}

// A ball removed from the side of a larger one whose seed lies outside the
// removed ball's region: the larger ball's surface in the region is made
// again from the kept cells around it and stays, reached through kept cells
// beyond the region.
TEST(MetaSurfaceUpdate, RemovedElementKeepsAPieceSeededOutsideItsRegion) {
    const MetaTestBall large(0.1, 0.2, 0.3, 8.0);
    const MetaTestBall small(4.6, 0.2, 0.3, 3.0);
    auto surface = makeMetaSurface();
    ASSERT_TRUE(surface->addElement(&large, nullptr, false));
    ASSERT_TRUE(surface->addElement(&small, nullptr, true));
    ASSERT_EQ(expectClosedMergedSurface(*surface), 1);
    ASSERT_TRUE(surface->removeElement(&small, nullptr));
    ASSERT_TRUE(surface->update());
    ASSERT_FALSE(surface->lastUpdateWasFull());
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);

    EXPECT_TRUE(matchesFullPass(*surface, {&large}));
}

// A ball set on top of the seeded lobe moves the element's seed cell up to
// the joined top; once the ball is removed the seed lies on the lobe's own
// top again, and the lobe, remade in the ball's region from the kept cells
// below it, stays.
TEST(MetaSurfaceUpdate, RemovedElementOverASeedColumnKeepsThePieceItsSeedNowReaches) {
    const MetaTwoLobeElement lobes(MetaTestBall(-10.0, 0.1, 0.2, 4.0),
                                   MetaTestBall(10.0, 0.1, 0.2, 4.0));
    const MetaTestBall cap(-10.0, 0.1, 3.2, 3.0);
    auto surface = makeMetaSurface();
    ASSERT_TRUE(surface->addElement(&lobes, nullptr, false));
    ASSERT_TRUE(surface->addElement(&cap, nullptr, false));
    ASSERT_TRUE(surface->polygonize());
    ASSERT_EQ(expectClosedMergedSurface(*surface), 1);
    ASSERT_TRUE(surface->removeElement(&cap, nullptr));
    ASSERT_TRUE(surface->update());
    ASSERT_FALSE(surface->lastUpdateWasFull());
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);

    ASSERT_GT(surface->getPolygonTotal(), 0);
    EXPECT_TRUE(matchesFullPass(*surface, {&lobes}));
}

// A ball that joined the seeded lobe of a long element is removed: the
// element's box is centred far outside the ball's region, but its seed lies
// inside, so the region is seeded from it again and the lobe stays.
TEST(MetaSurfaceUpdate, RemovedBallBesideTheSeedOfALongElementKeepsItsLobe) {
    const MetaTwoLobeElement lobes(MetaTestBall(-10.0, 0.1, 0.2, 4.0),
                                   MetaTestBall(10.0, 0.1, 0.2, 4.0));
    MetaTestBall ball(-8.184, -1.358, 2.822, 4.42);
    auto surface = makeMetaSurface();
    ASSERT_TRUE(surface->addElement(&lobes, nullptr, false));
    ASSERT_TRUE(surface->addElement(&ball, nullptr, true));
    ASSERT_EQ(expectClosedMergedSurface(*surface), 1);
    // Moved first, so that the lobe's cells are the region's own.
    ASSERT_TRUE(surface->removeElement(&ball, nullptr));
    ball.x = -7.103;
    ball.y = 0.708;
    ball.z = 1.909;
    ASSERT_TRUE(surface->addElement(&ball, nullptr, true));
    ASSERT_TRUE(surface->removeElement(&ball, nullptr));
    ASSERT_TRUE(surface->update());
    ASSERT_FALSE(surface->lastUpdateWasFull());
    EXPECT_EQ(expectClosedMergedSurface(*surface), 1);

    EXPECT_TRUE(matchesFullPass(*surface, {&lobes}));
}

// Random edits of a field holding two-lobed elements (a piece of each that
// only other balls' surfaces reach) and balls that come, move and go: after
// every incremental update the surface is the one a full pass over the same
// elements makes, cell by cell and polygon by polygon.
TEST(MetaSurfaceUpdate, RandomEditsMatchTheFullPassAfterEveryUpdate) {
    const MetaTwoLobeElement lobesX(MetaTestBall(-10.0, 0.1, 0.2, 4.0),
                                    MetaTestBall(10.0, 0.1, 0.2, 4.0));
    const MetaTwoLobeElement lobesY(MetaTestBall(0.3, -12.0, 6.2, 3.5),
                                    MetaTestBall(0.3, 9.0, 6.2, 3.5));
    std::vector<std::unique_ptr<MetaTestBall>> balls;
    std::vector<MetaTestBall*> placed;
    std::mt19937 random(20270103);
    const auto uniform = [&random](double low, double high) {
        return low + (high - low) * (static_cast<double>(random() % 100000) / 100000.0);
    };
    auto surface = makeMetaSurface();
    ASSERT_TRUE(surface->addElement(&lobesX, nullptr, false));
    ASSERT_TRUE(surface->addElement(&lobesY, nullptr, true));
    int incremental = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const unsigned kind = placed.empty() ? 0u : random() % 3u;
        if (kind == 0 && placed.size() < 6) {
            // A ball over one of the lobes' pieces, or anywhere near them.
            const MetaTestBall& near = *std::array<const MetaTestBall*, 4>{
                &lobesX.first, &lobesX.second, &lobesY.first, &lobesY.second}[random() % 4u];
            balls.push_back(
                std::make_unique<MetaTestBall>(near.x + uniform(-4, 4), near.y + uniform(-4, 4),
                                               near.z + uniform(-3, 3), uniform(2.5, 5.0)));
            placed.push_back(balls.back().get());
            ASSERT_TRUE(surface->addElement(placed.back(), nullptr, false));
        } else if (kind == 1 || kind == 0) {
            MetaTestBall& moved = *placed[random() % placed.size()];
            ASSERT_TRUE(surface->removeElement(&moved, nullptr));
            moved.x += uniform(-6, 6);
            moved.y += uniform(-6, 6);
            moved.z += uniform(-2, 2);
            ASSERT_TRUE(surface->addElement(&moved, nullptr, false));
        } else {
            const std::size_t n = random() % placed.size();
            ASSERT_TRUE(surface->removeElement(placed[n], nullptr));
            placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(n));
        }
        ASSERT_TRUE(surface->update());
        incremental += surface->lastUpdateWasFull() ? 0 : 1;

        std::vector<const QxMetaElement*> elements{&lobesX, &lobesY};
        elements.insert(elements.end(), placed.begin(), placed.end());
        ASSERT_TRUE(matchesFullPass(*surface, elements));
    }
    EXPECT_GT(incremental, 40) << "the edits are meant to take the incremental path";
}

// An element whose seed point lies under the threshold climbs its column to
// a far lobe; a ball around the seed point stops it at the ball's top
// instead. Adding or removing that ball moves the element's seed cell off
// or onto the far lobe, which lies well outside the ball's region: the lobe
// goes or comes as in a full pass.
TEST(MetaSurfaceUpdate, EditMovingAnOutsideSeedBetweenPiecesMatchesTheFullPass) {
    const struct {
        const char* name;
        bool added; // else removed
    } cases[] = {{"ball added", true}, {"ball removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MetaTwoLobeElement climber(MetaTestBall(0.1, 0.2, -6.0, 4.0, 0.3),
                                         MetaTestBall(0.1, 0.2, 6.0, 4.0));
        const MetaTestBall ball(0.3, 0.1, -6.2, 3.0);
        auto surface = makeMetaSurface();
        ASSERT_TRUE(surface->addElement(&climber, nullptr, c.added));
        if (!c.added) {
            ASSERT_TRUE(surface->addElement(&ball, nullptr, true));
        }
        bool farLobe = false;
        for (const QxMetaCell* cell : surface->getCellIndex().listCells()) {
            farLobe = farLobe || cell->k * 0.5 - 40 > 2.0;
        }
        ASSERT_EQ(farLobe, c.added) << "the seed cell lies on the far lobe without the ball";

        if (c.added) {
            ASSERT_TRUE(surface->addElement(&ball, nullptr, true));
        } else {
            ASSERT_TRUE(surface->removeElement(&ball, nullptr));
            ASSERT_TRUE(surface->update());
        }
        ASSERT_FALSE(surface->lastUpdateWasFull());
        EXPECT_TRUE(
            matchesFullPass(*surface, c.added ? std::vector<const QxMetaElement*>{&climber, &ball}
                                              : std::vector<const QxMetaElement*>{&climber}));
    }
}

namespace {

// A ball that records every point its field is read at.
class MetaRecordingBall final : public QxMetaElement {
public:
    explicit MetaRecordingBall(const QxMetaElement& shape) : ball(shape) {}
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        return ball.getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ);
    }
    double evaluate(double px, double py, double pz) const override {
        reads.push_back({px, py, pz});
        return ball.evaluate(px, py, pz);
    }
    bool getSeedPoint(double& sx, double& sy, double& sz) const override {
        return ball.getSeedPoint(sx, sy, sz);
    }
    const QxMetaElement& ball;
    mutable std::vector<std::array<double, 3>> reads;
};

} // namespace

// The line a seed search reports is the one it read the field along, from
// its lowest to its highest point: the walk out of the surface, the climb out
// of a soft core first, and a walk cut short by the top row, whose bisection
// reads a step beyond the last, or a climb cut short.
TEST(MetaSurfaceUpdate, SeedSearchReportsTheLineItReadTheFieldAlong) {
    const MetaTestBall plain(0.1, 0.2, 0.3, 4.0);
    const MetaSoftTestBall soft(0.1, 0.2, 0.3, 4.0, 0.3);
    const MetaSoftTestBall wideCore(0.1, 0.2, 0.3, 4.0, 0.1); // under the threshold to 1.45
    const struct {
        const char* name;
        const QxMetaElement& shape;
        double topZ; // in the top row
    } cases[] = {{"walk", plain, 4.3},
                 {"climb", soft, 4.3},
                 {"walk cut short", plain, 1.6},
                 {"climb cut short", wideCore, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MetaRecordingBall ball(c.shape);
        auto surface = makeMetaSurface();
        ASSERT_TRUE(surface->addElement(&ball, nullptr, false));
        ball.reads.clear();
        std::array<int, 3> cell{};
        std::array<float, 4> column{};
        const int topRow = static_cast<int>(std::floor((c.topZ + 40.0) / 0.5));
        surface->findSeedCell(0.1, 0.2, 0.3, topRow, cell, &column);
        ASSERT_FALSE(ball.reads.empty());
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const std::array<double, 3>& p : ball.reads) {
            EXPECT_EQ(static_cast<float>(p[0]), column[0]);
            EXPECT_EQ(static_cast<float>(p[1]), column[1]);
            low = std::min(low, static_cast<float>(p[2]));
            high = std::max(high, static_cast<float>(p[2]));
        }
        EXPECT_EQ(column[2], low);
        EXPECT_EQ(column[3], high);
    }
}
