// The axis of the twist and shrink/stretch operations and the bend dialog's
// apply rule.

#include "interaction/QxBendAmounts.h"
#include "interaction/QxBendAmountsTarget.h"
#include "interaction/QxDeformDirectionForm.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/Qx3DSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks two sets of rules that need no view: how the direction form settles on an axis, and how
// bend amounts build up over repeated applies. For the axis, a test sets mode and inputs, calls
// accept, and reads the result from x, y and z, which accept overwrites in modes 0 to 2. An
// accepted form leaves its choices in static storage for the next one, so the fixture clears that
// before and after each test. The bend tests need no fixture; they pass a recording target to
// apply and compare what it received.
class DeformDirectionFormTest : public ::testing::Test {
protected:
    void SetUp() override { QxDeformDirectionForm::resetRemembered(); }
    void TearDown() override { QxDeformDirectionForm::resetRemembered(); }
};

TEST_F(DeformDirectionFormTest, SpecifiedVectorNeedsOneComponentOfAtLeastTheTolerance) {
    struct Case {
        float z;
        bool accepted;
    };
    // The magnitude counts, not the sign: 0.00001 is refused, while 0.0001 and -0.0001 pass. The
    // order matters too, as the last case is the one the next form must show.
    for (const Case c : {Case{0.00001f, false}, Case{0.0001f, true}, Case{-0.0001f, true}}) {
        QxDeformDirectionForm form(u"ねじる");
        form.mode = 3;
        form.x = 0.0f;
        form.y = 0.0f;
        form.z = c.z;
        std::u16string message;
        EXPECT_EQ(form.accept(message), c.accepted) << c.z;
        EXPECT_EQ(message, c.accepted ? u""
                                      : u"中心軸の方向は、長さが0より大きいベクトルで指定して下さい。");
    }
    // The last accepted vector and the mode start the next dialog.
    const QxDeformDirectionForm next;
    EXPECT_EQ(next.mode, 3);
    EXPECT_FLOAT_EQ(next.z, -0.0001f);
}

TEST_F(DeformDirectionFormTest, RefusedVectorIsNotRemembered) {
    QxDeformDirectionForm form;
    form.mode = 3;
    form.x = form.y = form.z = 0.0f;
    std::u16string message;
    EXPECT_FALSE(form.accept(message));
    const QxDeformDirectionForm next;
    // Not even the mode is kept after a refusal: the new form starts with mode 0 and the default Z
    // axis, not with 3 and a zero vector.
    EXPECT_EQ(next.mode, 0);
    EXPECT_FLOAT_EQ(next.z, 1.0f);
}

TEST_F(DeformDirectionFormTest, AutomaticAxisFollowsTheLargestSpread) {
    QxPointFigure point(Qx3DPoint(3, 4, 5));
    // The segment spans 20 in X and nothing in Y or Z; its offset of y = 1 is position, not
    // spread, and must not tilt the axis. A single point or an empty list has no spread, so Z is
    // the fallback.
    QxLineSegmentFigure segment(Qx3DSegment(Qx3DPoint(-10, 1, 0), Qx3DPoint(10, 1, 0)));
    struct Case {
        std::vector<QxModelFigure*> figures;
        Qx3DPoint axis; // up to sign
    };
    const Case cases[] = {
        {{&point}, Qx3DPoint(0, 0, 1)},
        {{}, Qx3DPoint(0, 0, 1)},
        {{&segment}, Qx3DPoint(1, 0, 0)},
    };
    for (const Case& c : cases) {
        QxDeformDirectionForm form(u"縮める/伸ばす", c.figures);
        form.mode = 0;
        // A leftover typed value that the automatic mode must replace; if it stayed, the dot
        // product below would be far from 1 for the X axis case.
        form.x = 7.0f;
        std::u16string message;
        ASSERT_TRUE(form.accept(message));
        const double dot = form.x * c.axis.x + form.y * c.axis.y + form.z * c.axis.z;
        // An axis has no preferred end, so (1,0,0) and (-1,0,0) are both right; the absolute value
        // accepts either.
        EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << form.x << ' ' << form.y << ' ' << form.z;
    }
}

TEST_F(DeformDirectionFormTest, ViewAndCursorModesTakeTheGivenDirections) {
    QxDeformDirectionForm form;
    form.eyeDirection = Qx3DPoint(0, -1, 0);
    form.cursorAxis = Qx3DPoint(1, 0, 0);
    std::u16string message;
    form.mode = 1;
    ASSERT_TRUE(form.accept(message));
    EXPECT_FLOAT_EQ(form.y, -1.0f);
    form.mode = 2;
    ASSERT_TRUE(form.accept(message));
    EXPECT_FLOAT_EQ(form.x, 1.0f);
    // The -1 that mode 1 left in y must be gone: each accept replaces the whole vector.
    EXPECT_FLOAT_EQ(form.y, 0.0f);
    EXPECT_EQ(QxDeformDirectionForm().mode, 2);
}

// Keeps the amounts of every call in order, so a test can tell what the operation received from
// what the fields show.
struct RecordedBend : QxBendAmountsTarget {
    struct Amounts {
        float angle, range, direction;
    };
    std::vector<Amounts> calls;
    void setAmounts(float angle, float range, float direction) override {
        calls.push_back({angle, range, direction});
    }
};

TEST(BendAmountsTest, RepeatedApplyBendsFurtherUntilAFieldChanges) {
    RecordedBend operation;
    QxBendAmounts bend;
    bend.angle = 30.0f;
    // The first apply takes the typed 30 and makes it the step. Each further apply with unchanged
    // fields adds that step, and the angle field shows the sum.
    for (const float expected : {30.0f, 60.0f, 90.0f}) {
        bend.apply(operation);
        EXPECT_FLOAT_EQ(bend.angle, expected);
        EXPECT_FLOAT_EQ(operation.calls.back().angle, expected);
    }
    // A new range takes the field's angle as the applied angle and the step.
    bend.range = 0.5f;
    bend.apply(operation);
    // The changed range means no step is added this time: the angle stays 90 and becomes the new
    // step, so the next unchanged apply gives 90 + 90 = 180.
    EXPECT_FLOAT_EQ(bend.appliedAngle(), 90.0f);
    EXPECT_FLOAT_EQ(bend.step(), 90.0f);
    EXPECT_FLOAT_EQ(operation.calls.back().range, 0.5f);
    bend.apply(operation);
    EXPECT_FLOAT_EQ(bend.angle, 180.0f);
}

TEST(BendAmountsTest, RangeIsClampedAndZeroResetsTheStep) {
    RecordedBend operation;
    QxBendAmounts bend;
    bend.angle = 45.0f;
    bend.direction = 10.0f;
    bend.range = 3.0f;
    bend.apply(operation);
    // The clamped value is written back to the field: 3 becomes 1 here, and -2 becomes 0 below.
    EXPECT_FLOAT_EQ(bend.range, 1.0f);
    EXPECT_FLOAT_EQ(operation.calls.back().direction, 10.0f);
    bend.range = -2.0f;
    bend.zero(operation);
    EXPECT_FLOAT_EQ(bend.range, 0.0f);
    EXPECT_FLOAT_EQ(bend.angle, 0.0f);
    EXPECT_FLOAT_EQ(bend.direction, 0.0f);
    // The step has to be cleared with the fields, or the old 45 would still be there to add on a
    // later apply.
    EXPECT_FLOAT_EQ(bend.step(), 0.0f);
    EXPECT_FLOAT_EQ(operation.calls.back().angle, 0.0f);
    EXPECT_FLOAT_EQ(operation.calls.back().range, 0.0f);
}

TEST(BendAmountsTest, MouseBendBecomesTheAppliedStateAndStep) {
    RecordedBend operation;
    QxBendAmounts bend;
    bend.setBend(20.0f, 5.0f);
    EXPECT_FLOAT_EQ(bend.angle, 20.0f);
    EXPECT_FLOAT_EQ(bend.direction, 5.0f);
    bend.apply(operation); // unchanged fields: one more step
    // The mouse bend of 20 counts as applied and as the step, so this gives 20 + 20 = 40. The
    // direction is not accumulated and stays 5.
    EXPECT_FLOAT_EQ(operation.calls.back().angle, 40.0f);
    EXPECT_FLOAT_EQ(operation.calls.back().direction, 5.0f);
}

} // namespace
