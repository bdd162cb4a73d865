// The axis dialog's rules without its controls: the four choices, the two
// refusals of typed zero vectors, what is remembered, and the vectors in the
// current user coordinate system.

#include "operations/QxDeformAxisForm.h"

#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/operations/motion_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Exercises the form directly, filling its fields as the dialog would and calling accept().
// Accepted values are remembered in static state, so it is cleared before and after each test;
// without that, the default choice 0 would depend on which test ran earlier.
class DeformAxisFormTest : public MotionFixture {
protected:
    DeformAxisFormTest() { QxDeformAxisForm::resetRemembered(); }
    ~DeformAxisFormTest() override { QxDeformAxisForm::resetRemembered(); }

    // A selected polyline spread along world y (10 long, 0.2 wide).
    QxModelFigure* addLongAlongY() {
        auto polyline = makePolyline({{0, 0, 0}, {0.2, 2.5, 0}, {0, 5, 0.1}, {0.1, 7.5, 0.2}, {0, 10, 0}});
        // The plain pointer is taken before release() hands the polyline to the document, and
        // stays usable for as long as the document holds the figure.
        QxModelFigure* figure = polyline.get();
        figure->select(true);
        document->addFigure(polyline.release());
        return figure;
    }
    // Every call stands for opening the dialog anew: the form starts with what the last accepted
    // one left behind. Without figures the automatic choice has nothing to measure, so tests of
    // the other choices can leave them out.
    QxDeformAxisForm makeForm(std::vector<QxModelFigure*> figures = {}) {
        return QxDeformAxisForm(u"曲げる", std::move(figures), document.get());
    }
    static Qx3DPoint centreOf(const QxDeformAxisForm& form) {
        return {form.centre[0], form.centre[1], form.centre[2]};
    }
    static Qx3DPoint referenceOf(const QxDeformAxisForm& form) {
        return {form.reference[0], form.reference[1], form.reference[2]};
    }
};

void axisExpectNear(const Qx3DPoint& p, const Qx3DPoint& q) {
    EXPECT_NEAR(p.x, q.x, 1e-5);
    EXPECT_NEAR(p.y, q.y, 1e-5);
    EXPECT_NEAR(p.z, q.z, 1e-5);
}

TEST_F(DeformAxisFormTest, AutomaticFollowsTheSpreadAndFallsBack) {
    QxModelFigure* longOne = addLongAlongY();
    std::u16string message;
    QxDeformAxisForm form = makeForm({longOne});
    EXPECT_EQ(form.choice, 0);
    EXPECT_FALSE(form.vectorsEditable());
    ASSERT_TRUE(form.accept(message));
    // The sign of a spread direction is arbitrary, hence the absolute value. The small sideways
    // offsets tilt the direction a little, so its y part is just under 1.
    EXPECT_NEAR(std::fabs(form.centre[1]), 1.0, 1e-3);

    // One point: no dominant direction.
    QxModelFigure* point = document->getFigureList()[static_cast<std::size_t>(addPoint({3, 4, 5}))];
    // A single point has no spread, so the automatic choice falls back to z as the centre axis and
    // x as the reference axis.
    QxDeformAxisForm single = makeForm({point});
    ASSERT_TRUE(single.accept(message));
    axisExpectNear(centreOf(single), {0, 0, 1});
    axisExpectNear(referenceOf(single), {1, 0, 0});

    // In a user coordinate system whose x is world y.
    useTurnedSystem();
    QxDeformAxisForm turned = makeForm({longOne});
    ASSERT_TRUE(turned.accept(message));
    // The same polyline still runs along world y, but the form speaks in user coordinates, where
    // that direction is x. The result has therefore moved from component 1 to component 0.
    EXPECT_NEAR(std::fabs(turned.centre[0]), 1.0, 1e-3);
}

// The two frames use different axes. The cursor gives its x as reference and its z as centre: a
// quarter turn about z takes x to (0, 1, 0) and leaves z alone. The eye gives its x as reference
// and its y as centre: a quarter turn about x leaves x alone and takes y to (0, 0, 1).
TEST_F(DeformAxisFormTest, CursorAndEyeChoicesTakeTheirFrames) {
    std::u16string message;
    QxDeformAxisForm cursor = makeForm();
    cursor.choice = 2;
    makeRotationMatrix(cursor.cursorRotation, 0, 0, std::numbers::pi / 2);
    ASSERT_TRUE(cursor.accept(message));
    axisExpectNear(referenceOf(cursor), {0, 1, 0});
    axisExpectNear(centreOf(cursor), {0, 0, 1});

    QxDeformAxisForm eye = makeForm();
    eye.choice = 1;
    makeRotationMatrix(eye.eyeMatrix, std::numbers::pi / 2, 0, 0);
    // Only directions may be read from the matrix. If the translation were mixed in, the reference
    // would come out as (8, 0, 0) and not (1, 0, 0).
    eye.eyeMatrix(0, 3) = 7; // the eye's position plays no part
    ASSERT_TRUE(eye.accept(message));
    axisExpectNear(referenceOf(eye), {1, 0, 0});
    axisExpectNear(centreOf(eye), {0, 0, 1});
}

TEST_F(DeformAxisFormTest, TypedZeroVectorsAreRefusedAndTypedOnesRemembered) {
    // The third row is not exactly zero: its length is about 7e-5, and it is refused all the same.
    // The check therefore works with a small tolerance and not with a comparison to 0.
    const struct {
        float centre[3];
        float reference[3];
        const char16_t* message;
    } refusals[] = {
        {{0, 0, 0}, {1, 0, 0}, u"中心軸の方向は、長さが0より大きいベクトルを指定して下さい。"},
        {{0, 1, 0}, {0, 0, 0}, u"基準軸の方向は、長さが0より大きいベクトルを指定して下さい。"},
        {{4e-5f, 4e-5f, -4e-5f}, {1, 0, 0}, u"中心軸の方向は、長さが0より大きいベクトルを指定して下さい。"},
    };
    for (const auto& r : refusals) {
        QxDeformAxisForm form = makeForm();
        form.choice = 3;
        std::copy(r.centre, r.centre + 3, form.centre);
        std::copy(r.reference, r.reference + 3, form.reference);
        std::u16string message;
        EXPECT_FALSE(form.accept(message));
        EXPECT_EQ(message, r.message);
        // The user has to be able to correct the entry, so a refusal must not reset or normalise
        // the fields.
        EXPECT_EQ(form.centre[0], r.centre[0]) << "the values stay as typed";
    }
    EXPECT_EQ(makeForm().choice, 0) << "a refusal remembers nothing";

    QxDeformAxisForm typed = makeForm();
    typed.choice = 3;
    EXPECT_TRUE(typed.vectorsEditable());
    // Lengths 2 and 3 are chosen to show that typed vectors are remembered as they are: a form
    // that normalised them would reopen with (1, 0, 0) and (0, 0, 1).
    typed.centre[0] = 2, typed.centre[1] = 0, typed.centre[2] = 0;
    typed.reference[0] = 0, typed.reference[1] = 0, typed.reference[2] = 3;
    std::u16string message;
    ASSERT_TRUE(typed.accept(message));
    QxDeformAxisForm reopened = makeForm();
    EXPECT_EQ(reopened.choice, 3);
    axisExpectNear(centreOf(reopened), {2, 0, 0});
    axisExpectNear(referenceOf(reopened), {0, 0, 3});

    // A computed choice shows its vectors but keeps the typed ones.
    reopened.choice = 2;
    // No cursor rotation is set, so the cursor's z is plain z. This form now shows (0, 0, 1),
    // while the remembered vectors have to stay at what was typed before.
    ASSERT_TRUE(reopened.accept(message));
    axisExpectNear(centreOf(reopened), {0, 0, 1});
    QxDeformAxisForm third = makeForm();
    EXPECT_EQ(third.choice, 2);
    // The choice and the vectors are remembered separately: the new form opens with the cursor
    // choice but still has the typed (2, 0, 0) ready for a return to choice 3.
    axisExpectNear(centreOf(third), {2, 0, 0});
}

} // namespace
