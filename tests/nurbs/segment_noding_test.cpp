/*
 * Checks the crossing of two infinite lines and the noding of a planar segment graph, which splits
 * segments where they meet. Noding works in place on a point list and three parallel arrays, so
 * each test builds a graph, passes its members and compares what is left. Pieces of a split
 * segment carry the id -2, while an unsplit segment keeps its own. The cases also pin down when
 * close points are merged: only once some contact between segments was found.
 */
#include "nurbs/QxSegmentNoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Entry i of starts, ends and ids together describes one segment; starts and ends are indices into
// points, so the three arrays must stay equally long.
struct Graph {
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts, ends, ids;
};

// Segments as sorted (x0, y0, x1, y1, id) rows, for comparisons that do not
// depend on the order of points and segments.
std::multiset<std::tuple<double, double, double, double, int>> rows(const Graph& g) {
    // A multiset, because overlapping segments leave two identical pieces and both have to be
    // counted. The direction of a segment is kept: its start always comes first in the row.
    std::multiset<std::tuple<double, double, double, double, int>> out;
    for (std::size_t i = 0; i < g.starts.size(); ++i) {
        const Qx2DVector& a = g.points[g.starts[i]];
        const Qx2DVector& b = g.points[g.ends[i]];
        out.emplace(a.x, a.y, b.x, b.y, g.ids[i]);
    }
    return out;
}

Graph graph(std::vector<Qx2DVector> points, std::vector<std::pair<int, int>> segments) {
    Graph g;
    g.points = std::move(points);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        g.starts.push_back(segments[i].first);
        g.ends.push_back(segments[i].second);
        // The id is the input position, so a surviving id tells which segment was left whole and
        // cannot be confused with -2.
        g.ids.push_back(static_cast<std::int32_t>(i));
    }
    return g;
}

TEST(IntersectLines2DTest, CrossingParametersOrParallel) {
    double s = 7.0, t = 7.0;
    // The lines meet at (1, 0), a quarter of the way along both: 1 of 4 in x and 1 of 4 in y.
    ASSERT_TRUE(intersectLines2D({0, 0}, {4, 0}, {1, -1}, {1, 3}, s, t));
    EXPECT_DOUBLE_EQ(s, 0.25);
    EXPECT_DOUBLE_EQ(t, 0.25);
    // Beyond the segments the lines still cross.
    ASSERT_TRUE(intersectLines2D({0, 0}, {1, 1}, {3, 0}, {3, 1}, s, t));
    EXPECT_DOUBLE_EQ(s, 3.0);
    EXPECT_DOUBLE_EQ(t, 3.0);
    s = t = 7.0;
    // Parallel lines and, below, a line whose two points coincide have no single crossing; both
    // outputs must keep the 7 set before.
    EXPECT_FALSE(intersectLines2D({0, 0}, {1, 1}, {0, 1}, {2, 3}, s, t));
    EXPECT_FALSE(intersectLines2D({0, 0}, {0, 0}, {0, 1}, {2, 3}, s, t));
    EXPECT_EQ(s, 7.0);
    EXPECT_EQ(t, 7.0);
}

TEST(SegmentNodingTest, SplitsWhereSegmentsCrossTouchOrOverlap) {
    using Rows = std::multiset<std::tuple<double, double, double, double, int>>;
    struct Case {
        const char* name;
        Graph input;
        Rows expected;
        // Counts points after merging. A plain crossing adds one, 4 + 1 = 5, and two crossings on
        // one segment give 6 + 2 = 8. Where an existing end touches or overlaps the other segment,
        // that end is reused and the count stays 4.
        std::size_t pointCount;
    };
    const Case cases[] = {
        {"crossing in the interiors",
         graph({{0, 0}, {10, 10}, {0, 10}, {10, 0}}, {{0, 1}, {2, 3}}),
         {{0, 0, 5, 5, -2}, {5, 5, 10, 10, -2}, {0, 10, 5, 5, -2}, {5, 5, 10, 0, -2}},
         5},
        {"T junction: the touching segment is not split",
         graph({{0, 0}, {10, 0}, {5, 0}, {5, 5}}, {{0, 1}, {2, 3}}),
         {{0, 0, 5, 0, -2}, {5, 0, 10, 0, -2}, {5, 0, 5, 5, 1}},
         4},
        {"end 5e-5 short of another segment",
         graph({{0, 0}, {10, 0}, {5, 0.00005}, {5, 5}}, {{0, 1}, {2, 3}}),
         {{0, 0, 5, 0, -2}, {5, 0, 10, 0, -2}, {5, 0, 5, 5, 1}},
         4},
        {"collinear overlap",
         graph({{0, 0}, {10, 0}, {5, 0}, {15, 0}}, {{0, 1}, {2, 3}}),
         {{0, 0, 5, 0, -2}, {5, 0, 10, 0, -2}, {5, 0, 10, 0, -2}, {10, 0, 15, 0, -2}},
         4},
        {"several crossings on one segment",
         graph({{0, 0}, {10, 0}, {2, -1}, {2, 1}, {7, 1}, {7, -1}}, {{0, 1}, {2, 3}, {4, 5}}),
         {{0, 0, 2, 0, -2},
          {2, 0, 7, 0, -2},
          {7, 0, 10, 0, -2},
          {2, -1, 2, 0, -2},
          {2, 0, 2, 1, -2},
          {7, 1, 7, 0, -2},
          {7, 0, 7, -1, -2}},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and noding changes its arguments, so each case works on a copy.
        Graph g = c.input;
        nodePlanarSegments(g.points, g.starts, g.ends, g.ids);
        EXPECT_EQ(g.points.size(), c.pointCount);
        const Rows got = rows(g);
        // Has to be fatal, since the loop advances both iterators but tests only one for its end.
        ASSERT_EQ(got.size(), c.expected.size());
        auto e = c.expected.begin();
        for (auto r = got.begin(); r != got.end(); ++r, ++e) {
            EXPECT_NEAR(std::get<0>(*r), std::get<0>(*e), 1e-9);
            // The y tolerance is wider than that for x because in the case with the 5e-5 gap the
            // shared point may keep its small offset in y.
            EXPECT_NEAR(std::get<1>(*r), std::get<1>(*e), 1e-4);
            EXPECT_NEAR(std::get<2>(*r), std::get<2>(*e), 1e-9);
            EXPECT_NEAR(std::get<3>(*r), std::get<3>(*e), 1e-4);
            EXPECT_EQ(std::get<4>(*r), std::get<4>(*e));
        }
    }
}

TEST(SegmentNodingTest, WithoutAnyContactNothingChangesAndNothingIsMerged) {
    // A square loop plus two free points 0.005 apart, which a merge pass would join.
    const Graph input = graph({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {50, 50}, {50.005, 50}},
                              {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    Graph g = input;
    nodePlanarSegments(g.points, g.starts, g.ends, g.ids);
    ASSERT_EQ(g.points.size(), input.points.size());
    for (std::size_t i = 0; i < g.points.size(); ++i) {
        // Exact comparison: without a contact the coordinates must not even be rounded.
        EXPECT_EQ(g.points[i].x, input.points[i].x);
        EXPECT_EQ(g.points[i].y, input.points[i].y);
    }
    EXPECT_EQ(g.starts, input.starts);
    EXPECT_EQ(g.ends, input.ends);
    EXPECT_EQ(g.ids, input.ids);
}

TEST(SegmentNodingTest, SplitValuesNearTheEndsAddNoPointsButStillMerge) {
    // Segment 1 crosses segment 0 within 1e-6 of segment 0's end, so no piece
    // is cut; the merge pass still runs and joins the two close free points.
    const Graph input = graph(
        {{0, 0}, {10, 0}, {9.999995, -1}, {9.999995, 1}, {50, 50}, {50.005, 50}}, {{0, 1}, {2, 3}});
    Graph g = input;
    nodePlanarSegments(g.points, g.starts, g.ends, g.ids);
    // Segment 1 is split at its middle, next to segment 0's end, into which
    // the new point merges; segment 0 keeps its ends.
    EXPECT_EQ(g.points.size(), 5u);
    ASSERT_EQ(g.starts.size(), 3u);
    EXPECT_EQ(g.ids[0], 0);
    EXPECT_EQ(g.points[g.starts[0]].x, 0.0);
    // Exactly 10, so the merge keeps the existing end and does not average it with the new point
    // at 9.999995.
    EXPECT_EQ(g.points[g.ends[0]].x, 10.0);
    EXPECT_EQ(g.ids[1], -2);
    EXPECT_EQ(g.ids[2], -2);
    // Indices are compared, not coordinates: both halves of segment 1 must refer to the very point
    // that ends segment 0, or the graph would not be connected there.
    EXPECT_EQ(g.ends[1], g.ends[0]);
    EXPECT_EQ(g.starts[2], g.ends[0]);
}

} // namespace
