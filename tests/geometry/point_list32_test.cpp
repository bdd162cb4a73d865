/*
 * Checks QxPointIndex cube queries and QxPointList32, a list of segments that share a vertex where
 * one ends and the next begins. Segments are added one at a time, and a new start or end within
 * the tolerance of a free opposite end takes over that vertex, so vertex counts, degrees and links
 * depend on the order of adding. The tests compare hand-worked counts with the stored records. The
 * last two check that 32-bit attributes come through adding, copying, removing and editing
 * unchanged.
 */
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxPointIndex.h"
#include "geometry/QxPointList32.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using geometry_test::seg;

// Passes the address of a parameter that is gone on return, so the list has to copy the id during
// the call.
bool add(QxPointList32& list, const Qx3DSegment& s, std::int32_t id) {
    return list.addSegment(s, &id);
}

// ---- point index -------------------------------------------------------------

TEST(PointIndexTest, CubeBoundsAreInclusiveOnEveryAxis) {
    QxPointIndex index;
    index.insert(0.0, 0.0, 0.0, 1);
    index.insert(5.0, 0.0, 0.0, 2); // spreads x so that x is the scan axis
    struct Case {
        Qx3DPoint query;
        bool found;
    };
    // 0.25 is exact in a double, so the bound falls exactly on the stored 0, and d * 1.0001 misses
    // it by 2.5e-5.
    const double d = 0.25;
    const Case cases[] = {
        {{d, 0.0, 0.0}, true},
        {{0.0, -d, 0.0}, true},
        {{0.0, 0.0, d}, true},
        {{d, d, -d}, true},
        {{d * 1.0001, 0.0, 0.0}, false},
        {{0.0, d * 1.0001, 0.0}, false},
        {{0.0, 0.0, -d * 1.0001}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.query.x << ' ' << c.query.y << ' ' << c.query.z);
        const QxPointIndexEntry* e = index.findFirstWithin(c.query, d);
        EXPECT_EQ(e != nullptr, c.found);
        if (e != nullptr) {
            EXPECT_EQ(e->value, 1);
        }
    }
    std::vector<QxPointIndexValue> all;
    EXPECT_FALSE(QxPointIndex().findAllWithin(Qx3DPoint(), 1.0, all));
    EXPECT_TRUE(all.empty());
}

TEST(PointIndexTest, QueriesFollowTheAxisOfLargestSpread) {
    // Points spread along y; within the query cube their y order is the
    // reverse of their insertion order, and the x order differs from both.
    QxPointIndex index;
    index.insert(0.02, 0.3, 0.0, 10);
    index.insert(0.00, 0.2, 0.0, 11);
    index.insert(0.01, 0.1, 0.0, 12);
    index.insert(0.00, 9.0, 0.0, 13);
    std::vector<QxPointIndexValue> out;
    EXPECT_TRUE(index.findAllWithin(Qx3DPoint(0.0, 0.2, 0.0), 0.1, out));
    // The entry at y = 9 makes the spread 8.9 in y against 0.02 in x, so y is scanned. Entries 12,
    // 11 and 10 lie at y = 0.1, 0.2 and 0.3; x order would have returned 11, 12, 10.
    EXPECT_EQ(out, (std::vector<QxPointIndexValue>{12, 11, 10}));
    ASSERT_NE(index.findFirstWithin(Qx3DPoint(0.0, 0.2, 0.0), 0.1), nullptr);
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(0.0, 0.2, 0.0), 0.1)->value, 12);
}

TEST(PointIndexTest, RemoveAllWithinErasesEveryEntryInTheCubeOnly) {
    QxPointIndex index;
    index.insert(1.0, 1.0, 1.0, 1);
    index.insert(1.0, 1.0, 1.0, 2); // equal points are separate entries
    index.insert(1.00004, 1.0, 1.0, 3);
    index.insert(1.001, 1.0, 1.0, 4);
    EXPECT_TRUE(removeAllWithin(index, Qx3DPoint(1.0, 1.0, 1.0), geometricTolerance));
    // A second pass finds nothing, which shows that the first took all three entries in the cube.
    EXPECT_FALSE(removeAllWithin(index, Qx3DPoint(1.0, 1.0, 1.0), geometricTolerance));
    std::vector<QxPointIndexValue> left;
    index.findAllWithin(Qx3DPoint(1.0, 1.0, 1.0), 1.0, left);
    EXPECT_EQ(left, (std::vector<QxPointIndexValue>{4}));
    // Null is accepted and reported as nothing erased, so the result of a failed lookup can be
    // passed straight in.
    EXPECT_FALSE(index.erase(nullptr));
    EXPECT_TRUE(index.erase(index.findFirstWithin(Qx3DPoint(1.001, 1.0, 1.0), 0.0)));
    EXPECT_EQ(index.findFirstWithin(Qx3DPoint(1.0, 1.0, 1.0), 1.0), nullptr);
}

// ---- point list --------------------------------------------------------------

TEST(PointList32Test, RefusesSegmentsWhoseEndsAreEqual) {
    QxPointList32 list;
    const std::int32_t id = 7;
    // The ends are 5e-8 apart, and 2e-7 is accepted below, so the threshold lies between. A
    // refused segment must leave no trace: no vertex, no record and a box that is still empty.
    EXPECT_FALSE(list.addSegment(seg(1.0, 1.0, 1.0 + 5e-8, 1.0), &id));
    EXPECT_EQ(list.getSegmentCount(), 0);
    EXPECT_EQ(list.getVertexCount(), 0);
    double box[6];
    list.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // An empty box is inverted, with its maximum at the negative limit and its minimum at the
    // positive one, which lets the first point replace both.
    EXPECT_EQ(box[0], -emptyBoxValue);
    EXPECT_EQ(box[3], emptyBoxValue);
    // Just above the equality threshold the segment is taken.
    EXPECT_TRUE(list.addSegment(seg(1.0, 1.0, 1.0 + 2e-7, 1.0), nullptr));
    EXPECT_EQ(list.getSegmentRecords()[0]->attribute, 0);
}

TEST(PointList32Test, ConsecutiveSegmentsChainAndCloseIntoALoop) {
    QxPointList32 list;
    // A square drawn head to tail with small gaps inside the tolerance.
    ASSERT_TRUE(add(list, seg(0, 0, 1, 0), 0));
    ASSERT_TRUE(add(list, seg(1.00003, 0, 1, 1), 1));
    ASSERT_TRUE(add(list, seg(1, 1, 0, 1), 2));
    EXPECT_EQ(list.getVertexCount(), 4);
    ASSERT_TRUE(add(list, seg(0, 1, 0, 0.00002), 3));
    // Still four: the last segment's start joins the previous end and its end joins the very first
    // vertex, which closes the loop.
    ASSERT_EQ(list.getVertexCount(), 4);
    ASSERT_EQ(list.getSegmentCount(), 4);
    const auto& segs = list.getSegmentRecords();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QxPointListSegment32& s = *segs[k];
        // The index wraps, so segment 3 is checked against segment 0.
        const QxPointListSegment32& next = *segs[(k + 1) % 4];
        EXPECT_EQ(s.attribute, k);
        EXPECT_EQ(s.endVertex, next.startVertex);
        const QxPointListVertex* v = s.endVertex;
        EXPECT_EQ(v->degree, 2);
        // The shared vertex has to link to both neighbours; which slot holds which is left open.
        EXPECT_EQ(v->seg1 == &s || v->seg2 == &s, true);
        EXPECT_EQ(v->seg1 == &next || v->seg2 == &next, true);
    }
    // The joined vertex keeps its own position, not the snapped end's.
    EXPECT_EQ(list.getVertexRecord(1)->x, 1.0);
    double box[6];
    list.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The box grows by the ends as given, so it reaches 1.00003 although the joined vertex stays
    // at 1.0.
    EXPECT_DOUBLE_EQ(box[0], 1.00003);
    EXPECT_DOUBLE_EQ(box[1], 1.0);
    EXPECT_DOUBLE_EQ(box[3], 0.0);
}

TEST(PointList32Test, EndsJoinOnlyHeadToTail) {
    struct Case {
        const char* name;
        Qx3DSegment second;
        int vertices;   // after adding the second segment to (0,0)->(1,0)
        bool sharesEnd; // the first segment's end vertex is the second's start
    };
    // The first segment makes two vertices; the second adds two, or one if it joins. A segment
    // that ends where the first starts joins too, but on the other side, hence 3 vertices with
    // sharesEnd false.
    const Case cases[] = {
        {"continues at the end", seg(1, 0, 2, 0), 3, true},
        {"starts at the start", seg(0, 0, 0, 1), 4, false},
        {"ends at the end", seg(2, 0, 1, 0), 4, false},
        {"ends at the start", seg(-1, 0, 0, 0), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxPointList32 list;
        ASSERT_TRUE(add(list, seg(0, 0, 1, 0), 0));
        ASSERT_TRUE(add(list, c.second, 1));
        EXPECT_EQ(list.getVertexCount(), c.vertices);
        const auto& segs = list.getSegmentRecords();
        EXPECT_EQ(segs[0]->endVertex == segs[1]->startVertex, c.sharesEnd);
        for (const auto& v : list.getVertexRecords()) {
            EXPECT_EQ(v->degree, v->seg2 != nullptr ? 2 : 1);
        }
    }
}

TEST(PointList32Test, JoiningAnEndDropsOtherFreeEndsAtThatPlace) {
    QxPointList32 list;
    // Two chains ending at (1, 0), 3e-5 apart.
    ASSERT_TRUE(add(list, seg(0, 0, 1, 0), 0));
    // Both chains finish here with a segment's end, so the two do not join although they are
    // within the tolerance.
    ASSERT_TRUE(add(list, seg(0, 1, 1.00003, 0), 1));
    ASSERT_EQ(list.getVertexCount(), 4);
    // Continues the first chain found there; the other end leaves the index.
    ASSERT_TRUE(add(list, seg(1, 0, 2, 0), 2));
    ASSERT_EQ(list.getVertexCount(), 5);
    // A later segment from that place starts a vertex of its own.
    ASSERT_TRUE(add(list, seg(1.00003, 0, 3, 3), 3));
    // Two new vertices on top of five. Had the second chain's end still been open to joining, the
    // count would be 6.
    EXPECT_EQ(list.getVertexCount(), 7);
    const auto& segs = list.getSegmentRecords();
    EXPECT_EQ(segs[1]->endVertex->seg2, nullptr);
    EXPECT_NE(segs[3]->startVertex, segs[1]->endVertex);
}

TEST(PointList32Test, WideAttributesSurviveUnchanged) {
    QxPointList32 list;
    // Narrowed to an unsigned byte, 256 would come back as 0 and -2 as 254.
    const std::int32_t ids[] = {-2, 256, 70000, INT32_MIN, INT32_MAX};
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(add(list, seg(k, 0, k + 1, 0), ids[k]));
    }
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(list.getSegmentRecords()[k]->attribute, ids[k]);
    }
    EXPECT_EQ(list.getVertexCount(), 6);
}

// Attributes outside 0..255 pass through every operation of the wide list.
TEST(PointList32Test, AttributesOutsideAByteSurviveEveryOperation) {
    using Operation = void (*)(QxPointList32&);
    struct Case {
        const char* name;
        Operation apply;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"as added", [](QxPointList32&) {}, {300, -5, 300}},
        {"assign",
         [](QxPointList32& l) {
             QxPointList32 copy;
             copy.assign(l);
             l.assign(copy);
         },
         {300, -5, 300}},
        {"remove the first segment", [](QxPointList32& l) { l.removeSegmentAt(0); }, {-5, 300}},
        {"remove by reference",
         [](QxPointList32& l) {
             QxPointListSegmentRef32 r = l.getSegmentRef(1);
             l.removeSegment(r);
         },
         {300, 300}},
        {"transform and move a vertex",
         [](QxPointList32& l) {
             const double shift[16] = {1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             l.transform(Qx3DTMatrix(shift));
             l.setVertex(Qx3DPoint(7, 7, 7), 0);
         },
         {300, -5, 300}},
        {"set an attribute",
         [](QxPointList32& l) {
             const std::int32_t v = -70000;
             l.setSegmentAttribute(&v, 1);
         },
         {300, -70000, 300}},
        {"add segments",
         [](QxPointList32& l) { l.addSegments({seg(5, 5, 6, 6)}, {-5}); },
         {300, -5, 300, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A closed triangle, rebuilt for each case. In an unsigned byte 300 would become 44 and -5
        // would become 251.
        QxPointList32 list;
        ASSERT_TRUE(add(list, seg(0, 0, 1, 0), 300));
        ASSERT_TRUE(add(list, seg(1, 0, 1, 1), -5));
        ASSERT_TRUE(add(list, seg(1, 1, 0, 0), 300));
        c.apply(list);
        std::vector<Qx3DSegment> segments;
        std::vector<std::int32_t> attributes;
        list.getSegments(segments, attributes);
        EXPECT_EQ(attributes, c.expected);
        // Fatal, because the loop below indexes expected by the list's own count.
        ASSERT_EQ(list.getSegmentCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < list.getSegmentCount(); ++i) {
            // 0 is not among the expected values, so a read that left a untouched would show.
            std::int32_t a = 0;
            EXPECT_TRUE(list.getSegmentAttribute(a, i));
            EXPECT_EQ(a, c.expected[i]);
            EXPECT_EQ(list.getSegment(i).attribute, c.expected[i]);
            EXPECT_EQ(list.getSegmentRef(i).getAttribute(), c.expected[i]);
            EXPECT_EQ(list.getSegmentRef(i).getSegment().attribute, c.expected[i]);
        }
        std::vector<std::vector<QxPointListSegmentRef32>> chains;
        list.collectChains(chains);
        // Chains are checked for their values, not for the order of their segments.
        for (const auto& chain : chains) {
            for (const auto& r : chain) {
                EXPECT_TRUE(r.getAttribute() == 300 || r.getAttribute() == -5 ||
                            r.getAttribute() == -70000);
            }
        }
    }
    QxPointList32 list;
    std::int32_t out = 1;
    // On an empty list the getter returns false and leaves its output alone, while getSegment
    // returns a segment with attribute 0.
    EXPECT_FALSE(list.getSegmentAttribute(out, 0));
    EXPECT_EQ(out, 1);
    EXPECT_EQ(list.getSegment(0).attribute, 0);
}

} // namespace
