// The option forms of the make-figure commands: their checks on OK, the
// values they remember for the rest of the run and the fields they enable.

#include "interaction/QxMakeCurveForm.h"
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "interaction/QxMakeSDivSurfaceForm.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <numbers>

namespace {

// Builds the option forms directly, sets their fields, calls accept or close, and checks the
// message and the values a newly built form opens with. For the forms that check their input, an
// empty message means OK was accepted. The curve kind and the division counts are stored by
// accept, the subdivision options by close. These values are static and last as long as the
// process, so the fixture resets them before and after each test.
class MakeFigureFormsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        QxMakeCurveForm::resetRemembered();
        QxMakePolylineFromCurveForm::resetRemembered();
        QxMakeMeshFromSurfaceForm::resetRemembered();
        QxMakeSDivSurfaceForm::resetRemembered();
        QxMakeMeshFromSDivSurfaceForm::resetRemembered();
    }
};

TEST_F(MakeFigureFormsTest, CurveToleranceIsCheckedOnlyForTheWithinToleranceKind) {
    struct Case {
        int kind;
        float tolerance;
        bool accepted;
    };
    // With kind 3, 9e-7 is refused and 1e-6 accepted; with the other kinds even -1 passes, because
    // the tolerance is not used. The order matters: {2, -1} stands last, so kind 2 is what the
    // check after the loop finds remembered.
    const Case cases[] = {{0, 0.0f, true},   {1, 0.0f, true},     {2, 0.0f, true},
                          {3, 0.0f, false},  {3, 9e-7f, false},   {3, 1e-6f, true},
                          {3, 0.5f, true},   {2, -1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QxMakeCurveForm form;
        form.kind = c.kind;
        form.tolerance = c.tolerance;
        EXPECT_EQ(form.isToleranceEnabled(), c.kind == 3);
        const std::u16string message = form.accept();
        if (c.accepted) {
            EXPECT_TRUE(message.empty());
            // The temporary form picks up the stored kind in its constructor, as the next opening
            // of the dialog would.
            EXPECT_EQ(QxMakeCurveForm().kind, c.kind) << "remembered on OK";
        } else {
            EXPECT_EQ(message, u"誤差は、0より大きな値を指定して下さい。");
        }
    }
    // A refused OK leaves the last accepted kind remembered; the tolerance
    // always starts at 1.
    const QxMakeCurveForm next;
    EXPECT_EQ(next.kind, 2);
    // The last accepted form held -1, so finding 1 here shows that accept stores the kind without
    // the tolerance.
    EXPECT_EQ(next.tolerance, 1.0f);
}

TEST_F(MakeFigureFormsTest, MeshInPolylineRefusesOnlyAVanishingSpecifiedNormal) {
    struct Case {
        int plane;
        float normal[3];
        bool accepted;
    };
    // A length of 0.00005 passes and 0.00001 is refused, so the limit lies between them; the
    // negative entry shows that length counts and not sign. Planes 0 and 3 accept a zero normal
    // because the field is disabled for them.
    const Case cases[] = {
        {4, {0.0f, 0.0f, 0.0001f}, true},  {4, {0.00001f, 0.0f, 0.0f}, false},
        {4, {0.0f, 0.0f, 0.0f}, false},    {4, {0.0f, -0.00005f, 0.0f}, true},
        {0, {0.0f, 0.0f, 0.0f}, true},     {3, {0.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        QxMakeMeshInPolylineForm form;
        form.plane = c.plane;
        std::copy(c.normal, c.normal + 3, form.normal);
        EXPECT_EQ(form.isNormalEnabled(), c.plane == 4);
        EXPECT_EQ(form.accept().empty(), c.accepted) << c.plane << " " << c.normal[0];
        if (!c.accepted) {
            // Calls accept a second time: a refusal leaves the form usable and gives the same
            // answer again.
            EXPECT_EQ(form.accept(), u"平面の法線方向は、長さが0でないベクトルで指定して下さい。");
        }
    }
}

TEST_F(MakeFigureFormsTest, MeshInPolylineTakesTheCursorZAxisInWorldCoordinates) {
    FakeViewManager views;
    // Stored about z, x and y: a quarter turn about x tips Z onto -Y.
    views.cursorAngles[0] = 0.0;
    views.cursorAngles[1] = std::numbers::pi / 2.0;
    views.cursorAngles[2] = 0.0;
    QxMakeMeshInPolylineForm form(&views);
    // The cursor is already turned, yet the normal is still Z: the constructor does not read the
    // cursor's axis, takeCursorZAxis does.
    EXPECT_EQ(form.normal[2], 1.0f);
    form.takeCursorZAxis();
    EXPECT_NEAR(form.normal[0], 0.0f, 1e-6);
    // A turn by t about x takes (0, 0, 1) to (0, -sin t, cos t), which is (0, -1, 0) for t = pi/2.
    // The cosine leaves a tiny remainder, hence the tolerance.
    EXPECT_NEAR(form.normal[1], -1.0f, 1e-6);
    EXPECT_NEAR(form.normal[2], 0.0f, 1e-6);

    // A quarter turn about y tips Z onto +X.
    views.cursorAngles[1] = 0.0;
    views.cursorAngles[2] = std::numbers::pi / 2.0;
    form.takeCursorZAxis();
    // About y, (0, 0, 1) goes to (sin t, 0, cos t) = (1, 0, 0). The second call replaces the
    // earlier normal instead of turning it further.
    EXPECT_NEAR(form.normal[0], 1.0f, 1e-6);
    EXPECT_NEAR(form.normal[2], 0.0f, 1e-6);
}

TEST_F(MakeFigureFormsTest, DivisionCountsAreRememberedOnlyOnOk) {
    EXPECT_EQ(QxMakePolylineFromCurveForm().divisions, 20);
    {
        // Leaves scope without accept, as a cancelled dialog does, so its 3 must not show up in
        // the next form.
        QxMakePolylineFromCurveForm cancelled;
        cancelled.divisions = 3;
    }
    EXPECT_EQ(QxMakePolylineFromCurveForm().divisions, 20);
    QxMakePolylineFromCurveForm polyline;
    polyline.divisions = 7;
    polyline.accept();
    EXPECT_EQ(QxMakePolylineFromCurveForm().divisions, 7);

    QxMakeMeshFromSurfaceForm mesh;
    EXPECT_EQ(mesh.verticalDivisions, 20);
    EXPECT_EQ(mesh.horizontalDivisions, 20);
    // Two different counts, so that storing them the wrong way round would be noticed.
    mesh.verticalDivisions = 4;
    mesh.horizontalDivisions = 9;
    // Setting fields changes nothing shared: another form built before accept still opens with 20.
    EXPECT_EQ(QxMakeMeshFromSurfaceForm().verticalDivisions, 20);
    mesh.accept();
    const QxMakeMeshFromSurfaceForm next;
    EXPECT_EQ(next.verticalDivisions, 4);
    EXPECT_EQ(next.horizontalDivisions, 9);
}

TEST_F(MakeFigureFormsTest, SubdivisionOptionsAreRememberedOnEveryClose) {
    QxMakeSDivSurfaceForm form;
    EXPECT_TRUE(form.makeQuads);
    EXPECT_EQ(form.allowedAngle, 45.0f);
    EXPECT_FALSE(form.setCreases);
    EXPECT_TRUE(form.isAngleEnabled());
    // Without quadrilaterals the angle is disabled and may hold anything.
    form.makeQuads = false;
    form.allowedAngle = 500.0f;
    form.setCreases = true;
    EXPECT_FALSE(form.isAngleEnabled());
    // Stores the three options as they stand; 500 is neither checked nor brought back into a
    // range, since the angle is disabled.
    form.close();
    const QxMakeSDivSurfaceForm next;
    EXPECT_FALSE(next.makeQuads);
    EXPECT_EQ(next.allowedAngle, 500.0f);
    EXPECT_TRUE(next.setCreases);

    // Read through the static accessor, without a form. The last check makes sure that the
    // constructor starts from the same stored value.
    EXPECT_EQ(QxMakeMeshFromSDivSurfaceForm::rememberedSource(),
              QxMakeMeshFromSDivSurfaceForm::SubdividedShape);
    QxMakeMeshFromSDivSurfaceForm source;
    source.source = QxMakeMeshFromSDivSurfaceForm::ControlMesh;
    source.close();
    EXPECT_EQ(QxMakeMeshFromSDivSurfaceForm::rememberedSource(),
              QxMakeMeshFromSDivSurfaceForm::ControlMesh);
    EXPECT_EQ(QxMakeMeshFromSDivSurfaceForm().source, QxMakeMeshFromSDivSurfaceForm::ControlMesh);
}

} // namespace
