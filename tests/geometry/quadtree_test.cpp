#include "geometry/QxQuadTree.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

struct Rect {
    float maxX, maxY, minX, minY;
};

std::array<double, 4> quadtreeBoundsOf(const QxQuadTree<int>& tree) {
    std::array<double, 4> b{};
    tree.getBounds(b[0], b[1], b[2], b[3]);
    return b;
}

using geometry_test::sorted;

// Reference of the item test of querySegment: the sort key of an accepted
// rectangle, or nothing.
std::optional<double> quadtreeSegmentKey(const Rect& r, float x1, float y1, float x2, float y2, int mode) {
    const double tol = 0.00005;
    const double p[2] = {x1, y1};
    const double d[2] = {static_cast<double>(x2) - x1, static_cast<double>(y2) - y1};
    const double hi[2] = {r.maxX, r.maxY};
    const double lo[2] = {r.minX, r.minY};
    double te = -9999999999.0;
    double tx = 9999999999.0;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) <= tol) {
            if (p[i] < lo[i] - tol || p[i] > hi[i] + tol) {
                return std::nullopt;
            }
            continue;
        }
        const double a = (hi[i] - p[i]) / d[i];
        const double b = (lo[i] - p[i]) / d[i];
        te = std::max(te, std::min(a, b));
        tx = std::min(tx, std::max(a, b));
    }
    if (te - tol > tx) {
        return std::nullopt;
    }
    if (mode == 2) {
        if (tx >= -0.00005 && te <= 1.00005) {
            return te;
        }
        return std::nullopt;
    }
    if (tx > 0.99995 && te < tol) {
        const double cx = (static_cast<double>(r.maxX) + r.minX) / 2 - p[0];
        const double cy = (static_cast<double>(r.maxY) + r.minY) / 2 - p[1];
        const double hw = (static_cast<double>(r.maxX) - r.minX) / 2;
        const double hh = (static_cast<double>(r.maxY) - r.minY) / 2;
        return cx * cx + cy * cy - std::sqrt(hw * hw + hh * hh);
    }
    return std::nullopt;
}

bool acceptsRect(const Rect& item, const Rect& q, int mode) {
    switch (mode) {
    case 0:
        return item.maxX <= q.maxX && item.maxY <= q.maxY && item.minX >= q.minX &&
               item.minY >= q.minY;
    case 1:
        return item.maxX >= q.maxX && item.maxY >= q.maxY && item.minX <= q.minX &&
               item.minY <= q.minY;
    case 2:
        return !(item.maxX < q.minX || item.maxY < q.minY || item.minX > q.maxX ||
                 item.minY > q.maxY);
    default:
        return false;
    }
}

TEST(QxQuadTree, InsertOutsideDoublesTheRootTowardsTheItemAndKeepsOldContent) {
    struct Case {
        Rect item;
        std::array<double, 4> bounds;
    };
    const Case cases[] = {
        {{10.5f, 10.5f, 10.0f, 10.0f}, {16, 16, 0, 0}}, // up on both axes, four doublings
        {{-4.0f, 0.5f, -5.0f, 0.0f}, {1, 1, -7, -7}},   // down in x; y doubles downwards too
        {{3.0f, -2.0f, 0.5f, -2.5f}, {4, 1, 0, -3}},    // up in x, down in y
        {{1.0f, 1.0f, 0.0f, 0.0f}, {1, 1, 0, 0}},       // fits: no growth
    };
    for (const Case& c : cases) {
        QxQuadTree<int> tree(1.0f, 1.0f, 0.0f, 0.0f);
        ASSERT_TRUE(tree.insert(0.3f, 0.3f, 0.2f, 0.2f, 1));
        ASSERT_TRUE(tree.insert(c.item.maxX, c.item.maxY, c.item.minX, c.item.minY, 2));
        EXPECT_EQ(quadtreeBoundsOf(tree), c.bounds);
        std::vector<int> out;
        tree.query(out, 0.35f, 0.35f, 0.15f, 0.15f, 0);
        EXPECT_EQ(out, std::vector<int>{1});
        out.clear();
        tree.query(out, c.item.maxX, c.item.maxY, c.item.minX, c.item.minY, 1);
        EXPECT_EQ(out, std::vector<int>{2});
    }
}

TEST(QxQuadTree, FlatRootStillGrows) {
    // A root built from a single point has no extent; growing must still end.
    QxQuadTree<int> tree(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(tree.insert(5.0f, 5.0f, 4.0f, 4.0f, 1));
    const auto b = quadtreeBoundsOf(tree);
    EXPECT_GE(b[0], 5.0);
    EXPECT_GE(b[1], 5.0);
    std::vector<int> out;
    tree.query(out, 6, 6, 3, 3, 0);
    EXPECT_EQ(out, std::vector<int>{1});
}

TEST(QxQuadTree, InvertedRectanglesBeyondTheToleranceAreRefused) {
    struct Case {
        Rect r;
        bool accepted;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 0.5f}, true},     // a point
        {{0.5f, 0.5f, 0.5001f, 0.2f}, false}, // min x - max x = 0.0001
        {{0.5f, 0.5f, 0.2f, 0.5001f}, false}, // min y - max y = 0.0001
        {{0.5f, 0.5f, 0.50004f, 0.2f}, true}, // inverted by less than the tolerance
    };
    for (const Case& c : cases) {
        QxQuadTree<int> tree(1.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(tree.insert(c.r.maxX, c.r.maxY, c.r.minX, c.r.minY, 7), c.accepted);
        EXPECT_EQ(tree.getCount(), c.accepted ? 1 : 0);
    }
}

TEST(QxQuadTree, StraddlingRectangleIsReportedOnceAndQueryIgnoresUnknownModes) {
    QxQuadTree<int> tree(16.0f, 16.0f, 0.0f, 0.0f);
    // Enough small items to split the root and its children several times.
    int id = 0;
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            tree.insert(i + 0.6f, j + 0.6f, i + 0.4f, j + 0.4f, id++);
        }
    }
    ASSERT_TRUE(tree.insert(9.0f, 9.0f, 7.0f, 7.0f, 1000));
    std::vector<int> out;
    EXPECT_TRUE(tree.query(out, 16, 16, 0, 0, 2));
    EXPECT_EQ(std::count(out.begin(), out.end(), 1000), 1);
    EXPECT_EQ(out.size(), 257u);

    out.assign({-1});
    EXPECT_TRUE(tree.query(out, 16, 16, 0, 0, 3));
    EXPECT_EQ(out, std::vector<int>{-1}); // appended nothing, kept what was there
}

TEST(QxQuadTree, BuildReplacesContentAndRefusesBadArrays) {
    QxQuadTree<int> tree(1.0f, 1.0f, 0.0f, 0.0f);
    tree.insert(0.5f, 0.5f, 0.4f, 0.4f, 9);
    // Empty or unequal arrays leave the tree untouched.
    EXPECT_FALSE(tree.build({}, {}, {}, {}, {}));
    EXPECT_FALSE(tree.build({1, 2}, {1, 2}, {0, 1}, {0}, {1, 2}));
    EXPECT_EQ(tree.getCount(), 1);

    // Three items: a depth limit of 1, so a single leaf root over their box.
    ASSERT_TRUE(tree.build({2, 5, 3}, {2, 4, 7}, {1, 4, -1}, {1, 3, 6}, {10, 11, 12}));
    EXPECT_EQ(quadtreeBoundsOf(tree), (std::array<double, 4>{5, 7, -1, 1}));
    std::vector<int> all;
    tree.collectAll(all);
    EXPECT_EQ(all, (std::vector<int>{10, 11, 12}));
    std::vector<int> out;
    tree.query(out, 5, 7, -1, 1, 0);
    EXPECT_EQ(sorted(out), (std::vector<int>{10, 11, 12}));
}

TEST(QxQuadTree, RemovalAndClear) {
    QxQuadTree<int> tree(1.0f, 1.0f, 0.0f, 0.0f);
    tree.insert(0.2f, 0.2f, 0.1f, 0.1f, 1);
    tree.insert(0.6f, 0.6f, 0.5f, 0.5f, 2);
    tree.insert(0.9f, 0.9f, 0.8f, 0.8f, 1);
    tree.insert(8.0f, 8.0f, 7.0f, 7.0f, 3); // grows the root to (0, 0)-(8, 8)

    // An absent payload changes nothing.
    EXPECT_FALSE(tree.removeItem(42, 0, 0, 0, 0));
    EXPECT_EQ(tree.getCount(), 4);

    // Every item with the payload goes; the rectangle is not consulted.
    EXPECT_TRUE(tree.removeItem(1, 100, 100, 99, 99));
    std::vector<int> all;
    tree.collectAll(all);
    EXPECT_EQ(all, (std::vector<int>{2, 3}));

    EXPECT_FALSE(tree.removeRect(0.6f, 0.6f, 0.5f, 0.5001f)); // 1e-4 off
    EXPECT_TRUE(tree.removeRect(0.60003f, 0.6f, 0.5f, 0.50003f));
    tree.collectAll(all);
    EXPECT_EQ(all, std::vector<int>{3});
    std::vector<int> out;
    tree.query(out, 8, 8, 0, 0, 2);
    EXPECT_EQ(out, std::vector<int>{3});

    // A rectangle with a NaN side is stored somewhere; removing it must unlink
    // it everywhere (the sanitizers catch a dangling reference).
    const float nan = std::nanf("");
    ASSERT_TRUE(tree.insert(nan, 0.5f, 0.2f, 0.2f, 5));
    EXPECT_TRUE(tree.removeItem(5, 0, 0, 0, 0));
    out.clear();
    tree.query(out, 8, 8, 0, 0, 2);
    EXPECT_EQ(out, std::vector<int>{3});

    tree.clear();
    EXPECT_EQ(tree.getCount(), 0);
    EXPECT_EQ(quadtreeBoundsOf(tree), (std::array<double, 4>{8, 8, 0, 0}));
    out.clear();
    tree.query(out, 8, 8, 0, 0, 2);
    EXPECT_TRUE(out.empty());
}

TEST(QxQuadTree, QuerySegmentOrdersHitsAndRejectsBadModes) {
    QxQuadTree<int> tree(10.0f, 10.0f, 0.0f, 0.0f);
    tree.insert(9.0f, 2.0f, 1.0f, 0.0f, 0); // contains the segment
    tree.insert(6.0f, 1.5f, 5.0f, 0.5f, 1); // entered at t = 0.5
    tree.insert(3.5f, 1.5f, 2.5f, 0.5f, 2); // entered at t = 1/12
    tree.insert(8.0f, 9.0f, 7.0f, 8.0f, 3); // missed
    std::vector<int> out;
    EXPECT_FALSE(tree.querySegment(out, 2, 1, 8, 1, 1));
    EXPECT_FALSE(tree.querySegment(out, 20, 20, 30, 30, 2));   // misses the root
    EXPECT_FALSE(tree.querySegment(out, 7.5f, 5, 7.5f, 6, 2)); // meets no item
    EXPECT_TRUE(out.empty());

    EXPECT_TRUE(tree.querySegment(out, 2, 1, 8, 1, 2));
    EXPECT_EQ(out, (std::vector<int>{0, 2, 1}));
    out.clear();
    EXPECT_TRUE(tree.querySegment(out, 2, 1, 8, 1, 0));
    EXPECT_EQ(out, std::vector<int>{0});
}

TEST(QxQuadTree, SegmentHitWithinTheToleranceBeyondANodeBoundaryIsFound) {
    // The item starts just past the split line x = 5 and the segment stops
    // just short of it: a hit by the item test (entry 1.00002), linked only
    // in nodes that the segment enters within the same tolerance.
    for (bool bulk : {false, true}) {
        QxQuadTree<int> tree(0, 0, 10, 10);
        std::vector<float> ax, ay, ix, iy;
        std::vector<int> ids;
        auto add = [&](float maxX, float maxY, float minX, float minY, int id) {
            ax.push_back(maxX);
            ay.push_back(maxY);
            ix.push_back(minX);
            iy.push_back(minY);
            ids.push_back(id);
        };
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) {
                const float x = i * 1.25f + 0.3f;
                const float y = j * 1.25f + 0.3f;
                add(x + 0.1f, y + 0.1f, x, y, i * 8 + j);
            }
        }
        add(6, 2, 5.00001f, 1, 100);
        add(0, 0, 0, 0, 200); // corners fix the bulk root at (0, 0)-(10, 10)
        add(10, 10, 10, 10, 210);
        if (bulk) {
            ASSERT_TRUE(tree.build(ax, ay, ix, iy, ids));
        } else {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                tree.insert(ax[i], ay[i], ix[i], iy[i], ids[i]);
            }
        }
        std::vector<int> out;
        EXPECT_TRUE(tree.querySegment(out, 0, 1.5f, 4.9999f, 1.5f, 2));
        EXPECT_EQ(std::count(out.begin(), out.end(), 100), 1) << (bulk ? "built" : "inserted");
    }
}

// Random rectangles, queried against a scan of all of them, both after
// one-by-one inserts and after the bulk build.
class QxQuadTreeRandom : public ::testing::TestWithParam<bool> {};

TEST_P(QxQuadTreeRandom, QueriesMatchABruteForceScan) {
    const bool bulk = GetParam();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(0.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 4.0f);
    const int n = 4000;
    std::vector<Rect> rects;
    std::vector<float> ax, ay, ix, iy;
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        const float x = pos(rng);
        const float y = pos(rng);
        // Every 50th rectangle is large, so that some cover whole nodes.
        const float w = i % 50 == 0 ? 40.0f : size(rng);
        const float h = i % 50 == 0 ? 40.0f : size(rng);
        rects.push_back({x + w, y + h, x, y});
        ax.push_back(x + w);
        ay.push_back(y + h);
        ix.push_back(x);
        iy.push_back(y);
        ids.push_back(i);
    }
    QxQuadTree<int> tree(10.0f, 10.0f, 0.0f, 0.0f);
    if (bulk) {
        ASSERT_TRUE(tree.build(ax, ay, ix, iy, ids));
    } else {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(tree.insert(ax[i], ay[i], ix[i], iy[i], i));
        }
    }
    ASSERT_EQ(tree.getCount(), n);

    for (int q = 0; q < 60; ++q) {
        const float x = pos(rng);
        const float y = pos(rng);
        const Rect query{x + size(rng) * 5, y + size(rng) * 5, x, y};
        for (int mode = 0; mode < 3; ++mode) {
            std::vector<int> expected;
            for (int i = 0; i < n; ++i) {
                if (acceptsRect(rects[i], query, mode)) {
                    expected.push_back(i);
                }
            }
            std::vector<int> out;
            EXPECT_TRUE(tree.query(out, query.maxX, query.maxY, query.minX, query.minY, mode));
            EXPECT_EQ(sorted(out), expected) << "query " << q << " mode " << mode;
        }

        // Segments of every direction, including axis-parallel ones.
        float x1 = pos(rng);
        float y1 = pos(rng);
        float x2 = pos(rng);
        float y2 = pos(rng);
        if (q % 6 == 1) {
            x2 = x1;
        } else if (q % 6 == 2) {
            y2 = y1;
        } else if (q % 6 == 3) {
            x2 = x1 + size(rng) * 0.1f;
            y2 = y1 + size(rng) * 0.1f;
        }
        for (int mode : {0, 2}) {
            std::vector<std::pair<double, int>> expected;
            for (int i = 0; i < n; ++i) {
                if (auto key = quadtreeSegmentKey(rects[i], x1, y1, x2, y2, mode)) {
                    expected.emplace_back(*key, i);
                }
            }
            std::vector<int> out;
            EXPECT_EQ(tree.querySegment(out, x1, y1, x2, y2, mode), !expected.empty());
            std::vector<int> expectedIds;
            for (const auto& e : expected) {
                expectedIds.push_back(e.second);
            }
            EXPECT_EQ(sorted(out), sorted(expectedIds)) << "segment " << q << " mode " << mode;
            // Ascending keys along the result.
            std::vector<double> keys;
            for (int id : out) {
                keys.push_back(*quadtreeSegmentKey(rects[id], x1, y1, x2, y2, mode));
            }
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        }
    }

    // Removing a third of the items keeps every query consistent.
    for (int i = 0; i < n; i += 3) {
        ASSERT_TRUE(tree.removeItem(i, 0, 0, 0, 0));
    }
    std::vector<int> out;
    tree.query(out, 200, 200, -100, -100, 2);
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) {
        if (i % 3 != 0) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(sorted(out), expected);
    EXPECT_EQ(tree.getCount(), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(InsertedAndBuilt, QxQuadTreeRandom, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Built" : "Inserted"; });

TEST(QxQuadTree, PointerPayloads) {
    int a = 0;
    int b = 0;
    QxQuadTree<void*> tree(1.0f, 1.0f, 0.0f, 0.0f);
    tree.insert(0.5f, 0.5f, 0.0f, 0.0f, &a);
    tree.insert(1.0f, 1.0f, 0.6f, 0.6f, &b);
    std::vector<void*> out;
    tree.query(out, 0.7f, 0.7f, 0.65f, 0.65f, 1);
    EXPECT_EQ(out, std::vector<void*>{&b});
    EXPECT_TRUE(tree.removeItem(&a, 0, 0, 0, 0));
    EXPECT_EQ(tree.getCount(), 1);
}

} // namespace
