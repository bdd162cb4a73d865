/*
 * Checks a spatial tree of float boxes with payloads: growth of its root, bulk building, removal,
 * box and segment queries and nearest-item search. Boxes are written with their maxima first and
 * minima last, in the array form and in the six columns that build takes. Small cases pin down
 * single rules, while the parameterised tests fill a tree by insertion or in bulk and compare its
 * answers with a plain scan of all items. The helpers inside, meets and segmentKey serve as that
 * scan's reference. A nearest search works only while it is switched on, and the item calls
 * insertItem and removeItem switch it off again.
 */
#include "geometry/QxAbstractItem.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxParallelFor.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

using Bounds = std::array<double, 6>;

template <typename P> Bounds boundsOf(const QxBoxTree<P>& tree) {
    Bounds b{};
    tree.getBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

using geometry_test::sorted;

// Touching faces count as inside, without a tolerance, so a box is inside itself.
bool inside(const QxFloatBox& inner, const QxFloatBox& outer) {
    for (int i = 0; i < 3; ++i) {
        if (inner[i] > outer[i] || inner[3 + i] < outer[3 + i]) {
            return false;
        }
    }
    return true;
}

using geometry_test::meets;

// Reference of the item test of querySegment: the item's key, or nothing.
std::optional<double> segmentKey(const QxFloatBox& b, const std::array<float, 3>& s,
                                 const std::array<float, 3>& e, int mode) {
    // The segment is s + t * (e - s). Each axis gives a range of t in which the line is between
    // the two box faces; te collects the latest entry and tx the earliest exit, both starting far
    // outside any range used here.
    const double tol = 0.00005;
    double te = -9999999999.0;
    double tx = 9999999999.0;
    for (int i = 0; i < 3; ++i) {
        const double p = s[i];
        const double d = static_cast<double>(e[i]) - p;
        // With almost no movement on this axis the division below would blow up. The start
        // coordinate then has to lie between the faces, widened by the tolerance, and the axis
        // sets no limit on t.
        if (std::fabs(d) <= tol) {
            if (p < b[3 + i] - tol || p > b[i] + tol) {
                return std::nullopt;
            }
            continue;
        }
        // When the segment runs downwards on this axis the upper face is met first, so the smaller
        // of the two values is taken as entry and the larger as exit.
        const double t0 = (b[i] - p) / d;
        const double t1 = (b[3 + i] - p) / d;
        te = std::max(te, std::min(t0, t1));
        tx = std::min(tx, std::max(t0, t1));
    }
    if (te - tol > tx) {
        return std::nullopt;
    }
    // Mode 2 accepts a box whose range of t overlaps 0 to 1, widened by the tolerance, and sorts
    // by entry. Going from x = 2 to 8, a box starting at x = 5 has the key (5 - 2) / 6 = 0.5; a
    // box around the start has a negative key and comes earlier.
    if (mode == 2) {
        return tx >= -tol && te <= 1.00005 ? std::optional<double>(te) : std::nullopt;
    }
    // The other mode wants the whole segment within the box: entered by t = 0 and not left before
    // t = 1. The key is the squared distance from the start to the box centre less half the box
    // diagonal. For the box (1,0,0)-(9,2,2) and the start (2,1,1) that is 9 - 4.24 = 4.76. It
    // mixes a square with a length, so it serves for ordering only and is no distance.
    if (tx > 0.99995 && te < tol) {
        double centre = 0.0;
        double diagonal = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double c = (static_cast<double>(b[i]) + b[3 + i]) / 2 - s[i];
            const double w = static_cast<double>(b[i]) - b[3 + i];
            centre += c * c;
            diagonal += w * w;
        }
        return centre - std::sqrt(diagonal) / 2;
    }
    return std::nullopt;
}

TEST(QxBoxTree, InsertOutsideDoublesTheRootTowardsTheBoxAndKeepsOldContent) {
    struct Case {
        QxFloatBox box;
        Bounds bounds;
    };
    // All axes double together until the box fits, each towards its own side. In the first case
    // the edge goes 1, 2, 4, 8, 16, as 8 does not reach 10.5. In the second the lower corner goes
    // 0, -1, -3, -7 while the upper stays at 1.
    const Case cases[] = {
        {{10.5f, 10.5f, 10.5f, 10, 10, 10}, {16, 16, 16, 0, 0, 0}},
        {{-4, 0.5f, 0.5f, -5, 0, 0}, {1, 1, 1, -7, -7, -7}}, // axes at 0 double downwards
        {{3, 0.5f, -2, 0.5f, 0, -2.5f}, {4, 1, 1, 0, -3, -3}},
        {{1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QxBoxTree<int> tree(0, 0, 0, 1, 1, 1);
        ASSERT_TRUE(tree.insert({0.3f, 0.3f, 0.3f, 0.2f, 0.2f, 0.2f}, 1));
        ASSERT_TRUE(tree.insert(c.box, 2));
        EXPECT_EQ(boundsOf(tree), c.bounds);
        std::vector<int> out;
        // Mode 0 finds items within the query box. Item 1 went in before the root grew, so finding
        // it shows that the old content is still reachable from the new root.
        tree.queryBox(out, {0.35f, 0.35f, 0.35f, 0.15f, 0.15f, 0.15f}, 0);
        EXPECT_EQ(out, std::vector<int>{1});
        out.clear();
        // Mode 1 finds items that enclose the query box. The query equals item 2 here, so equal
        // faces have to count.
        tree.queryBox(out, c.box, 1);
        EXPECT_EQ(out, std::vector<int>{2});
    }
    // A flat root (both corners equal) must still grow.
    QxBoxTree<int> flat(2, 2, 2, 2, 2, 2);
    // Doubling an edge of length zero gives zero again, so growth needs some other first step here
    // or it would never end. Only enclosure is tested, not the exact size.
    ASSERT_TRUE(flat.insert({5, 5, 5, 4, 4, 4}, 1));
    const Bounds b = boundsOf(flat);
    EXPECT_TRUE(b[0] >= 5 && b[1] >= 5 && b[2] >= 5 && b[3] <= 2 && b[4] <= 2 && b[5] <= 2);
}

TEST(QxBoxTree, InvertedBoxesBeyondTheToleranceAreRefused) {
    struct Case {
        QxFloatBox box;
        bool accepted;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true},     // a point
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5001f}, false}, // z inverted by 1e-4
        {{0.5f, 0.5f, 0.5f, 0.5001f, 0.2f, 0.2f}, false}, // x inverted by 1e-4
        {{0.5f, 0.5f, 0.5f, 0.2f, 0.50004f, 0.2f}, true}, // y inverted by 4e-5
    };
    // The limit lies between 4e-5 and 1e-4, and one inverted axis is enough for a refusal, after
    // which the tree must still be empty.
    for (const Case& c : cases) {
        QxBoxTree<int> tree(0, 0, 0, 1, 1, 1);
        EXPECT_EQ(tree.insert(c.box, 3), c.accepted);
        EXPECT_EQ(tree.getCount(), c.accepted ? 1 : 0);
    }
}

TEST(QxBoxTree, BuildReplacesContentAndRefusesBadVectors) {
    QxBoxTree<int> tree(0, 0, 0, 1, 1, 1);
    tree.insert({0.5f, 0.5f, 0.5f, 0.4f, 0.4f, 0.4f}, 9);
    const std::vector<float> one{1};
    const std::vector<float> two{1, 2};
    // No items at all, one column too short, and fewer payloads than boxes. The old item and root
    // must survive each of them, so the sizes have to be checked before the content is dropped.
    EXPECT_FALSE(tree.build({}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(tree.build(two, two, two, two, two, one, {1, 2}));
    EXPECT_FALSE(tree.build(two, two, two, two, two, two, {1}));
    std::vector<int> all;
    tree.getAll(all);
    EXPECT_EQ(all, std::vector<int>{9});
    EXPECT_EQ(boundsOf(tree), (Bounds{1, 1, 1, 0, 0, 0}));

    // The new root is the tight union of the items, not a doubling of the old one: x runs from
    // min(1, -1) = -1 to max(2, 5) = 5. The vector passed to getAll still holds 9 from before, so
    // getAll must replace its content.
    ASSERT_TRUE(tree.build({2, 5}, {2, 4}, {3, 1}, {1, -1}, {1, 3}, {0, 0.5f}, {10, 11}));
    tree.getAll(all);
    EXPECT_EQ(all, (std::vector<int>{10, 11}));
    EXPECT_EQ(boundsOf(tree), (Bounds{5, 4, 3, -1, 1, 0}));
}

TEST(QxBoxTree, BuildWithinAGivenRootKeepsItAndRefusesItemsOutside) {
    QxBoxTree<int> tree(0, 0, 0, 1, 1, 1);
    const QxFloatBox cube{10, 10, 10, -10, -10, -10};
    // The items would fit a much smaller root, but the given cube is kept as it is.
    ASSERT_TRUE(tree.buildWithin(cube, {2, 5}, {2, 4}, {3, 1}, {1, -1}, {1, 3}, {0, 0.5f}, {10, 11}));
    EXPECT_EQ(boundsOf(tree), (Bounds{10, 10, 10, -10, -10, -10}));
    std::vector<int> found;
    tree.queryBox(found, {4.5f, 3.5f, 0.8f, 4.4f, 3.4f, 0.6f}, 2);
    EXPECT_EQ(found, std::vector<int>{11});

    const QxFloatBox small{4, 4, 4, -4, -4, -4};
    // The second item reaches x = 5, beyond the root's 4. One such item refuses the whole build.
    EXPECT_FALSE(tree.buildWithin(small, {2, 5}, {2, 4}, {3, 1}, {1, -1}, {1, 3}, {0, 0.5f}, {12, 13}));
    tree.getAll(found);
    EXPECT_EQ(found, (std::vector<int>{10, 11})) << "a refused build keeps the content";
}

TEST(QxBoxTree, RemovalAndClearKeepTheGrownRoot) {
    QxBoxTree<int> tree(0, 0, 0, 1, 1, 1);
    tree.insert({0.2f, 0.2f, 0.2f, 0.1f, 0.1f, 0.1f}, 1);
    tree.insert({0.6f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5f}, 2);
    tree.insert({0.6f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5f}, 4);
    tree.insert({0.9f, 0.9f, 0.9f, 0.8f, 0.8f, 0.8f}, 1);
    tree.insert({8, 8, 8, 7, 7, 7}, 3);

    EXPECT_FALSE(tree.removePayload(42, {}));
    EXPECT_EQ(tree.getCount(), 5);
    // Payload 1 was inserted twice with different boxes and both entries go in one call, leaving
    // the others in insertion order.
    EXPECT_TRUE(tree.removePayload(1, {})); // the box is not consulted
    std::vector<int> all;
    tree.getAll(all);
    EXPECT_EQ(all, (std::vector<int>{2, 4, 3}));

    // Removal by box compares with a tolerance: a corner off by 1e-4 matches nothing, while
    // offsets of 3e-5 match, and then both items with that box are removed.
    EXPECT_FALSE(tree.removeByBox({0.6f, 0.6f, 0.6f, 0.5f, 0.5f, 0.5001f}));
    EXPECT_TRUE(tree.removeByBox({0.60003f, 0.6f, 0.6f, 0.5f, 0.5f, 0.50003f})); // both equal boxes
    tree.getAll(all);
    EXPECT_EQ(all, std::vector<int>{3});

    // A NaN box is linked somewhere; removing it must leave no dangling link.
    ASSERT_TRUE(tree.insert({std::nanf(""), 1, 1, 0, 0, 0}, 5));
    EXPECT_TRUE(tree.removePayload(5, {}));
    // The query covers the whole root, so it visits the nodes in which the removed item could have
    // been linked.
    std::vector<int> out;
    tree.queryBox(out, {8, 8, 8, 0, 0, 0}, 2);
    EXPECT_EQ(out, std::vector<int>{3});

    // Clearing drops the items only. The item at 7 to 8 had doubled the root from 1 to 8, and that
    // size remains.
    tree.clear();
    EXPECT_EQ(tree.getCount(), 0);
    EXPECT_EQ(boundsOf(tree), (Bounds{8, 8, 8, 0, 0, 0}));
}

TEST(QxBoxTree, CoveringItemIsReportedOnceAndUnknownModesFindNothing) {
    QxBoxTree<int> tree(0, 0, 0, 8, 8, 8);
    // The loops add 512 small boxes, each in its own unit cell, so the tree has plenty to divide.
    int id = 0;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            for (int k = 0; k < 8; ++k) {
                tree.insert({i + 0.6f, j + 0.6f, k + 0.6f, i + 0.4f, j + 0.4f, k + 0.4f}, id++);
            }
        }
    }
    // This box crosses the middle planes at 4 on every axis and so overlaps all eight octants of
    // the root. A query that meets several nodes must still list it once: 512 + 1 = 513 results.
    ASSERT_TRUE(tree.insert({6, 6, 6, 2, 2, 2}, 1000));
    std::vector<int> out;
    EXPECT_TRUE(tree.queryBox(out, {8, 8, 8, 0, 0, 0}, 2));
    EXPECT_EQ(std::count(out.begin(), out.end(), 1000), 1);
    EXPECT_EQ(out.size(), 513u);
    out.clear();
    // An unknown mode is not an error for a box query: it returns true with no results, whereas
    // the segment query below returns false for one.
    EXPECT_TRUE(tree.queryBox(out, {8, 8, 8, 0, 0, 0}, 5));
    EXPECT_TRUE(out.empty());
}

TEST(QxBoxTree, QuerySegmentModes) {
    QxBoxTree<int> tree(0, 0, 0, 10, 10, 10);
    tree.insert({9, 2, 2, 1, 0, 0}, 0);                   // contains the segment
    tree.insert({6, 1.5f, 1.5f, 5, 0.5f, 0.5f}, 1);       // entered at t = 1/2
    tree.insert({3.5f, 1.5f, 1.5f, 2.5f, 0.5f, 0.5f}, 2); // entered at t = 1/12
    tree.insert({8, 9, 9, 7, 8, 8}, 3);                   // missed
    std::vector<int> out;
    // Segment queries know the modes 0 and 2 only, although 1 is a valid mode for box queries.
    for (int mode : {1, 3, -1}) {
        EXPECT_FALSE(tree.querySegment(out, 2, 1, 1, 8, 1, 1, mode));
    }
    EXPECT_FALSE(tree.querySegment(out, 20, 20, 20, 30, 30, 30, 2)); // misses the root
    // This segment lies within the root, so the false result means that no item was hit, not that
    // the root was missed.
    EXPECT_FALSE(tree.querySegment(out, 7.5f, 5, 5, 7.5f, 6, 5, 2)); // meets no item
    EXPECT_TRUE(out.empty());

    // Results come in order of entry: item 0 at t = -1/6, item 2 at 1/12 and item 1 at 1/2, which
    // differs from the insertion order.
    EXPECT_TRUE(tree.querySegment(out, 2, 1, 1, 8, 1, 1, 2));
    EXPECT_EQ(out, (std::vector<int>{0, 2, 1}));
    out.clear();
    // Mode 0 keeps only boxes holding the entire segment, and item 0 spans x from 1 to 9 around
    // the segment's 2 to 8.
    EXPECT_TRUE(tree.querySegment(out, 2, 1, 1, 8, 1, 1, 0));
    EXPECT_EQ(out, std::vector<int>{0});
}

TEST(QxBoxTree, SegmentHitWithinTheToleranceBeyondANodeBoundaryIsFound) {
    // The item starts just past the split plane x = 5 and the segment stops
    // just short of it: a hit by the item test (entry 1.00002), linked only
    // in nodes that the segment enters within the same tolerance.
    for (bool bulk : {false, true}) {
        QxBoxTree<int> tree(0, 0, 0, 10, 10, 10);
        std::array<std::vector<float>, 6> c;
        std::vector<int> ids;
        int id = 0;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                for (int k = 0; k < 4; ++k) {
                    // The 64 small boxes start at 1, 3.5, 6 and 8.5 on each axis. Without them the
                    // root might stay undivided, and the boundary at x = 5 would play no part.
                    const float lo[3] = {i * 2.5f + 1.0f, j * 2.5f + 1.0f, k * 2.5f + 1.0f};
                    for (int a = 0; a < 3; ++a) {
                        c[a].push_back(lo[a] + 0.2f);
                        c[3 + a].push_back(lo[a]);
                    }
                    ids.push_back(id++);
                }
            }
        }
        const QxFloatBox target{6, 2, 2, 5.00001f, 1, 1};
        for (int a = 0; a < 6; ++a) {
            c[a].push_back(target[a]);
        }
        ids.push_back(100);
        // Corner items fix the bulk root at (0, 0, 0)-(10, 10, 10).
        for (float v : {0.0f, 10.0f}) {
            for (int a = 0; a < 6; ++a) {
                c[a].push_back(v);
            }
            ids.push_back(200 + static_cast<int>(v));
        }
        // A bulk build takes its root from the items, so it needs the two corner points to put a
        // boundary at x = 5. The inserted tree has the same root from its constructor.
        if (bulk) {
            ASSERT_TRUE(tree.build(c[0], c[1], c[2], c[3], c[4], c[5], ids));
        } else {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                tree.insert({c[0][i], c[1][i], c[2][i], c[3][i], c[4][i], c[5][i]}, ids[i]);
            }
        }
        std::vector<int> out;
        EXPECT_TRUE(tree.querySegment(out, 0, 1.5f, 1.5f, 4.9999f, 1.5f, 1.5f, 2));
        EXPECT_EQ(std::count(out.begin(), out.end(), 100), 1) << (bulk ? "built" : "inserted");
    }
}

TEST(QxBoxTree, FindNearestRefusals) {
    std::vector<Qx3DPoint> points{{1, 1, 1}, {2, 2, 2}};
    QxPointItem a(points.data(), 0);
    QxPointItem b(points.data(), 1);
    QxBoxTree<QxPointItem*> tree(0, 0, 0, 4, 4, 4);
    tree.insert({1, 1, 1, 1, 1, 1}, &a);
    tree.insert({2, 2, 2, 2, 2, 2}, &b);

    QxPointItem* found = nullptr;
    // The radius is both input and output: the search limit on entry and the distance found on
    // success. A refused or fruitless search must leave it alone.
    double radius = 10.0;
    EXPECT_FALSE(tree.findNearest(radius, found, 0, 0, 0, nullptr, -1.0)); // search not enabled
    EXPECT_EQ(radius, 10.0);

    tree.setSearchEnabled(true);
    for (double bad : {0.0, -1.0, std::nan("")}) {
        double r = bad;
        EXPECT_FALSE(tree.findNearest(r, found, 0, 0, 0, nullptr, -1.0));
        // NaN is unequal to itself, so the unchanged NaN needs a test of its own.
        EXPECT_TRUE(r == bad || (std::isnan(r) && std::isnan(bad)));
    }
    // The distance is about 1.732, just over the limit, so the point must not be returned even
    // though it is the nearest.
    radius = 1.7; // nearest point is sqrt(3) away
    EXPECT_FALSE(tree.findNearest(radius, found, 0, 0, 0, nullptr, -1.0));
    EXPECT_EQ(radius, 1.7);
    radius = 100.0;
    ASSERT_TRUE(tree.findNearest(radius, found, 0, 0, 0, nullptr, -1.0));
    EXPECT_EQ(found, &a);
    EXPECT_DOUBLE_EQ(radius, std::sqrt(3.0));

    // The double-precision entries clear the search flag.
    tree.insertItem({3, 3, 3, 3, 3, 3}, &b);
    EXPECT_FALSE(tree.isSearchEnabled());
    // Enabled again so that the next check shows removeItem clearing the flag by itself.
    tree.setSearchEnabled(true);
    EXPECT_TRUE(tree.removeItem({3, 3, 3, 3, 3, 3}, &b));
    EXPECT_FALSE(tree.isSearchEnabled());
}

// Random boxes against a scan of all of them, after inserts and after the
// parallel bulk build.
class QxBoxTreeRandom : public ::testing::TestWithParam<bool> {};

TEST_P(QxBoxTreeRandom, QueriesMatchABruteForceScan) {
    const bool bulk = GetParam();
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(0.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 6.0f);
    const int n = 4000;
    std::vector<QxFloatBox> boxes;
    std::array<std::vector<float>, 6> columns;
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        QxFloatBox b;
        for (int a = 0; a < 3; ++a) {
            const float lo = pos(rng);
            b[3 + a] = lo;
            // One box in forty is 50 larger than its lower corner on each axis, giving 100 large
            // boxes that spread over many nodes among small ones. Items can reach x = 150 while
            // the root starts at 10, so the inserted tree also has to grow.
            b[a] = lo + (i % 40 == 0 ? 50.0f : size(rng));
        }
        boxes.push_back(b);
        for (int c = 0; c < 6; ++c) {
            columns[c].push_back(b[c]);
        }
        ids.push_back(i);
    }
    auto tree = std::make_unique<QxBoxTree<int>>(0, 0, 0, 10, 10, 10);
    if (bulk) {
        ASSERT_TRUE(tree->build(columns[0], columns[1], columns[2], columns[3], columns[4],
                                columns[5], ids));
    } else {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(tree->insert(boxes[i], i));
        }
    }
    ASSERT_EQ(tree->getCount(), n);

    for (int q = 0; q < 40; ++q) {
        QxFloatBox query;
        for (int a = 0; a < 3; ++a) {
            query[3 + a] = pos(rng);
            query[a] = query[3 + a] + size(rng) * 4;
        }
        for (int mode = 0; mode < 3; ++mode) {
            std::vector<int> expected;
            for (int i = 0; i < n; ++i) {
                // Mode 0 asks for items inside the query, mode 1 for items around it, and mode 2
                // for any contact.
                const bool hit = mode == 0   ? inside(boxes[i], query)
                                 : mode == 1 ? inside(query, boxes[i])
                                             : meets(boxes[i], query);
                if (hit) {
                    expected.push_back(i);
                }
            }
            std::vector<int> out;
            EXPECT_TRUE(tree->queryBox(out, query, mode));
            EXPECT_EQ(sorted(out), expected) << "query " << q << " mode " << mode;
        }

        std::array<float, 3> s{pos(rng), pos(rng), pos(rng)};
        std::array<float, 3> e{pos(rng), pos(rng), pos(rng)};
        // One query in five each is flat in x, runs along z only, or is at most 0.3 long per axis.
        // The first two reach the branch for axes without movement; the short ones make it
        // likelier that a box holds the whole segment, as mode 0 requires.
        if (q % 5 == 1) {
            e[0] = s[0]; // parallel to x = const
        } else if (q % 5 == 2) {
            e[0] = s[0];
            e[1] = s[1]; // parallel to z
        } else if (q % 5 == 3) {
            for (int a = 0; a < 3; ++a) {
                e[a] = s[a] + size(rng) * 0.05f;
            }
        }
        for (int mode : {0, 2}) {
            std::vector<int> expected;
            for (int i = 0; i < n; ++i) {
                if (segmentKey(boxes[i], s, e, mode)) {
                    expected.push_back(i);
                }
            }
            std::vector<int> out;
            // Unlike queryBox, the return value tells whether anything was found.
            EXPECT_EQ(tree->querySegment(out, s[0], s[1], s[2], e[0], e[1], e[2], mode),
                      !expected.empty());
            EXPECT_EQ(sorted(out), expected) << "segment " << q << " mode " << mode;
            // The keys are tested for order rather than the items themselves, so items with equal
            // keys may come in any order.
            std::vector<double> keys;
            for (int id : out) {
                keys.push_back(*segmentKey(boxes[id], s, e, mode));
            }
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        }
    }

    // Every third payload goes, 1334 of 4000. The query box covers all items, so a leftover link
    // or a wrongly dropped neighbour shows up in the comparison.
    for (int i = 0; i < n; i += 3) {
        ASSERT_TRUE(tree->removePayload(i, {}));
    }
    std::vector<int> out;
    tree->queryBox(out, {500, 500, 500, -500, -500, -500}, 2);
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) {
        if (i % 3 != 0) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(sorted(out), expected);
}

// findNearest with the early distance -1 must give the true nearest item,
// also where many items lie closer than 1 (the scale at which squaring -1
// would stop at the first of them).
TEST_P(QxBoxTreeRandom, FindNearestMatchesABruteForceScan) {
    const bool bulk = GetParam();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0.0, 10.0);
    const int n = 3000;
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(pos(rng), pos(rng), pos(rng));
    }
    std::vector<QxPointItem> items;
    // The payloads are addresses of elements in this vector. Without the reserve a later
    // emplace_back could move the items and leave the earlier pointers dangling.
    items.reserve(n);
    std::array<std::vector<float>, 6> columns;
    std::vector<QxPointItem*> payloads;
    for (int i = 0; i < n; ++i) {
        items.emplace_back(points.data(), i);
        // The boxes hold coordinates rounded to float while the points stay double. The exact
        // distances expected below therefore have to come from the points, not from the boxes.
        const float c[3] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                            static_cast<float>(points[i].z)};
        for (int a = 0; a < 3; ++a) {
            columns[a].push_back(c[a]);
            columns[3 + a].push_back(c[a]);
        }
        payloads.push_back(&items[i]);
    }
    QxBoxTree<QxPointItem*> tree(0, 0, 0, 10, 10, 10);
    if (bulk) {
        ASSERT_TRUE(tree.build(columns[0], columns[1], columns[2], columns[3], columns[4],
                               columns[5], payloads));
    } else {
        for (int i = 0; i < n; ++i) {
            tree.insert({columns[0][i], columns[1][i], columns[2][i], columns[3][i], columns[4][i],
                         columns[5][i]},
                        payloads[i]);
        }
    }
    tree.setSearchEnabled(true);

    const int queries = 400;
    std::vector<Qx3DPoint> at;
    std::vector<double> radii;
    for (int q = 0; q < queries; ++q) {
        // Positions run from -1 to 11, so some queries start outside the root.
        at.emplace_back(pos(rng) * 1.2 - 1.0, pos(rng) * 1.2 - 1.0, pos(rng) * 1.2 - 1.0);
        // Every fourth query has a short limit of 0.3, which may leave it without a result; the
        // others are unlimited.
        radii.push_back(q % 4 == 0 ? 0.3 : HUGE_VAL);
    }
    // The search only reads the tree, so the queries may run in parallel.
    std::vector<int> found(queries, -1);
    std::vector<double> distance(queries, 0.0);
    // Each call writes only element q of the two result vectors, so parallel calls share nothing
    // they change. Comparing waits until afterwards, on the calling thread.
    QxParallelFor::each(queries, true, [&](int q) {
        double r = radii[q];
        QxPointItem* item = nullptr;
        if (tree.findNearest(r, item, at[q].x, at[q].y, at[q].z, nullptr, -1.0)) {
            found[q] = item->index();
            distance[q] = r;
        }
    });
    for (int q = 0; q < queries; ++q) {
        int best = -1;
        // An unlimited radius squares to infinity. The comparison is strict, so a point exactly at
        // the limit is not a hit.
        double bestSq = radii[q] * radii[q];
        for (int i = 0; i < n; ++i) {
            const double d = (points[i] - at[q]).squaredLength();
            if (d < bestSq) {
                bestSq = d;
                best = i;
            }
        }
        EXPECT_EQ(found[q], best) << "query " << q;
        if (best >= 0) {
            EXPECT_DOUBLE_EQ(distance[q], std::sqrt(bestSq));
        }
    }

    // A positive early distance may stop at any item nearer than it.
    double r = HUGE_VAL;
    QxPointItem* item = nullptr;
    // Only the bound is tested, since the item returned need not be the nearest one.
    ASSERT_TRUE(tree.findNearest(r, item, 5.0, 5.0, 5.0, nullptr, 3.0));
    EXPECT_LT(r, 3.0);
}

INSTANTIATE_TEST_SUITE_P(InsertedAndBuilt, QxBoxTreeRandom, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Built" : "Inserted"; });

TEST(QxBoxTree, TreesLiveOnTheSpatialHeap) {
    std::unique_ptr<QxSpatialIndex<int>> index = std::make_unique<QxBoxTree<int>>(0, 0, 0, 1, 1, 1);
    for (int i = 0; i < 200; ++i) {
        // The x value takes ten different values, so twenty items share each box. No split can
        // separate equal boxes, so dividing nodes has to stop by some other rule than item count
        // alone.
        const float x = static_cast<float>(i % 10) / 10;
        ASSERT_TRUE(index->insert({x + 0.05f, x + 0.05f, 0.5f, x, x, 0.4f}, i));
    }
    std::vector<int> out;
    index->queryBox(out, {1, 1, 1, 0, 0, 0}, 0);
    EXPECT_EQ(out.size(), 200u);
    index.reset(); // deleted through the interface, back to the heap
}

} // namespace
