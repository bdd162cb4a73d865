// Bulk-built box trees and quadtrees against a scan of all items, with
// repeated boxes and boxes flat on one, two or all three axes; also after
// later insertions and removals, which mix one-at-a-time storage into the
// build's, and after a second build over the first.

#include "geometry/QxBoxTree.h"
#include "geometry/QxQuadTree.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using geometry_test::sorted;

// Reference rule for the three query modes: 0 wants the item inside the query, 1 wants the item to
// contain the query, and any other value wants them to meet. Equality passes throughout. On one
// axis, an item flat at 2 against a query from 2 to 5 passes modes 0 and 2 but fails 1, because 2
// >= 5 is false.
bool accepts(const QxFloatBox& item, const QxFloatBox& q, int mode) {
    for (int i = 0; i < 3; ++i) {
        const bool ok = mode == 0   ? item[i] <= q[i] && item[3 + i] >= q[3 + i]
                        : mode == 1 ? item[i] >= q[i] && item[3 + i] <= q[3 + i]
                                    : item[i] >= q[3 + i] && item[3 + i] <= q[i];
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Random boxes on a coarse grid, so that bounds coincide with each other and
// with node boundaries; every 7th repeats an earlier box, and every 5th is flat
// on one to three axes (points, segments and squares).
std::vector<QxFloatBox> awkwardBoxes(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cell(0, 64);
    std::uniform_int_distribution<int> extent(0, 6);
    std::vector<QxFloatBox> boxes;
    for (int i = 0; i < n; ++i) {
        if (i % 7 == 6) {
            // i / 2 is below i, so the source exists already; it may be a copy itself: box 13
            // repeats 6, which repeats 3.
            boxes.push_back(boxes[static_cast<std::size_t>(i / 2)]);
            continue;
        }
        QxFloatBox b;
        for (int a = 0; a < 3; ++a) {
            // Minima run from 0 to 32 and extents from 0 to 3 in steps of a half, all exact in
            // float, so bounds meant to coincide compare equal without rounding.
            b[3 + a] = static_cast<float>(cell(rng)) * 0.5f;
            // The number of flat axes is 1 + i % 3, counted from x: box 0 is flat on x, box 10 on
            // x and y, box 5 on all three and so a point.
            const bool flat = i % 5 == 0 && a < 1 + i % 3;
            b[a] = b[3 + a] + (flat ? 0.0f : static_cast<float>(extent(rng)) * 0.5f);
        }
        boxes.push_back(b);
    }
    return boxes;
}

// Query boxes: random ones, then every item's own box (exact hits on flat and
// repeated items), then every item's minimum corner as a point.
std::vector<QxFloatBox> queriesFor(const std::vector<QxFloatBox>& boxes, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-2.0f, 36.0f);
    std::uniform_real_distribution<float> size(0.0f, 6.0f);
    std::vector<QxFloatBox> queries;
    for (int q = 0; q < 60; ++q) {
        QxFloatBox b;
        for (int a = 0; a < 3; ++a) {
            b[3 + a] = pos(rng);
            b[a] = b[3 + a] + (q % 4 == 0 ? 0.0f : size(rng));
        }
        queries.push_back(b);
    }
    // Takes one box in 37, each giving two queries: 3000 boxes give 82 samples and, with the 60
    // random ones, 224 queries.
    for (std::size_t i = 0; i < boxes.size(); i += 37) {
        queries.push_back(boxes[i]);
        const QxFloatBox& b = boxes[i];
        queries.push_back({b[3], b[4], b[5], b[3], b[4], b[5]});
    }
    return queries;
}

// What is done to the tree after its first build.
enum class After { Nothing, InsertAndRemove, Rebuild };

// One scenario, run against both tree kinds: count sizes the first build, after picks the steps
// that follow, and name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores.
struct SpatialIndexBulkBuildCase {
    const char* name;
    int count;
    After after;
};

const SpatialIndexBulkBuildCase cases[] = {
    {"Built", 3000, After::Nothing},
    {"BuiltThenChanged", 3000, After::InsertAndRemove},
    {"BuiltTwice", 2500, After::Rebuild},
    {"Small", 9, After::InsertAndRemove},
};

class SpatialIndexBulkBuild : public ::testing::TestWithParam<SpatialIndexBulkBuildCase> {};

TEST_P(SpatialIndexBulkBuild, BoxTreeQueriesMatchABruteForceScan) {
    const SpatialIndexBulkBuildCase& c = GetParam();
    std::vector<QxFloatBox> boxes = awkwardBoxes(c.count, 11);
    // An item's payload is its index in boxes, and live keeps one flag per index. Removal clears
    // the flag but leaves the box in place, so later payloads keep matching.
    std::vector<bool> live(boxes.size(), true);
    auto build = [&](QxBoxTree<int>& tree) {
        std::array<std::vector<float>, 6> columns;
        std::vector<int> ids;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (int a = 0; a < 6; ++a) {
                columns[a].push_back(boxes[i][a]);
            }
            ids.push_back(static_cast<int>(i));
        }
        return tree.build(columns[0], columns[1], columns[2], columns[3], columns[4], columns[5],
                          ids);
    };
    // The starting root spans only 0 to 1 while items reach up to 35, so the build has to cover
    // bounds beyond it.
    QxBoxTree<int> tree(1, 1, 1, 0, 0, 0);
    if (c.after == After::Rebuild) {
        ASSERT_TRUE(build(tree));
        // Other boxes under the same payloads 0 to 2499: anything left from the first build would
        // show up as a wrong or repeated payload.
        boxes = awkwardBoxes(c.count, 12);
    }
    ASSERT_TRUE(build(tree));
    if (c.after == After::InsertAndRemove) {
        const std::vector<QxFloatBox> more = awkwardBoxes(c.count / 3 + 1, 13);
        for (const QxFloatBox& b : more) {
            // The payload is boxes.size() before the push, which is the index the box is about to
            // get; pushing first would shift the numbers by one.
            ASSERT_TRUE(tree.insert(b, static_cast<int>(boxes.size())));
            boxes.push_back(b);
            live.push_back(true);
        }
        for (std::size_t i = 0; i < boxes.size(); i += 4) {
            // The box argument says nothing of where the item lies, so the payload has to be
            // enough to find it. With 3000 built and 1001 added, this loop removes 1001 and leaves
            // 3000.
            ASSERT_TRUE(tree.removePayload(static_cast<int>(i), {}));
            live[i] = false;
        }
    }
    ASSERT_EQ(tree.getCount(), static_cast<int>(std::count(live.begin(), live.end(), true)));

    for (const QxFloatBox& q : queriesFor(boxes, 5)) {
        for (int mode = 0; mode < 3; ++mode) {
            std::vector<int> expected;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (live[i] && accepts(boxes[i], q, mode)) {
                    expected.push_back(static_cast<int>(i));
                }
            }
            std::vector<int> found;
            tree.queryBox(found, q, mode);
            ASSERT_EQ(sorted(found), expected) << "mode " << mode;
        }
    }
    // Compared unsorted, so order counts too: built items first, then inserted ones, with the
    // removed ones skipped.
    std::vector<int> all;
    tree.getAll(all);
    std::vector<int> expectedAll;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (live[i]) {
            expectedAll.push_back(static_cast<int>(i));
        }
    }
    EXPECT_EQ(all, expectedAll); // insertion order
}

TEST_P(SpatialIndexBulkBuild, QuadTreeQueriesMatchABruteForceScan) {
    const SpatialIndexBulkBuildCase& c = GetParam();
    std::vector<QxFloatBox> boxes = awkwardBoxes(c.count, 21);
    std::vector<bool> live(boxes.size(), true);
    // The quadtree sees the x and y extents; z is made to pass every test.
    for (QxFloatBox& b : boxes) {
        // With z from 0 to 1 on items and queries alike, accepts passes that axis in all three
        // modes: 1 <= 1 and 0 >= 0, then 1 >= 1 and 0 <= 0, then 1 >= 0 and 0 <= 1.
        b[2] = 1.0f;
        b[5] = 0.0f;
    }
    auto build = [&](QxQuadTree<int>& tree) {
        std::vector<float> ax, ay, ix, iy;
        std::vector<int> ids;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            ax.push_back(boxes[i][0]);
            ay.push_back(boxes[i][1]);
            ix.push_back(boxes[i][3]);
            iy.push_back(boxes[i][4]);
            ids.push_back(static_cast<int>(i));
        }
        return tree.build(ax, ay, ix, iy, ids);
    };
    QxQuadTree<int> tree(1, 1, 0, 0);
    if (c.after == After::Rebuild) {
        ASSERT_TRUE(build(tree));
        boxes = awkwardBoxes(c.count, 22);
        // Fresh boxes carry random z again, so the reset has to be repeated or accepts would
        // reject items the quadtree finds.
        for (QxFloatBox& b : boxes) {
            b[2] = 1.0f;
            b[5] = 0.0f;
        }
    }
    ASSERT_TRUE(build(tree));
    if (c.after == After::InsertAndRemove) {
        std::vector<QxFloatBox> more = awkwardBoxes(c.count / 3 + 1, 23);
        for (QxFloatBox& b : more) {
            b[2] = 1.0f;
            b[5] = 0.0f;
            ASSERT_TRUE(tree.insert(b[0], b[1], b[3], b[4], static_cast<int>(boxes.size())));
            boxes.push_back(b);
            live.push_back(true);
        }
        for (std::size_t i = 0; i < boxes.size(); i += 4) {
            ASSERT_TRUE(tree.removeItem(static_cast<int>(i), 0, 0, 0, 0));
            live[i] = false;
        }
    }
    ASSERT_EQ(tree.getCount(), static_cast<int>(std::count(live.begin(), live.end(), true)));

    for (QxFloatBox q : queriesFor(boxes, 6)) {
        q[2] = 1.0f;
        q[5] = 0.0f;
        for (int mode = 0; mode < 3; ++mode) {
            std::vector<int> expected;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (live[i] && accepts(boxes[i], q, mode)) {
                    expected.push_back(static_cast<int>(i));
                }
            }
            std::vector<int> found;
            tree.query(found, q[0], q[1], q[3], q[4], mode);
            ASSERT_EQ(sorted(found), expected) << "mode " << mode;
        }
    }
    std::vector<int> all;
    tree.collectAll(all);
    std::vector<int> expectedAll;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (live[i]) {
            expectedAll.push_back(static_cast<int>(i));
        }
    }
    EXPECT_EQ(all, expectedAll); // insertion order
}

INSTANTIATE_TEST_SUITE_P(Cases, SpatialIndexBulkBuild, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
