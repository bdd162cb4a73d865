/*
 * Checks a graph that joins segments at shared vertices: an added end snaps onto a vertex within
 * 5e-05 or makes a new one. Vertices list their segments and segments point to their two vertices;
 * closedness, chain orientation, neighbour queries and removal all depend on these links agreeing.
 * Each test builds its own graph, mostly through two small helpers that work in the plane z = 0,
 * and then compares counts, record addresses or geometry. Segment indices are positions that close
 * up after a removal. The last test turns to a point list and the index of its free ends.
 */
#include "figures/trimesh/QxSegmentGraph.h"

#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

Qx3DSegment seg(double ax, double ay, double bx, double by) {
    return Qx3DSegment(Qx3DPoint(ax, ay, 0.0), Qx3DPoint(bx, by, 0.0));
}

// The user value is handed over as the address of a parameter that dies with this call, yet tests
// read it back later, so the graph has to keep the value itself. The result is false for a refused
// segment.
bool add(QxSegmentGraph& g, const Qx3DSegment& s, std::int32_t value = 0) {
    return g.addSegment(s, &value);
}

// Every vertex with exactly two segments is entered by one and left by the other.
bool everyTwoSegmentVertexPassesThrough(const QxSegmentGraph& g) {
    for (const auto& v : g.getVertexRecords()) {
        // A free end has nothing to pass through to, and a branch has no single way on, so only
        // vertices with two segments are judged.
        if (v->segments.size() != 2) {
            continue;
        }
        const QxGraphSegment* a = v->segments[0];
        const QxGraphSegment* b = v->segments[1];
        // Vertices are compared by address: two ends meet only if they share the record, not
        // merely the position.
        const bool through = (a->endVertex == v.get() && b->startVertex == v.get()) ||
                             (a->startVertex == v.get() && b->endVertex == v.get());
        if (!through) {
            return false;
        }
    }
    return true;
}

TEST(SegmentGraph, ThreeSegmentsMeetingAtAPointShareOneVertex) {
    QxSegmentGraph g;
    ASSERT_TRUE(add(g, seg(0, 0, 1, 0), 1));
    ASSERT_TRUE(add(g, seg(0, 1, 0, 0), 2));
    // Within the tolerance of the shared point, from another direction.
    ASSERT_TRUE(add(g, seg(-1, -1, 0.00004, -0.00003), 3));
    EXPECT_EQ(g.getSegmentCount(), 3);
    // Six segment ends, three of them on the shared point, leave four vertices.
    EXPECT_EQ(g.getVertexCount(), 4);
    const QxGraphVertex* hub = g.getSegmentRecords()[0]->startVertex;
    ASSERT_EQ(hub->segments.size(), 3u);
    EXPECT_EQ(g.getSegmentRecords()[1]->endVertex, hub);
    EXPECT_EQ(g.getSegmentRecords()[2]->endVertex, hub);
    // The three free ends decide: open.
    EXPECT_FALSE(g.isClosed());

    std::vector<QxGraphSegmentRef> others;
    // End 0 is the start. The segment asked about is left out, and the others come in the order
    // they were added.
    ASSERT_TRUE(g.collectSegmentsAtEnd(others, g.getSegmentRef(0), 0));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].getElement(), g.getSegmentRecords()[1].get());
    EXPECT_EQ(others[1].getElement(), g.getSegmentRecords()[2].get());
    std::vector<QxGraphSegmentRef> all;
    ASSERT_TRUE(
        g.collectVertexSegments(all, QxGraphVertexRef(const_cast<QxGraphVertex*>(hub), &g)));
    EXPECT_EQ(all.size(), 3u);
    // Only ends 0 and 1 exist.
    EXPECT_FALSE(g.collectSegmentsAtEnd(others, g.getSegmentRef(0), 2));
    QxSegmentGraph foreign;
    EXPECT_FALSE(g.collectSegmentsAtEnd(others, QxGraphSegmentRef(), 0));
    add(foreign, seg(0, 0, 1, 1));
    // A valid reference of another graph is refused too, even though its segment starts at the
    // same position as the hub.
    EXPECT_FALSE(g.collectSegmentsAtEnd(others, foreign.getSegmentRef(0), 0));

    // Closing the three spokes into triangles leaves no free end.
    ASSERT_TRUE(add(g, seg(1, 0, 0, 1)));
    ASSERT_TRUE(add(g, seg(0, 1, -1, -1)));
    ASSERT_TRUE(add(g, seg(-1, -1, 1, 0)));
    EXPECT_EQ(g.getVertexCount(), 4);
    EXPECT_TRUE(g.isClosed());
}

TEST(SegmentGraph, OrientChainsReversesOneOfTwoSegmentsMeetingHeadToHead) {
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0));
    add(g, seg(2, 0, 1, 0)); // meets the first head to head
    ASSERT_EQ(g.getVertexCount(), 3);
    EXPECT_FALSE(everyTwoSegmentVertexPassesThrough(g));
    const QxTaggedSegment before0 = g.getSegment(0);
    const QxTaggedSegment before1 = g.getSegment(1);
    g.orientChains();
    EXPECT_TRUE(everyTwoSegmentVertexPassesThrough(g));
    // Either segment may be the one turned. Turning both would only change head to head into tail
    // to tail, so exactly one must differ from its earlier geometry.
    const bool firstReversed = !(g.getSegment(0).segment == before0.segment);
    const bool secondReversed = !(g.getSegment(1).segment == before1.segment);
    EXPECT_NE(firstReversed, secondReversed); // exactly one of them
}

TEST(SegmentGraph, OrientChainsFollowsTheConflictAlongAChainAndALoop) {
    // An open chain with alternating directions, a branch point and a loop.
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0));
    add(g, seg(2, 0, 1, 0));
    add(g, seg(2, 0, 3, 0));
    add(g, seg(4, 0, 3, 0));
    add(g, seg(4, 0, 5, 1)); // branch at (4, 0): three segments stay as they are
    add(g, seg(4, 0, 5, -1));
    add(g, seg(10, 0, 11, 0)); // loop of four, two of them reversed
    add(g, seg(11, 1, 11, 0));
    add(g, seg(11, 1, 10, 1));
    add(g, seg(10, 0, 10, 1));
    // Runs from the branch to a free end and so touches no vertex with two segments; nothing gives
    // a reason to turn it.
    const QxTaggedSegment branch = g.getSegment(4);
    // One turn moves the conflict along. If segment 1 is turned to run from 1 to 2, segment 2
    // already fits, and then segment 3 must turn as well. In the loop the last join has to agree
    // with the first.
    g.orientChains();
    EXPECT_TRUE(everyTwoSegmentVertexPassesThrough(g));
    EXPECT_TRUE(g.getSegment(4).segment == branch.segment);
}

TEST(SegmentGraph, EndsJoinByToleranceAndNeverOntoClearedContents) {
    QxSegmentGraph g;
    // Ends only 5e-08 apart count as equal, so the segment is refused and nothing is stored.
    EXPECT_FALSE(add(g, seg(1, 1, 1 + 5e-8, 1))); // equal ends
    EXPECT_EQ(g.getSegmentCount(), 0);
    add(g, seg(0, 0, 1, 0));
    add(g, seg(1.00004, 0, 2, 0)); // within 5e-05: joins
    add(g, seg(2.0002, 0, 3, 0));  // farther: a vertex of its own
    // The vertices are at x = 0, 1, 2, 2.0002 and 3; the end at 1.00004 went onto the one at 1.
    EXPECT_EQ(g.getVertexCount(), 5);
    g.clear();
    EXPECT_EQ(g.getVertexCount(), 0);
    double box[6];
    g.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // An empty box is inside out, its maximum below its minimum, so it cannot be mistaken for the
    // box of a single point.
    EXPECT_EQ(box[0], -emptyBoxValue);
    EXPECT_EQ(box[3], emptyBoxValue);
    add(g, seg(3, 0, 1, 0)); // both ends on places of the cleared contents
    // If the position index outlived clear(), these ends would be joined to vertices that no
    // longer exist.
    EXPECT_EQ(g.getVertexCount(), 2);
    EXPECT_EQ(g.getVertexRecords()[0]->segments.size(), 1u);
    EXPECT_EQ(g.getVertexRecords()[1]->segments.size(), 1u);
}

TEST(SegmentGraph, RemovalKeepsSharedVerticesAndDropsLoneOnes) {
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0), 10);
    add(g, seg(1, 0, 2, 0), 20);
    add(g, seg(2, 0, 3, 0), 30);
    ASSERT_EQ(g.getVertexCount(), 4);
    ASSERT_TRUE(g.removeSegmentAt(1));
    EXPECT_EQ(g.getSegmentCount(), 2);
    EXPECT_EQ(g.getVertexCount(), 4); // both ends were shared
    // Index 2 was valid until the removal; the last segment has moved down to 1.
    EXPECT_FALSE(g.removeSegmentAt(2));
    QxGraphSegmentRef ref = g.getSegmentRef(0);
    // Its vertex at x = 1 was shared only with the segment removed before, so now both ends go
    // with it. The reference is set to null, which makes the second removal fail instead of
    // reaching a deleted record.
    ASSERT_TRUE(g.removeSegment(ref));
    EXPECT_TRUE(ref.isNull());
    EXPECT_EQ(g.getVertexCount(), 2);
    EXPECT_FALSE(g.removeSegment(ref));
    // A new segment snaps onto the remaining end, not onto the deleted ones.
    add(g, seg(2, 0, 1, 0), 40);
    EXPECT_EQ(g.getVertexCount(), 3);
    // A refused range must remove nothing, or the call for both segments below could not succeed.
    EXPECT_FALSE(g.removeSegments(1, 3));
    EXPECT_FALSE(g.removeSegments(2, 1));
    ASSERT_TRUE(g.removeSegments(0, 2));
    EXPECT_EQ(g.getSegmentCount(), 0);
    EXPECT_EQ(g.getVertexCount(), 0);
    double box[6];
    g.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], -emptyBoxValue);
}

TEST(SegmentGraph, SegmentWithBothEndsOnOneVertexIsRemovedCleanly) {
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0));
    // Both ends lie within the tolerance of (1, 0) but differ by more than 1e-7.
    ASSERT_TRUE(
        g.addSegment(Qx3DSegment(Qx3DPoint(1.00002, 0, 0), Qx3DPoint(0.99998, 0, 0)), nullptr));
    EXPECT_EQ(g.getVertexCount(), 2);
    // The vertex at (1, 0) is named by both ends of this segment. Removal must clear both entries
    // and still keep the vertex for segment 0; a leftover entry would keep it alive after the next
    // removal too.
    ASSERT_TRUE(g.removeSegmentAt(1));
    EXPECT_EQ(g.getVertexCount(), 2);
    ASSERT_TRUE(g.removeSegmentAt(0));
    EXPECT_EQ(g.getVertexCount(), 0);
}

TEST(SegmentGraph, RemovalAfterTransformLeavesNoStaleIndexEntry) {
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0));
    Qx3DTMatrix m;
    makeTranslationMatrix(m, 5.0, 0.0, 0.0);
    // The vertices move, so the index that finds them by position has to move along. Otherwise the
    // removal would look under x = 5 and 6, miss the entries under 0 and 1, and the last add would
    // meet deleted vertices.
    ASSERT_TRUE(g.transform(m));
    Qx3DPoint p;
    ASSERT_TRUE(g.getVertex(p, 0));
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    ASSERT_TRUE(g.removeSegmentAt(0));
    // The old places no longer know the deleted vertices.
    add(g, seg(0, 0, 1, 0));
    EXPECT_EQ(g.getVertexCount(), 2);
}

TEST(SegmentGraph, AccessorsRefuseIndexesOutOfRange) {
    QxSegmentGraph g;
    add(g, seg(0, 0, 1, 0), -7);
    add(g, seg(5, 0, 6, 0), 300);
    // Two separate segments make more vertices than segments, so 2 and 3 are valid for a vertex
    // but not for a segment.
    ASSERT_EQ(g.getVertexCount(), 4);
    std::int32_t value = 0;
    EXPECT_TRUE(g.getSegmentUserValue(value, 1));
    EXPECT_EQ(value, 300);
    // Between the segment count and the vertex count.
    EXPECT_FALSE(g.getSegmentUserValue(value, 2));
    EXPECT_FALSE(g.getSegmentUserValue(value, 3));
    // Out of range yields a default value, with user value 0 and both ends at the origin, so a
    // caller cannot tell it from a real one by an error.
    const QxTaggedSegment none = g.getSegment(2);
    EXPECT_EQ(none.userValue, 0);
    EXPECT_EQ(none.segment.getEnd().x, 0.0);
    Qx3DSegment s;
    EXPECT_FALSE(g.getSegmentGeometry(s, 2));
    Qx3DPoint p;
    EXPECT_FALSE(g.getVertex(p, 4));
    EXPECT_TRUE(g.getVertexRef(4).isNull());
    EXPECT_TRUE(g.getSegmentRef(-1).isNull());

    std::vector<Qx3DSegment> segments;
    std::vector<std::int32_t> values;
    g.getSegments(segments, values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{-7, 300}));
    QxSegmentGraph copy;
    copy.assign(g);
    EXPECT_EQ(copy.getSegmentCount(), 2);
    EXPECT_EQ(copy.getSegment(0).userValue, -7);
    // The result counts the segments really added: the second has no length and is dropped, and
    // the 9 goes to the first, which becomes index 2 of the copy.
    EXPECT_EQ(copy.addSegments({seg(0, 0, 0, 1), seg(2, 2, 2, 2)}, {9}), 1);
    EXPECT_EQ(copy.getSegment(2).userValue, 9);
}

TEST(SegmentGraph, ReferencesAndRecords) {
    QxSegmentGraph g;
    add(g, seg(1, 2, 3, 4), 0x1234);
    add(g, seg(3, 4, 5, 6), -1);
    QxGraphSegmentRef r0 = g.getSegmentRef(0);
    const QxAttributedSegment a = r0.getAttributedSegment();
    EXPECT_EQ(a.attribute, 0x34); // the low 8 bits
    EXPECT_EQ(a.segment.getStart(), Qx3DPoint(1, 2, 0));
    EXPECT_EQ(a.segment.getEnd(), Qx3DPoint(3, 4, 0));
    // The attribute is one unsigned byte, so -1 reads as 0xFF.
    EXPECT_EQ(
        QxGraphSegmentRef(g.getSegmentRecords()[1].get(), &g).getAttributedSegment().attribute,
        0xFF);
    const QxAttributedSegment copied = a; // copies geometry and attribute
    EXPECT_EQ(copied.attribute, 0x34);
    EXPECT_EQ(copied.segment.getEnd(), a.segment.getEnd());

    QxGraphVertexRef end = r0.getEndVertexRef(1);
    EXPECT_EQ(end.getElement(), g.getSegmentRecords()[0]->endVertex);
    EXPECT_EQ(end.getGraph(), &g);
    EXPECT_EQ(end.getPosition(), Qx3DPoint(3, 4, 0));
    // Vertices are numbered as they are made: the start of the first segment is 0, its end 1.
    EXPECT_EQ(end.getIndex(), 1);
    EXPECT_TRUE(r0.getEndVertexRef(2).isNull());
    // Empty references answer with null or default values instead of following a null pointer.
    EXPECT_TRUE(QxGraphSegmentRef().getEndVertexRef(0).isNull());
    EXPECT_EQ(QxGraphSegmentRef().getAttributedSegment().attribute, 0);
    EXPECT_EQ(QxGraphVertexRef().getPosition(), Qx3DPoint());
    EXPECT_EQ(QxGraphSegmentRef(g.getSegmentRecords()[1].get(), &g).getIndex(), 1);

    QxGraphVertex record(0, 0, 0);
    // Takes over position and segment list alike. Vertex 1 joins both segments, so the copied list
    // holds two pointers into the graph, which still owns those records.
    record.assignRecord(*g.getVertexRecords()[1]);
    EXPECT_EQ(record, Qx3DPoint(3, 4, 0));
    EXPECT_EQ(record.segments, g.getVertexRecords()[1]->segments);
}

TEST(PointListEndVertexRefs, FreeEndsInIndexOrder) {
    QxPointList list;
    std::vector<QxPointListVertexRef> refs;
    list.getEndVertexRefs(refs);
    EXPECT_TRUE(refs.empty());
    list.setPoints({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(2, 0, 0)});
    list.addSegment(seg(5, 0, 6, 0), nullptr);
    list.getEndVertexRefs(refs);
    // The three-point line and the separate segment have two free ends each; the middle point is
    // not one.
    ASSERT_EQ(refs.size(), 4u);
    const auto& entries = list.getEndIndex().getEntries();
    auto it = entries.begin();
    for (auto& r : refs) {
        // The index stores each vertex's address as an integer, so the cast lets the references be
        // matched entry by entry, in index order.
        EXPECT_EQ(reinterpret_cast<QxPointIndexValue>(r.getElement()), it->value);
        EXPECT_EQ(r.getList(), &list);
        ++it;
    }
    EXPECT_EQ(refs[0].getPosition(), 0);
    EXPECT_EQ(refs[1].getPosition(), 2);
    // A loop has no free end.
    list.setPoints(
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0), Qx3DPoint(0, 0, 0)});
    // Emptied by hand, so the check sees only what this call puts in.
    refs.clear();
    list.getEndVertexRefs(refs);
    EXPECT_TRUE(refs.empty());
}

} // namespace
