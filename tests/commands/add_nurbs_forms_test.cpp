// The NURBS add forms over a real document: points of every surface and of
// the circle evaluated with the kernel against the placed frame, weights,
// the committed figure and its history entry, the remembered settings, the
// values from the 3D cursor, and the mends (the torus's ratio, the plane's
// division count and its limit).

#include "commands/nurbs/QxAddNurbsCircleForm.h"
#include "commands/nurbs/QxAddNurbsPlaneForm.h"
#include "commands/nurbs/QxAddNurbsSolidForms.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The weight of two in every three control points round a circle; the third weighs 1. Raising a
// rational quadratic quarter circle with weights 1, sqrt(2)/2, 1 to degree 3 gives inner weights
// of (1 + 2 * sqrt(2)/2) / 3. The tests compare to 1e-12, so the digits need full double
// precision.
constexpr double nurbsFormsKappa = 0.80473785412436493; // (1 + sqrt 2) / 3

// Every test starts from the base fixture's document and views, so counts and history numbers in a
// test depend only on the forms that this test accepted.
struct AddNurbsFormsTest : commands_test::AddFormFixture {
    // A placement that moves and turns about every axis.
    void placeAway(QxAddFigureForm& form) {
        // Six different non-zero values, so an axis that is swapped or left out shifts the points.
        // The expected points go through the form's own placementMatrix, so the tests prove that
        // geometry and matrix agree, not that the matrix itself is correct.
        const double values[6] = {1, -2, 3, 30, 45, 60};
        // The helper takes the base form, so it uses the raw field numbers. Each form passed here
        // must use these same numbers for its centre and its angles.
        const int ids[6] = {1140, 1141, 1142, 1181, 1183, 1184};
        for (int k = 0; k < 6; ++k)
            form.setValue(ids[k], values[k]);
    }
};

void expectNurbsPoint(const Qx3DPoint& got, const Qx3DPoint& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

// One sample: surface parameters and the point they must reach in the solid's own frame, before
// placement. Keeping it local lets the expected values stay round numbers.
struct NurbsSurfacePointCase {
    double u, v;
    Qx3DPoint local;
};

// Builds the surface straight from the form's current values, without accepting the form, so the
// document stays unchanged. A failed ASSERT leaves only this helper, and the calling test goes on
// with its next solid.
void expectNurbsSurfacePoints(const QxAddNurbsSolidForm& form, std::initializer_list<NurbsSurfacePointCase> cases,
                              const char* what) {
    const std::unique_ptr<QxNurbsSurface> surface = form.makeSurface();
    ASSERT_FALSE(surface->isEmpty()) << what;
    // Read after the caller has set every field, since both the surface and this matrix must come
    // from the same values.
    const Qx3DTMatrix m = form.placementMatrix();
    for (const NurbsSurfacePointCase& c : cases) {
        Qx3DPoint p;
        ASSERT_TRUE(surface->getPosition3D(c.u, c.v, p));
        SCOPED_TRACE(testing::Message() << what << " at (" << c.u << ", " << c.v << ")");
        expectNurbsPoint(p, placePoint(m, c.local), what);
    }
}

// In all six solids u runs round the z axis from 0.25 to 1.25 and v runs from the bottom or the
// base centre upwards, except on the torus, where v runs round the tube. Sizes not set here pin
// the form's defaults.
TEST_F(AddNurbsFormsTest, SurfacePointsOfTheSixSolids) {
    QxAddNurbsSphereForm sphere(document, views);
    placeAway(sphere);
    const double r = 10;
    // v = 0 and v = 1 are the poles. Each is tried at two values of u, because the whole row of
    // the surface has to collapse into one point there. v = 0.5 is the equator, and a quarter step
    // in u is a quarter turn.
    expectNurbsSurfacePoints(sphere,
                             {{0.25, 0.5, {r, 0, 0}},
                              {0.5, 0.5, {0, r, 0}},
                              {0.75, 0.5, {-r, 0, 0}},
                              {0.25, 0, {0, 0, -r}},
                              {0.6, 0, {0, 0, -r}},
                              {1.1, 1, {0, 0, r}},
                              {0.3, 1, {0, 0, r}}},
                             "sphere");

    QxAddNurbsTorusForm torus(document, views);
    placeAway(torus);
    torus.setValue(QxAddNurbsTorusForm::inner, 5);
    torus.setValue(QxAddNurbsTorusForm::outer, 20);
    // The two values are the ring's inner and outer radii, so the tube has radius (20 - 5) / 2 =
    // 7.5 round a circle of radius (20 + 5) / 2 = 12.5. v = 0.25 is the outermost point, then come
    // the top, the innermost point and the bottom.
    expectNurbsSurfacePoints(torus,
                             {{0.25, 0.25, {20, 0, 0}},
                              {0.25, 0.5, {12.5, 0, 7.5}},
                              {0.25, 0.75, {5, 0, 0}},
                              {0.25, 1, {12.5, 0, -7.5}},
                              {0.5, 0.25, {0, 20, 0}}},
                             "torus");

    QxAddNurbsConeForm cone(document, views);
    placeAway(cone);
    // The first half of v covers the base disc from its centre to the rim at v = 0.5, the second
    // half the side up to the apex. The base lies at z = 0, so the placement point is the base
    // centre, not the middle of the solid.
    expectNurbsSurfacePoints(cone,
                             {{0.25, 0.5, {10, 0, 0}}, {0.4, 0, {0, 0, 0}}, {0.9, 0, {0, 0, 0}}, {0.4, 1, {0, 0, 20}}},
                             "cone");

    QxAddNurbsCylinderForm cylinder(document, views);
    placeAway(cylinder);
    // v is split in three here: bottom disc up to 0.25, side up to 0.5, top disc up to 0.75.
    // Unlike the cone, the cylinder is centred on the placement point, so a height of 10 spans -5
    // to 5.
    expectNurbsSurfacePoints(cylinder,
                             {{0.25, 0.25, {10, 0, -5}},
                              {0.25, 0.5, {10, 0, 5}},
                              {0.7, 0.75, {0, 0, 5}},
                              {0.7, 0, {0, 0, -5}}},
                             "cylinder");

    QxAddNurbsBoxForm box(document, views);
    placeAway(box);
    box.setValue(QxAddNurbsBoxForm::sizeX, 4);
    box.setValue(QxAddNurbsBoxForm::sizeY, 6);
    box.setValue(QxAddNurbsBoxForm::sizeZ, 8);
    // The corners lie at u = 0.25, 0.5, 0.75 and 1.0. v = 0.375 is halfway up the side between the
    // rims at 0.25 and 0.5, which gives z = 0 for a height of 8.
    expectNurbsSurfacePoints(box,
                             {{0.25, 0.25, {2, -3, -4}}, {0.5, 0.5, {2, 3, 4}}, {1.0, 0.375, {-2, -3, 0}}},
                             "box");

    QxAddNurbsPyramidForm pyramid(document, views);
    placeAway(pyramid);
    pyramid.setValue(QxAddNurbsPyramidForm::side, 6);
    pyramid.setValue(QxAddNurbsPyramidForm::height, 7);
    // With side 6 the first corner is (3, -3, 0), as on the box. Base centre and apex are tried at
    // u = 0.6, away from a corner, since they must not depend on u.
    expectNurbsSurfacePoints(pyramid, {{0.25, 0.5, {3, -3, 0}}, {0.6, 1, {0, 0, 7}}, {0.6, 0, {0, 0, 0}}},
                             "pyramid");
}

// Takes the cross product of the two first derivatives at one point of each solid and checks that
// it points away from a point inside.
TEST_F(AddNurbsFormsTest, SurfacesFaceOutOfTheirSolids) {
    struct Case {
        // A factory rather than a form, because each form needs the fixture's document and views
        // and is built only when its turn comes.
        std::function<std::unique_ptr<QxAddNurbsSolidForm>()> make;
        double u, v;
        Qx3DPoint inside; // in the solid's own frame
    };
    // The parameters stay clear of the poles, where the derivative along u vanishes and there is
    // no normal to test. The cone and the pyramid stand on z = 0, so their inside points are
    // raised above the base. The torus entry is replaced in the loop.
    const Case cases[] = {
        {[this] { return std::make_unique<QxAddNurbsSphereForm>(document, views); }, 0.4, 0.6, {0, 0, 0}},
        {[this] { return std::make_unique<QxAddNurbsTorusForm>(document, views); }, 0.4, 0.35, {0, 0, 0}},
        {[this] { return std::make_unique<QxAddNurbsConeForm>(document, views); }, 0.4, 0.7, {0, 0, 5}},
        {[this] { return std::make_unique<QxAddNurbsCylinderForm>(document, views); }, 0.4, 0.4, {0, 0, 0}},
        {[this] { return std::make_unique<QxAddNurbsBoxForm>(document, views); }, 0.4, 0.4, {0, 0, 0}},
        {[this] { return std::make_unique<QxAddNurbsPyramidForm>(document, views); }, 0.4, 0.7, {0, 0, 2}},
    };
    // At the default placement (the identity): the orientation does not
    // depend on a rigid placement.
    for (const Case& c : cases) {
        std::unique_ptr<QxAddNurbsSolidForm> form = c.make();
        const std::unique_ptr<QxNurbsSurface> surface = form->makeSurface();
        Qx3DPoint p;
        Qx3DPoint du;
        Qx3DPoint dv;
        ASSERT_TRUE(surface->getPosition3D(c.u, c.v, p));
        ASSERT_TRUE(surface->getFirstDerivatives3D(c.u, c.v, du, dv));
        // The order du x dv matters: exchanging the factors, or reversing one parameter direction
        // of a surface, flips the sign and fails the check below.
        const Qx3DPoint normal(du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x);
        Qx3DPoint inside = c.inside;
        // The torus's own centre lies in the hole, outside the solid, so it can't serve as an
        // inside point. The default radii 7.5 and 15 average to 11.25, and scaling (p.x, p.y) to
        // that length gives the nearest point in the middle of the tube.
        if (form->kind() == QxAddNurbsSolidForm::Kind::torus) {
            // The tube's centre circle, radius 11.25, beside the point.
            const double len = std::hypot(p.x, p.y);
            inside = Qx3DPoint(p.x * 11.25 / len, p.y * 11.25 / len, 0);
        }
        const Qx3DPoint out = p - inside;
        // Only the sign is tested, since the length of the normal depends on the parametrisation.
        // A normal of zero fails as well.
        EXPECT_GT(normal.x * out.x + normal.y * out.y + normal.z * out.z, 0.0)
            << static_cast<int>(form->kind());
    }
}

// Compares the weights of whole control rows. On the sphere even the pole rows keep the circle's
// weights, while the centre and apex rows of the straight solids weigh exactly 1.
TEST_F(AddNurbsFormsTest, WeightsFollowTheCircleRowExceptTheStraightSolidsPoles) {
    const auto weightAt = [](const QxNurbsSurface& s, int i, int j) {
        // The control points are stored with the first direction running fastest, 12 to a row, so
        // row j starts at index 12 * j.
        return s.getControlPoints()[static_cast<std::size_t>(i + 12 * j)].w;
    };
    // Indices 2, 5, 8 and 11 carry weight 1; they are the points the circle passes through, as the
    // circle test below shows.
    const bool kappaAt[12] = {true, true, false, true, true, false, true, true, false, true, true, false};
    QxAddNurbsSphereForm sphere(document, views);
    QxAddNurbsConeForm cone(document, views);
    QxAddNurbsCylinderForm cylinder(document, views);
    QxAddNurbsBoxForm box(document, views);
    const auto s = sphere.makeSurface();
    const auto c = cone.makeSurface();
    const auto y = cylinder.makeSurface();
    const auto b = box.makeSurface();
    for (int i = 0; i < 12; ++i) {
        const double circle = kappaAt[i] ? nurbsFormsKappa : 1.0;
        EXPECT_NEAR(weightAt(*s, i, 0), circle, 1e-12) << i;
        EXPECT_NEAR(weightAt(*s, i, 3), circle, 1e-12) << i;
        // The sphere is an arc in both directions, so the weights multiply: an inner row at a
        // kappa column expects 0.804738 squared, about 0.647603, and at a unit column just kappa.
        EXPECT_NEAR(weightAt(*s, i, 1), circle * nurbsFormsKappa, 1e-12) << i;
        // Rows 0 and 6 are the base centre and the apex. They are compared with EXPECT_EQ because
        // 1 has to be stored as is, not computed to within a rounding error; row 3 is the rim and
        // follows the circle.
        EXPECT_EQ(weightAt(*c, i, 0), 1.0) << i;
        EXPECT_EQ(weightAt(*c, i, 6), 1.0) << i;
        EXPECT_NEAR(weightAt(*c, i, 3), circle, 1e-12) << i;
        EXPECT_EQ(weightAt(*y, i, 9), 1.0) << i;
        EXPECT_NEAR(weightAt(*y, i, 4), circle, 1e-12) << i;
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(weightAt(*b, i, j), 1.0);
    }
    // Each piece along v adds three rows to the first one: two pieces give 2 * 3 + 1 = 7 for the
    // sphere, three give 3 * 3 + 1 = 10 for the cylinder.
    EXPECT_EQ(s->getControlPointCount(2), 7);
    EXPECT_EQ(y->getControlPointCount(2), 10);
    EXPECT_TRUE(s->isClosed(1));
    EXPECT_FALSE(s->isClosed(2));
    // The count fits a closed cubic direction: 12 stored points, 3 repeated across the seam, plus
    // degree 3 plus 1 make 19.
    EXPECT_EQ(s->getKnotVector(1).size(), 19u);
    EXPECT_EQ(s->getKnotVector(1)[3], 0.25) << "the knots are not stretched";
}

// All seven forms are accepted into the same document, so figures and history entries pile up from
// case to case.
TEST_F(AddNurbsFormsTest, OkAddsOneSelectedSurfaceFigureAsOneStep) {
    // The number at the front of each entry is the running count in this document. Moving or
    // adding a case changes the expected text of those after it.
    const struct {
        std::function<std::unique_ptr<QxAddFigureForm>()> make;
        std::u16string entry;
    } cases[] = {
        {[this] { return std::make_unique<QxAddNurbsSphereForm>(document, views); }, u"1 球（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsTorusForm>(document, views); }, u"2 トーラス（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsConeForm>(document, views); }, u"3 円錐（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsCylinderForm>(document, views); }, u"4 円柱（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsBoxForm>(document, views); }, u"5 直方体（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsPyramidForm>(document, views); }, u"6 四角錐（曲面）の追加"},
        {[this] { return std::make_unique<QxAddNurbsPlaneForm>(document, views); }, u"7 平面の追加"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QxAddFigureForm> form = c.make();
        EXPECT_FALSE(form->hasOutputType());
        // accept returns an empty text on success and the refusal otherwise. It has to come before
        // lastFigure, which would otherwise give the figure of the case before.
        ASSERT_EQ(form->accept(), u"");
        auto* figure = dynamic_cast<QxNurbsSurfaceFigure*>(lastFigure());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getType(), 13);
        EXPECT_TRUE(figure->isSelected());
        EXPECT_EQ(figure->getMaterial(), document.getCurrentMaterial());
        ASSERT_NE(figure->getSurface(), nullptr);
        EXPECT_FALSE(figure->getSurface()->isEmpty());
        EXPECT_EQ(historyEntry(historySize() - 1), c.entry);
    }
    // One undo takes away one figure, 7 to 6, and one redo brings it back, so adding the figure,
    // selecting it and setting its material must not leave separate steps.
    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_EQ(document.getFigureList().size(), 6u);
    ASSERT_TRUE(document.redoNextEdit());
    EXPECT_EQ(document.getFigureList().size(), 7u);
}

TEST_F(AddNurbsFormsTest, TorusRemembersTheRatioAndTheCursorScalesIt) {
    {
        // The form is accepted within its own scope, and the next one is built afterwards, because
        // a form takes the remembered values when it is constructed.
        QxAddNurbsTorusForm torus(document, views);
        EXPECT_EQ(torus.value(QxAddNurbsTorusForm::outer), 15.0);
        EXPECT_EQ(torus.value(QxAddNurbsTorusForm::inner), 7.5);
        torus.setValue(QxAddNurbsTorusForm::inner, 5);
        torus.setValue(QxAddNurbsTorusForm::outer, 20);
        ASSERT_EQ(torus.accept(), u"");
    }
    QxAddNurbsTorusForm reopened(document, views);
    EXPECT_EQ(reopened.value(QxAddNurbsTorusForm::outer), 20.0);
    EXPECT_EQ(reopened.value(QxAddNurbsTorusForm::inner), 5.0);
    // The outer radius is half the smaller of the cursor's x and y sizes, 16 / 2 = 8; the z size
    // of 4 plays no part. The inner radius keeps the remembered ratio: 8 * 5 / 20 = 2.
    showCursor(16, 30, 4);
    QxAddNurbsTorusForm cursor(document, views);
    EXPECT_EQ(cursor.value(QxAddNurbsTorusForm::outer), 8.0);
    EXPECT_EQ(cursor.value(QxAddNurbsTorusForm::inner), 2.0);
}

// An outer radius of 0 would make the remembered ratio inner / outer a division by zero, so the
// refused values must not reach the settings.
TEST_F(AddNurbsFormsTest, TorusWithOuterZeroIsRefusedByItsRange) {
    {
        QxAddNurbsTorusForm torus(document, views);
        torus.setValue(QxAddNurbsTorusForm::inner, 5);
        torus.setValue(QxAddNurbsTorusForm::outer, 0);
        ASSERT_EQ(torus.accept(), u"1e-06 から 1e+08 までの数値を入力してください。");
    }
    QxAddNurbsTorusForm reopened(document, views);
    // Still the default of 15: a refused form leaves nothing behind, neither a figure nor
    // remembered values.
    EXPECT_EQ(reopened.value(QxAddNurbsTorusForm::outer), 15.0);
    EXPECT_TRUE(std::isfinite(reopened.value(QxAddNurbsTorusForm::inner)));
    reopened.setValue(QxAddNurbsTorusForm::outer, 10);
    ASSERT_EQ(reopened.accept(), u"");
    // Equal values collapse the tube; the figure is still added.
    QxAddNurbsTorusForm equal(document, views);
    equal.setValue(QxAddNurbsTorusForm::inner, 6);
    equal.setValue(QxAddNurbsTorusForm::outer, 6);
    ASSERT_EQ(equal.accept(), u"");
    // The refused form added nothing, so only the two accepted ones count.
    EXPECT_EQ(document.getFigureList().size(), 2u);
}

TEST_F(AddNurbsFormsTest, PyramidForgetsItsAnglesTheOthersKeepThem) {
    const int angleIds[3] = {1181, 1183, 1184};
    {
        QxAddNurbsPyramidForm pyramid(document, views);
        // Both forms are open before either is accepted, so the pyramid can't pick up the sphere's
        // 20 degrees through anything they share.
        QxAddNurbsSphereForm sphere(document, views);
        for (const int id : angleIds) {
            pyramid.setValue(id, 20);
            sphere.setValue(id, 20);
        }
        pyramid.setValue(QxAddNurbsPyramidForm::side, 4);
        ASSERT_EQ(pyramid.accept(), u"");
        ASSERT_EQ(sphere.accept(), u"");
    }
    QxAddNurbsPyramidForm pyramid(document, views);
    QxAddNurbsSphereForm sphere(document, views);
    // The side is checked along with the angles to show that the pyramid does remember its
    // settings and drops only the angles.
    EXPECT_EQ(pyramid.value(QxAddNurbsPyramidForm::side), 4.0);
    for (const int id : angleIds) {
        EXPECT_EQ(pyramid.value(id), 0.0);
        EXPECT_EQ(sphere.value(id), 20.0);
    }
}

TEST_F(AddNurbsFormsTest, CursorGivesSizesAndTheConeAndPyramidStandOnItsBase) {
    // The three sizes differ, so each result shows which of them it came from: the sphere takes
    // half the smallest of all three, the round solids half the smaller of x and y.
    showCursor(8, 6, 4);
    views.cursorCentre[0] = 1;
    views.cursorCentre[1] = 2;
    views.cursorCentre[2] = 3;
    EXPECT_EQ(QxAddNurbsSphereForm(document, views).value(QxAddNurbsSphereForm::radius), 2.0);
    QxAddNurbsCylinderForm cylinder(document, views);
    EXPECT_EQ(cylinder.value(QxAddNurbsCylinderForm::radius), 3.0);
    EXPECT_EQ(cylinder.value(QxAddNurbsCylinderForm::height), 4.0);
    // The cylinder is centred on its placement point, so it takes the cursor's centre height
    // unchanged.
    EXPECT_EQ(cylinder.value(QxAddNurbsCylinderForm::centreZ), 3.0);
    QxAddNurbsBoxForm box(document, views);
    EXPECT_EQ(box.value(QxAddNurbsBoxForm::sizeX), 8.0);
    EXPECT_EQ(box.value(QxAddNurbsBoxForm::sizeY), 6.0);
    EXPECT_EQ(box.value(QxAddNurbsBoxForm::sizeZ), 4.0);
    QxAddNurbsCircleForm circle(document, views);
    EXPECT_EQ(circle.value(QxAddNurbsCircleForm::radius), 3.0);
    QxAddNurbsPlaneForm plane(document, views);
    EXPECT_EQ(plane.value(QxAddNurbsPlaneForm::width), 8.0);
    EXPECT_EQ(plane.value(QxAddNurbsPlaneForm::length), 6.0);

    QxAddNurbsConeForm cone(document, views);
    EXPECT_EQ(cone.value(QxAddNurbsConeForm::radius), 3.0);
    EXPECT_EQ(cone.value(QxAddNurbsConeForm::height), 4.0);
    // The cone is placed by its base, so its centre drops by half the height: 3 - 4 / 2 = 1. The
    // pyramid does the same, and its side is the smaller of x and y, not halved.
    EXPECT_EQ(cone.value(QxAddNurbsConeForm::centreZ), 1.0);
    QxAddNurbsPyramidForm pyramid(document, views);
    EXPECT_EQ(pyramid.value(QxAddNurbsPyramidForm::side), 6.0);
    EXPECT_EQ(pyramid.value(QxAddNurbsPyramidForm::centreZ), 1.0);

    // Turned 90 degrees about x (the cursor keeps its angles about z, x, y
    // in radians): the base lies towards +y.
    views.cursorAngles[1] = 1.5707963267948966;
    // The offset from the box centre to the base turns with the cursor: (0, 0, -2) becomes (0, 2,
    // 0), so y is 2 + 2 = 4 and z stays 3. Lowering the centre along the world's z would give (1,
    // 2, 1) instead.
    QxAddNurbsConeForm turned(document, views);
    EXPECT_NEAR(turned.value(QxAddNurbsConeForm::angleX), 90.0, 1e-5);
    EXPECT_NEAR(turned.value(QxAddNurbsConeForm::centreX), 1.0, 1e-5);
    EXPECT_NEAR(turned.value(QxAddNurbsConeForm::centreY), 4.0, 1e-5);
    EXPECT_NEAR(turned.value(QxAddNurbsConeForm::centreZ), 3.0, 1e-5);
}

TEST_F(AddNurbsFormsTest, CursorValuesAreNotRoundedExceptTheBoxAngles) {
    showCursor(2, 2, 2);
    views.cursorCentre[0] = 1e-12;
    views.cursorAngles[1] = 1e-10 * 0.0174532925199433; // 1e-10 degrees about x
    QxAddNurbsSphereForm sphere(document, views);
    // The tolerances are a millionth of the values themselves, so a value rounded to 0 would fail
    // even though it is tiny.
    EXPECT_NEAR(sphere.value(QxAddNurbsSphereForm::centreX), 1e-12, 1e-18);
    EXPECT_NEAR(sphere.value(QxAddNurbsSphereForm::angleX), 1e-10, 1e-16);
    EXPECT_NE(sphere.value(QxAddNurbsSphereForm::angleX), 0.0);
    QxAddNurbsBoxForm box(document, views);
    // The box alone turns the tiny angle into exactly 0; its centre still keeps the 1e-12, so the
    // rounding is limited to the angles.
    EXPECT_EQ(box.value(QxAddNurbsBoxForm::angleX), 0.0);
    EXPECT_NE(box.value(QxAddNurbsBoxForm::centreX), 0.0);
}

TEST_F(AddNurbsFormsTest, CircleIsExactAndKeepsItsTypedCentre) {
    QxAddNurbsCircleForm form(document, views);
    placeAway(form);
    form.setValue(QxAddNurbsCircleForm::radius, 4);
    const std::unique_ptr<QxNurbsCurve> curve = form.makeCurve();
    ASSERT_FALSE(curve->isEmpty());
    EXPECT_TRUE(curve->isClosed());
    EXPECT_EQ(curve->getDegree(), 3);
    EXPECT_EQ(curve->getControlPointCount(), 12u);
    double start = 0;
    double end = 0;
    ASSERT_TRUE(curve->getParameterRange(start, end));
    // The same range as u on the solids: the seam lies on the +x axis at 0.25, and 1.25 returns to
    // it after a full turn.
    EXPECT_DOUBLE_EQ(start, 0.25);
    EXPECT_DOUBLE_EQ(end, 1.25);
    const Qx3DTMatrix m = form.placementMatrix();
    const struct {
        double t;
        Qx3DPoint local;
    } points[] = {{0.25, {4, 0, 0}}, {0.5, {0, 4, 0}}, {0.75, {-4, 0, 0}}, {1.0, {0, -4, 0}}, {1.25, {4, 0, 0}}};
    for (const auto& p : points) {
        Qx3DPoint at;
        ASSERT_TRUE(curve->getPosition3D(p.t, at));
        expectNurbsPoint(at, placePoint(m, p.local), "circle");
    }
    const Qx3DPoint centre = placePoint(m, {0, 0, 0});
    // A placement keeps distances, so the radius can be measured in world space. A cubic without
    // weights only approximates a circle and would miss 1e-9 between the quarter points.
    for (int k = 0; k <= 100; ++k) {
        Qx3DPoint at;
        ASSERT_TRUE(curve->getPosition3D(0.25 + k * 0.01, at));
        EXPECT_NEAR((at - centre).length(), 4.0, 1e-9) << k;
    }
    // Through control points 2, 5, 8 and 11.
    for (int i : {2, 5, 8, 11}) {
        Qx3DPoint control;
        ASSERT_TRUE(curve->getControlPoint3D(static_cast<unsigned>(i), control));
        Qx3DPoint at;
        // i + 1 is a multiple of 3 for these indices, so the integer division is exact: i = 2
        // gives 0.25, i = 5 gives 0.5 and i = 11 gives 1.0.
        ASSERT_TRUE(curve->getPosition3D(0.25 * ((i + 1) / 3), at));
        expectNurbsPoint(at, control, "control point");
    }

    // With a user coordinate system current the figure keeps the typed centre.
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 10, 20, 30);
    document.getUserCoordinateSystems().push_back(std::make_unique<QxUserCoordinateSystem>(u"S", shift));
    ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));
    // Built after the system is selected, so that the typed centre counts as coordinates of the
    // shifted system.
    QxAddNurbsCircleForm inSystem(document, views);
    inSystem.setValue(QxAddNurbsCircleForm::centreX, 1.5);
    inSystem.setValue(QxAddNurbsCircleForm::centreY, 2);
    inSystem.setValue(QxAddNurbsCircleForm::centreZ, -3);
    ASSERT_EQ(inSystem.accept(), u"");
    auto* figure = dynamic_cast<QxNurbsCurveFigure*>(lastFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getType(), 12);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_TRUE(figure->hasCentre);
    // The figure stores the typed numbers, not the world point (11.5, 22, 27), while its curve is
    // in world coordinates.
    EXPECT_EQ(figure->centre.x, 1.5);
    EXPECT_EQ(figure->centre.y, 2.0);
    EXPECT_EQ(figure->centre.z, -3.0);
    EXPECT_EQ(figure->getMaterial(), document.getCurrentMaterial());
    // The first entry, because the form used above only made curves and was never accepted.
    EXPECT_EQ(historyEntry(0), u"1 円（曲線）の追加");
    // The curve itself lies around the world point of that centre.
    double box[6];
    commands_test::figureBox(figure, box);
    // Elements 0 to 2 are the box's minimum and 3 to 5 its maximum. The middle in x is 1.5 + 10 =
    // 11.5, and the circle is flat in z, so the minimum alone gives -3 + 30 = 27.
    EXPECT_NEAR((box[0] + box[3]) / 2, 11.5, 1e-6);
    EXPECT_NEAR(box[2], 27.0, 1e-6);
}

TEST_F(AddNurbsFormsTest, PlaneGridsKnotsAndPoints) {
    {
        QxAddNurbsPlaneForm form(document, views);
        const std::unique_ptr<QxNurbsSurface> s = form.makeSurface();
        // One division per side has two points, which allow no more than degree 1. The last of the
        // four points is the corner (10, 10), so the default plane is 20 wide, centred on its
        // origin.
        EXPECT_EQ(s->getDegree(1), 1);
        EXPECT_EQ(s->getDegree(2), 1);
        EXPECT_EQ(s->getKnotVector(1), (std::vector<double>{0, 0, 1, 1}));
        EXPECT_EQ(s->getKnotVector(2), (std::vector<double>{0, 0, 1, 1}));
        ASSERT_EQ(s->getControlPoints().size(), 4u);
        EXPECT_EQ(s->getControlPoints()[3].x, 10.0);
        EXPECT_EQ(s->getControlPoints()[3].y, 10.0);
    }
    QxAddNurbsPlaneForm form(document, views);
    placeAway(form);
    form.setValue(QxAddNurbsPlaneForm::width, 8);
    form.setValue(QxAddNurbsPlaneForm::length, 6);
    form.setValue(QxAddNurbsPlaneForm::countX, 4);
    form.setValue(QxAddNurbsPlaneForm::countY, 2);
    const std::unique_ptr<QxNurbsSurface> s = form.makeSurface();
    EXPECT_EQ(s->getControlPointCount(1), 5);
    EXPECT_EQ(s->getControlPointCount(2), 3);
    // The degree is the division count but at most 3: 4 divisions give 3, 2 give 2. The knots
    // number points + degree + 1, so 5 + 3 + 1 = 9 and 3 + 2 + 1 = 6.
    EXPECT_EQ(s->getDegree(1), 3);
    EXPECT_EQ(s->getDegree(2), 2);
    EXPECT_EQ(s->getKnotVector(1), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(s->getKnotVector(2), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    const Qx3DTMatrix m = form.placementMatrix();
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 4; ++j) {
            Qx3DPoint control;
            ASSERT_TRUE(s->getControlPoint3D(static_cast<unsigned>(j), static_cast<unsigned>(i), control));
            // The grid is even: steps of 8 / 4 = 2 along x and 6 / 2 = 3 along y, starting at (-4,
            // -3). j counts along x and is the first index of the control point.
            expectNurbsPoint(control, placePoint(m, {-4.0 + 2 * j, -3.0 + 3 * i, 0}), "grid");
        }
    Qx3DPoint a;
    Qx3DPoint b;
    ASSERT_TRUE(s->getPosition3D(0, 0, a));
    ASSERT_TRUE(s->getPosition3D(1, 0, b));
    expectNurbsPoint(a, placePoint(m, {-4, -3, 0}), "A'");
    expectNurbsPoint(b, placePoint(m, {4, -3, 0}), "B'");
    Qx3DPoint du;
    Qx3DPoint dv;
    ASSERT_TRUE(s->getFirstDerivatives3D(0.3, 0.6, du, dv));
    const Qx3DPoint normal(du.y * dv.z - du.z * dv.y, du.z * dv.x - du.x * dv.z, du.x * dv.y - du.y * dv.x);
    // Subtracting the image of the origin removes the translation and leaves the turned z
    // direction.
    const Qx3DPoint up = placePoint(m, {0, 0, 1}) - placePoint(m, {0, 0, 0});
    EXPECT_GT(normal.x * up.x + normal.y * up.y + normal.z * up.z, 0.0);

    // 20 divisions along x: the knot vector is stretched to steps of 0.1.
    QxAddNurbsPlaneForm twenty(document, views);
    twenty.setValue(QxAddNurbsPlaneForm::countX, 20);
    const std::unique_ptr<QxNurbsSurface> stretched = twenty.makeSurface();
    const std::vector<double>& knots = stretched->getKnotVector(1);
    // 21 points + degree 3 + 1 = 25 knots. The 21 - 3 = 18 spans of 0.1 end at 1.8, so the
    // parameter range of a finely divided plane does not end at 1.
    ASSERT_EQ(knots.size(), 25u);
    for (int k = 0; k <= 18; ++k)
        EXPECT_NEAR(knots[static_cast<std::size_t>(3 + k)], 0.1 * k, 1e-12) << k;
    EXPECT_NEAR(knots.back(), 1.8, 1e-12);
}

TEST_F(AddNurbsFormsTest, PlaneRaisesACountOfZeroAndRefusesTooManyPoints) {
    {
        QxAddNurbsPlaneForm form(document, views);
        form.setValue(QxAddNurbsPlaneForm::countX, 0);
        ASSERT_EQ(form.accept(), u"");
        auto* figure = dynamic_cast<QxNurbsSurfaceFigure*>(lastFigure());
        ASSERT_NE(figure, nullptr);
        // A count of 0 is raised to 1 rather than refused, and one division has two control
        // points.
        EXPECT_EQ(figure->getSurface()->getControlPointCount(1), 2);
    }
    // The raised count is what is remembered.
    EXPECT_EQ(QxAddNurbsPlaneForm(document, views).value(QxAddNurbsPlaneForm::countX), 1.0);

    QxAddNurbsPlaneForm tooMany(document, views);
    // The two counts call for about 1e16 points, more than a 32-bit product can hold, so the limit
    // has to act before any grid is allocated.
    tooMany.setValue(QxAddNurbsPlaneForm::countX, 100000000);
    tooMany.setValue(QxAddNurbsPlaneForm::countY, 100000000);
    EXPECT_EQ(tooMany.accept(), tooManyDivisionsMessage);
    EXPECT_FALSE(tooMany.isAccepted());
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

} // namespace
