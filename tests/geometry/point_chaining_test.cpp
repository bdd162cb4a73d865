/*
 * Checks how scattered points are joined into chains. chainPoints links points within a search
 * radius into a graph in which a vertex has at most two edges, and extractChains then lists each
 * chain as indices into the point array, with a flag for closed loops. The two must be called in
 * this order on the same graph. Small cases compare whole chains, partly regardless of direction
 * and start and partly in the exact order, while the random clouds test only rules that must hold
 * for any input.
 */
#include "geometry/QxPointChaining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

// Entries k of both arrays belong together. A loop does not repeat its first index at the end: a
// closed square is {0, 1, 2, 3}.
struct Chains {
    std::vector<std::vector<int>> lists;
    std::vector<bool> closed;
};

// Runs both steps on a fresh graph. The radius parameter is a local copy that chainPoints
// overwrites when it is zero or negative; usedRadius hands the value actually used back to the
// test.
Chains chain(const std::vector<Qx3DPoint>& points, double radius, double* usedRadius = nullptr) {
    QxChainGraph graph;
    chainPoints(graph, points, radius);
    EXPECT_EQ(graph.searchRadius, radius);
    if (usedRadius) {
        *usedRadius = radius;
    }
    Chains c;
    extractChains(graph, c.lists, c.closed);
    return c;
}

// The chain read forwards or backwards, and for a loop from any start.
bool sameChain(const std::vector<int>& got, std::vector<int> want, bool loop) {
    // The first round tries the chain as given, the second reversed. A loop of 3 points thus has 6
    // accepted readings, an open chain only 2.
    for (int dir = 0; dir < 2; ++dir) {
        for (std::size_t shift = 0; shift < (loop ? want.size() : 1); ++shift) {
            std::vector<int> w = want;
            std::rotate(w.begin(), w.begin() + static_cast<long>(shift), w.end());
            if (got == w) {
                return true;
            }
        }
        std::reverse(want.begin(), want.end());
    }
    return false;
}

TEST(ChainPoints, SmallConfigurations) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        double radius;
        // Expected chains (any order of chains, any direction, any loop start).
        std::vector<std::vector<int>> chains;
        std::vector<bool> closed;
    };
    // The automatic radius closes the collinear points: it is 2.00005 there, so points 0 and 2
    // reach each other as well. For the square it is 1.00005, shorter than the diagonal of 1.41,
    // so the loop follows the sides.
    const Case cases[] = {
        {"collinear, radius 1.5", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.5, {{0, 1, 2}}, {false}},
        {"collinear, automatic radius",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         0.0,
         {{0, 1, 2}},
         {true}},
        {"collinear out of index order",
         {{2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}},
         1.5,
         {{1, 2, 0, 3}},
         {false}},
        {"square corners",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         0.0,
         {{0, 1, 2, 3}},
         {true}},
        {"far point",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {20, 0, 0}},
         1.5,
         {{0, 1, 2}, {3}},
         {false, false}},
        {"single point", {{4, 5, 6}}, -1.0, {{0}}, {false}},
        {"no points", {}, 1.0, {}, {}},
    };
    for (const Case& c : cases) {
        const Chains got = chain(c.points, c.radius);
        ASSERT_EQ(got.lists.size(), c.chains.size()) << c.name;
        ASSERT_EQ(got.closed.size(), got.lists.size()) << c.name;
        for (std::size_t k = 0; k < c.chains.size(); ++k) {
            // Any of the chains found may match, but its closed flag has to agree too, since
            // sameChain compares only indices.
            bool matched = false;
            for (std::size_t g = 0; g < got.lists.size() && !matched; ++g) {
                matched = got.closed[g] == c.closed[k] &&
                          sameChain(got.lists[g], c.chains[k], c.closed[k]);
            }
            EXPECT_TRUE(matched) << c.name << ": chain " << k;
        }
    }
}

// Vertices are prepended, so the listing starts its walk at the vertex of the
// last point; the loft takes this order as it comes.
TEST(ChainPoints, ChainsStartAtTheLastPointsVertex) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        double radius;
        std::vector<std::vector<int>> chains;
        std::vector<bool> closed;
    };
    const Case cases[] = {
        {"collinear, radius 1.5", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.5, {{2, 1, 0}}, {false}},
        {"collinear, automatic radius",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         0.0,
         {{2, 1, 0}},
         {true}},
        // The last point's vertex lies mid-chain: its first edge leads
        // forwards to point 1, its second backwards to point 0, and the chain
        // is listed from the backward end.
        {"last point in the middle", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, 1.5, {{0, 2, 1}}, {false}},
        // Lone points follow the chains.
        {"far point",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {20, 0, 0}},
         1.5,
         {{2, 1, 0}, {3}},
         {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chains got = chain(c.points, c.radius);
        // Compared directly and not through sameChain, so that a change of start, direction or
        // chain order fails here.
        EXPECT_EQ(got.lists, c.chains);
        EXPECT_EQ(got.closed, c.closed);
    }
}

TEST(ChainPoints, ExtractChainsAppendsToWhatTheCallerHolds) {
    QxChainGraph graph;
    double radius = 1.5;
    chainPoints(graph, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {20, 0, 0}}, radius);
    // The entry {42} and its flag are there before the call and must survive in front of the new
    // chains.
    std::vector<std::vector<int>> lists{{42}};
    std::vector<bool> closed{true};
    extractChains(graph, lists, closed);
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{{42}, {2, 1, 0}, {3}}));
    EXPECT_EQ(closed, (std::vector<bool>{true, false, false}));
}

TEST(ChainPoints, AutomaticRadiusIsTheLargestExtentPlusTolerance) {
    double used = 0.0;
    chain({{0, 0, 0}, {2, 0.5, 0}, {1, 3, 0.25}}, -1.0, &used);
    // The extents are 2, 3 and 0.25 along the axes; the largest one counts, not the diagonal of
    // the box, and 0.00005 is added.
    EXPECT_DOUBLE_EQ(used, 3.00005);
    chain({{0, 0, 0}, {1, 0, 0}}, 0.75, &used);
    EXPECT_EQ(used, 0.75); // a given radius is kept
}

// Cross-section centroids of a loft: points along a noisy curve in random
// order come back as one open chain in curve order.
TEST(ChainPoints, ScatteredCurvePointsComeBackInOrder) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    const int n = 40;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        // order[i] will be the place of point i along the curve.
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<Qx3DPoint> points(n);
    for (int i = 0; i < n; ++i) {
        const double t = order[i] * 0.5;
        points[i] = Qx3DPoint(t, std::sin(t * 0.3) * 2 + noise(rng), noise(rng));
    }
    // Neighbours are 0.5 apart in x, at most 0.4 in y and 0.1 in z, so under 0.65 in all. Points
    // two places apart already differ by 1.0 in x, so a radius of 0.9 links neighbours only.
    const Chains got = chain(points, 0.9);
    ASSERT_EQ(got.lists.size(), 1u);
    EXPECT_FALSE(got.closed[0]);
    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i) {
        // Inverts the shuffle: if point 5 has place 0, the expected chain begins with 5.
        expected[order[i]] = i;
    }
    EXPECT_TRUE(sameChain(got.lists[0], expected, false));
}

// Random clouds: every point lies on exactly one chain, a vertex's remaining
// edge sits in its first slot, and the edge count fits the chains.
TEST(ChainPoints, RandomCloudsGiveConsistentChains) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, 10.0);
    for (int run = 0; run < 20; ++run) {
        const int n = 5 + run * 7;
        std::vector<Qx3DPoint> points;
        for (int i = 0; i < n; ++i) {
            // Odd runs fill a cube, even runs stay in the plane z = 0.
            points.emplace_back(pos(rng), pos(rng), run % 2 ? pos(rng) : 0.0);
        }
        // Every third run uses the automatic radius, the others a fixed one from 1.1 to 2.9.
        const double radius = run % 3 == 0 ? 0.0 : 1.0 + run * 0.1;
        QxChainGraph graph;
        double r = radius;
        chainPoints(graph, points, r);
        ASSERT_EQ(graph.vertexCount, n);
        for (const QxChainVertex* v = graph.firstVertex; v; v = v->next) {
            // A vertex with no edge or with one in edgeA passes; an empty edgeA beside a filled
            // edgeB does not.
            EXPECT_FALSE(v->edgeA == nullptr && v->edgeB != nullptr) << "remaining edge first";
        }
        std::vector<std::vector<int>> lists;
        std::vector<bool> closed;
        extractChains(graph, lists, closed);
        // A multiset keeps duplicates, so a point listed on two chains shows up in the size and in
        // the counts below.
        std::multiset<int> seen;
        for (std::size_t k = 0; k < lists.size(); ++k) {
            seen.insert(lists[k].begin(), lists[k].end());
            // Two points cannot form a loop.
            EXPECT_TRUE(!closed[k] || lists[k].size() >= 3);
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(n)) << "run " << run;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(seen.count(i), 1u) << "run " << run << " point " << i;
        }
        // An open chain of m points has m - 1 edges and a loop has m, so edges plus chains equal
        // points plus loops. For three linked points and a lone one this is 2 + 2 = 4 + 0. Written
        // as sums, the unsigned values cannot drop below zero.
        EXPECT_EQ(static_cast<std::size_t>(graph.edgeCount) + lists.size(),
                  static_cast<std::size_t>(n) +
                      static_cast<std::size_t>(std::count(closed.begin(), closed.end(), true)));
    }
}

} // namespace
