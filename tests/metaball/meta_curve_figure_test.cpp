// The curve metaball figure: registration, corner handling of control-point
// moves, field updates limited to the edited region, undo, and safety on a
// curve without control points.

#include "metaball/QxMetaCurveFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaCurveDrawer.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveUndoRecord.h"

#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs the region of every withdraw and add.
class RegionDocument : public MetaFigureTestDocument {
public:
    struct Region {
        int mode;
        bool given;
        std::array<double, 6> box; // max x, y, z, min x, y, z
    };
    // Logs the call, then forwards it, so the field still changes. The corners are copied because
    // the log outlives the call; unless both are passed, given is false and the box stays zero.
    void changeMetaSurface(const QxMetaElement* e, int mode, const double* mx,
                           const double* mn) override {
        Region r{mode, mx != nullptr && mn != nullptr, {}};
        if (r.given)
            r.box = {mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]};
        regions.push_back(r);
        MetaFigureTestDocument::changeMetaSurface(e, mode, mx, mn);
    }
    std::vector<Region> regions;
};

// Quadratic through (0,0,0) .. (10,0,0) with a double knot: a corner at
// control point 2, (5,0,0), with its handles 1 and 3 on the x axis.
QxNurbsCurve cornerCurve() {
    return QxNurbsCurve({0, 0, 0, 1, 1, 2, 2, 2}, 2,
                        {{0, 0, 0, 1}, {3, 0, 0, 1}, {5, 0, 0, 1}, {7, 0, 0, 1}, {10, 3, 0, 1}},
                        false);
}

// Degree 1, so the curve passes through its control points, and moving one changes just the
// segments that meet there.
QxNurbsCurve polyline4() {
    return QxNurbsCurve({0, 0, 1, 2, 3, 3}, 1,
                        {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 10, 0, 1}, {20, 10, 0, 1}}, false);
}

// The figure is returned outside any field, with the element's approximation not yet built; a test
// that needs either calls addToMetaSurface.
std::unique_ptr<QxMetaCurveFigure> metaCurveFigureMakeFigure(const QxNurbsCurve& curve, double radius = 1.0) {
    auto figure = std::make_unique<QxMetaCurveFigure>();
    figure->setShape(new QxMetaCurveElement({radius}, curve, {255, 255, 255}));
    return figure;
}

Qx3DPoint controlPoint(const QxMetaCurveFigure& f, int i) {
    Qx3DPoint p;
    f.getElement()->getControlPoint3D(static_cast<unsigned>(i), p);
    return p;
}

class MetaCurveFigureTest : public MetaDocumentTest<RegionDocument> {};

TEST_F(MetaCurveFigureTest, NewFigureDefaultsAndRegistrationBuildsTheApproximation) {
    auto figure = metaCurveFigureMakeFigure(cornerCurve());
    EXPECT_EQ(figure->getType(), 23);
    EXPECT_TRUE(figure->isDrawCurve());
    EXPECT_FALSE(figure->isDrawControlPolygon());
    EXPECT_EQ(figure->getDivisions(), 10);
    EXPECT_EQ(figure->getElement()->owner, figure.get());
    // 3 spans of 10 divisions give 30 steps and so 31 points, with three coordinates each. The
    // double knot counts as a span of its own.
    EXPECT_EQ(figure->getDrawPoints().size(), 31u * 3); // three spans, one of length 0
    // setShape does not rebuild: the element contributes nothing yet.
    EXPECT_EQ(figure->getElement()->evaluate(5, 0, 0), 0.0);
    figure->addToMetaSurface(&doc);
    EXPECT_EQ(doc.elementsInField(), 1);
    // Joining the field builds the approximation, so the corner, a point on the curve, now has the
    // full weight.
    EXPECT_NEAR(figure->getElement()->evaluate(5, 0, 0), 1.0, 1e-9);
    // Break points: both ends and the corner (bits 1 and 2 share the corner
    // knot run).
    const std::vector<bool> expected = {true, true, true, true};
    EXPECT_EQ(figure->getCornerBreakPoints(), expected);
    figure->markCornerControlPoints();
    // One flag per control point: the ends 0 and 4 and the corner 2 are set, the handles 1 and 3
    // are not.
    const std::vector<unsigned char> corners = {1, 0, 1, 0, 1};
    EXPECT_EQ(figure->getCornerControlPoints(), corners);
    figure->removeFromMetaSurface(&doc);
    EXPECT_EQ(doc.elementsInField(), 0);
}

TEST_F(MetaCurveFigureTest, HandleBesideCornerTurnsTheOppositeHandle) {
    auto figure = metaCurveFigureMakeFigure(cornerCurve());
    // Handle 1 turned 90 degrees about the corner: (3,0,0) -> (5,-2,0).
    std::vector<Qx3DPoint> d = {{2, -2, 0}};
    std::vector<int> indices = {1};
    figure->setControlPointPositions(d, indices, true);
    // indices is also an output: the call adds the handle it turned by itself, so the list names
    // the points that really moved.
    ASSERT_EQ(indices, (std::vector<int>{1, 3}));
    EXPECT_TRUE(controlPoint(*figure, 1) == Qx3DPoint(5, -2, 0));
    // The opposite handle keeps its distance of 2 from the corner (5, 0, 0) and is turned into
    // line with handle 1, from (7, 0, 0) to (5, 2, 0).
    EXPECT_TRUE(controlPoint(*figure, 3) == Qx3DPoint(5, 2, 0));
    EXPECT_TRUE(figure->getCornerControlPoints().empty()) << "freed after the call";

    // The corner carries both handles.
    d = {{1, 1, 0}};
    indices = {2};
    // The three points get the same offset (1, 1, 0), so the handles stay in line through the
    // corner: (5, -2, 0) becomes (6, -1, 0) and (5, 2, 0) becomes (6, 3, 0).
    figure->setControlPointPositions(d, indices, true);
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(controlPoint(*figure, 1) == Qx3DPoint(6, -1, 0));
    EXPECT_TRUE(controlPoint(*figure, 2) == Qx3DPoint(6, 1, 0));
    EXPECT_TRUE(controlPoint(*figure, 3) == Qx3DPoint(6, 3, 0));

    // Without keepCorners only the listed point moves.
    d = {{0, 0, 1}};
    indices = {1};
    figure->setControlPointPositions(d, indices, false);
    EXPECT_EQ(indices, (std::vector<int>{1}));
    EXPECT_TRUE(controlPoint(*figure, 3) == Qx3DPoint(6, 3, 0));
}

TEST_F(MetaCurveFigureTest, ControlPointMovesUpdateOnlyTheAffectedRegion) {
    auto figure = metaCurveFigureMakeFigure(polyline4(), 2.0);
    figure->addToMetaSurface(&doc);
    // Drops the entry logged by addToMetaSurface, so that regions[0] and regions[1] are the
    // withdraw and the add of the move.
    doc.regions.clear();
    std::vector<Qx3DPoint> d = {{0, -4, 0}};
    std::vector<int> indices = {0};
    figure->setControlPointPositions(d, indices, false);
    ASSERT_EQ(doc.regions.size(), 2u);
    // Affected: control points 0 and 1 (degree 1), widened by R = 2.
    const RegionDocument::Region& out = doc.regions[0];
    EXPECT_EQ(out.mode, 0);
    ASSERT_TRUE(out.given);
    // The withdraw comes before the move: (0, 0, 0) and (10, 0, 0) widened by 2 give x from -2 to
    // 12 and y from -2 to 2.
    EXPECT_EQ(out.box, (std::array<double, 6>{12, 2, 2, -2, -2, -2}));
    const RegionDocument::Region& in = doc.regions[1];
    EXPECT_EQ(in.mode, 1);
    ASSERT_TRUE(in.given);
    // Point 0 is now at y = -4, which lowers the minimum y to -4 - 2 = -6, while point 1 keeps the
    // maximum at 2.
    EXPECT_EQ(in.box, (std::array<double, 6>{12, 2, 2, -2, -6, -2}));
    EXPECT_EQ(figure->collectAffectedControlPoints({0}), (std::vector<int>{0, 1}));
    EXPECT_EQ(figure->collectAffectedControlPoints({3}), (std::vector<int>{2, 3}));
    // The full weight at the new position shows that the approximation was rebuilt with the move.
    EXPECT_NEAR(figure->getElement()->evaluate(0, -4, 0), 1.0, 1e-9);

    // Undoing the move: back where it was, region again united.
    doc.regions.clear();
    figure->unmoveControlPoints(d, indices);
    EXPECT_TRUE(controlPoint(*figure, 0) == Qx3DPoint(0, 0, 0));
    ASSERT_EQ(doc.regions.size(), 2u);
    // The restored points alone would give a minimum y of -2; the -6 shows that the box also
    // covers the place just left, whose field has to be worked out again.
    EXPECT_EQ(doc.regions[1].box, (std::array<double, 6>{12, 2, 2, -2, -6, -2}));
    EXPECT_EQ(doc.elementsInField(), 1);
}

TEST_F(MetaCurveFigureTest, AttributeUndoRoundTripsExactly) {
    QxMaterial red(u"red");
    red.setDiffuse(0x0000ff);
    auto figure = metaCurveFigureMakeFigure(cornerCurve(), 1.5);
    figure->addToMetaSurface(&doc);
    // The record holds the old state, so it has to be made before the edits below.
    auto record = std::make_unique<QxMetaCurveUndoRecord>(*figure);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"曲線メタボールの属性の変更");

    // The element leaves the field with its old shape and returns with the new one, so it is not
    // registered while its radius and curve change.
    figure->removeFromMetaSurface(&doc);
    figure->getElement()->setRadius(3.0);
    figure->getElement()->setWeight(-2.0);
    figure->getElement()->setSoftness(0.5);
    // A moved control point is part of the edit, so undo has to bring back the curve as well as
    // the attributes.
    figure->getElement()->setControlPoint3D(4, Qx3DPoint(10, 6, 0));
    figure->getElement()->rebuildApproximation();
    figure->setMaterial(&red);
    figure->setDrawControlPolygon(true);
    figure->setDrawCurve(false);
    figure->setDivisions(4);
    figure->updateDrawPoints();
    figure->addToMetaSurface(&doc);
    // Kept so that redo can be compared exactly. The sample is 1 away from the moved end point
    // (10, 6, 0), inside the new radius of 3.
    const double changed = figure->getElement()->evaluate(10, 5, 0);

    // The second round shows that an undo and a redo leave the record ready for use again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(record->undo());
        const QxMetaCurveElement& e = *figure->getElement();
        EXPECT_EQ(e.getRadius(), 1.5);
        EXPECT_EQ(e.getWeight(), 1.0);
        EXPECT_EQ(e.getSoftness(), 1.0);
        EXPECT_TRUE(controlPoint(*figure, 4) == Qx3DPoint(10, 3, 0));
        EXPECT_EQ(figure->getMaterial(), nullptr);
        EXPECT_TRUE(figure->isDrawCurve());
        EXPECT_FALSE(figure->isDrawControlPolygon());
        EXPECT_EQ(figure->getDivisions(), 10);
        EXPECT_EQ(figure->getDrawPoints().size(), 31u * 3); // three spans, one of length 0
        EXPECT_NEAR(e.evaluate(5, 0, 0), 1.0, 1e-9);
        // Whatever undo does with the element, its owner pointer has to lead back to this figure.
        EXPECT_EQ(e.owner, figure.get());

        ASSERT_TRUE(record->redo());
        EXPECT_EQ(figure->getElement()->getRadius(), 3.0);
        EXPECT_EQ(figure->getMaterial(), &red);
        EXPECT_EQ(figure->getDivisions(), 4);
        // 3 spans of 4 divisions give 12 steps and 13 points, so redo also brings back the coarser
        // drawing.
        EXPECT_EQ(figure->getDrawPoints().size(), 13u * 3);
        EXPECT_EQ(figure->getElement()->evaluate(10, 5, 0), changed);
    }
    EXPECT_EQ(doc.elementsInField(), 1);
}

TEST_F(MetaCurveFigureTest, TransformsMoveTheCurveAndUndoRestoresIt) {
    auto figure = metaCurveFigureMakeFigure(polyline4());
    figure->addToMetaSurface(&doc);
    figure->move(Qx3DPoint(0, 0, 5));
    EXPECT_NEAR(figure->getElement()->evaluate(5, 0, 5), 1.0, 1e-9);
    // A quarter turn about the z axis through (0, 0, 5), in radians, takes control point 1 from
    // (10, 0, 5) to (0, 10, 5).
    figure->rotate(0, 0, std::acos(-1.0) / 2, Qx3DPoint(0, 0, 5));
    EXPECT_TRUE(controlPoint(*figure, 1) == Qx3DPoint(0, 10, 5));
    std::unique_ptr<QxUndoRecord> record(
        figure->transformWithUndo(translationMatrix(Qx3DPoint(1, 1, 1))));
    ASSERT_TRUE(record);
    EXPECT_TRUE(controlPoint(*figure, 1) == Qx3DPoint(1, 11, 6));
    record->undo();
    EXPECT_TRUE(controlPoint(*figure, 1) == Qx3DPoint(0, 10, 5));
    // (0, 5, 5) is the middle of the first segment as it lay before the transform, so undo has
    // restored the approximation along with the points.
    EXPECT_NEAR(figure->getElement()->evaluate(0, 5, 5), 1.0, 1e-9);
    EXPECT_EQ(doc.elementsInField(), 1);
}

TEST_F(MetaCurveFigureTest, ReverseKeepsWeightAndField) {
    auto figure = metaCurveFigureMakeFigure(cornerCurve());
    figure->addToMetaSurface(&doc);
    // The curve passes through (7.25, 0.75, 0), about 0.35 from this sample and inside radius 1,
    // so the exact comparison below is not merely 0 with 0.
    const double before = figure->getElement()->evaluate(7, 1, 0);
    figure->reverse();
    EXPECT_EQ(figure->getElement()->getWeight(), 1.0);
    EXPECT_EQ(figure->getElement()->evaluate(7, 1, 0), before);
    EXPECT_TRUE(controlPoint(*figure, 0) == Qx3DPoint(10, 3, 0));
}

TEST_F(MetaCurveFigureTest, ControlPointsPartsCloneAndWorldBox) {
    auto figure = metaCurveFigureMakeFigure(cornerCurve());
    std::vector<QxControlPoint*> points;
    figure->getControlPoints(points);
    ASSERT_EQ(points.size(), 5u);
    for (QxControlPoint* p : points) {
        EXPECT_TRUE(p->isSelected());
        // The handles are handed over to the caller, which deletes them; the list is cleared
        // before its next use because its pointers are dead after this loop.
        delete p;
    }
    points.clear();
    // Not selected but visible: one handle per part control point.
    EXPECT_TRUE(figure->getSelectedControlPoints(points, false));
    EXPECT_EQ(points.size(), 5u);
    for (QxControlPoint* p : points)
        delete p;
    Qx3DPoint centre;
    EXPECT_FALSE(figure->getSelectedPartsCentre(centre)); // open curve
    EXPECT_TRUE(figure->hasParts());
    EXPECT_TRUE(figure->canSelectParts());

    figure->setDivisions(3);
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* curveCopy = dynamic_cast<QxMetaCurveFigure*>(copy.get());
    ASSERT_NE(curveCopy, nullptr);
    EXPECT_EQ(curveCopy->getDivisions(), 3);
    EXPECT_EQ(curveCopy->getElement()->owner, curveCopy);
    // The original was neither put into a field nor rebuilt; the clone still has the full weight
    // here, because copying the element builds the approximation.
    EXPECT_NEAR(curveCopy->getElement()->evaluate(5, 0, 0), 1.0, 1e-9);

    figure->updateWorldRenderBox();
    float mx[3], mn[3];
    figure->getWorldBoundingBox(mx, mn);
    // The box is the control point box widened by 1.5 radii: 10 + 1.5 = 11.5 at the far end in x
    // and 0 - 1.5 = -1.5 below in y.
    EXPECT_FLOAT_EQ(mx[0], 11.5f);
    EXPECT_FLOAT_EQ(mn[1], -1.5f);
    figure->releaseCache();
    EXPECT_FALSE(figure->hasWorldBoxCache());
    // Without the cache the same box is computed on the spot.
    float cmx[3], cmn[3];
    figure->getWorldBoundingBox(cmx, cmn);
    EXPECT_FLOAT_EQ(cmx[0], 11.5f);
    EXPECT_FLOAT_EQ(cmn[1], -1.5f);
}

TEST_F(MetaCurveFigureTest, FigureWithoutControlPointsIsSafe) {
    auto figure = metaCurveFigureMakeFigure(QxNurbsCurve());
    figure->addToMetaSurface(&doc);
    EXPECT_TRUE(figure->getDrawPoints().empty());
    EXPECT_TRUE(figure->getCornerBreakPoints().empty());
    // Begin and end bracket the move as in a drag. With no control points, both calls and the move
    // with empty lists have to get through without reading a first point.
    figure->beginInteractiveEdit();
    EXPECT_TRUE(figure->getCornerControlPoints().empty());
    std::vector<Qx3DPoint> d;
    std::vector<int> indices;
    figure->setControlPointPositions(d, indices, true);
    figure->endInteractiveEdit();
    figure->unmoveControlPoints(d, indices);
    figure->move(Qx3DPoint(1, 2, 3));
    figure->reverse();
    std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(translationMatrix({1, 0, 0})));
    record->undo();
    Qx3DPoint centre;
    EXPECT_FALSE(figure->getSelectedPartsCentre(centre));
    std::vector<QxControlPoint*> points;
    figure->getControlPoints(points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(figure->getDrawer()->getPartCount(), 0);
    double x, y, z;
    EXPECT_FALSE(figure->getElement()->getCentre(x, y, z));
    // The field polygonizes with the empty element present.
    doc.polygonizeMetaSurface();
    // With no arc or joint to measure a distance to, the value is 0.
    EXPECT_EQ(figure->getElement()->evaluate(0, 0, 0), 0.0);
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    EXPECT_NE(copy, nullptr);
}

} // namespace
