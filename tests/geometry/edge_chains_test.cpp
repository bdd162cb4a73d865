/*
 * Fills point lists from segments or from a row of points and compares the chains that
 * collectEdgeChains finds with expected ones. expectChains does the comparison for both list types
 * and fixes the order of the chains as well as the order of vertices within each.
 */
#include "geometry/QxEdgeChains.h"
#include "geometry/QxPointList.h"
#include "geometry/QxPointList32.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A chain written as the x coordinates of its vertices (every test point has
// a distinct x) and whether it closes.
struct Expected {
    // A loop's first vertex is not repeated at the end; closed alone tells that the last one leads
    // back to it.
    std::vector<double> xs;
    bool closed;
};

template <typename List>
void expectChains(const List& list, const std::vector<Expected>& expected, const std::string& name) {
    std::vector<QxEdgeChain> chains(3); // replaced, not appended to
    collectEdgeChains(list, chains);
    // Stops here on a mismatch, because the loop below indexes expected by k.
    ASSERT_EQ(chains.size(), expected.size()) << name;
    for (std::size_t k = 0; k < chains.size(); ++k) {
        std::vector<double> xs;
        for (std::int32_t i : chains[k].vertices) {
            Qx3DPoint p;
            ASSERT_TRUE(list.getVertex(p, i)) << name << ": index " << i;
            xs.push_back(p.x);
        }
        // Exact comparison works because the coordinates are small whole numbers, which floating
        // point holds without rounding.
        EXPECT_EQ(xs, expected[k].xs) << name << ", chain " << k;
        EXPECT_EQ(chains[k].closed, expected[k].closed) << name << ", chain " << k;
    }
    // No vertex may keep a working value in scratch once the chains are collected.
    for (const auto& v : list.getVertexRecords()) {
        EXPECT_EQ(v->scratch, 0u) << name;
    }
}

using geometry_test::seg;

TEST(CollectEdgeChains, WalksOpenChainsThenLoopsAlongTheirSegments) {
    struct Case {
        std::string name;
        std::vector<Qx3DSegment> segments;
        std::vector<Expected> chains;
    };
    // In the last case the loop 10, 11, 12 is added first yet comes second, after the open chain.
    // That chain is joined only by the segment added last, from 21 to 22.
    const std::vector<Case> cases = {
        {"no segments", {}, {}},
        {"one segment", {seg(1, 0, 2, 0)}, {{{1, 2}, false}}},
        {"open chain added out of order",
         {seg(2, 0, 3, 1), seg(1, 0, 2, 0), seg(3, 1, 4, 0)},
         {{{1, 2, 3, 4}, false}}},
        {"loop added out of order",
         {seg(2, 0, 3, 1), seg(1, 1, 2, 0), seg(4, 2, 1, 1), seg(3, 1, 4, 2)},
         {{{2, 3, 4, 1}, true}}},
        {"two segments there and back make a loop",
         {seg(1, 0, 2, 0), seg(2, 0, 1, 0)},
         {{{1, 2}, true}}},
        {"open chains first, then loops, each from its first vertex",
         {seg(10, 0, 11, 1), seg(11, 1, 12, 0), seg(12, 0, 10, 0), seg(20, 5, 21, 5),
          seg(22, 5, 23, 6), seg(21, 5, 22, 5)},
         {{{20, 21, 22, 23}, false}, {{10, 11, 12}, true}}},
    };
    for (const Case& c : cases) {
        QxPointList list;
        for (const Qx3DSegment& s : c.segments) {
            ASSERT_TRUE(list.addSegment(s, nullptr)) << c.name;
        }
        expectChains(list, c.chains, c.name);
    }
}

TEST(CollectEdgeChains, FollowsThePointsOfSetPoints) {
    QxPointList32 open;
    ASSERT_TRUE(open.setPoints({{5, 0, 0}, {6, 1, 0}, {7, 0, 0}, {8, 1, 0}}));
    expectChains(open, {{{5, 6, 7, 8}, false}}, "open");

    // The last point repeats the first, so four points give a loop of three vertices.
    QxPointList closed;
    ASSERT_TRUE(closed.setPoints({{5, 0, 0}, {6, 1, 0}, {7, 0, 0}, {5, 0, 0}}));
    expectChains(closed, {{{5, 6, 7}, true}}, "closed");

    // A segment removed from the loop leaves one open chain, still in the
    // segments' direction.
    ASSERT_TRUE(closed.removeSegmentAt(0));
    // Without the segment from 5 to 6 the chain has to start at 6, although 5 was the first point
    // set.
    expectChains(closed, {{{6, 7, 5}, false}}, "opened");
}

} // namespace
