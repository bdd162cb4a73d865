// The segment set that assembles polylines: shared vertices within the
// tolerance, refused zero-length segments and runs turned head to tail.

#include "figures/basic/QxSegmentSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// True when every segment of the set starts where the one before ended.
bool segmentSetRunsHeadToTail(const QxSegmentSet& set, const std::vector<int>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (set.getSegment(order[i - 1]).end != set.getSegment(order[i]).start)
            return false;
    }
    return true;
}

} // namespace

TEST(SegmentSetTest, EndsWithinTheToleranceShareAVertex) {
    QxSegmentSet set;
    ASSERT_TRUE(set.addSegment({0, 0, 0}, {1, 0, 0}));
    // 3e-5 away: the same vertex; 2e-4 away: a new one.
    ASSERT_TRUE(set.addSegment({1.00003, 0, 0}, {1, 1, 0}));
    ASSERT_TRUE(set.addSegment({1, 1.0002, 0}, {0, 0, 0.00004}));
    EXPECT_EQ(set.getVertexCount(), 4);
    EXPECT_EQ(set.getSegment(0).end, set.getSegment(1).start);
    EXPECT_NE(set.getSegment(1).end, set.getSegment(2).start);
    EXPECT_EQ(set.getSegment(2).end, set.getSegment(0).start);
}

TEST(SegmentSetTest, ZeroLengthSegmentsAreRefused) {
    QxSegmentSet set;
    EXPECT_FALSE(set.addSegment({1, 2, 3}, {1, 2, 3}));
    ASSERT_TRUE(set.addSegment({0, 0, 0}, {1, 0, 0}));
    // Both ends land on the vertex at the origin.
    EXPECT_FALSE(set.addSegment({0.00001, 0, 0}, {0, 0.00002, 0}));
    EXPECT_EQ(set.getSegmentCount(), 1);
}

TEST(SegmentSetTest, FarApartAndNegativeCoordinatesFindTheirVertices) {
    QxSegmentSet set;
    const std::vector<Qx3DPoint> points{{-5000.25, 1e6, -3}, {-0.0000001, 0, 0}, {7, -7, 7},
                                        {1e6, -1e6, 1e6}};
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        ASSERT_TRUE(set.addSegment(points[i], points[i + 1]));
    // Back through every point again in the other direction.
    for (std::size_t i = points.size() - 1; i > 0; --i)
        ASSERT_TRUE(set.addSegment(points[i], points[i - 1]));
    EXPECT_EQ(set.getVertexCount(), 4);
}

TEST(SegmentSetTest, OrientStrandsTurnsRunsAndStopsAtJunctions) {
    struct Case {
        const char* name;
        std::vector<std::pair<Qx3DPoint, Qx3DPoint>> segments;
        // Runs, each as segment indices in running order.
        std::vector<std::vector<int>> runs;
        // Segments that keep their direction.
        std::vector<int> kept;
    };
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(3, 0, 0), e(1, 1, 0), f(1, -1, 0);
    const std::vector<Case> cases{
        {"head to head", {{a, b}, {c, b}}, {{0, 1}}, {0}},
        {"tail to tail", {{b, a}, {b, c}}, {{1, 0}}, {0}},
        {"run behind its first segment", {{b, c}, {b, a}, {d, c}}, {{1, 0, 2}}, {0}},
        {"loop", {{a, b}, {e, b}, {e, a}}, {{0, 1, 2}}, {0}},
        {"junction of three", {{a, b}, {c, b}, {e, b}, {e, f}}, {{3, 2}}, {0, 1, 2}},
    };
    for (const Case& test : cases) {
        QxSegmentSet set;
        std::vector<QxSegmentSet::Segment> before;
        for (const auto& [from, to] : test.segments) {
            ASSERT_TRUE(set.addSegment(from, to)) << test.name;
            before.push_back(set.getSegment(set.getSegmentCount() - 1));
        }
        set.orientStrands();
        for (const std::vector<int>& run : test.runs)
            EXPECT_TRUE(segmentSetRunsHeadToTail(set, run)) << test.name;
        for (const int k : test.kept) {
            EXPECT_EQ(set.getSegment(k).start, before[static_cast<std::size_t>(k)].start)
                << test.name << " " << k;
        }
    }
}

TEST(SegmentSetTest, TwoSegmentLoopBetweenTheSameVerticesRunsRound) {
    QxSegmentSet set;
    ASSERT_TRUE(set.addSegment({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(set.addSegment({0, 0, 0}, {1, 0, 0}));
    set.orientStrands();
    EXPECT_TRUE(segmentSetRunsHeadToTail(set, {0, 1}));
    EXPECT_EQ(set.getSegment(1).end, set.getSegment(0).start);
}

namespace {

// A square grid of n x n cells with spacing h: every horizontal and vertical
// edge one segment, its far end moved by less than the tolerance.
QxSegmentSet segmentSetGrid(int n, double h) {
    QxSegmentSet set;
    const auto at = [h](int i, int j, bool moved) {
        return Qx3DPoint(i * h + (moved ? 3e-5 : 0.0), j * h - (moved ? 2e-5 : 0.0), 0.0);
    };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            if (i < n) {
                EXPECT_TRUE(set.addSegment(at(i, j, false), at(i + 1, j, true)));
            }
            if (j < n) {
                EXPECT_TRUE(set.addSegment(at(i, j, false), at(i, j + 1, true)));
            }
        }
    return set;
}

} // namespace

TEST(SegmentSetTest, ATinyModelSharesVerticesAsTheSameModelScaledUp) {
    // Spacing 1e-4 (a model 0.01 wide: far more vertices than its first grid
    // cells hold) against spacing 1e-2, both with ends moved by 3.6e-5.
    constexpr int n = 100;
    const QxSegmentSet tiny = segmentSetGrid(n, 1e-4);
    const QxSegmentSet large = segmentSetGrid(n, 1e-2);
    EXPECT_EQ(tiny.getVertexCount(), (n + 1) * (n + 1));
    ASSERT_EQ(tiny.getVertexCount(), large.getVertexCount());
    ASSERT_EQ(tiny.getSegmentCount(), large.getSegmentCount());
    EXPECT_EQ(tiny.getSegmentCount(), 2 * n * (n + 1));
    for (int s = 0; s < tiny.getSegmentCount(); ++s) {
        ASSERT_EQ(tiny.getSegment(s).start, large.getSegment(s).start) << s;
        ASSERT_EQ(tiny.getSegment(s).end, large.getSegment(s).end) << s;
    }
    // In the finest grid, ends 6e-5 apart stay apart and ends 4e-5 apart
    // share a vertex.
    QxSegmentSet set = segmentSetGrid(n, 1e-4);
    const int before = set.getVertexCount();
    EXPECT_TRUE(set.addSegment({0.005, 0.005, 0.001}, {0.005, 0.005 + 6e-5, 0.001}));
    EXPECT_EQ(set.getVertexCount(), before + 2);
    EXPECT_TRUE(set.addSegment({0.005 + 4e-5, 0.005, 0.001}, {0.005, 0.005 + 1e-4, 0.001}));
    EXPECT_EQ(set.getVertexCount(), before + 2);
}
