/*
 * Exercises edits that change which segments a polyline has: deleting, detaching, cutting by view
 * lines and adding, each with its undo. Most tests take a layout snapshot, run one edit, check
 * counts and links, then undo and compare against the snapshot, so a renumbered vertex or segment
 * fails even when the shape looks right. Deleting, detaching and cutting hand back a compound
 * record that the test must own, or null when nothing changes. The structure record is also driven
 * directly, where it has to be marked valid before use.
 */
#include "polyline_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPolylineStructureEdits.h"
#include "figures/basic/QxPolylineStructureUndoRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a selection mask, so bitsOf({1, 2}, 4) gives false, true, true, false. Indices are not
// range checked and must lie in 0 to count - 1.
std::vector<bool> bitsOf(std::initializer_list<int> on, int count) {
    std::vector<bool> bits(static_cast<std::size_t>(count), false);
    for (int i : on)
        bits[static_cast<std::size_t>(i)] = true;
    return bits;
}

// A vertex whose second link is null has one segment and ends a chain. An open chain therefore
// adds 2 to the result and a closed one adds 0, which lets the tests tell one chain from two by
// number alone.
int countFreeEnds(const QxPointList& list) {
    int n = 0;
    for (const auto& v : list.getVertexRecords())
        n += v->seg2 == nullptr ? 1 : 0;
    return n;
}

// Vertical view lines at (x, y) from z = 1 down to z = -1, as cutByLine gets them.
std::vector<Qx3DPoint> viewLinesAt(const std::vector<std::pair<double, double>>& xy) {
    // Two points are stored per view line, near end first, so n lines give 2n points. The order of
    // the lines matters as well, since neighbouring lines span the cutting surface between them.
    std::vector<Qx3DPoint> points;
    for (const auto& [x, y] : xy) {
        points.emplace_back(x, y, 1.0);
        points.emplace_back(x, y, -1.0);
    }
    return points;
}

} // namespace

TEST(PolylineStructure, DeletingTheMiddleSegmentSplitsTheChainAndUndoRestoresNumbering) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The snapshot holds copied coordinates and indices rather than pointers, so it stays
    // comparable after the list's own records have been replaced.
    const PolylineLayout before = layoutOf(*f->getPointList());
    f->setSegmentSelected(1, true);
    f->setSegmentSelected(2, false);
    std::unique_ptr<QxCompoundUndoRecord> record(deleteSelectedSegments(*f));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRecordCount(), 2u);
    const QxPointList& list = *f->getPointList();
    EXPECT_EQ(list.getSegmentCount(), 2);
    // Vertices 1 and 2 each lose the middle segment but keep an outer one, so no vertex is
    // orphaned and all four stay.
    EXPECT_EQ(list.getVertexCount(), 4);
    EXPECT_EQ(countFreeEnds(list), 4) << "two chains of one segment";
    EXPECT_TRUE(f->getSegmentSelection().empty());
    expectConsistentLinks(list);
    const PolylineLayout after = layoutOf(list);

    // The second round shows that an undo and redo leave the record able to do the same again,
    // with identical numbering.
    for (int round = 0; round < 2; ++round) {
        record->undo();
        expectSameLayout(layoutOf(*f->getPointList()), before);
        expectConsistentLinks(*f->getPointList());
        EXPECT_TRUE(f->isSegmentSelected(1)) << "the attribute record restores the bits";
        record->redo();
        expectSameLayout(layoutOf(*f->getPointList()), after);
    }
}

TEST(PolylineStructure, RemovingBothSegmentsAtAVertexRemovesItAndUndoPutsItBack) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // Five vertices and four segments: segment 1 joins vertices 1 and 2, and segment 2 joins
    // vertices 2 and 3. Removing both leaves vertex 2 without a segment, while 1 and 3 still hold
    // on to their outer ones.
    const PolylineLayout before = layoutOf(*f->getPointList());
    QxPolylineStructureUndoRecord record(0, f.get());
    record.setValid(true);
    // A mask of three bits for four segments is refused without spoiling the record, since the
    // same record then accepts the right mask.
    EXPECT_FALSE(record.removeSegments(bitsOf({1}, 3))) << "wrong bit count";
    ASSERT_TRUE(record.removeSegments(bitsOf({1, 2}, 4)));
    EXPECT_EQ(record.getRemovedVertexIndices(), (std::vector<int>{2}));
    EXPECT_EQ(f->getVertexCount(), 4);
    EXPECT_TRUE(record.undo());
    expectSameLayout(layoutOf(*f->getPointList()), before);
    EXPECT_TRUE(record.redo());
    EXPECT_EQ(f->getSegmentCount(), 2);
    expectConsistentLinks(*f->getPointList());

    // This record was never marked valid and has nothing recorded, so applying it must report
    // failure.
    QxPolylineStructureUndoRecord invalid(0, f.get());
    EXPECT_FALSE(invalid.apply(true));
}

TEST(PolylineStructure, NothingToDeleteOrDetachGivesNull) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    std::unique_ptr<QxPolylineFigure> detached;
    EXPECT_EQ(deleteSelectedSegments(*f), nullptr) << "nothing selected";
    f->setSegmentSelected(0, true);
    f->setSegmentSelected(1, true);
    // Deleting everything would leave an empty polyline, so a full selection is refused just like
    // an empty one, and the figure keeps both segments.
    EXPECT_EQ(deleteSelectedSegments(*f), nullptr) << "every segment selected";
    EXPECT_EQ(detachSelectedSegments(*f, detached), nullptr);
    EXPECT_EQ(detached, nullptr);
    EXPECT_EQ(f->getSegmentCount(), 2);

    std::unique_ptr<QxPointList> extracted;
    // An empty mask and a mask with no bit set both count as no selection, and the output pointer
    // stays null.
    EXPECT_EQ(extractSelectedSegments(extracted, {}, *f), nullptr);
    EXPECT_EQ(extractSelectedSegments(extracted, {false, false}, *f), nullptr);
    EXPECT_EQ(extracted, nullptr);
}

TEST(PolylineStructure, DetachingTwoSidesOfASquareMakesANewPolylineInTheSameGroup) {
    QxMaterial material;
    QxGroupNode group;
    auto square = makeUnitSquare();
    square->setMaterial(&material);
    square->setRadius(0.3f);
    square->setDrawVertices(false);
    group.addMember(square.get(), false);
    const PolylineLayout before = layoutOf(*square->getPointList());
    // Segments 1 and 2 run (1,0) to (1,1) to (0,1). The corner (1,1) goes with them, while (1,0)
    // and (0,1) are needed by both halves and end up in each, which is why both have three
    // vertices.
    square->setSegmentSelected(1, true);
    square->setSegmentSelected(2, true);
    square->setSegmentSelected(3, false);

    std::unique_ptr<QxPolylineFigure> detached;
    std::unique_ptr<QxCompoundUndoRecord> record(detachSelectedSegments(*square, detached));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->getSegmentCount(), 2);
    EXPECT_EQ(detached->getVertexCount(), 3) << "one open chain of two segments";
    EXPECT_FALSE(detached->getPointList()->isClosed());
    EXPECT_EQ(detached->getGroup(), &group);
    EXPECT_TRUE(group.isMember(detached.get()));
    EXPECT_EQ(detached->getMaterial(), &material);
    EXPECT_FLOAT_EQ(detached->getRadius(), 0.3f);
    EXPECT_FALSE(detached->getDrawVertices());

    EXPECT_EQ(square->getSegmentCount(), 2);
    EXPECT_EQ(square->getVertexCount(), 3);
    EXPECT_EQ(countFreeEnds(*square->getPointList()), 2);
    EXPECT_TRUE(square->getSegmentSelection().empty());

    record->undo();
    expectSameLayout(layoutOf(*square->getPointList()), before);
    EXPECT_TRUE(square->getPointList()->isClosed());
    // The figures are destroyed before the group because they are declared after it, so they leave
    // it while all three still exist.
    group.removeMember(detached.get());
    group.removeMember(square.get());
}

TEST(PolylineStructure, CutCrossingAClosedTriangleOnceInsertsAVertex) {
    auto triangle = makePolyline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    const PolylineLayout before = layoutOf(*triangle->getPointList());
    triangle->setSegmentSelected(2, true);
    std::vector<int> added;
    // The two view lines span the plane x = 0.5 only from y = -0.5 to 0.3. It meets the bottom
    // side at (0.5, 0) but stops short of the sloping side, which it would reach at y = 0.5, so
    // there is a single crossing.
    std::unique_ptr<QxCompoundUndoRecord> record(triangle->cutByLine(
        added, 0, viewLinesAt({{0.5, -0.5}, {0.5, 0.3}}), true, nullptr, nullptr));
    ASSERT_NE(record, nullptr);
    // Splitting a side of a closed chain at one place does not divide the figure, so no new figure
    // is reported.
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(record->getRecordCount(), 3u);
    const QxPointList& list = *triangle->getPointList();
    EXPECT_EQ(list.getSegmentCount(), 4);
    EXPECT_EQ(list.getVertexCount(), 4);
    EXPECT_TRUE(list.isClosed()) << "the pieces join the chain again";
    expectConsistentLinks(list);
    std::vector<Qx3DPoint> vertices;
    triangle->getVertices(vertices);
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                            [](const Qx3DPoint& p) { return p == Qx3DPoint(0.5, 0, 0); }));
    EXPECT_TRUE(triangle->getSegmentSelection().empty());
    const PolylineLayout after = layoutOf(list);

    record->undo();
    expectSameLayout(layoutOf(*triangle->getPointList()), before);
    EXPECT_TRUE(triangle->getPointList()->isClosed());
    EXPECT_TRUE(triangle->isSegmentSelected(2));
    record->redo();
    expectSameLayout(layoutOf(*triangle->getPointList()), after);
    EXPECT_TRUE(triangle->getPointList()->isClosed());
}

TEST(PolylineStructure, CutsThatCrossNothingGiveNull) {
    auto triangle = makePolyline({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    std::vector<int> added;
    // A single view line spans no triangle.
    EXPECT_EQ(triangle->cutByLine(added, 0, viewLinesAt({{0.5, 0}}), false, nullptr, nullptr),
              nullptr);
    // Lines beside the figure.
    EXPECT_EQ(
        triangle->cutByLine(added, 0, viewLinesAt({{5, -1}, {5, 1}}), false, nullptr, nullptr),
        nullptr);
    // Through a vertex only: crossings at the ends do not cut.
    EXPECT_EQ(
        triangle->cutByLine(added, 0, viewLinesAt({{1, -0.5}, {1, 0.5}}), false, nullptr, nullptr),
        nullptr);
    // None of the three fruitless cuts may leave a partial edit behind.
    EXPECT_EQ(triangle->getSegmentCount(), 3);
}

TEST(PolylineStructure, CutByAZigZagSplitsOneSegmentInOrder) {
    auto line = makePolyline({{0, 0, 0}, {4, 0, 0}});
    std::vector<int> added;
    // Four view lines: the first and last planes cross the segment, the middle one runs beside it.
    std::unique_ptr<QxCompoundUndoRecord> record(line->cutByLine(
        added, 0, viewLinesAt({{3, -1}, {3, 1}, {1, 1}, {1, -1}}), false, nullptr, nullptr));
    ASSERT_NE(record, nullptr);
    const QxPointList& list = *line->getPointList();
    // The cut at x = 3 comes first along the zigzag and the one at x = 1 last, yet the pieces must
    // run 0 to 1, 1 to 3, 3 to 4. The count is asserted because the indexing below depends on it.
    ASSERT_EQ(list.getSegmentCount(), 3);
    // The pieces follow the segment's direction.
    EXPECT_TRUE(list.getSegment(0).segment.getEnd() == Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(list.getSegment(1).segment.getEnd() == Qx3DPoint(3, 0, 0));
    EXPECT_EQ(countFreeEnds(list), 2) << "still one chain";
    record->undo();
    EXPECT_EQ(line->getSegmentCount(), 1);
    EXPECT_EQ(line->getVertexCount(), 2);
}

TEST(PolylineStructure, AdditionRecordUndoneAndRedoneTwice) {
    auto f = makePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const PolylineLayout before = layoutOf(*f->getPointList());
    QxPolylineStructureUndoRecord record(1, f.get());
    record.setValid(true);
    // The first segment starts at the existing chain end (2,0,0) and brings one new vertex, the
    // second touches nothing and brings two: 3 + 1 + 2 = 6.
    ASSERT_TRUE(record.recordAddedSegments(
        {Qx3DSegment({2, 0, 0}, {3, 0, 0}), Qx3DSegment({5, 5, 0}, {6, 5, 0})}));
    EXPECT_EQ(record.getSegmentIndices(), (std::vector<int>{2, 3}));
    EXPECT_EQ(f->getSegmentCount(), 4);
    EXPECT_EQ(f->getVertexCount(), 6) << "the first addition continues the chain";
    const PolylineLayout after = layoutOf(*f->getPointList());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(record.undo());
        expectSameLayout(layoutOf(*f->getPointList()), before);
        expectConsistentLinks(*f->getPointList());
        ASSERT_TRUE(record.redo());
        expectSameLayout(layoutOf(*f->getPointList()), after);
        expectConsistentLinks(*f->getPointList());
    }
    // Free ends are live again: a new segment joins the restored chain end.
    const std::uint8_t mark = 0;
    // The loop ends on a redo, so the end at (6,5,0) exists again. Joining there adds one vertex
    // and gives 7; a stale end lookup would create two and give 8.
    ASSERT_TRUE(f->getPointList()->addSegment(Qx3DSegment({6, 5, 0}, {7, 5, 0}), &mark));
    EXPECT_EQ(f->getVertexCount(), 7);
}
