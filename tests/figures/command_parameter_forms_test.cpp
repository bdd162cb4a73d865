// The parameter forms of the polyline, curve and surface commands: their OK
// checks and the values remembered for the next run of the command.

#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"
#include "figures/materials/QxTextureSizeSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a form remembers outlives the form object, so a value confirmed in one test would become
// the starting value of the next. Clearing all four forms before and after each test keeps the
// results independent of the order in which the tests run.
class CommandParameterFormsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        QxOffsetDistanceForm::resetRemembered();
        QxRoundCornersForm::resetRemembered();
        QxRoundCurveSurfaceForm::resetRemembered();
        QxCurveInterpolationForm::resetRemembered();
    }
};

TEST_F(CommandParameterFormsTest, OffsetKeepsTheLastConfirmedDistance) {
    QxOffsetDistanceForm first(u"曲線の制御点オフセット");
    EXPECT_FLOAT_EQ(first.distance, 0.0f);
    first.distance = -2.5f;
    EXPECT_TRUE(first.accept());
    // The titles differ but the remembered distance is shared: the -2.5 confirmed under the first
    // title appears under the second. A negative distance is accepted here, unlike in the radius
    // forms below.
    QxOffsetDistanceForm cancelled(u"曲面の制御点オフセット");
    EXPECT_FLOAT_EQ(cancelled.distance, -2.5f);
    cancelled.distance = 7.0f; // the dialog was cancelled: no accept
    EXPECT_FLOAT_EQ(QxOffsetDistanceForm().distance, -2.5f);
}

TEST_F(CommandParameterFormsTest, RoundCornersChecksDivisionsBeforeRadius) {
    struct Case {
        unsigned divisions;
        float radius;
        const char16_t* message;
    };
    // In the first row both values are bad and the message names the divisions, which fixes the
    // order of the checks. The radius 1e-6 is positive but still refused, so the lower limit lies
    // above it.
    const Case cases[] = {
        {0, 0.0f, u"コーナーの分割数は、0より大きな値を指定してください。"},
        {0, 3.0f, u"コーナーの分割数は、0より大きな値を指定してください。"},
        {4, 1e-6f, u"コーナーの半径は、0より大きな値を指定してください。"},
        {4, 0.5f, u""},
    };
    for (const Case& c : cases) {
        QxRoundCornersForm form;
        form.divisions = c.divisions;
        form.radius = c.radius;
        std::u16string message;
        const bool accepted = form.accept(message);
        EXPECT_EQ(accepted, message.empty());
        EXPECT_EQ(message, c.message) << c.divisions << ' ' << c.radius;
    }
    // Only the last row was accepted, so its 4 and 0.5 are the new starting values.
    const QxRoundCornersForm next;
    EXPECT_EQ(next.divisions, 4u);
    EXPECT_FLOAT_EQ(next.radius, 0.5f);
}

TEST_F(CommandParameterFormsTest, RoundCurveSurfaceNeedsAPositiveDistance) {
    QxRoundCurveSurfaceForm form;
    EXPECT_FLOAT_EQ(form.distance, 1.0f);
    form.distance = 0.0f;
    std::u16string message;
    EXPECT_FALSE(form.accept(message));
    EXPECT_EQ(message, u"半径には、0より大きな値を指定して下さい。");
    // The refused 0 stays in its own form and is not remembered.
    EXPECT_FLOAT_EQ(QxRoundCurveSurfaceForm().distance, 1.0f);
    form.distance = 0.25f;
    EXPECT_TRUE(form.accept(message));
    EXPECT_FLOAT_EQ(QxRoundCurveSurfaceForm().distance, 0.25f);
}

TEST_F(CommandParameterFormsTest, InterpolationParameterIsCheckedOnlyInParameterMode) {
    struct Case {
        int mode;
        float parameter;
        bool accepted;
    };
    // The limit in mode 1 is inclusive: 0.00004 fails and 0.00005 passes. The mode 0 row has to
    // stay last, because the checks after the loop expect the values of the last accepted run.
    for (const Case c : {Case{1, 0.0f, false}, Case{1, 0.00004f, false}, Case{1, 0.00005f, true},
                         Case{0, 0.0f, true}}) {
        QxCurveInterpolationForm form;
        form.mode = c.mode;
        form.parameter = c.parameter;
        form.count = 7;
        std::u16string message;
        EXPECT_EQ(form.accept(message), c.accepted) << c.mode << ' ' << c.parameter;
        EXPECT_EQ(message,
                  c.accepted ? u"" : u"分割パラメータは、0より大きな値を指定して下さい。");
    }
    const QxCurveInterpolationForm next;
    EXPECT_EQ(next.mode, 0);
    EXPECT_EQ(next.count, 7u);
}

TEST(TextureSizeStepsTest, SpinsDoubleAndHalveWithinTheLimits) {
    struct Case {
        int value;
        bool up;
        int expected;
    };
    // The value is limited before the step as well as after it: 100000 is cut to 4096 and then
    // halved to 2048, while 3000 doubles to 6000 and is cut to 4096. Doubling does not round to a
    // power of two (2047 gives 4094), and halving drops the remainder (3 gives 1).
    const Case cases[] = {
        {4096, true, 4096}, {2048, true, 4096}, {2047, true, 4094}, {3000, true, 4096},
        {256, true, 512},   {1, false, 1},      {3, false, 1},      {256, false, 128},
        {100000, false, 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepTextureSide(c.value, c.up), c.expected) << c.value << ' ' << c.up;
}

TEST(TextureSizeStepsTest, TypedSidesAreClamped) {
    EXPECT_EQ(clampTextureSide(100000), 4096);
    EXPECT_EQ(clampTextureSide(0), 1);
    EXPECT_EQ(clampTextureSide(-5), 1);
    EXPECT_EQ(clampTextureSide(640), 640);
}

} // namespace
