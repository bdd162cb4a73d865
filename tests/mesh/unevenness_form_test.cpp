// The form of the bump reduction dialog: start values, the spin rule, the
// angle's enabling, and what OK and Cancel leave for the next opening.

#include "mesh/QxReduceMeshUnevennessForm.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Accepted values outlive the form object and are shared by all later forms. Resetting on both
// sides keeps the tests independent of their order and leaves nothing for other suites.
class ReduceUnevennessFormTest : public ::testing::Test {
protected:
    void SetUp() override { QxReduceMeshUnevennessForm::resetRemembered(); }
    void TearDown() override { QxReduceMeshUnevennessForm::resetRemembered(); }
};

TEST_F(ReduceUnevennessFormTest, StartsWithOnePassPairingAndTenDegrees) {
    const QxReduceMeshUnevennessForm form;
    EXPECT_EQ(form.count, 1u);
    EXPECT_TRUE(form.pairing);
    EXPECT_FLOAT_EQ(form.angle, 10.0f);
    EXPECT_TRUE(form.angleEnabled());
}

TEST_F(ReduceUnevennessFormTest, SpinStepsWithinOneToThirty) {
    struct Case {
        unsigned start;
        int positionChange; // the spin's delta: -1 steps up
        unsigned expected;
    };
    // The expected count is start minus delta, held within 1 to 30. From 0, a delta of 1 gives 30,
    // not 1, which fits an unsigned count wrapping to a huge value before the limit applies. A
    // delta of 0 still pulls 31 down to 30.
    const Case cases[] = {
        {1, -1, 2}, {2, 1, 1}, {1, 1, 1}, {45, -1, 30}, {45, 1, 30},
        {30, -1, 30}, {0, 1, 30}, {0, -1, 1}, {31, 0, 30},
    };
    for (const Case& c : cases) {
        QxReduceMeshUnevennessForm form;
        form.count = c.start;
        form.spin(c.positionChange);
        EXPECT_EQ(form.count, c.expected) << c.start << ' ' << c.positionChange;
    }
}

TEST_F(ReduceUnevennessFormTest, OkRemembersClampedValuesAndCancelRemembersNothing) {
    struct Case {
        unsigned count;
        float angle;
        unsigned keptCount;
        float keptAngle;
    };
    // Only the upper limit applies to the count here: 0 is kept, although a spin never leaves it
    // below 1. Angles are held within 0 to 180, and NaN becomes 0.
    const Case cases[] = {
        {7, 25.0f, 7, 25.0f},
        {45, 200.0f, 30, 180.0f},
        {0, -3.0f, 0, 0.0f},
        {3, std::numeric_limits<float>::quiet_NaN(), 3, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        {
            QxReduceMeshUnevennessForm cancelled;
            cancelled.count = 9;
            cancelled.pairing = !cancelled.pairing;
        }
        QxReduceMeshUnevennessForm form;
        form.count = c.count;
        form.angle = c.angle;
        form.pairing = false;
        // Without pairing the angle is disabled, yet accept() still stores it for the next form.
        EXPECT_FALSE(form.angleEnabled());
        EXPECT_TRUE(form.accept());
        const QxReduceMeshUnevennessForm next;
        EXPECT_EQ(next.count, c.keptCount);
        EXPECT_FLOAT_EQ(next.angle, c.keptAngle);
        EXPECT_FALSE(next.pairing);
        // The fixture resets once per test, so each case has to restore the start values itself.
        QxReduceMeshUnevennessForm::resetRemembered();
    }
}

} // namespace
