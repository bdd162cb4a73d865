/*
 * Runs one set of typed tests against QxPointList and QxPointList32, so both have to behave alike.
 * The tests build small lists from points or single segments and check that three things stay in
 * step: the segment records, the vertex records that link them, and the end index through which a
 * new segment finds a free end to join. The cases pin down the joining tolerance, what a refused
 * call leaves behind, how chains are collected, and which data stays at its old value when
 * vertices move.
 */
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxPointList.h"
#include "geometry/QxPointList32.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using geometry_test::seg;

// Casts to the list's own Attribute type so that one call serves both list types. The result is
// passed on so that a caller can tell a refused segment.
template <typename List> bool pointListAdd(List& list, const Qx3DSegment& s, int attribute = 0) {
    const typename List::Attribute a = static_cast<typename List::Attribute>(attribute);
    return list.addSegment(s, &a);
}

template <typename List> int indexEntries(const List& list) {
    return static_cast<int>(list.getEndIndex().getEntries().size());
}

// Every link is mutual and every free end the list knows of is a vertex here.
template <typename List> void pointListExpectConsistent(const List& list) {
    for (const auto& s : list.getSegmentRecords()) {
        // Both ends are dereferenced below, so a null one has to stop the helper here. ASSERT
        // leaves only this function; the calling test goes on.
        ASSERT_NE(s->startVertex, nullptr);
        ASSERT_NE(s->endVertex, nullptr);
        EXPECT_NE(s->startVertex, s->endVertex);
        for (const QxPointListVertex* v : {s->startVertex, s->endVertex}) {
            EXPECT_TRUE(v->seg1 == s.get() || v->seg2 == s.get());
        }
    }
    for (const QxPointIndexEntry& e : list.getEndIndex().getEntries()) {
        // An entry stores a vertex address as an integer. Comparing it with the addresses of the
        // live records finds an entry of a deleted vertex without dereferencing it.
        bool known = false;
        for (const auto& v : list.getVertexRecords()) {
            known = known || reinterpret_cast<QxPointIndexValue>(v.get()) == e.value;
        }
        EXPECT_TRUE(known);
    }
}

template <typename List> class PointListTest : public testing::Test {};
using ListTypes = testing::Types<QxPointList, QxPointList32>;
TYPED_TEST_SUITE(PointListTest, ListTypes);

TYPED_TEST(PointListTest, SetPointsBuildsOneChainOrLoop) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        bool ok;
        // For a refused call these numbers describe the segment added beforehand: one segment, two
        // vertices, two entries, open.
        int segments, vertices, entries;
        bool closed;
    };
    // In the third case the last point is 5e-8 off the first and counts as the same place, so four
    // points give three vertices, three segments and no free end.
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, true, 1, 2, 2, false},
        {"open polyline", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, true, 3, 4, 2, false},
        {"last equals first", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 5e-8}}, true, 3, 3, 0, true},
        {"loop of two vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true, 2, 2, 0, true},
        {"one point", {{0, 0, 0}}, false, 1, 2, 2, false},
        {"loop of one point", {{1, 1, 1}, {1, 1, 1}}, false, 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam list;
        ASSERT_TRUE(pointListAdd(list, seg(5, 5, 6, 6), 3)); // refused calls must keep it
        EXPECT_EQ(list.setPoints(c.points), c.ok);
        EXPECT_EQ(list.getSegmentCount(), c.segments);
        EXPECT_EQ(list.getVertexCount(), c.vertices);
        EXPECT_EQ(indexEntries(list), c.entries);
        EXPECT_EQ(list.isClosed(), c.closed);
        pointListExpectConsistent(list);
        if (!c.ok) {
            continue;
        }
        for (int i = 0; i < list.getVertexCount(); ++i) {
            const QxPointListVertex* v = list.getVertexRecord(i);
            EXPECT_EQ(v->x, c.points[i].x);
            // Only the two outer vertices of an open chain are free ends: they have one segment
            // and a null seg2. In a loop every vertex has two.
            const bool end = !c.closed && (i == 0 || i == list.getVertexCount() - 1);
            EXPECT_EQ(v->degree, end ? 1 : 2);
            EXPECT_EQ(v->seg2 == nullptr, end);
        }
        for (int i = 0; i < list.getSegmentCount(); ++i) {
            EXPECT_EQ(list.getSegment(i).attribute, 0);
        }
        // The box comes back as the maximum x, y, z followed by the minimum. The points span x
        // from 0 to 1; if the replaced segment still counted, the maximum would be 6.
        double b[6];
        list.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_EQ(b[0], 1.0);
        EXPECT_EQ(b[3], 0.0);
    }
}

TYPED_TEST(PointListTest, SegmentsJoinChainsHeadToTailOnly) {
    struct Case {
        const char* name;
        std::vector<Qx3DSegment> segments;
        int vertices, entries;
        bool closed;
    };
    // A segment joins where its start meets a chain's end or its end meets a chain's start, across
    // gaps of 2e-5 and 4e-5 here. Start on start, or end on end, leaves two vertices at one place:
    // four vertices and four entries for two segments.
    const Case cases[] = {
        {"continues at the chain's end", {seg(0, 0, 1, 0), seg(1, 2e-5, 2, 0)}, 3, 2, false},
        {"starts at the chain's start", {seg(0, 0, 1, 0), seg(0, 0, 0, 1)}, 4, 4, false},
        {"ends at the chain's end", {seg(0, 0, 1, 0), seg(2, 0, 1, 0)}, 4, 4, false},
        {"ends at the chain's start", {seg(1, 0, 2, 0), seg(0, 0, 1, 0)}, 3, 2, false},
        {"closes the chain", {seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 4e-5)}, 3, 0, true},
        {"links two chains", {seg(0, 0, 1, 0), seg(2, 0, 3, 0), seg(1, 0, 2, 0)}, 4, 2, false},
        {"zero length refused", {seg(0, 0, 5e-8, 0)}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam list;
        // Order matters, as a segment can only join what is already in the list. In the linking
        // case the third one meets the end at (1, 0) and the start at (2, 0), so it adds no
        // vertex.
        for (const Qx3DSegment& s : c.segments) {
            pointListAdd(list, s);
        }
        EXPECT_EQ(list.getVertexCount(), c.vertices);
        EXPECT_EQ(indexEntries(list), c.entries);
        EXPECT_EQ(list.isClosed(), c.closed);
        pointListExpectConsistent(list);
    }
}

// A free end lying next to a joined end leaves the index with it; the list
// still answers isClosed from its vertices.
TYPED_TEST(PointListTest, FreeEndNextToAJoinedEndLosesItsEntryButKeepsTheListOpen) {
    TypeParam list;
    pointListAdd(list, seg(0, 0, 1, 0));
    pointListAdd(list, seg(0, 1e-5, 1, 1e-5)); // a separate chain beside the first
    pointListAdd(list, seg(1, 0, 0, 1));       // joins at (1, 0): (1, 1e-5) goes too
    pointListAdd(list, seg(0, 1, 0, 0));       // closes the loop: (0, 1e-5) goes too
    // The first two segments bring two vertices each, the third adds (0, 1) and the last none:
    // five. Those at (0, 1e-5) and (1, 1e-5) still have one segment each, so an empty index does
    // not mean a closed list.
    EXPECT_EQ(indexEntries(list), 0);
    EXPECT_EQ(list.getVertexCount(), 5);
    EXPECT_FALSE(list.isClosed());
    // A later segment no longer snaps onto the chain's end.
    pointListAdd(list, seg(1, 1e-5, 2, 2));
    EXPECT_EQ(list.getVertexCount(), 7);
    pointListExpectConsistent(list);
}

TYPED_TEST(PointListTest, IsPlanarLooksForThePlaneBeyondTheFirstLine) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        bool planar;
    };
    // Collinear points fix no single plane and count as planar. With the third vertex on the first
    // line, (0, 1, 0) is the first to fix the plane z = 0, and (0, 0, 1) then lies 1 away from it.
    // The last two cases put a vertex 4e-5 and 6e-5 off the plane of the others, so the limit lies
    // between.
    const Case cases[] = {
        {"one segment", {{0, 0, 0}, {1, 2, 3}}, true},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {-2, -2, -2}}, true},
        {"tilted square", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, true},
        {"third vertex on the first line",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         false},
        {"within tolerance", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 4e-5}}, true},
        {"beyond tolerance", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 6e-5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam list;
        ASSERT_TRUE(list.setPoints(c.points));
        EXPECT_EQ(list.isPlanar(), c.planar);
    }
    EXPECT_TRUE(TypeParam().isPlanar());
}

TYPED_TEST(PointListTest, RemovingSegmentsSplitsChainsAndFreesEnds) {
    TypeParam list;
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The segments have positions 0 to 2. The range is half open: (1, 4) ends past the last
    // segment and (2, 1) runs backwards.
    EXPECT_FALSE(list.removeSegmentAt(3));
    EXPECT_FALSE(list.removeSegments(1, 4));
    EXPECT_FALSE(list.removeSegments(2, 1));
    EXPECT_TRUE(list.removeSegmentAt(1)); // the inner segment
    // Both vertices of the removed segment survive, since each still has its other segment, but
    // they become free ends: the entries rise from 2 to 4.
    EXPECT_EQ(list.getSegmentCount(), 2);
    EXPECT_EQ(list.getVertexCount(), 4);
    EXPECT_EQ(indexEntries(list), 4);
    pointListExpectConsistent(list);
    std::vector<std::vector<typename TypeParam::SegmentRef>> chains;
    list.collectChains(chains);
    EXPECT_EQ(chains.size(), 2u);

    EXPECT_TRUE(list.removeSegments(0, 2));
    EXPECT_EQ(list.getVertexCount(), 0);
    EXPECT_EQ(indexEntries(list), 0);
    double b[6];
    list.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_GT(b[3], b[0]); // empty again
}

// A moved vertex keeps its entry at the old place; deleting the vertex must
// still take that entry, or a later segment would snap onto a deleted record.
TYPED_TEST(PointListTest, DeletingAMovedFreeEndDropsItsEntry) {
    TypeParam list;
    list.setPoints({{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(list.setVertex(Qx3DPoint(9, 9, 9), 1));
    EXPECT_FALSE(list.setVertex(Qx3DPoint(), 2));
    EXPECT_TRUE(list.removeSegmentAt(0));
    EXPECT_EQ(indexEntries(list), 0);
    // Starts at the old place of the moved vertex, exactly where a leftover entry would be met.
    EXPECT_TRUE(pointListAdd(list, seg(1, 0, 2, 0)));
    EXPECT_EQ(list.getVertexCount(), 2);
    pointListExpectConsistent(list);
}

TYPED_TEST(PointListTest, CollectChainsGivesOpenChainsHeadFirstThenLoops) {
    TypeParam list;
    pointListAdd(list, seg(10, 0, 11, 0)); // 0: second half of chain Q
    pointListAdd(list, seg(0, 5, 1, 5));   // 1-3: a loop
    pointListAdd(list, seg(1, 5, 1, 6));
    pointListAdd(list, seg(1, 6, 0, 5));
    pointListAdd(list, seg(9, 0, 10, 0));  // 4: head of Q, joined at Q's start
    pointListAdd(list, seg(20, 0, 21, 0)); // 5: chain R
    // The first free end in the index is Q's tail, so Q is walked backwards.
    std::vector<std::vector<typename TypeParam::SegmentRef>> chains;
    // Joining at (10, 0) used up that free end, so the first entry left is (11, 0), the end of
    // segment 0. The chain must still come out head first, 4 before 0.
    list.collectChains(chains);
    std::vector<std::vector<int>> positions;
    for (auto& chain : chains) {
        positions.emplace_back();
        for (auto& ref : chain) {
            positions.back().push_back(ref.getPosition());
        }
    }
    EXPECT_EQ(positions, (std::vector<std::vector<int>>{{4, 0}, {5}, {1, 2, 3}}));
    for (const auto& s : list.getSegmentRecords()) {
        EXPECT_EQ(s->scratch, 0u);
    }
}

TYPED_TEST(PointListTest, ReferencesNameElementsOfTheirOwnList) {
    using SegmentRef = typename TypeParam::SegmentRef;
    using VertexRef = typename TypeParam::VertexRef;
    TypeParam list;
    TypeParam other;
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    other.setPoints({{0, 0, 0}, {1, 0, 0}});

    for (int bad : {-1, 2, 50}) {
        SegmentRef r = list.getSegmentRef(bad);
        EXPECT_TRUE(r.isNull());
        EXPECT_EQ(r.getPosition(), -1);
    }
    for (int bad : {-1, 3}) {
        EXPECT_TRUE(list.getVertexRef(bad).isNull());
    }

    // Walking with next visits every segment and ends on a null reference.
    std::vector<double> starts;
    // next has to reach null after the last segment, or this loop would not end.
    for (SegmentRef r = list.getSegmentRef(0); !r.isNull(); r.next()) {
        starts.push_back(r.getSegment().segment.getStart().x);
    }
    EXPECT_EQ(starts, (std::vector<double>{0, 1}));
    int vertices = 0;
    for (VertexRef r = list.getVertexRef(0); !r.isNull(); r.next()) {
        ++vertices;
    }
    EXPECT_EQ(vertices, 3);
    // An unlooked-up position is found by searching.
    SegmentRef second(list.getSegmentRecords()[1].get(), &list);
    EXPECT_EQ(second.getPosition(), 1);
    EXPECT_EQ(second.getVertexRef(1).getElement()->x, 2.0);
    EXPECT_TRUE(second.getVertexRef(2).isNull());

    SegmentRef adjacent;
    // The last argument picks the end to look across: 0 is the start, 1 the end, and 2 is refused.
    // Segment 0 shares its end with segment 1, while its start is free.
    EXPECT_TRUE(list.getAdjacentSegment(adjacent, list.getSegmentRef(0), 1));
    EXPECT_EQ(adjacent.getPosition(), 1);
    EXPECT_FALSE(list.getAdjacentSegment(adjacent, list.getSegmentRef(0), 0)); // free end
    EXPECT_FALSE(list.getAdjacentSegment(adjacent, list.getSegmentRef(0), 2));
    EXPECT_FALSE(list.getAdjacentSegment(adjacent, other.getSegmentRef(0), 1));

    SegmentRef a, b;
    int count = 0;
    EXPECT_TRUE(list.getVertexSegments(a, b, count, list.getVertexRef(1)));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(list.getVertexSegments(a, b, count, list.getVertexRef(0)));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(list.getVertexSegments(a, b, count, other.getVertexRef(0)));
    EXPECT_FALSE(list.getVertexSegments(a, b, count, VertexRef()));

    VertexRef start, end;
    EXPECT_TRUE(list.getSegmentEnds(start, end, list.getSegmentRef(1)));
    EXPECT_EQ(start.getElement()->x, 1.0);
    EXPECT_EQ(end.getElement()->x, 2.0);
    EXPECT_FALSE(list.getSegmentEnds(start, end, other.getSegmentRef(0)));

    // Position 0 is valid in both lists, so a removal that went by position alone would delete a
    // segment of the wrong list.
    SegmentRef foreign = other.getSegmentRef(0);
    EXPECT_FALSE(list.removeSegment(foreign));
    SegmentRef empty;
    EXPECT_FALSE(list.removeSegment(empty));
    SegmentRef doomed = list.getSegmentRef(1);
    EXPECT_TRUE(list.removeSegment(doomed));
    EXPECT_TRUE(doomed.isNull());
    EXPECT_EQ(list.getSegmentCount(), 1);
    EXPECT_EQ(other.getSegmentCount(), 1);
}

TYPED_TEST(PointListTest, AssignRebuildsTheSegmentsInOrder) {
    TypeParam source;
    pointListAdd(source, seg(0, 0, 1, 0), 7);
    pointListAdd(source, seg(1, 0, 1, 1), 9);
    pointListAdd(source, seg(5, 5, 6, 5), 11);
    TypeParam copy;
    copy.setPoints({{3, 3, 3}, {4, 4, 4}});
    copy.assign(source);
    // Self-assignment must keep the content; clearing the target before reading the source would
    // lose it.
    copy.assign(copy);
    ASSERT_EQ(copy.getSegmentCount(), 3);
    EXPECT_EQ(copy.getVertexCount(), source.getVertexCount());
    EXPECT_EQ(indexEntries(copy), indexEntries(source));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.getSegment(i).attribute, source.getSegment(i).attribute);
        EXPECT_EQ(copy.getSegment(i).segment.getEnd(), source.getSegment(i).segment.getEnd());
    }
    pointListExpectConsistent(copy);
}

// transform moves the vertices only; the stored box stays, the transformed
// box follows the vertices.
TYPED_TEST(PointListTest, TransformLeavesTheStoredBoxAndIndexAlone) {
    // Written row by row, with the shift of 2 along x in the fourth column.
    const double shift[16] = {1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Qx3DTMatrix m(shift);
    std::array<double, 6> b{};
    TypeParam empty;
    empty.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    EXPECT_GT(b[3], b[0]);

    TypeParam list;
    list.setPoints({{0, 0, 0}, {1, 2, 3}});
    EXPECT_TRUE(list.transform(m));
    list.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b, (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
    list.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    // The matrix is applied on top of the moved vertices: they are at x = 2 and 3, which gives 4
    // and 5.
    EXPECT_EQ(b, (std::array<double, 6>{5, 2, 3, 4, 0, 0}));
    // The free ends are still indexed at their old places.
    EXPECT_NE(list.getEndIndex().findFirstWithin(Qx3DPoint(0, 0, 0), 0.0), nullptr);
    // Has to follow transform to bring the stored box back in line with the vertices, here x from
    // 2 to 3.
    EXPECT_EQ(list.updateBoundingBox(), 2);
    list.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b, (std::array<double, 6>{3, 2, 3, 2, 0, 0}));
}

} // namespace
