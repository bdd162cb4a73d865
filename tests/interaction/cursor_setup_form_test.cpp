// The rules of the 3D cursor's settings window: Apply, OK, Cancel, the reset
// buttons and the cube box, on a recording view manager.

#include "interaction/QxAxisManipulator.h"
#include "interaction/Qx3DCursorSetupForm.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/interaction_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using interaction_test::degree;

// Drives the settings form directly, without a window, and checks what it writes to a fake view
// manager. SetUp puts a known cursor in the manager before a test builds its form, because the
// form takes its fields and its opening state from the cursor it finds. Edits then go in through
// the fields array or the setters, and the results are read back with cursor(). Mode, cube and
// collapsed outlive a form as remembered values, so they are reset on both sides of each test.
struct CursorSetupFormTest : ::testing::Test {
    FakeViewManager manager;
    QxAxisManipulator manipulator{nullptr};

    void SetUp() override {
        Qx3DCursorSetupForm::resetRemembered();
        setCursor({1, 2, 3}, {10 * degree, 0, 30 * degree}, {10, 20, 30});
    }
    void TearDown() override { Qx3DCursorSetupForm::resetRemembered(); }

    // Angles are in radians here, while the form's fields and setAngles use degrees.
    void setCursor(const Qx3DPoint& centre, const Qx3DPoint& angles, const Qx3DPoint& sizes) {
        Qx3DCursorState state;
        state.centre = centre;
        state.angles[0] = angles.x;
        state.angles[1] = angles.y;
        state.angles[2] = angles.z;
        state.sizes[0] = sizes.x;
        state.sizes[1] = sizes.y;
        state.sizes[2] = sizes.z;
        state.writePlacement(manager);
        state.writeSizes(manager);
    }
    Qx3DCursorState cursor() const { return Qx3DCursorState::read(manager); }
};

void expectState(const Qx3DCursorState& actual, const Qx3DCursorState& expected) {
    // Compared with a tolerance because angles can pick up rounding in the conversion between
    // degrees and radians.
    EXPECT_TRUE(actual.centre.equals(expected.centre, 1e-9));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(actual.angles[k], expected.angles[k], 1e-9) << k;
        EXPECT_NEAR(actual.sizes[k], expected.sizes[k], 1e-9) << k;
    }
}

TEST_F(CursorSetupFormTest, FieldsShowTheCursorInDegrees) {
    Qx3DCursorSetupForm form(manager, &manipulator);
    // The field order used throughout: 0 to 2 are the centre, 3 to 5 the angles in degrees, 6 to 8
    // the sizes.
    const float expected[9] = {1, 2, 3, 10, 0, 30, 10, 20, 30};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(form.fields[i], expected[i], 1e-4) << i;
    }
}

TEST_F(CursorSetupFormTest, ApplyWithoutEditsRepeatsTheChangeSinceOpening) {
    setCursor({0, 0, 0}, {0, 0, 0}, {20, 20, 20});
    Qx3DCursorSetupForm form(manager, &manipulator);
    form.fields[0] = 10;
    form.apply();
    EXPECT_TRUE(cursor().centre.equals({10, 0, 0}, 1e-9));
    // Apply has to move the manipulator along with the cursor, or its handles would stay at the
    // old centre.
    EXPECT_TRUE(manipulator.origin.equals({10, 0, 0}, 1e-9));
    // Nothing was typed since the last apply, so the change from the opening state, +10 in X, is
    // added again: 10 becomes 20, and the field follows.
    form.apply();
    EXPECT_TRUE(cursor().centre.equals({20, 0, 0}, 1e-9));
    EXPECT_FLOAT_EQ(form.fields[0], 20.0f);
    // A new edit is applied as typed.
    form.fields[1] = 5;
    form.apply();
    // X stays at 20: a typed edit stops the repeating, so the earlier +10 is not added once more.
    EXPECT_TRUE(cursor().centre.equals({20, 5, 0}, 1e-9));
}

TEST_F(CursorSetupFormTest, OkAppliesOnlyTheEditedGroupsThenEnds) {
    Qx3DCursorSetupForm form(manager, &manipulator);
    // Another part of the program moved the cursor since the fields were shown.
    setCursor({7, 7, 7}, {0, 0, 0}, {1, 1, 1});
    form.fields[7] = 50; // size Y typed
    form.pressOk();
    const Qx3DCursorState after = cursor();
    // Centre and angles were not edited, so the newer values in the manager survive. The sizes are
    // written as a group from the fields, which is why X and Z go back to 10 and 30 instead of
    // staying at 1.
    EXPECT_TRUE(after.centre.equals({7, 7, 7}, 1e-9));
    EXPECT_NEAR(after.angles[0], 0.0, 1e-12);
    EXPECT_NEAR(after.sizes[0], 10.0, 1e-9);
    EXPECT_NEAR(after.sizes[1], 50.0, 1e-9);
    EXPECT_NEAR(after.sizes[2], 30.0, 1e-9);
    EXPECT_EQ(manager.count("resetToDefaultInteraction"), 1);
    EXPECT_TRUE(form.keepChanges);
}

TEST_F(CursorSetupFormTest, CancelClearsKeepChangesAndTheOpeningStateComesBack) {
    Qx3DCursorSetupForm form(manager, &manipulator);
    const Qx3DCursorState opening = cursor();
    form.setCentre({5, 5, 5}, false);
    const double angles[3] = {45, 45, 45};
    form.setAngles(angles, false);
    form.setSizes(1, 2, 3, false);
    form.pressCancel();
    EXPECT_FALSE(form.keepChanges);
    EXPECT_EQ(manager.count("resetToDefaultInteraction"), 1);
    // pressCancel clears the flag and asks for the default interaction; the test makes the
    // restoring call itself.
    form.restoreOpening();
    expectState(cursor(), opening);
}

TEST_F(CursorSetupFormTest, SizesNeverNegativeAndCubeKeepsThemEqual) {
    Qx3DCursorSetupForm form(manager, &manipulator);
    // A negative size is raised to 0, and 0 itself is accepted.
    form.setSizes(-1, 5, 0, false);
    EXPECT_EQ(cursor().sizes[0], 0.0);
    EXPECT_EQ(cursor().sizes[1], 5.0);
    EXPECT_EQ(cursor().sizes[2], 0.0);
    form.fields[6] = 8;
    // Switching the cube on takes the X size field for all three: 8 typed there gives 8, 8, 8,
    // whatever Y and Z held.
    form.setCube(true);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cursor().sizes[k], 8.0);
        EXPECT_EQ(form.fields[6 + k], 8.0f);
    }
    // With the cube on, X wins over the other arguments: 4, 9, 9 becomes 4, 4, 4.
    form.setSizes(4, 9, 9, false);
    EXPECT_EQ(cursor().sizes[2], 4.0);
    // Switching the cube off only unties the sizes; the unequal ones from before do not come back.
    form.setCube(false);
    EXPECT_EQ(form.fields[7], 4.0f);
    EXPECT_EQ(cursor().sizes[1], 4.0);
}

TEST_F(CursorSetupFormTest, ResetButtonsRestoreTheirGroupAndReapplyTheOthers) {
    Qx3DCursorSetupForm form(manager, &manipulator);
    form.setCentre({5, 6, 7}, false);
    const double angles[3] = {0, 90, 0};
    form.setAngles(angles, false);
    form.setSizes(2, 3, 4, false);

    form.resetCentre();
    Qx3DCursorState now = cursor();
    EXPECT_TRUE(now.centre.equals({1, 2, 3}, 1e-9));
    // The angle makes a trip through a field in degrees, so the tolerance is wider than for the
    // centre.
    EXPECT_NEAR(now.angles[1], 90 * degree, 1e-6);
    EXPECT_EQ(now.sizes[2], 4.0);

    form.resetAngles();
    now = cursor();
    EXPECT_NEAR(now.angles[0], 10 * degree, 1e-6);
    EXPECT_NEAR(now.angles[2], 30 * degree, 1e-6);
    EXPECT_TRUE(now.centre.equals({1, 2, 3}, 1e-9));

    // The opening sizes are not equal: cube goes off.
    form.cube = true;
    // Opening sizes 10, 20, 30 cannot be held by a cube, so the reset has to switch it off or Y
    // and Z would be forced to 10.
    form.resetSizes();
    EXPECT_FALSE(form.cube);
    now = cursor();
    EXPECT_EQ(now.sizes[0], 10.0);
    EXPECT_EQ(now.sizes[1], 20.0);
    EXPECT_EQ(now.sizes[2], 30.0);
}

TEST_F(CursorSetupFormTest, ModeCubeAndCollapsedAreRememberedForTheNextWindow) {
    {
        // The inner scope destroys this form before the next one is built, so the values can only
        // travel through what the class remembers.
        Qx3DCursorSetupForm form(manager, &manipulator);
        EXPECT_EQ(form.mode, Qx3DCursorSetupForm::moveMode);
        EXPECT_FALSE(form.cube);
        EXPECT_TRUE(form.collapsed);
        form.chooseMode(Qx3DCursorSetupForm::scaleMode);
        form.cube = true;
        form.collapsed = false;
    }
    Qx3DCursorSetupForm next(manager, &manipulator);
    EXPECT_EQ(next.mode, Qx3DCursorSetupForm::scaleMode);
    EXPECT_FALSE(next.collapsed);
    // Cube on at opening: the cursor takes the shown sizes X, X, X.
    for (int k = 0; k < 3; ++k) {
        // Building the form already writes to the cursor here: 10, 20, 30 turns into 10, 10, 10
        // without an apply.
        EXPECT_EQ(cursor().sizes[k], 10.0);
    }
}

} // namespace
