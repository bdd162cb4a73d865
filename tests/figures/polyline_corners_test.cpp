/*
 * Checks the polyline editing helpers against coordinates worked out by hand: rounding and
 * chamfering corners, splitting a point list into chains, and finding the directions at open ends
 * and joints. The corner tests build a figure, mark segments or select the whole, run one edit,
 * then read the result back through chainPoints, so they compare geometry in chain order and not
 * in storage order. The undo test takes its records before the edit and steps back and forth
 * between two saved layouts. The chain tests work on bare point lists without a figure.
 */
#include "polyline_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/basic/QxPolylineAttributeUndoRecord.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineCorners.h"
#include "figures/core/QxShapeBackupRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Both segments must be marked, because a corner is treated only when the segments on either side
// of it are. The one corner lies at (1, 0, 0).
std::unique_ptr<QxPolylineFigure> makeSelectedL() {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    f->setSegmentSelected(0, true);
    f->setSegmentSelected(1, true);
    return f;
}

// The chain's points in order, from its one open start (or vertex 0's loop).
std::vector<Qx3DPoint> chainPoints(const QxPointList& list) {
    std::vector<std::vector<QxPointList::SegmentRef>> chains;
    list.collectChains(chains);
    std::vector<Qx3DPoint> points;
    // Anything but exactly one chain gives an empty list, so a broken or split result fails the
    // caller's size check.
    if (chains.size() != 1)
        return points;
    for (const auto& ref : chains[0]) {
        const auto* s = ref.getElement();
        // Neighbouring segments share a vertex, so only the first one adds its start. A closed
        // loop therefore lists its first point again at the end.
        if (points.empty())
            points.push_back(*s->startVertex);
        points.push_back(*s->endVertex);
    }
    return points;
}

void expectPoints(const std::vector<Qx3DPoint>& actual, const std::vector<Qx3DPoint>& expected) {
    // This leaves only the helper, not the calling test, but it keeps the loop below from reading
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(actual[i].equals(expected[i], 1e-9))
            << i << ": " << actual[i].x << ", " << actual[i].y << ", " << actual[i].z;
}

} // namespace

// At a right angle the arc begins r * tan(45°) = 0.2 from the corner, at (0.8, 0, 0) and (1, 0.2,
// 0). Two trimmed segments plus four chords make 6 segments and 7 points.
TEST(PolylineCorners, RoundingAnLReplacesTheCornerByAnArc) {
    auto f = makeSelectedL();
    ASSERT_TRUE(roundPolylineCorners(*f, 0.2, 4));
    const QxPointList& list = *f->getPointList();
    EXPECT_EQ(list.getSegmentCount(), 6);
    EXPECT_EQ(f->getSegmentSelection(), std::vector<bool>(6, true));
    const std::vector<Qx3DPoint> points = chainPoints(list);
    ASSERT_EQ(points.size(), 7u) << "one open chain";
    EXPECT_TRUE(points.front().equals({0, 0, 0}, 1e-9));
    EXPECT_TRUE(points[1].equals({0.8, 0, 0}, 1e-9));
    EXPECT_TRUE(points[5].equals({1, 0.2, 0}, 1e-9));
    EXPECT_TRUE(points.back().equals({1, 1, 0}, 1e-9));
    const Qx3DPoint centre(0.8, 0.2, 0);
    // Points 1 to 5 are the arc's vertices, including the two tangent points; 0 and 6 are the open
    // ends and lie off the circle.
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_NEAR((points[i] - centre).length(), 0.2, 1e-9) << i;
    // Equal steps of 22.5 degrees: each chord is 2 r sin(11.25°).
    const double chord = 2 * 0.2 * std::sin(M_PI / 16);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NEAR((points[i + 1] - points[i]).length(), chord, 1e-9) << i;
}

// The distance is measured along each segment from the corner, so 0.2 gives (0.8, 0, 0) and (1,
// 0.2, 0), with one new segment between them. The new segment is marked as well.
TEST(PolylineCorners, ChamferingAnLCutsTheCornerOff) {
    auto f = makeSelectedL();
    ASSERT_TRUE(chamferPolylineCorners(*f, 0.2));
    EXPECT_EQ(f->getSegmentCount(), 3);
    expectPoints(chainPoints(*f->getPointList()), {{0, 0, 0}, {0.8, 0, 0}, {1, 0.2, 0}, {1, 1, 0}});
    EXPECT_EQ(f->getSegmentSelection(), std::vector<bool>(3, true));
}

TEST(PolylineCorners, RoundingUndoneThroughTheCommandsRecords) {
    // The commands record each polyline's attributes and a whole-figure backup.
    auto f = makeSelectedL();
    const PolylineLayout before = layoutOf(*f->getPointList());
    QxCompoundUndoRecord record;
    // Both records have to exist before the edit, since undo must bring back the state from before
    // it. They refer to the figure by raw pointer; it is declared before the compound record and
    // so outlives it.
    record.addRecord(new QxPolylineAttributeUndoRecord(f.get()));
    record.addRecord(new QxFigureBackupRecord(f.get()));
    ASSERT_TRUE(roundPolylineCorners(*f, 0.2, 4));
    const PolylineLayout after = layoutOf(*f->getPointList());
    // The second round shows that a redo leaves the records able to undo again.
    for (int round = 0; round < 2; ++round) {
        record.undo();
        expectSameLayout(layoutOf(*f->getPointList()), before);
        EXPECT_EQ(f->getSegmentSelection(), (std::vector<bool>{true, true}));
        record.redo();
        expectSameLayout(layoutOf(*f->getPointList()), after);
        EXPECT_EQ(f->getSegmentSelection(), std::vector<bool>(6, true));
        expectConsistentLinks(*f->getPointList());
    }
}

// Each case must return false and leave both the layout and the selection bits as they were. The
// divisions value matters only to the rounding cases.
TEST(PolylineCorners, RefusedParametersChangeNothing) {
    struct Case {
        const char* name;
        bool round;
        double value;
        int divisions;
        bool selected;
    };
    const Case cases[] = {
        {"round n = 0", true, 0.2, 0, true},
        {"round r < 0", true, -0.1, 4, true},
        {"chamfer d < 0", false, -0.1, 0, true},
        {"round, nothing selected", true, 0.2, 4, false},
        {"chamfer, nothing selected", false, 0.2, 0, false},
    };
    for (const Case& c : cases) {
        // A new figure for each case keeps one case from affecting the next.
        auto f = c.selected ? makeSelectedL() : makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        const PolylineLayout before = layoutOf(*f->getPointList());
        const std::vector<bool> bits = f->getSegmentSelection();
        const bool done = c.round ? roundPolylineCorners(*f, c.value, c.divisions)
                                  : chamferPolylineCorners(*f, c.value);
        EXPECT_FALSE(done) << c.name;
        expectSameLayout(layoutOf(*f->getPointList()), before);
        EXPECT_EQ(f->getSegmentSelection(), bits) << c.name;
    }
}

// A call that finds no corner to treat still succeeds, as long as something is selected; compare
// the refused cases with no selection.
TEST(PolylineCorners, OnlyCornersBetweenTwoMarkedSegmentsAreTreated) {
    // One of two selected: rebuilt unchanged, the selected one keeps its bit.
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    f->setSegmentSelected(1, true);
    ASSERT_TRUE(roundPolylineCorners(*f, 0.2, 4));
    EXPECT_EQ(f->getSegmentCount(), 2);
    EXPECT_EQ(f->getSegmentSelection(), (std::vector<bool>{false, true}));

    // Selected as a whole: every corner, no bits set.
    auto whole = makePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    // Two inner corners each add one segment: 3 + 2 = 5 segments and 6 points. The bits are
    // resized to the new count but stay false, since the selection belongs to the whole figure.
    whole->select(true);
    ASSERT_TRUE(chamferPolylineCorners(*whole, 0.1));
    EXPECT_EQ(whole->getSegmentCount(), 5);
    EXPECT_EQ(whole->getSegmentSelection(), std::vector<bool>(5, false));
    // The open ends stay where they were.
    const std::vector<Qx3DPoint> points = chainPoints(*whole->getPointList());
    ASSERT_EQ(points.size(), 6u);
    EXPECT_TRUE(points.front().equals({0, 0, 0}, 1e-9));
    EXPECT_TRUE(points.back().equals({2, 1, 0}, 1e-9));
}

TEST(PolylineCorners, CollinearSegmentsAndOversizedValues) {
    // Rounding leaves a straight joint alone; chamfering splits it in three.
    auto straight = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    straight->select(true);
    ASSERT_TRUE(roundPolylineCorners(*straight, 0.2, 4));
    expectPoints(chainPoints(*straight->getPointList()), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // This runs on the rounded result, so it also relies on the whole-figure selection surviving
    // the first edit. The cut points lie 0.25 either side of x = 1.
    ASSERT_TRUE(chamferPolylineCorners(*straight, 0.25));
    expectPoints(chainPoints(*straight->getPointList()),
                 {{0, 0, 0}, {0.75, 0, 0}, {1.25, 0, 0}, {2, 0, 0}});

    // A length beyond the segment is not limited: the trimmed segment runs back.
    auto f = makeSelectedL();
    ASSERT_TRUE(chamferPolylineCorners(*f, 1.5));
    const QxPointList& list = *f->getPointList();
    ASSERT_EQ(list.getSegmentCount(), 3);
    // The first segment has length 1, so its end moves to 1 - 1.5 = -0.5, behind its own start.
    const Qx3DSegment first = list.getSegment(0).segment;
    EXPECT_TRUE(first.getEnd().equals({-0.5, 0, 0}, 1e-9));
}

// An open chain splits at an inner vertex that matches a split point. A closed one split at a
// single corner stays closed but now starts there, and two corners are needed to break it into
// open pieces.
TEST(PolylineChains, SplittingAtPoints) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> polyline;
        std::vector<Qx3DPoint> splitPoints;
        std::vector<std::vector<Qx3DPoint>> chains; // last == first: closed
    };
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    const std::vector<Case> cases = {
        {"open chain at B", {a, b, c, d}, {b}, {{a, b}, {b, c, d}}},
        {"no match", {a, b, c, d}, {{7, 7, 7}}, {{a, b, c, d}}},
        {"square at one corner", {a, b, c, d, a}, {c}, {{c, d, a, b, c}}},
        {"square at two opposite corners", {a, b, c, d, a}, {a, c}, {{a, b, c}, {c, d, a}}},
        {"square without split", {a, b, c, d, a}, {}, {{a, b, c, d, a}}},
    };
    for (const Case& k : cases) {
        QxPointListShape list;
        list.setPoints(k.polyline);
        std::vector<std::unique_ptr<QxPointList>> out;
        splitPointListAtPoints(list, out, k.splitPoints);
        ASSERT_EQ(out.size(), k.chains.size()) << k.name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The table marks a closed chain by repeating its first point, while the vertex
            // records hold each vertex once. That is why the repeat is dropped from the expected
            // list below.
            const bool closed = k.chains[i].front() == k.chains[i].back();
            EXPECT_EQ(out[i]->isClosed(), closed) << k.name;
            EXPECT_EQ(out[i]->getSegmentCount(), static_cast<int>(k.chains[i].size()) - 1)
                << k.name;
            std::vector<Qx3DPoint> vertices;
            for (const auto& v : out[i]->getVertexRecords())
                vertices.push_back(*v);
            std::vector<Qx3DPoint> expected = k.chains[i];
            if (closed)
                expected.pop_back();
            expectPoints(vertices, expected);
        }
        EXPECT_EQ(list.getSegmentCount(), static_cast<int>(k.polyline.size()) - 1) << "untouched";
    }
}

// Directions point away from the polyline and keep the length of the end segment: the last one is
// (3 - 1, 0, 0) = (2, 0, 0), not a unit vector.
TEST(PolylineChains, OpenEndsPointOutwards) {
    QxPointListShape open;
    open.setPoints({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    std::vector<int> indices;
    std::vector<Qx3DPoint> directions;
    getPointListOpenEnds(open, indices, directions);
    EXPECT_EQ(indices, (std::vector<int>{0, 2}));
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_TRUE(directions[0] == Qx3DPoint(-1, 0, 0));
    EXPECT_TRUE(directions[1] == Qx3DPoint(2, 0, 0));

    QxPointListShape closed;
    closed.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    // Emptied so that the check below sees only what the closed list produces.
    indices.clear();
    directions.clear();
    getPointListOpenEnds(closed, indices, directions);
    EXPECT_TRUE(indices.empty());
}

// Both results point out of the segment. A free end gives the segment's own direction; a shared
// end gives the normalised sum of both segment directions, here (1, 0, 0) + (0, 1, 0) scaled to
// (h, h, 0), and negated at a segment's start.
TEST(PolylineChains, JoinDirectionsAreMitrePlanes) {
    const double h = std::sqrt(0.5);
    QxPointListShape corner;
    corner.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Qx3DPoint start, end;
    bool startFree = false, endFree = false;
    ASSERT_TRUE(getSegmentJoinDirections(0, corner, start, startFree, endFree, end));
    EXPECT_TRUE(startFree);
    EXPECT_FALSE(endFree);
    EXPECT_TRUE(start == Qx3DPoint(-1, 0, 0));
    EXPECT_TRUE(end.equals({h, h, 0}, 1e-12));
    ASSERT_TRUE(getSegmentJoinDirections(1, corner, start, startFree, endFree, end));
    EXPECT_FALSE(startFree);
    EXPECT_TRUE(endFree);
    EXPECT_TRUE(start.equals({-h, -h, 0}, 1e-12));
    EXPECT_TRUE(end == Qx3DPoint(0, 1, 0));

    QxPointListShape straight;
    straight.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_TRUE(getSegmentJoinDirections(1, straight, start, startFree, endFree, end));
    EXPECT_TRUE(start == Qx3DPoint(-1, 0, 0));
    EXPECT_TRUE(end == Qx3DPoint(1, 0, 0));

    // A segment folding straight back onto its neighbour.
    QxPointListShape fold;
    fold.setPoints({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}});
    // The two directions cancel to a zero sum here, so no mitre can be formed and the segment's
    // own direction is used.
    ASSERT_TRUE(getSegmentJoinDirections(1, fold, start, startFree, endFree, end));
    EXPECT_TRUE(start == Qx3DPoint(1, 0, 0)) << "-d of the segment running to -x";

    // Two segments have indices 0 and 1, so an index equal to the count is refused.
    EXPECT_FALSE(getSegmentJoinDirections(2, straight, start, startFree, endFree, end));
}
