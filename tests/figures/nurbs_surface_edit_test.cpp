// Surface control points and their moves, the crease and part-deletion
// edits, and the surface's attribute and texture undo records.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsControlPoint.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/nurbs_surface_edit_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace nurbs_surface_edit;

namespace {

// Owns the handles put into points. The collect and get calls below fill it with raw pointers, and
// the destructor deletes them even when a failed ASSERT leaves the test early. Don't copy a list
// or delete its entries elsewhere, because the same handles would then be deleted twice.
struct HandleList {
    ~HandleList() {
        for (QxControlPoint* p : points)
            delete p;
    }
    std::vector<QxControlPoint*> points;
};

// Returns a set, so repeated indices collapse into one. Use it to ask whether an index is present,
// and use the list's own size to count handles.
std::set<int> indicesOf(const std::vector<QxControlPoint*>& points) {
    std::set<int> out;
    for (const QxControlPoint* p : points)
        out.insert(p->getIndex());
    return out;
}

// Every point whose position changed between the two nets, with its offset.
std::map<int, Qx3DPoint> changes(const std::vector<Qx3DPoint>& before,
                                 const std::vector<Qx3DPoint>& after) {
    // The map is keyed by flat net index and leaves out points that stayed put, so its size is the
    // number of moved points. The loop runs over before, so after must hold at least as many
    // points.
    std::map<int, Qx3DPoint> out;
    for (std::size_t k = 0; k < before.size(); ++k)
        if (!(before[k] == after[k]))
            out[static_cast<int>(k)] = after[k] - before[k];
    return out;
}

// Checks that the lists a move hands back describe exactly what moved: no index twice, none
// missing, none extra, and the right offset for each. The ASSERT lines end this helper, not the
// calling test, which carries on with its own checks.
void expectListsMatchChanges(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             const std::map<int, Qx3DPoint>& changed) {
    ASSERT_EQ(offsets.size(), indices.size());
    std::map<int, Qx3DPoint> listed;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // A repeated index would be applied twice when the lists are undone, and the map below
        // would hide it by overwriting the first entry, so it is checked before the store.
        EXPECT_EQ(listed.count(indices[k]), 0u) << "index listed twice: " << indices[k];
        listed[indices[k]] = offsets[k];
    }
    // Equal sizes plus finding each changed index in the loop below make the two index sets
    // identical. Without the size check, an entry for a point that did not move would go
    // unnoticed.
    ASSERT_EQ(listed.size(), changed.size());
    for (const auto& [index, offset] : changed) {
        ASSERT_EQ(listed.count(index), 1u) << "moved but not listed: " << index;
        EXPECT_TRUE(listed[index] == offset) << index;
    }
}

// Takes the flat part index: u parts come first and v parts follow from getPartCountU().
// ASSERT_TRUE needs a void function and ends just this helper, so after a refused selection the
// test still runs on.
void selectPart(QxNurbsSurfaceFigure& f, int flat) {
    ASSERT_TRUE(f.selectPart(flat, true));
}

} // namespace

// ---- handles --------------------------------------------------------------

TEST(NurbsSurfaceControlPointsTest, HideInnerLeavesOutTwistPointsOnly) {
    struct Case {
        int pu, pv, nu, nv;
        std::size_t expected;
    };
    // The last number is the handle count expected with the inner points hidden. The cubic patch
    // has 4 * 4 = 16 points less 4 twist points, which gives 12; the second net has 3 * 4 = 12
    // points and keeps them all.
    const Case cases[] = {
        {3, 3, 4, 4, 12}, // Bezier patch: its four inner points are twist points
        {1, 3, 3, 4, 12}, // degree 1 in u: every column on the surface, nothing hidden
    };
    for (const Case& c : cases) {
        auto f = makeOpenFigure(c.nu, c.nv, c.pu, c.pv);
        HandleList all, shown;
        // The flag is hideInner: false asks for the full net and true for the reduced one, so the
        // same figure gives both counts.
        f->collectControlPoints(all.points, false);
        f->collectControlPoints(shown.points, true);
        EXPECT_EQ(all.points.size(), std::size_t(c.nu * c.nv));
        EXPECT_EQ(shown.points.size(), c.expected) << c.pu;
        if (c.pu == 3) {
            // Flat indices are column + row * 4, so these are (1,1), (2,1), (1,2) and (2,2). The
            // count of 12 alone would not show that the right four points were left out.
            for (int inner : {5, 6, 9, 10})
                EXPECT_EQ(indicesOf(shown.points).count(inner), 0u);
        }
    }
}

TEST(NurbsSurfaceControlPointsTest, HandlesReadTheLiveWeightedPoint) {
    auto f = makeFigure(makeSurface(nurbs_surface_edit::clampedKnots(4, 3),
                                    nurbs_surface_edit::clampedKnots(4, 3), 4, 4, 3, 3, false,
                                    false, bumpyNet(4, 4, 2.0)));
    HandleList list;
    f->collectControlPoints(list.points, false);
    ASSERT_EQ(list.points.size(), 16u);
    Qx3DPoint p;
    list.points[6]->getPosition(p);
    // Index 6 in a net four columns wide is column 2, row 1, because 6 = 2 + 1 * 4.
    EXPECT_TRUE(p == controlPoint(*f->getSurface(), 2, 1));
    f->move(Qx3DPoint(1, 2, 3));
    // The handle collected before the move is asked again. It has to report the moved point, so a
    // handle that kept a copy of its position from collection time would fail here.
    list.points[6]->getPosition(p);
    EXPECT_TRUE(p == controlPoint(*f->getSurface(), 2, 1));
}

TEST(NurbsSurfaceControlPointsTest, PartSelectionPreselectsItsColumns) {
    auto f = makeOpenFigure(5, 4);
    {
        // The inner block frees these handles before a part is selected, and the list filled
        // afterwards shows the new selection state.
        HandleList list;
        f->getControlPoints(list.points);
        ASSERT_EQ(list.points.size(), 20u);
        for (const QxControlPoint* p : list.points)
            EXPECT_FALSE(p->isSelected());
        Qx3DPoint centre;
        // With no part selected there is nothing to average, so the call reports false and centre
        // must not be used.
        EXPECT_FALSE(f->getSelectedPartsCentre(centre));
    }
    selectPart(*f, 0); // u part 0 of an open surface: columns 0 and 1
    HandleList list;
    f->getControlPoints(list.points);
    ASSERT_EQ(list.points.size(), 20u);
    Qx3DPoint sum(0, 0, 0);
    for (const QxControlPoint* p : list.points) {
        // The net is five columns wide, so index % 5 is the column and index / 5 the row. Index
        // 11, for example, is column 1, row 2.
        const int column = p->getIndex() % 5;
        EXPECT_EQ(p->isSelected(), column == 0 || column == 1) << p->getIndex();
        if (column <= 1)
            sum += controlPoint(*f->getSurface(), column, p->getIndex() / 5);
    }
    HandleList selectedOnly;
    EXPECT_TRUE(f->getSelectedControlPoints(selectedOnly.points, false));
    // Two selected columns of four rows give 8 handles, whereas getControlPoints above still
    // returns all 20 and just marks these.
    EXPECT_EQ(selectedOnly.points.size(), 8u);

    Qx3DPoint centre;
    ASSERT_TRUE(f->getSelectedPartsCentre(centre));
    // The centre is the plain mean of the eight preselected points, with each point counted once.
    EXPECT_TRUE(centre == sum * (1.0 / 8));
    // Selecting the figure as a whole ends the state in which a part centre exists, although part
    // 0 was selected a moment ago.
    f->select(true);
    EXPECT_FALSE(f->getSelectedPartsCentre(centre));
}

// ---- moves ------------------------------------------------------------------

TEST(NurbsSurfaceControlPointsTest, CornerDragKeepsTangentsAndCompletesTheTwist) {
    // The same drag runs twice because the twist point follows the corner just inside an
    // interactive edit; the lists and the undo have to be right both ways.
    for (bool interactive : {false, true}) {
        SCOPED_TRACE(interactive ? "interactive" : "plain");
        auto f = makeOpenFigure(4, 4);
        const QxNurbsSurface& s = *f->getSurface();
        const std::vector<Qx3DPoint> before = controlPoints(s);
        const Qx3DPoint d(0.5, -0.25, 1.0);
        // Both lists are input and output. They go in with the dragged corner alone and come back
        // with an entry for each further point that was moved along.
        std::vector<Qx3DPoint> offsets{d};
        std::vector<int> indices{0};
        if (interactive)
            f->beginInteractiveEdit();
        // The last argument asks for tangents to be kept. That is why the neighbours (1,0) and
        // (0,1) take the corner's offset too.
        f->setControlPointPositions(offsets, indices, true);
        if (interactive)
            f->endInteractiveEdit();
        const std::vector<Qx3DPoint> after = controlPoints(s);

        EXPECT_TRUE(after[0] == before[0] + d);
        EXPECT_TRUE(after[1] == before[1] + d); // (1, 0)
        EXPECT_TRUE(after[4] == before[4] + d); // (0, 1)
        // The twist point completes the parallelogram of the corner and its two neighbours. As
        // those three all moved by d, its new place is before[1] + before[4] - before[0] + d,
        // which need not equal before[5] + d.
        if (interactive)
            EXPECT_TRUE(after[5] == after[1] + after[4] - after[0]); // (1, 1)
        else
            EXPECT_TRUE(after[5] == before[5]);
        // In the interactive case the lists must also carry the twist point's own offset, as it
        // can differ from d. If it were missing, the undo below would leave that point behind.
        expectListsMatchChanges(offsets, indices, changes(before, after));

        // The returned lists undo everything that moved.
        f->unmoveControlPoints(offsets, indices);
        const std::vector<Qx3DPoint> restored = controlPoints(s);
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_TRUE(restored[k] == before[k]) << k;
    }
}

TEST(NurbsSurfaceControlPointsTest, WithoutKeepTangentsOnlyTheListedPointsMove) {
    auto f = makeOpenFigure(4, 4);
    const std::vector<Qx3DPoint> before = controlPoints(*f->getSurface());
    // With keep-tangents off, even a corner moves alone: neither (1,0) nor (0,1) follows, in
    // contrast to the drag above.
    f->offsetControlPoints({Qx3DPoint(0, 0, 1)}, {0}, false);
    const auto moved = changes(before, controlPoints(*f->getSurface()));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.begin()->first, 0);
}

TEST(NurbsSurfaceControlPointsTest, DraggingBeyondACreaseSwingsTheNearSideHandle) {
    // u crease at 0.5 (columns 0, 3, 6 on the surface); degree 1 in v so no
    // twist points interfere.
    const std::vector<double> knotsU{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    auto f = makeFigure(makeSurface(knotsU, nurbs_surface_edit::clampedKnots(3, 1), 7, 3, 3, 1));
    // Guards the setup. The drag relies on column 3 being marked as on the surface, since it acts
    // as the pivot between columns 2 and 4.
    ASSERT_EQ(f->onSurfaceFlagsU, (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 0, 1}));
    const QxNurbsSurface& s = *f->getSurface();
    const int row = 1;
    // Flat indices in a net seven columns wide. In row 1 they are far = 11, pivot = 10 and near =
    // 9.
    const int far = 4 + row * 7, pivot = 3 + row * 7, near = 2 + row * 7;

    const std::vector<Qx3DPoint> before = controlPoints(s);
    // The offset is chosen to turn the far handle about the pivot and not merely to lengthen it;
    // otherwise the near handle would have no reason to move.
    std::vector<Qx3DPoint> offsets{Qx3DPoint(0.0, 0.3, 0.8)};
    std::vector<int> indices{far};
    f->setControlPointPositions(offsets, indices, true);
    const std::vector<Qx3DPoint> after = controlPoints(s);
    // Just index 11 was passed in, so a changed near point shows that the move added it. The pivot
    // has to stay put because the turn is measured around it.
    EXPECT_FALSE(after[near] == before[near]);
    EXPECT_TRUE(after[pivot] == before[pivot]);
    // The near handle turns with the far one about the crease point: its
    // distance and its angle to the far handle are kept.
    const auto cosine = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return Qx3DPoint::dot(a, b) / (a.length() * b.length());
    };
    // Handles are taken relative to the pivot, once before and once after the drag, so the
    // comparison below is free of absolute positions.
    const Qx3DPoint a0 = before[near] - before[pivot], b0 = before[far] - before[pivot];
    const Qx3DPoint a1 = after[near] - after[pivot], b1 = after[far] - after[pivot];
    // A rotation keeps lengths and angles but goes through trigonometry and roots, hence the
    // tolerance in place of exact equality.
    EXPECT_NEAR(a1.length(), a0.length(), 1e-9);
    EXPECT_NEAR(cosine(a1, b1), cosine(a0, b0), 1e-9);
    expectListsMatchChanges(offsets, indices, changes(before, after));

    // Dragging along the line through the three gives no swing entry.
    const Qx3DPoint along = (after[far] - after[pivot]) * 0.5;
    // The lists are set afresh because the first drag added the near handle to them. The new
    // offset is half the pivot-to-far vector, so the far handle grows to 1.5 times its length
    // without changing direction.
    offsets = {along};
    indices = {far};
    f->setControlPointPositions(offsets, indices, true);
    // With no turn there is nothing to swing, so the index list comes back as it went in. An entry
    // for the near handle would record a move that never happened.
    EXPECT_EQ(indices, std::vector<int>{far});
}

TEST(NurbsSurfaceControlPointsTest, IndexOutsideTheNetStopsAtThatEntry) {
    auto f = makeOpenFigure(4, 4);
    const std::vector<Qx3DPoint> before = controlPoints(*f->getSurface());
    // A 4 x 4 net has indices 0 to 15, so 16 is the first one outside. Entries are handled in
    // order: 5 is applied, 16 ends the call, and 6 is never reached although it is valid.
    f->offsetControlPoints({Qx3DPoint(0, 0, 1), Qx3DPoint(0, 0, 1), Qx3DPoint(0, 0, 1)}, {5, 16, 6},
                           false);
    const auto moved = changes(before, controlPoints(*f->getSurface()));
    // The move already made for index 5 stays; the bad entry does not roll it back.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.begin()->first, 5);
}

namespace {
// Moves everything within 1.5 of the dragged point by the full offset.
class NearInfluence : public QxInfluenceFunction {
public:
    // Gives the offset for one control point, where origin is the place of the dragged point. The
    // cut is sharp: a point gets the whole offset or none of it, so each moved point can be
    // checked against one value.
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        return (position - origin).length() < 1.5 ? offset : Qx3DPoint(0, 0, 0);
    }
};
} // namespace

TEST(NurbsSurfaceControlPointsTest, InfluenceMoveReplacesTheListsWithWhatMoved) {
    auto f = makeOpenFigure(4, 4);
    const std::vector<Qx3DPoint> before = controlPoints(*f->getSurface());
    std::vector<Qx3DPoint> offsets{Qx3DPoint(0, 0, 2)};
    std::vector<int> indices{0};
    // The lists name the dragged point on entry and are rewritten with the points the influence
    // function actually moved, in the same form the other moves return.
    f->moveControlPoints(offsets, indices, NearInfluence());
    const auto moved = changes(before, controlPoints(*f->getSurface()));
    // The radius must take in the diagonal neighbour (1,1) but stop short of the next row and
    // column, so changing the net's spacing or the 1.5 changes this count.
    EXPECT_EQ(moved.size(), 4u); // (0,0), (1,0), (0,1), (1,1)
    expectListsMatchChanges(offsets, indices, moved);
}

// ---- trimmed surfaces ---------------------------------------------------------

namespace {
// Adds one trim as a pair: a line in model space and its counterpart in the surface's parameter
// space. Both are created with new and handed to the figure, which keeps them in smart pointers,
// so callers must not delete them.
void addTrim(QxNurbsSurfaceFigure& f) {
    std::vector<Qx4DPoint> points{{0.5, 0.5, 0.2, 1}, {2.5, 2.5, 0.2, 1}};
    auto* curve = new QxNurbsCurve({0, 0, 1, 1}, 1, points, false);
    auto* parameter = new QxBSplineCurve(
        {0, 0, 1, 1}, {Qx3DVector(0.2, 0.2, 1), Qx3DVector(0.8, 0.8, 1)}, 1, false);
    f.addTrimCurve(curve, parameter);
    // Rebuilds the figure so that what it derives from its trim curves matches the pair just
    // added.
    f.update();
}
} // namespace

TEST(NurbsSurfaceControlPointsTest, TrimmedSurfaceHasOneHandleThatMovesEverything) {
    auto f = makeOpenFigure(4, 4);
    addTrim(*f);
    HandleList all, partsOnly, selected;
    f->collectControlPoints(all.points, true);
    f->getControlPoints(partsOnly.points);
    f->getSelectedControlPoints(selected.points, false);
    // The three queries differ in what they normally return, but on a trimmed surface each gives
    // the same single handle with index 0, even though no part is selected.
    for (const auto* list : {&all.points, &partsOnly.points, &selected.points}) {
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0]->getIndex(), 0);
    }

    const std::vector<Qx3DPoint> before = controlPoints(*f->getSurface());
    const Qx3DPoint curveBefore = [&] {
        Qx3DPoint p;
        f->trimCurves[0]->getControlPoint3D(1, p);
        return p;
    }();
    // A copy, not a reference: comparing the figure's curve with itself would pass whatever the
    // move did to it.
    const QxBSplineCurve parameterBefore(*f->trimParameterCurves[0]);
    const Qx3DPoint d(1, -2, 0.5);
    // Index 0 stands for the whole shape here. One entry shifts the 16 net points and the
    // model-space trim curve together, so the trim cannot drift off the surface.
    f->offsetControlPoints({d}, {0}, true);
    const std::vector<Qx3DPoint> after = controlPoints(*f->getSurface());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(after[k] == before[k] + d) << k;
    Qx3DPoint curveAfter;
    f->trimCurves[0]->getControlPoint3D(1, curveAfter);
    EXPECT_TRUE(curveAfter == curveBefore + d);
    // The parameter curve is expressed in the surface's own u and v, which a move in space does
    // not alter. Shifting it by d would cut out a different region.
    EXPECT_EQ(f->trimParameterCurves[0]->getKnotVector(), parameterBefore.getKnotVector());
    for (int i = 0; i < 2; ++i) {
        const Qx3DVector a = f->trimParameterCurves[0]->getControlPoints()[std::size_t(i)];
        const Qx3DVector b = parameterBefore.getControlPoints()[std::size_t(i)];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
    }
    // The single entry passed to the move is enough to undo it, since index 0 again means the
    // whole shape.
    f->unmoveControlPoints({d}, {0});
    const std::vector<Qx3DPoint> back = controlPoints(*f->getSurface());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(back[k] == before[k]) << k;

    // transformWithUndo moves the surface and the model-space trim curve; the
    // record restores the shape.
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(translationMatrix(d)));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(controlPoints(*f->getSurface())[0] == before[0] + d);
    f->trimCurves[0]->getControlPoint3D(1, curveAfter);
    EXPECT_TRUE(curveAfter == curveBefore + d);
    ASSERT_TRUE(record->undo());
    const std::vector<Qx3DPoint> undone = controlPoints(*f->getSurface());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(undone[k] == before[k]) << k;
}

// ---- creases and part deletion ------------------------------------------------

TEST(NurbsSurfaceCreaseTest, CreasingTheMiddlePartRaisesItsKnotOnce) {
    auto f = makeOpenFigure(5, 4); // u knots 0 0 0 0 1 2 2 2 2
    // addCreases edits the figure's surface in place, so the original is copied first for the
    // shape and knot comparisons.
    const QxNurbsSurface original(*f->getSurface());
    EXPECT_EQ(f->addCreases(), nullptr); // no part ever selected
    // Part 1 is the line at knot 1, the one inner knot; parts 0 and 2 are the ends at 0 and 2.
    selectPart(*f, 1);
    std::unique_ptr<QxUndoRecord> record(f->addCreases());
    ASSERT_NE(record, nullptr);
    auto* compound = dynamic_cast<QxCompoundUndoRecord*>(record.get());
    ASSERT_NE(compound, nullptr);
    // Two records are bundled, the surface's attributes first and the shape backup second. The
    // next two checks fix that order.
    ASSERT_EQ(compound->getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxNurbsSurfaceUndoRecord*>(compound->getRecord(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxShapeBackupRecord*>(compound->getRecord(1)), nullptr);

    const QxNurbsSurface& s = *f->getSurface();
    // The knot goes from multiplicity 1 to the degree, 3, so two copies are inserted. That turns
    // the three parts into five, with parts 1, 2 and 3 lying on the same line.
    EXPECT_EQ(s.getKnotMultiplicity(1.0, kU), 3);
    EXPECT_EQ(f->getPartCountU(), 5);
    EXPECT_EQ(f->creaseParts[0], (std::vector<bool>{true, true, true, true, true}));
    EXPECT_FALSE(f->arePartsSelected());
    // Knot insertion changes the net but not the surface it describes; the tolerance covers the
    // rounding of the inserted points.
    EXPECT_LT(shapeDistance(original, s), 1e-9);

    // Creasing the crease again changes nothing but still gives a record.
    const std::vector<double> knots = s.getKnotVector(kU);
    // Part 2 is the middle one of the three coincident parts. Selecting it has to spread both ways
    // to 1 and 3, otherwise an edit would act on a fraction of the crease.
    selectPart(*f, 2);
    for (int k : {1, 2, 3})
        EXPECT_TRUE(f->isPartSelected(k, kU)) << k;
    std::unique_ptr<QxUndoRecord> again(f->addCreases());
    // A record says that the edit was accepted, not that anything changed, so callers cannot use
    // null to detect an edit without effect.
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(s.getKnotVector(kU), knots);

    // Undo restores the simple knot.
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f->getSurface()->getKnotVector(kU), original.getKnotVector(kU));
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(f->getSurface()->getKnotVector(kU), knots);
}

TEST(NurbsSurfaceCreaseTest, CreasingTheSeamOfAClosedDirectionKeepsItClosed) {
    const int nu = 6, pu = 3;
    std::vector<double> knotsU;
    // The closed direction needs nu + 2 * pu + 1 = 13 knots, here 0 to 12 with even spacing, so
    // the seam starts out as a simple knot.
    for (int i = 0; i < nu + 2 * pu + 1; ++i)
        knotsU.push_back(i);
    auto f = makeFigure(
        makeSurface(knotsU, nurbs_surface_edit::clampedKnots(4, 3), nu, 4, pu, 3, true, false));
    const QxNurbsSurface original(*f->getSurface());
    double start, end;
    ASSERT_TRUE(original.getParameterRange(start, end, kU));
    Qx3DPoint seam;
    // Taken at v = 0, the clamped start of v, where the surface follows the control points of row
    // 0. That is why the search below compares against row 0.
    ASSERT_TRUE(original.getPosition3D(start, 0.0, seam));
    selectPart(*f, 0);
    std::unique_ptr<QxUndoRecord> record(f->addCreases());
    ASSERT_NE(record, nullptr);
    const QxNurbsSurface& s = *f->getSurface();
    EXPECT_TRUE(s.isClosed(kU));
    // Raising the simple seam knot to multiplicity 3 adds two columns, so 6 becomes 8. The
    // direction has to stay closed; opening it at the seam would be a different edit.
    EXPECT_EQ(s.getControlPointCount(kU), nu + 2);
    EXPECT_LT(shapeDistance(original, s), 1e-9);
    // The surface now passes through a control column at the seam.
    bool onColumn = false;
    for (int i = 0; i < s.getControlPointCount(kU); ++i)
        onColumn |= (controlPoint(s, i, 0) - seam).length() < 1e-9;
    // No particular column is expected, since the position of the new column in the net is not
    // part of the contract; one match within the tolerance is enough.
    EXPECT_TRUE(onColumn);

    // Clearing the seam crease takes the two added copies out again.
    selectPart(*f, 0);
    std::unique_ptr<QxUndoRecord> cleared(f->clearCreases());
    ASSERT_NE(cleared, nullptr);
    EXPECT_TRUE(s.isClosed(kU));
    EXPECT_EQ(s.getControlPointCount(kU), nu);
}

TEST(NurbsSurfaceCreaseTest, ClearingOnlyReducesKnotsOfTheDegreesMultiplicity) {
    struct Case {
        std::vector<double> knotsU;
        int count;
        int expectedMultiplicity;
    };
    // Each count is the number of knots less degree less 1: 11 - 4 = 7 columns for the first case
    // and 10 - 4 = 6 for the second.
    const Case cases[] = {
        {{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 7, 1}, // crease of multiplicity 3 → simple knot
        {{0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 6, 2},    // multiplicity 2 in a cubic: unchanged
    };
    for (const Case& c : cases) {
        auto f = makeFigure(
            makeSurface(c.knotsU, nurbs_surface_edit::clampedKnots(4, 3), c.count, 4, 3, 3));
        selectPart(*f, 1); // selects every coincident part at knot 1
        std::unique_ptr<QxUndoRecord> record(f->clearCreases());
        // The second case changes no knot and still returns a record and drops the selection, so
        // both cases share these checks. The record is a plain surface record here, not the
        // compound that addCreases gives.
        ASSERT_NE(record, nullptr);
        EXPECT_NE(dynamic_cast<QxNurbsSurfaceUndoRecord*>(record.get()), nullptr);
        EXPECT_EQ(f->getSurface()->getKnotMultiplicity(1.0, kU), c.expectedMultiplicity);
        EXPECT_FALSE(f->arePartsSelected());
    }
}

TEST(NurbsSurfaceCreaseTest, DeletingTheFirstPartDropsTheFirstColumnAndSpan) {
    auto f = makeOpenFigure(5, 5); // u knots 0 0 0 0 1 2 2 2 2
    const QxNurbsSurface original(*f->getSurface());
    selectPart(*f, 0);
    // Index getPartCountU() + 1 is the second v part. Having selections in both directions shows
    // that u is handled first and the call then stops.
    selectPart(*f, f->getPartCountU() + 1); // a v part, left alone: u ends the edit
    std::unique_ptr<QxUndoRecord> record(f->deleteSelectedParts());
    ASSERT_NE(record, nullptr);
    const QxNurbsSurface& s = *f->getSurface();
    // Column 0 and the span from 0 to 1 go away, and the rest is shifted so the range again starts
    // at 0. Nine knots become eight and five columns become four.
    EXPECT_EQ(s.getKnotVector(kU), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(s.getControlPointCount(kU), 4);
    // The remaining columns are taken over unchanged: old column 1 is the new column 0, with no
    // refitting to the former shape.
    EXPECT_TRUE(controlPoint(s, 0, 2) == controlPoint(original, 1, 2));
    EXPECT_EQ(s.getKnotVector(kV), original.getKnotVector(kV));
    EXPECT_FALSE(f->arePartsSelected());

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f->getSurface()->getControlPointCount(kU), 5);
    EXPECT_EQ(f->getSurface()->getKnotVector(kU), original.getKnotVector(kU));
}

TEST(NurbsSurfaceCreaseTest, DeletingTheOnlyPartOfASingleCubicSpanChangesNothing) {
    auto f = makeOpenFigure(4, 4);
    const std::vector<double> knots = f->getSurface()->getKnotVector(kU);
    selectPart(*f, 0);
    std::unique_ptr<QxUndoRecord> record(f->deleteSelectedParts());
    // A cubic needs at least four columns, so there is nothing to take away. The call still
    // returns a record, and it must not lower the degree to make the deletion possible.
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(f->getSurface()->getKnotVector(kU), knots);
    EXPECT_EQ(f->getSurface()->getControlPointCount(kU), 4);
    EXPECT_EQ(f->getSurface()->getDegree(kU), 3);
}

TEST(NurbsSurfaceCreaseTest, DeletingTheLastPartDropsTheLastColumnAndSpan) {
    auto f = makeOpenFigure(6, 4); // u knots 0 0 0 0 1 2 3 3 3 3
    const QxNurbsSurface original(*f->getSurface());
    // Knots 0, 1, 2 and 3 give four u parts, so this is part 3, the end of the surface.
    selectPart(*f, f->getPartCountU() - 1);
    std::unique_ptr<QxUndoRecord> record(f->deleteSelectedParts());
    ASSERT_NE(record, nullptr);
    const QxNurbsSurface& s = *f->getSurface();
    EXPECT_EQ(s.getKnotVector(kU), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(s.getControlPointCount(kU), 5);
    // Old column 5 is gone and column 4 keeps its place as the new last column. Unlike deletion at
    // the start, the remaining indices do not shift.
    EXPECT_TRUE(controlPoint(s, 4, 1) == controlPoint(original, 4, 1));
}

TEST(NurbsSurfaceCreaseTest, DeletingAnInteriorPartRemovesItsKnot) {
    auto f = makeOpenFigure(7, 5); // u knots 0 0 0 0 1 2 3 4 4 4 4
    selectPart(*f, 2);             // knot 2
    std::unique_ptr<QxUndoRecord> record(f->deleteSelectedParts());
    ASSERT_NE(record, nullptr);
    const QxNurbsSurface& s = *f->getSurface();
    // The simple knot at 2 disappears altogether, and with it one column: 7 becomes 6.
    EXPECT_EQ(s.getKnotMultiplicity(2.0, kU), 0);
    EXPECT_EQ(s.getControlPointCount(kU), 6);
}

TEST(NurbsSurfaceCreaseTest, TrimmedSurfacesRefuseTheEdits) {
    auto f = makeOpenFigure(5, 5);
    // The part has to be selected before trimming, because a trimmed surface refuses selectPart.
    // This way the null results come from the trim and not from an empty selection.
    selectPart(*f, 1);
    addTrim(*f);
    EXPECT_EQ(f->addCreases(), nullptr);
    EXPECT_EQ(f->clearCreases(), nullptr);
    EXPECT_EQ(f->deleteSelectedParts(), nullptr);
    EXPECT_EQ(f->getSurface()->getControlPointCount(kU), 5);
}

// ---- undo records ------------------------------------------------------------------

TEST(NurbsSurfaceUndoRecordTest, ExchangeRestoresEverythingAndRedoesIt) {
    auto f = makeOpenFigure(5, 4);
    QxMaterial before(u"before"), after(u"after");
    f->setMaterial(&before);
    // Selected before the trim curves are added, as a trimmed surface takes no part selection. The
    // stored bits are compared after the undo.
    selectPart(*f, 1);
    addTrim(*f);
    // An empty pair is a valid entry and takes a slot of its own. The record must bring it back as
    // two nulls and not drop it, or the pairs would lose their positions.
    f->addTrimCurve(nullptr, nullptr);
    const QxNurbsSurface original(*f->getSurface());
    const std::vector<bool> selectionBefore = f->partSelection;

    // The state is captured at construction, so the record has to be made before the edit. It
    // refers to the figure by raw pointer and must not be used after the figure is gone.
    QxNurbsSurfaceUndoRecord record(f.get());
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"曲面の属性の変更");

    // The edit: new shape, material, switches, precision; trim curves dropped.
    QxNurbsSurface changed(*f->getSurface());
    // The same 5 x 4 points are reused with degree 2 in u, which needs a shorter knot vector. The
    // degree then tells the edited surface from the original.
    changed.init(nurbs_surface_edit::clampedKnots(5, 2), nurbs_surface_edit::clampedKnots(4, 3), 5,
                 4, changed.getControlPoints(), 2, 3, false, false, false, 0.0, false);
    *f->getSurface() = changed;
    f->setMaterial(&after);
    f->showWireframe = false;
    f->showControlPolygon = true;
    f->drawPrecision = 5;
    f->partSelection.clear();
    f->clearTrimCurves();

    // Undo exchanges the stored state with the current one, so the record afterwards holds the
    // edited state that redo brings back.
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f->getSurface()->getDegree(kU), 3);
    EXPECT_EQ(f->getSurface()->getKnotVector(kU), original.getKnotVector(kU));
    EXPECT_EQ(f->getMaterial(), &before);
    EXPECT_TRUE(f->showWireframe);
    EXPECT_FALSE(f->showControlPolygon);
    EXPECT_EQ(f->drawPrecision, 12);
    EXPECT_EQ(f->partSelection, selectionBefore);
    // Both slots return, the filled pair and the empty one, although clearTrimCurves had dropped
    // them.
    ASSERT_EQ(f->trimCurves.size(), 2u);
    EXPECT_NE(f->trimCurves[0], nullptr);
    EXPECT_EQ(f->trimCurves[1], nullptr);
    EXPECT_EQ(f->trimParameterCurves[1], nullptr);
    EXPECT_EQ(f->getPartCount(kU), 0); // trimmed again

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f->getSurface()->getDegree(kU), 2);
    EXPECT_EQ(f->getMaterial(), &after);
    EXPECT_FALSE(f->showWireframe);
    EXPECT_EQ(f->drawPrecision, 5);
    EXPECT_TRUE(f->partSelection.empty());
    EXPECT_TRUE(f->trimCurves.empty());
    // The crease marks have to be rebuilt for the surface that was put back. Marks left over from
    // the other surface could have a different length than its part count.
    EXPECT_EQ(f->creaseParts[0].size(), static_cast<std::size_t>(f->getPartCountU()));
}

TEST(NurbsSurfaceUndoRecordTest, TextureRecordSwapsTheSevenBindings) {
    auto f = makeOpenFigure(4, 4);
    QxTexture brick, stone;
    f->setTextureBinding(0, &brick, 0.1f, 0.2f, 2.0f, 3.0f);
    f->setTextureBinding(4, &stone, 0.0f, 0.0f, 1.0f, 1.0f);

    // The bindings are captured here, with slots 0 and 4 filled. The edit below then covers
    // removing a binding, adding one and leaving one alone.
    QxSurfaceTextureUndoRecord record(f.get());
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"曲面のテクスチャの変更");

    // Passing a null texture removes the binding, so the slot itself becomes null, as the redo
    // checks show.
    f->setTextureBinding(0, nullptr, 0, 0, 1, 1);
    f->setTextureBinding(2, &stone, 0.5f, 0.5f, 1.0f, 1.0f);

    ASSERT_TRUE(record.undo());
    ASSERT_NE(f->textures[0], nullptr);
    EXPECT_EQ(f->textures[0]->texture, &brick);
    EXPECT_EQ(f->textures[0]->offsetV, 0.2f);
    EXPECT_EQ(f->textures[0]->repeatV, 3.0f);
    // Slot 2 was empty when the record was made, so undo has to clear it and not merely refill the
    // slots that had been in use.
    EXPECT_EQ(f->textures[2], nullptr);
    ASSERT_NE(f->textures[4], nullptr);
    EXPECT_EQ(f->textures[4]->texture, &stone);

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f->textures[0], nullptr);
    ASSERT_NE(f->textures[2], nullptr);
    EXPECT_EQ(f->textures[2]->offsetU, 0.5f);
    // Slot 4 was not edited, so it has to be filled after both undo and redo.
    ASSERT_NE(f->textures[4], nullptr);
}
