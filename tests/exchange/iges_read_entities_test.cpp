// What the IGES reader makes of entities: the parsers' shapes and the
// figures, materials, trimmed surfaces, parts, instances and groups.

#include "tests/exchange/iges_read_test_support.h"

#include "exchange/iges/QxIgesCurveList.h"
#include "tests/document/document_test_support.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double igesEntitiesPi = std::numbers::pi;

// A bilinear unit patch in z = 0; `periodicU` sets PROP4.
std::string igesEntitiesPatch(int periodicU = 0) {
    // With both indices at 1 and both degrees at 1, the flags are followed by four knots per
    // direction, four unit weights, the corners (0,0), (1,0), (0,1), (1,1) and the range 0 to 1
    // twice. So the patch maps (u, v) to (u, v, 0), which lets the trim tests use the same numbers
    // for a model-space curve and its parameter-space curve.
    return "1,1,1,1,0,0,1," + std::to_string(periodicU) +
           ",0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,1.,0.,1.,1.,0.,0.,1.,0.,1.";
}

// A degree-1 B-spline curve from a to b (21 tokens).
std::string igesEntitiesLineCurve(double ax, double ay, double bx, double by) {
    char s[200];
    // The order is upper index 1, degree 1, four flags, knots 0 0 1 1, two weights, two points at
    // z = 0 and the range 0 to 1. The optional plane normal is left out, so the reader has to
    // accept a curve that stops after its range.
    std::snprintf(s, sizeof s, "1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,%g,%g,0.,%g,%g,0.,0.,1.", ax, ay, bx,
                  by);
    return s;
}

// Evaluates at an end of the curve's own parameter range instead of assuming 0 to 1, because
// curves made from arcs and splines here run over other ranges.
Qx3DPoint igesEntitiesCurveEnd(const QxNurbsCurve& c, bool atStart = false) {
    double t0 = 0, t1 = 0;
    c.getParameterRange(t0, t1);
    Qx3DPoint p;
    c.getPosition3D(atStart ? t0 : t1, p);
    return p;
}

} // namespace

// The parameters are z, centre, start and end, and arcs run counterclockwise. The third goes from
// (0, 1) at 90° round to (1, 0) at 360°, which is 270° or 1.5π. The tiny arc gives no figure, so
// the third entity is figure 1.
TEST(IgesReadEntities, CircularArcs) {
    IgesTestFile f;
    f.add(100, "0.,0.,0.,1.,0.,1.,0.");               // start = end: a full circle
    f.add(100, "2.,0.,0.,0.0000001,0.,0.0000001,0."); // below the resolution
    f.add(100, "0.,0.,0.,0.,1.,1.,0.");               // a quarter turn the long way
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 2u);
    EXPECT_NEAR(run.figure<QxArcFigure>(0)->getArc()->getAngle(), 2 * igesEntitiesPi, 1e-9);
    EXPECT_NEAR(run.figure<QxArcFigure>(1)->getArc()->getAngle(), 1.5 * igesEntitiesPi, 1e-9);
}

// The curve's parameter has to span the angle itself, from 0 to 1.5π, as the trim mapping tests
// further down evaluate such arcs at mapped parameters.
TEST(IgesReadEntities, ArcAsNurbsRunsOverItsAngle) {
    auto curve = arcToNurbsCurve(Qx3DPoint(1, 2, 3), 2.0, 0.0, 1.5 * igesEntitiesPi);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getDegree(), 3);
    // Ten points fit three cubic pieces, one per quarter turn, sharing their joints: 3 × 3 + 1.
    EXPECT_EQ(curve->getControlPointCount(), 10u);
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(curve->getParameterRange(t0, t1));
    EXPECT_DOUBLE_EQ(t0, 0.0);
    EXPECT_NEAR(t1, 1.5 * igesEntitiesPi, 1e-12);
    // Sampling between the joints as well shows that the rational curve lies on the circle
    // everywhere and is no mere approximation through a few points.
    for (int i = 0; i <= 30; ++i) {
        Qx3DPoint p;
        ASSERT_TRUE(curve->getPosition3D(t1 * i / 30.0, p));
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 2.0, 1e-9);
        EXPECT_NEAR(p.z, 3.0, 1e-12);
    }
    // At 1.5π the point lies straight below the centre (1, 2) by the radius 2, hence (1, 0).
    const Qx3DPoint end = igesEntitiesCurveEnd(*curve);
    EXPECT_NEAR(end.x, 1.0, 1e-9);
    EXPECT_NEAR(end.y, 0.0, 1e-9);
}

TEST(IgesReadEntities, CopiousDataMakesClosedPolygons) {
    IgesTestFile f;
    // The leading 2 announces x, y, z triples and the 4 their number. In the next entity the
    // leading 1 announces one shared z, here 5, followed by x, y pairs. The last argument of add
    // is the form number.
    f.add(106, "2,4,0.,0.,0.,1.,0.,0.,1.,1.,0.,0.,1.,0.", 0, 0, 12);
    f.add(106, "1,3,5.,0.,0.,1.,0.,1.,1.", 0, 0, 1);
    f.add(106, "1,3,5.,0.,0.,1.,0.,1.,1.", 0, 0, 40); // other forms give nothing
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 2u);
    // Four points give four segments and three points give three, so the reader adds the segment
    // back to the first point, which the data do not repeat.
    EXPECT_EQ(run.figure<QxPolylineFigure>(0)->getPointList()->getSegmentCount(), 4);
    EXPECT_EQ(run.figure<QxPolylineFigure>(1)->getPointList()->getSegmentCount(), 3);
    EXPECT_DOUBLE_EQ(run.box(1)[2], 5.0);
}

TEST(IgesReadEntities, BSplineCurveNeedsItsTokens) {
    // A cubic with four points: six leading integers, eight knots, four weights, twelve
    // coordinates and the range 0 to 1. The last point (3, 0, 0) is where the curve ends.
    const std::string full = "3,3,0,0,1,0,0.,0.,0.,0.,1.,1.,1.,1.,1.,1.,1.,1.,"
                             "0.,0.,0.,1.,1.,0.,2.,1.,0.,3.,0.,0.,0.,1.";
    IgesTestFile ok;
    ok.add(126, full);
    IgesReadRun run;
    ASSERT_TRUE(run.read(ok));
    ASSERT_EQ(run.count(), 1u);
    const QxNurbsCurve* c = run.figure<QxNurbsCurveFigure>(0)->getCurve();
    EXPECT_EQ(c->getControlPointCount(), 4u);
    EXPECT_NEAR(igesEntitiesCurveEnd(*c).x, 3.0, 1e-12);

    IgesTestFile cut;
    // Drops just the last token, the end of the range. One missing required value must fail the
    // whole read as damage, not give a curve with a default in its place.
    cut.add(126, full.substr(0, full.rfind(',')));
    IgesReadRun damaged;
    EXPECT_FALSE(damaged.read(cut));
    EXPECT_TRUE(damaged.failedAsDamaged());

    // A degree beyond the readers' bound gives no figure.
    IgesTestFile high;
    // Upper index 1 with degree 40 needs 1 + 40 + 2 = 43 knots, written as 41 zeros and 2 ones.
    // The token count is therefore complete, so the entity is refused for its degree alone and the
    // read still succeeds.
    std::string p = "1,40,0,0,1,0";
    for (int i = 0; i < 43; ++i)
        p += i < 41 ? ",0." : ",1.";
    p += ",1.,1.,0.,0.,0.,1.,1.,1.,0.,1.";
    high.add(126, p);
    IgesReadRun none;
    EXPECT_TRUE(none.read(high));
    EXPECT_EQ(none.count(), 0u);
}

TEST(IgesReadEntities, ParametricSplineUsesEachSegmentsInterval) {
    // One segment over [0, 2] with x = s: it ends at x = 2.
    IgesTestFile f;
    // After the four leading integers come the break points 0 and 2, then four coefficients each
    // for x, y and z. Only the linear x coefficient is 1. The polynomial is in the distance from
    // the segment's start, so scaling the segment to [0, 1] would wrongly end it at x = 1.
    f.add(112, "6,3,3,1,0.,2.,0.,1.,0.,0.,0.,0.,0.,0.,0.,0.,0.,0.");
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    const QxNurbsCurve* c = run.figure<QxNurbsCurveFigure>(0)->getCurve();
    const Qx3DPoint end = igesEntitiesCurveEnd(*c);
    EXPECT_NEAR(end.x, 2.0, 1e-12);
    Qx3DPoint mid;
    // The curve keeps the file's parameter: 1.0 is the middle of [0, 2], where x is 1.
    ASSERT_TRUE(c->getPosition3D(1.0, mid));
    EXPECT_NEAR(mid.x, 1.0, 1e-12);
}

TEST(IgesReadEntities, SurfacesAndTheirClosedDirections) {
    IgesTestFile f;
    f.add(128, igesEntitiesPatch(1));
    const int axis = f.add(110, "0.,0.,0.,0.,0.,1.", 0, 0, 0);
    const int profile = f.add(110, "1.,0.,0.,1.,0.,1.");
    // The status digits 01 in third and fourth place mark an entity as physically dependent. Such
    // entities are used through pointers and give no figure of their own, so the axis and profile
    // do not add to the count.
    f.entity(axis).status = "00010000";
    f.entity(profile).status = "00010000";
    // The two numbers after the pointers are the start and end angle. Of the three angle ranges in
    // this file one gives no figure, and the two that remain must both come out as full turns.
    f.add(120, std::to_string(axis) + "," + std::to_string(profile) + ",0.,6.283185307179586");
    f.add(120, std::to_string(axis) + "," + std::to_string(profile) + ",1.,1.");
    f.add(120, std::to_string(axis) + "," + std::to_string(profile) + ",0.,1000000000.");
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 3u);
    auto* patch = run.figure<QxNurbsSurfaceFigure>(0);
    ASSERT_NE(patch->getSurface(), nullptr);
    // The patch's edges at u = 0 and u = 1 lie apart, so closure in direction 1 follows the file's
    // flag, not the geometry. Direction 2, whose flag is 0, stays open.
    EXPECT_TRUE(patch->getSurface()->isClosed(1));
    EXPECT_FALSE(patch->getSurface()->isClosed(2));
    EXPECT_EQ(patch->drawPrecision, 36);
    for (std::size_t i : {1u, 2u}) {
        const QxNurbsSurface* s = run.figure<QxNurbsSurfaceFigure>(i)->getSurface();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isClosed(2));
        EXPECT_EQ(s->getControlPointCount(2), 12);
        double v0 = 0, v1 = 0;
        ASSERT_TRUE(s->getParameterRange(v0, v1, 2));
        for (int k = 0; k <= 16; ++k) {
            Qx3DPoint p;
            // The first parameter runs along the profile from z = 0 to z = 1, so 0.5 stays at
            // height 0.5, while the second goes round the axis at radius 1. The samples take in
            // both ends of the range.
            ASSERT_TRUE(s->getPosition3D(0.5, v0 + (v1 - v0) * k / 16.0, p));
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);
            EXPECT_NEAR(p.z, 0.5, 1e-9);
        }
    }
}

TEST(IgesReadEntities, PlaneSurfaceTakesItsReferenceFromTheNormal) {
    IgesTestFile f;
    const int location = f.add(116, "1.,2.,3.");
    const int normal = f.add(123, "0.,0.,1.");
    f.entity(location).status = "00010000";
    f.entity(normal).status = "00010000";
    // Moves by 10 along x. If the reader applied it, the two points checked below would have x =
    // 11 and x = 12.
    const int matrix = f.add(124, "1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0.");
    f.add(190, std::to_string(location) + "," + std::to_string(normal), matrix);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    const QxNurbsSurface* s = run.figure<QxNurbsSurfaceFigure>(0)->getSurface();
    ASSERT_NE(s, nullptr);
    // u along (1, 0, 0) × n = (0, −1, 0), v along n × u = (1, 0, 0); the
    // matrix is not applied.
    Qx3DPoint p;
    ASSERT_TRUE(s->getPosition3D(1.0, 0.0, p));
    // From the location (1, 2, 3) a unit step along u gives (1, 1, 3), and one along v gives (2,
    // 2, 3).
    document_test::expectPoint(p, 1.0, 1.0, 3.0, 1e-12);
    ASSERT_TRUE(s->getPosition3D(0.0, 1.0, p));
    document_test::expectPoint(p, 2.0, 2.0, 3.0, 1e-12);
}

TEST(IgesReadEntities, ColoursGiveMaterials) {
    IgesTestFile f;
    const int colour = f.add(314, "100.,50.,0.");
    // The last argument is the colour. A positive value is one of the standard IGES colour
    // numbers, where 2 is red, and a negative one points to a colour entity. Both 9, beyond the
    // standard numbers, and -99, which names no entity, must fall back to the first material.
    f.add(116, "0.,0.,0.", 0, 2);
    f.add(116, "0.,0.,0.", 0, 9);
    f.add(116, "0.,0.,0.", 0, -colour);
    f.add(116, "0.,0.,0.", 0, -99);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 4u);
    // The material's name spells out its red, green and blue parts, so comparing names checks the
    // colour conversion to the last step.
    EXPECT_EQ(run.batch.figures[0]->getMaterial()->name, u"赤255緑0青0");
    EXPECT_EQ(run.batch.figures[1]->getMaterial(), &run.firstMaterial);
    EXPECT_EQ(run.batch.figures[2]->getMaterial()->name, u"赤253緑128青0");
    EXPECT_EQ(run.batch.figures[3]->getMaterial(), &run.firstMaterial);
}

TEST(IgesReadEntities, CompositeCurveGivesItsMembersInItsColour) {
    IgesTestFile f;
    const int move = f.add(124, "1.,0.,0.,0.,0.,1.,0.,5.,0.,0.,1.,0.");
    const int a = f.add(110, "0.,0.,0.,1.,0.,0.", 0, 4);
    // Only this member carries a matrix, a shift of 5 along y.
    const int b = f.add(110, "1.,0.,0.,1.,1.,0.", move, 4);
    const int c = f.add(100, "0.,1.,1.,1.,0.,2.,1.", 0, 4);
    for (int m : {a, b, c})
        f.entity(m).status = "00010000";
    // The composite is red (2) while its members are blue (4), so the red material expected below
    // shows that the composite's colour replaces theirs.
    f.add(102, "3," + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c), 0, 2);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 3u);
    EXPECT_NE(run.figure<QxLineSegmentFigure>(0), nullptr);
    EXPECT_NE(run.figure<QxLineSegmentFigure>(1), nullptr);
    EXPECT_NE(run.figure<QxArcFigure>(2), nullptr);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(run.batch.figures[i]->getMaterial()->name, u"赤255緑0青0");
    // The member with its own matrix is placed by it.
    EXPECT_DOUBLE_EQ(run.box(1)[1], 6.0);
}

TEST(IgesReadEntities, TrimmedAndBoundedSurfaces) {
    IgesTestFile f;
    const int base = f.add(128, igesEntitiesPatch());
    f.entity(base).status = "00010000";
    // The final 0 means no outer boundary curve, so this surface must arrive whole and untrimmed.
    f.add(144, std::to_string(base) + ",1,0,0");
    const int model = f.add(126, igesEntitiesLineCurve(0.2, 0.2, 0.8, 0.2));
    const int uv = f.add(126, igesEntitiesLineCurve(0.2, 0.2, 0.8, 0.2));
    // A boundary entity names its surface, then for each model-space curve its sense, the number
    // of parameter-space curves and their pointers. Here one model curve is paired with one
    // parameter curve.
    const int boundary = f.add(141, "1,1," + std::to_string(base) + ",1," + std::to_string(model) +
                                        ",1,1," + std::to_string(uv));
    for (int m : {model, uv, boundary})
        f.entity(m).status = "00010000";
    // Uses the same dependent base surface as the trimmed surface above. Both figures must end up
    // with a surface, so the first use may not leave the second without one.
    f.add(143, "1," + std::to_string(base) + ",1," + std::to_string(boundary));
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 2u);
    auto* plain = run.figure<QxNurbsSurfaceFigure>(0);
    EXPECT_FALSE(plain->isTrimmed());
    EXPECT_EQ(plain->drawPrecision, 36);
    EXPECT_NE(plain->getSurface(), nullptr);
    auto* bounded = run.figure<QxNurbsSurfaceFigure>(1);
    std::vector<QxNurbsCurve*> curves;
    std::vector<QxBSplineCurve*> parameterCurves;
    bounded->getTrimCurves(curves, parameterCurves);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_NE(curves[0], nullptr);
    ASSERT_NE(parameterCurves[0], nullptr);
    EXPECT_NE(bounded->getSurface(), nullptr);
}

// A curve on a surface may give only its model-space curve (parameter curve
// pointer 0): the surface reads, trimmed by that curve.
TEST(IgesReadEntities, ACurveOnASurfaceWithOnlyItsModelSpaceCurveTrims) {
    IgesTestFile f;
    const int base = f.add(128, igesEntitiesPatch());
    const int model = f.add(126, igesEntitiesLineCurve(0.2, 0.2, 0.8, 0.2));
    // In order: how the curve was made, the surface, the parameter curve (0 for none), the
    // model-space curve and the preferred representation, where 2 prefers the model-space one.
    const int onSurface = f.add(142, "0," + std::to_string(base) + ",0," + std::to_string(model) + ",2");
    for (int m : {base, model, onSurface})
        f.entity(m).status = "00010000";
    f.add(144, std::to_string(base) + ",1,0," + std::to_string(onSurface));
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    auto* trimmed = run.figure<QxNurbsSurfaceFigure>(0);
    ASSERT_NE(trimmed, nullptr);
    std::vector<QxNurbsCurve*> curves;
    std::vector<QxBSplineCurve*> parameterCurves;
    trimmed->getTrimCurves(curves, parameterCurves);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_NE(curves[0], nullptr);
    // Two control points show that the degree-1 curve of the file arrives as it was written.
    EXPECT_EQ(curves[0]->getControlPoints().size(), 2u);
    EXPECT_NE(trimmed->getSurface(), nullptr);
}

TEST(IgesReadEntities, BoundaryCountBeyondItsTokensIsDamage) {
    IgesTestFile f;
    const int base = f.add(128, igesEntitiesPatch());
    // Claims a million parameter curves but is followed by a single pointer. The count has to be
    // checked against the tokens left before it is relied on, and the mismatch fails the whole
    // read.
    const int boundary = f.add(141, "1,1," + std::to_string(base) + ",1,0,1,1000000,0");
    f.add(143, "1," + std::to_string(base) + ",1," + std::to_string(boundary));
    IgesReadRun run;
    EXPECT_FALSE(run.read(f));
    EXPECT_TRUE(run.failedAsDamaged());
}

TEST(IgesReadEntities, SubfiguresBecomePartsAndPlacedPartFigures) {
    IgesTestFile f;
    std::string members;
    for (int i = 0; i < 3; ++i) {
        const int m = f.add(116, std::to_string(i) + ".,0.,0.");
        f.entity(m).status = "00010000";
        members += "," + std::to_string(m);
    }
    // 4HPART is a Hollerith string: the number before H is the length, so the name is the four
    // characters PART. The 0 is the nesting depth, and the 3 counts the member pointers that
    // follow.
    const int definition = f.add(308, "0,4HPART,3" + members);
    f.entity(definition).status = "00020000";
    // An instance gives its definition, a translation and a scale. The translation becomes the
    // reference's origin and the scale 1 an expansion of 1 along all three axes.
    f.add(408, std::to_string(definition) + ",5.,0.,0.,1.");
    f.add(408, std::to_string(definition) + ",0.,7.,0.,1.");
    f.add(408, "999,0.,7.,0.,1."); // names no definition: dropped
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.batch.parts.size(), 1u);
    EXPECT_EQ(run.batch.parts[0]->figures.size(), 3u);
    EXPECT_EQ(run.batch.parts[0]->name, u"PART");
    ASSERT_EQ(run.count(), 2u);
    const Qx3DPoint expected[2] = {{5, 0, 0}, {0, 7, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* reference = dynamic_cast<QxPartReference*>(run.figure<QxPartFigure>(i)->getShape());
        ASSERT_NE(reference, nullptr);
        // Both instances must point to the very same part object, not to copies of it. The members
        // live in that part, so the three points are not counted as figures of the file.
        EXPECT_EQ(reference->getPart(), run.batch.parts[0].get());
        document_test::expectPoint(reference->getOrigin(), expected[i].x, expected[i].y,
                                   expected[i].z);
        document_test::expectPoint(reference->getExpansion(), 1, 1, 1);
    }
}

TEST(IgesReadEntities, SubfigureHoldingItselfDropsThatInstance) {
    IgesTestFile f;
    const int point = f.add(116, "1.,0.,0.");
    f.entity(point).status = "00010000";
    // Entity 3 is the instance, 5 the definition holding it and the point.
    const int instance = f.add(408, "5,0.,0.,0.,1.");
    f.entity(instance).status = "00010000";
    const int definition =
        f.add(308, "0,4HSELF,2," + std::to_string(point) + "," + std::to_string(instance));
    // Guards the number written by hand above. If the numbering changed, the instance would name
    // something else and the cycle would be gone without notice.
    ASSERT_EQ(definition, 5);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.batch.parts.size(), 1u);
    // The part keeps the point and loses just the instance that would contain the part again, so
    // following members ends.
    ASSERT_EQ(run.batch.parts[0]->figures.size(), 1u);
    EXPECT_NE(dynamic_cast<QxPointFigure*>(run.batch.parts[0]->figures[0]), nullptr);
}

TEST(IgesReadEntities, AssociativityBecomesAGroupWithItsLabel) {
    IgesTestFile f;
    const int point = f.add(116, "1.,2.,3.");
    // Built by hand because the label has to be set as well. Its two trailing blanks fill the
    // field of eight characters and must survive into the group's name.
    IgesTestEntity group;
    group.type = 402;
    group.form = 7;
    group.parameters = "1," + std::to_string(point);
    group.label = "ABCDEF  ";
    f.add(group);
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    // The point on its own and again for the group.
    ASSERT_EQ(run.count(), 2u);
    ASSERT_EQ(run.batch.groups.size(), 1u);
    EXPECT_EQ(run.batch.groups[0]->name, u"ABCDEF  ");
    EXPECT_EQ(run.batch.figures[1]->getGroup(), run.batch.groups[0].get());
    EXPECT_EQ(run.batch.figures[0]->getGroup(), nullptr);
}

TEST(IgesReadEntities, AxisTurnAppliesToTopLevelFigures) {
    IgesTestFile f;
    f.add(116, "1.,2.,3.");
    IgesReadRun run;
    run.options.iges.inputTopYtoZ = true;
    ASSERT_TRUE(run.read(f));
    ASSERT_EQ(run.count(), 1u);
    const auto b = run.box(0); // a point's box reaches 5e-5 beyond it
    // The turn moves the axes round: old z becomes x, old x becomes y and old y becomes z, so (1,
    // 2, 3) turns into (3, 1, 2). Three different coordinates make any mix-up visible.
    EXPECT_NEAR(b[0], 3.0, 1e-4);
    EXPECT_NEAR(b[1], 1.0, 1e-4);
    EXPECT_NEAR(b[2], 2.0, 1e-4);
}

namespace {

// A one-face solid on the plane z = 0 bounded by the square [0, 2] × [0, 3];
// every edge names `edgeIndex` + its place in the edge list and, when
// `parameterPointer` is not 0, that entity as its parameter-space curve.
IgesTestFile igesEntitiesSquareSolid(int edgeIndexOffset, bool parameterAtSolid) {
    IgesTestFile f;
    // Marks an entity as dependent and passes its number through, so that the call can wrap add.
    // Without the mark the parts would show up beside the solid as figures of their own.
    const auto dependent = [&f](int number) {
        f.entity(number).status = "00010000";
        return number;
    };
    const int location = dependent(f.add(116, "0.,0.,0."));
    const int normal = dependent(f.add(123, "0.,0.,1."));
    const int plane =
        dependent(f.add(190, std::to_string(location) + "," + std::to_string(normal)));
    const char* sides[4] = {"0.,0.,0.,2.,0.,0.", "2.,0.,0.,2.,3.,0.", "2.,3.,0.,0.,3.,0.",
                            "0.,3.,0.,0.,0.,0."};
    std::string edgeList = "4";
    // An edge is its curve followed by the pointer and index of its start and end vertex. All four
    // are 0, so the reader has just the curves to go by.
    for (const char* side : sides)
        edgeList += "," + std::to_string(dependent(f.add(110, side))) + ",0,0,0,0";
    const int edges = dependent(f.add(504, edgeList));
    // The solid is the entity after loop, face and shell.
    const int solidNumber = edges + 8;
    std::string loop = "4";
    for (int i = 1; i <= 4; ++i) {
        // An edge use is a type (0 for an edge), the edge list, the one-based index into it and
        // the orientation. After that comes the number of parameter-space curves, with a flag and
        // a pointer for each.
        loop += ",0," + std::to_string(edges) + "," + std::to_string(i + edgeIndexOffset) + ",1";
        loop += parameterAtSolid ? ",1,0," + std::to_string(solidNumber) : ",0";
    }
    const int loopNumber = dependent(f.add(508, loop));
    const int face =
        dependent(f.add(510, std::to_string(plane) + ",1,1," + std::to_string(loopNumber)));
    const int shell = dependent(f.add(514, "1," + std::to_string(face) + ",1"));
    const int solid = f.add(186, std::to_string(shell) + ",1,0");
    // Holds the predicted number to the real one. It is an EXPECT because a fatal ASSERT returns
    // without a value and cannot be used in a function that returns one.
    EXPECT_EQ(solid, solidNumber);
    return f;
}

} // namespace

TEST(IgesReadEntities, SolidFacesOnPlanesFitTheirEdges) {
    for (const bool parameterAtSolid : {false, true}) {
        IgesReadRun run;
        ASSERT_TRUE(run.read(igesEntitiesSquareSolid(0, parameterAtSolid))) << parameterAtSolid;
        ASSERT_EQ(run.count(), 1u);
        auto* face = run.figure<QxNurbsSurfaceFigure>(0);
        ASSERT_NE(face, nullptr);
        std::vector<QxNurbsCurve*> curves;
        std::vector<QxBSplineCurve*> parameterCurves;
        face->getTrimCurves(curves, parameterCurves);
        ASSERT_EQ(curves.size(), 4u);
        // Without a usable parameter-space curve, whether none is named or the pointer leads to
        // the solid, the reader must make one from the edge.
        for (QxBSplineCurve* c : parameterCurves)
            EXPECT_NE(c, nullptr) << "projected from the model-space edge";
        double x1, y1, z1, x0, y0, z0;
        face->getSurface()->getBoundingBox(x1, y1, z1, x0, y0, z0);
        // The plane has no extent of its own, so its patch is cut to the edges plus 5% on each
        // side: 0.1 for the width 2 and 0.15 for the height 3.
        EXPECT_NEAR(x0, -0.1, 1e-9);
        EXPECT_NEAR(x1, 2.1, 1e-9);
        EXPECT_NEAR(y0, -0.15, 1e-9);
        EXPECT_NEAR(y1, 3.15, 1e-9);
        EXPECT_GT(face->getTriangleCount(), 0);
    }
}

TEST(IgesReadEntities, EntitiesGivingNoFigureAreCountedAsSkipped) {
    // A sphere (196) at top level and a trimmed surface on a parametric
    // spline surface (114) give no figure: both are said, the line arrives.
    IgesTestFile f;
    f.add(110, "0.,0.,0.,1.,0.,0.");
    const int centre = f.add(116, "0.,0.,0.");
    f.entity(centre).status = "00010000";
    f.add(196, std::to_string(centre) + ",2.");
    const int spline = f.add(114, "1,1,1,1,0.,1.,0.,1.");
    f.entity(spline).status = "00010000";
    // The trimmed surface itself is sound, but its base gives no surface. The skip is therefore
    // counted under the base's type 114, and type 144 gets no entry.
    f.add(144, std::to_string(spline) + ",1,0,0");
    // A matrix and a colour are no figures to miss.
    f.add(124, "1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.");
    f.add(314, "10.,20.,30.");
    IgesReadRun run;
    ASSERT_TRUE(run.read(f));
    EXPECT_EQ(run.count(), 1u);
    EXPECT_EQ(run.batch.skipped.count("IGES 196 sphere"), 1u);
    EXPECT_EQ(run.batch.skipped.count("IGES 114 parametric spline surface"), 1u);
    // Two entries in total also show that the matrix, the colour and the dependent centre point
    // were not counted.
    EXPECT_EQ(run.batch.skipped.entries().size(), 2u);
}

TEST(IgesReadEntities, SolidEdgeIndexOutsideItsListIsDamage) {
    // The indices are one-based. An offset of -1 makes them 0 to 3 and an offset of 1 makes them 2
    // to 5, so in either case exactly one falls outside the list of four and must fail the read.
    for (const int offset : {-1, 1}) {
        IgesReadRun run;
        EXPECT_FALSE(run.read(igesEntitiesSquareSolid(offset, false))) << offset;
        EXPECT_TRUE(run.failedAsDamaged()) << offset;
    }
}

TEST(IgesReadEntities, RevolutionTrimAnglesBecomeCircleParameters) {
    // Over a quarter turn the circle's parameter is not the angle; mapped
    // parameters must land on the same angles of the surface's circle.
    const double angles[3] = {0.1, igesEntitiesPi / 5, 1.4};
    std::vector<Qx3DVector> points;
    // Points are homogeneous: x and y are stored multiplied by the weight, and z is the weight. A
    // weight of 2 catches a mapping that forgets to divide before converting the angle or to
    // multiply again afterwards.
    for (const double a : angles)
        points.emplace_back(0.5 * 2.0, a * 2.0, 2.0); // weight 2
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(
        std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 1, 1, 1}, points, 2, false));
    // With no arc angles given, the first coordinate is not an angle and must pass unchanged. Just
    // the second one, the angle round the axis, is mapped.
    mapRevolutionTrimCurves(curves, std::nullopt, 0.0, igesEntitiesPi / 2);
    ASSERT_NE(curves[0], nullptr);
    const auto circle = arcToNurbsCurve(Qx3DPoint(0, 0, 0), 1.0, 0.0, igesEntitiesPi / 2);
    for (std::size_t i = 0; i < 3; ++i) {
        const Qx3DVector& p = curves[0]->getControlPoints()[i];
        EXPECT_DOUBLE_EQ(p.z, 2.0);
        EXPECT_DOUBLE_EQ(p.x / p.z, 0.5);
        Qx3DPoint on;
        // Checks by going back: the circle is evaluated at the mapped parameter, and the angle of
        // the resulting point must be the angle that went in.
        ASSERT_TRUE(circle->getPosition3D(p.y / p.z, on));
        EXPECT_NEAR(std::atan2(on.y, on.x), angles[i], 1e-9);
    }
}

namespace {

// A degree-1 parameter-space curve through (x, y) pairs, weight 1.
std::unique_ptr<QxBSplineCurve> igesEntitiesParameterPolyline(
    const std::vector<std::pair<double, double>>& points) {
    std::vector<Qx3DVector> control;
    std::vector<double> knots{0.0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        control.emplace_back(points[i].first, points[i].second, 1.0);
        knots.push_back(static_cast<double>(i));
    }
    knots.push_back(static_cast<double>(points.size() - 1));
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(control), 1, false);
}

} // namespace

TEST(IgesReadEntities, RevolutionSeamPointsJoinTheEndTheirNeighboursLieAt) {
    // A full turn from SA = 0: a point on the seam written as 0 or 2π goes to
    // the end that the first point clearly inside a boundary quarter names.
    const double turn = 2.0 * igesEntitiesPi;
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double seamParameter; // what the seam points become
    } cases[] = {
        {"written as 0 next to the end", {{0.2, 5.0}, {0.2, 0.0}, {0.8, 0.0}, {0.8, 5.0}}, turn},
        {"written as 2π next to the start", {{0.2, 1.0}, {0.2, turn}, {0.8, turn}, {0.8, 1.0}}, 0.0},
        {"already at its end", {{0.2, 5.0}, {0.2, turn}, {0.8, turn}}, turn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(igesEntitiesParameterPolyline(c.points));
        mapRevolutionTrimCurves(curves, std::nullopt, 0.0, turn);
        const auto& mapped = curves[0]->getControlPoints();
        ASSERT_EQ(mapped.size(), c.points.size());
        for (std::size_t i = 0; i < mapped.size(); ++i) {
            EXPECT_DOUBLE_EQ(mapped[i].x, c.points[i].first) << i;
            const double angle = c.points[i].second;
            // Exact comparison works because the seam angles are the very constants placed in the
            // table. For the other points a positive value is enough here, as the mapping itself
            // is checked by the tests around this one.
            if (angle == 0.0 || angle == turn)
                EXPECT_NEAR(mapped[i].y, c.seamParameter, 1e-9) << i;
            else
                EXPECT_GT(mapped[i].y, 0.0) << i;
        }
    }
}

TEST(IgesReadEntities, RevolutionTrimsOfAnArcGeneratrixMapBothAngles) {
    // The generatrix is an arc from 0.5 over 2 radians: the trims' first
    // coordinate is its angle and becomes the parameter of arcToNurbsCurve's
    // arc at that angle, like the second coordinate on the surface's circle.
    const QxIgesArcAngles arc{0.5, 2.0};
    // The angles lie within the arc's span from 0.5 to 2.5, the first right at its start, and
    // below π, so atan2 gives them back without wrapping round.
    const double along[3] = {0.5, 1.3, 2.4};
    const double around[3] = {0.3, 1.0, 1.5};
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 3; ++i)
        points.emplace_back(along[i], around[i]);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(igesEntitiesParameterPolyline(points));
    mapRevolutionTrimCurves(curves, arc, 0.0, igesEntitiesPi / 2);
    const auto generatrix = arcToNurbsCurve(Qx3DPoint(0, 0, 0), 1.0, arc.start, arc.start + arc.sweep);
    const auto circle = arcToNurbsCurve(Qx3DPoint(0, 0, 0), 1.0, 0.0, igesEntitiesPi / 2);
    for (std::size_t i = 0; i < 3; ++i) {
        const Qx3DVector& p = curves[0]->getControlPoints()[i];
        Qx3DPoint onGeneratrix, onCircle;
        ASSERT_TRUE(generatrix->getPosition3D(p.x / p.z, onGeneratrix));
        ASSERT_TRUE(circle->getPosition3D(p.y / p.z, onCircle));
        EXPECT_NEAR(std::atan2(onGeneratrix.y, onGeneratrix.x), along[i], 1e-9) << i;
        EXPECT_NEAR(std::atan2(onCircle.y, onCircle.x), around[i], 1e-9) << i;
    }
}

TEST(IgesReadEntities, OneWorkerShapesWhatAllWorkersShape) {
    IgesTestFile f;
    for (int i = 0; i < 6; ++i)
        f.add(128, igesEntitiesPatch(i % 2));
    std::vector<int> triangles[2];
    // The limit also serves as the index into triangles: 1 is the run with one worker, and 0,
    // which lifts the limit, the run with all of them.
    for (const unsigned limit : {1u, 0u}) {
        setIgesReadWorkerLimit(limit);
        IgesReadRun run;
        const bool read = run.read(f);
        // The limit outlives the reader, and a failing ASSERT leaves the function at once.
        // Resetting it before the result is checked keeps the limit of one worker from reaching
        // later tests.
        setIgesReadWorkerLimit(0);
        ASSERT_TRUE(read) << limit;
        ASSERT_EQ(run.count(), 6u);
        for (std::size_t i = 0; i < 6; ++i)
            triangles[limit].push_back(run.figure<QxNurbsSurfaceFigure>(i)->getTriangleCount());
    }
    EXPECT_EQ(triangles[0], triangles[1]);
    // Equal counts alone would also hold if neither run had shaped anything, so at least one patch
    // must have triangles.
    EXPECT_GT(triangles[0].front(), 0);
}
