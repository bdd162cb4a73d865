// The point grid answers as the point index does: the same entry for every
// lookup after the same insertions and removals, including ties, bounds,
// points outside any cell and cubes wider than a few cells.
#include "geometry/QxPointGrid.h"
#include "geometry/QxPointIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// A power of two, so this width and sums such as 1 + cell are exact in a double; the "bound
// included" case relies on that.
constexpr double cell = 1.0 / 1024.0;

// Both structures side by side; values are the insertion numbers.
struct Pair {
    QxPointGrid grid{cell};
    QxPointIndex index;
    // Indexed by insertion number and never shortened, which keeps a number from being used twice.
    // A removed entry leaves none in its slot.
    std::vector<QxPointGrid::Id> gridIds;
    // Also indexed by insertion number, but a slot is not reset on removal. The churn test erases
    // through these pointers long after they were taken, so an entry must keep its address while
    // others come and go.
    std::vector<const QxPointIndexEntry*> indexEntries;

    // Gives the same point and value to both structures. The value is the size of gridIds before
    // the push, so numbers run 0, 1, 2 and so on.
    void insert(const Qx3DPoint& p) {
        const auto value = static_cast<QxPointIndexValue>(gridIds.size());
        gridIds.push_back(grid.insert(p, value));
        index.insert(p.x, p.y, p.z, value);
        indexEntries.push_back(&index.getEntries().back());
    }
    // Entry n must still be stored. Afterwards indexEntries[n] refers to an erased entry, so n
    // must not be passed again.
    void erase(std::size_t n) {
        grid.erase(gridIds[n]);
        index.erase(indexEntries[n]);
        gridIds[n] = QxPointGrid::none;
    }
    // The value both find, or -1; fails the test when they disagree.
    QxPointIndexValue find(const Qx3DPoint& p, double d) const {
        const QxPointGrid::Id g = grid.findFirstWithin(p, d);
        const QxPointIndexEntry* e = index.findFirstWithin(p, d);
        const QxPointIndexValue fromGrid = g == QxPointGrid::none ? -1 : grid.value(g);
        const QxPointIndexValue fromIndex = e == nullptr ? -1 : e->value;
        EXPECT_EQ(fromGrid, fromIndex) << p.x << " " << p.y << " " << p.z << " d " << d;
        return fromIndex;
    }
};

TEST(QxPointGrid, FixedCases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        Qx3DPoint query;
        double d;
        QxPointIndexValue expected;
    };
    // Where several points fit, the lowest along the axis of largest spread is expected. In
    // "widest axis is y" the points span 0.5 in x and 7.5 in y; the first two fit, and y = 1.5
    // comes before y = 2, so entry 0 wins, while x order would give entry 1. The infinite point
    // must be found although inf - inf is NaN: inf plus or minus 1e-5 is still inf, so a
    // comparison with the bounds holds.
    const Case cases[] = {
        {"empty", {}, {0, 0, 0}, 1, -1},
        {"equal points: first inserted", {{1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, 1e-5, 0},
        {"lowest along the widest axis", {{2, 0, 0}, {1.5, 0, 0}, {9, 0, 0}}, {2, 0, 0}, 1, 1},
        {"widest axis is y", {{0.5, 1.5, 0}, {0, 2, 0}, {0, 9, 0}}, {0, 2, 0}, 1, 0},
        {"bound included", {{1, 0, 0}}, {1 + cell, 0, 0}, cell, 0},
        {"just past the bound", {{1, 0, 0}}, {1 + 2 * cell, 0, 0}, cell * 0.999, -1},
        {"across a cell border", {{cell * 0.99999, 0, 0}}, {cell * 1.00001, 0, 0}, 1e-7, 0},
        {"negative cells", {{-cell * 0.5, -3, 0}}, {cell * 0.25, -3, 0}, cell, 0},
        {"far point on the side list", {{1e30, 0, 0}, {1e30, 0, 0}}, {1e30, 0, 0}, 1, 0},
        {"infinite point", {{inf, 0, 0}}, {inf, 0, 0}, 1e-5, 0},
        {"NaN is never found", {{nan, 0, 0}, {0, 0, 0}}, {nan, 0, 0}, 1, -1},
        {"NaN query", {{0, 0, 0}}, {0, nan, 0}, 1, -1},
        {"wide cube scans everything", {{5, 5, 5}, {0, 0, 0}}, {2, 2, 2}, 10, 1},
        {"negative half-width", {{0, 0, 0}}, {0, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        for (const Qx3DPoint& p : c.points)
            pair.insert(p);
        EXPECT_EQ(pair.find(c.query, c.d), c.expected);
    }
}

// Random insertions, removals and lookups on points crowded around cell
// borders, with small and large cubes.
TEST(QxPointGrid, AgreesWithPointIndexUnderChurn) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> lattice(-6, 6);
    std::uniform_real_distribution<double> jitter(-2e-4, 2e-4);
    std::uniform_int_distribution<int> action(0, 9);
    const double widths[] = {5e-5, 1e-4, cell, 3 * cell, 0.5};
    Pair pair;
    std::vector<std::size_t> live;
    auto nearLattice = [&] {
        // A cell is about 9.8e-4 wide and the jitter at most 2e-4, so x lands close to a cell
        // border, on either side. z has no jitter and takes 13 values, so many entries tie along
        // it.
        return Qx3DPoint(lattice(random) * cell + jitter(random),
                         lattice(random) * 0.5 * cell + jitter(random), lattice(random) * 0.01);
    };
    for (int step = 0; step < 20000; ++step) {
        // Four in ten steps insert, three erase and three look up, so about 2000 entries remain at
        // the end.
        const int a = action(random);
        if (a < 4 || live.empty()) {
            // Must come before insert, which uses this same size as the new entry's value.
            live.push_back(pair.gridIds.size());
            pair.insert(nearLattice());
        } else if (a < 7) {
            const std::size_t k = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random);
            pair.erase(live[k]);
            live[k] = live.back();
            live.pop_back();
        } else {
            pair.find(nearLattice(), widths[step % 5]);
        }
        ASSERT_EQ(pair.grid.size(), pair.index.getEntries().size());
        // find reports a mismatch without stopping, so this ends the run at the first step that
        // differs.
        if (::testing::Test::HasFailure())
            return;
    }
}

// The mesh's pattern: an entry is erased right after the lookup that found
// it, or removed by value; exact (zero-width) lookups among repeated points.
TEST(QxPointGrid, AgreesWithPointIndexWhenErasingWhatItFinds) {
    std::mt19937 random(4321);
    std::uniform_int_distribution<int> lattice(-8, 8);
    std::uniform_real_distribution<double> jitter(-2e-4, 2e-4);
    std::uniform_int_distribution<int> action(0, 9);
    const double widths[] = {0.0, 5e-5, cell, 0.5};
    Pair pair;
    std::vector<std::size_t> live;
    // Takes a removed value out of live. A failed ASSERT leaves just this lambda; the HasFailure
    // check in the loop then ends the test.
    auto forget = [&](QxPointIndexValue value) {
        const auto it = std::find(live.begin(), live.end(), static_cast<std::size_t>(value));
        ASSERT_NE(it, live.end());
        *it = live.back();
        live.pop_back();
    };
    auto nearLattice = [&] {
        // Half on the lattice itself, so that exact keys repeat.
        const double j = random() % 2 == 0 ? 0.0 : 1.0;
        return Qx3DPoint(lattice(random) * cell + j * jitter(random),
                         lattice(random) * 0.5 * cell + j * jitter(random), lattice(random) * 0.01);
    };
    for (int step = 0; step < 20000; ++step) {
        const int a = action(random);
        const Qx3DPoint p = nearLattice();
        const double d = widths[step % 4];
        if (a < 5 || live.empty()) {
            live.push_back(pair.gridIds.size());
            pair.insert(p);
        } else if (a < 8) {
            const QxPointGrid::Id g = pair.grid.findFirstWithin(p, d);
            const QxPointIndexEntry* e = pair.index.findFirstWithin(p, d);
            ASSERT_EQ(g == QxPointGrid::none, e == nullptr);
            if (e != nullptr) {
                ASSERT_EQ(pair.grid.value(g), e->value);
                // Copied first because e points into the index and must not be read after the
                // erase.
                const QxPointIndexValue value = e->value;
                // Uses the handles the lookup returned instead of Pair::erase, so gridIds and live
                // have to be updated by hand below.
                pair.grid.erase(g);
                pair.index.erase(e);
                pair.gridIds[static_cast<std::size_t>(value)] = QxPointGrid::none;
                forget(value);
            }
        } else if (a < 9) {
            // Values are unique, so a removal by value takes at most one entry. The centre changes
            // every four steps and the width every step, so each of the four widths can meet both
            // kinds of centre.
            const QxPointIndexValue value = static_cast<QxPointIndexValue>(
                live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random)]);
            // Around the entry's own point, or a random one.
            const Qx3DPoint at =
                (step / 4) % 2 == 0 ? pair.grid.point(pair.gridIds[static_cast<std::size_t>(value)]) : p;
            const bool fromGrid = pair.grid.removeNear(at, value, d);
            ASSERT_EQ(fromGrid, pair.index.removeNear(at, value, d));
            if (fromGrid) {
                pair.gridIds[static_cast<std::size_t>(value)] = QxPointGrid::none;
                forget(value);
            }
        } else {
            pair.find(p, d);
        }
        ASSERT_EQ(pair.grid.size(), pair.index.getEntries().size());
        if (::testing::Test::HasFailure())
            return;
    }
}

// Values 0 to 5 alternate between x = 0 and x = 1, so value 3 is not at the origin and its removal
// there fails. The removals touch the grid alone, so pair.index no longer matches it.
TEST(QxPointGrid, RemoveNearAndCopyKeepOrder) {
    Pair pair;
    for (int i = 0; i < 6; ++i)
        pair.insert(Qx3DPoint(i % 2, 0, 0));
    // Removes only the entries holding value 2 in the cube.
    EXPECT_TRUE(pair.grid.removeNear(Qx3DPoint(0, 0, 0), 2, 1e-6));
    EXPECT_FALSE(pair.grid.removeNear(Qx3DPoint(0, 0, 0), 3, 1e-6));
    EXPECT_EQ(pair.grid.size(), 5u);
    QxPointIndex copy;
    pair.grid.copyTo(copy);
    std::vector<QxPointIndexValue> values;
    for (const QxPointIndexEntry& e : copy.getEntries())
        values.push_back(e.value);
    // Insertion order with 2 missing; order along x would be 0, 4, 1, 3, 5.
    EXPECT_EQ(values, (std::vector<QxPointIndexValue>{0, 1, 3, 4, 5}));
    EXPECT_EQ(copy.findFirstWithin(Qx3DPoint(0, 0, 0), 1e-6)->value, 0);
    // A cleared grid keeps its extents, as the index does.
    pair.grid.clear();
    EXPECT_EQ(pair.grid.size(), 0u);
    EXPECT_EQ(pair.grid.findFirstWithin(Qx3DPoint(0, 0, 0), 1), QxPointGrid::none);
}

} // namespace
