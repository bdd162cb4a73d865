// The option windows' rules of the drag deformations without their
// controls: "適用" repeating its step, "0", the profile change, what a drag
// leaves for the next "適用", and the profile remembered only through the
// close box.

#include "operations/QxDirectionDeformForm.h"
#include "operations/QxHandleDeformForm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One recorded setAmounts call, in the callback's own argument order; the tests compare these
// records as well as the form's fields.
struct DirectionCall {
    double range, amount;
};

// The remembered profile is static per form type and outlives a form, so it is reset before and
// after each test. Without both resets, the result of a test could depend on which one ran before
// it.
class DirectionDeformFormTest : public ::testing::Test {
protected:
    DirectionDeformFormTest() {
        QxShrinkForm::resetRemembered();
        QxTwistForm::resetRemembered();
    }
    ~DirectionDeformFormTest() override {
        QxShrinkForm::resetRemembered();
        QxTwistForm::resetRemembered();
    }
    // The callbacks capture the fixture, so a wired form must not outlive it. The tests keep their
    // forms local, while calls and ends keep growing across several forms in one test.
    void wire(QxDirectionDeformForm& form) {
        form.setAmounts = [this](double range, double amount) { calls.push_back({range, amount}); };
        form.endOperation = [this] { ++ends; };
    }
    std::vector<DirectionCall> calls;
    int ends = 0;
};

TEST_F(DirectionDeformFormTest, ApplyRepeatsItsStepUntilAValueChanges) {
    QxTwistForm form;
    wire(form);
    // A changed value is applied as it stands and becomes the step; an unchanged one grows by that
    // step. So 30 gives 30, then 30 + 30 = 60, then 60 + 30 = 90.
    form.amount = 30;
    form.apply();
    form.apply();
    form.apply();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_DOUBLE_EQ(calls[0].amount, 30);
    EXPECT_DOUBLE_EQ(calls[1].amount, 60);
    EXPECT_DOUBLE_EQ(calls[2].amount, 90);
    // The total is written back into the field the user sees, not just sent to the callback.
    EXPECT_FLOAT_EQ(form.amount, 90);
    // A new range applies the shown values once.
    form.range = 0.5f;
    form.apply();
    EXPECT_DOUBLE_EQ(calls.back().amount, 90);
    EXPECT_DOUBLE_EQ(calls.back().range, 0.5);
    // The shown 90 became the step when the range changed, so this gives 90 + 90 = 180 and not 90
    // + 30 = 120.
    form.apply();
    EXPECT_DOUBLE_EQ(calls.back().amount, 180);
    // The range is clamped.
    form.range = 3;
    form.apply();
    // The clamped value goes back into the form too, so the window and the callback agree.
    EXPECT_FLOAT_EQ(form.range, 1);
    EXPECT_DOUBLE_EQ(calls.back().range, 1);
}

TEST_F(DirectionDeformFormTest, ZeroAndDragsSetTheStep) {
    QxShrinkForm form;
    wire(form);
    form.amount = 0.25f;
    form.apply();
    // zero() calls setAmounts at once, without waiting for an apply.
    form.zero();
    EXPECT_DOUBLE_EQ(calls.back().amount, 0);
    EXPECT_FLOAT_EQ(form.amount, 0);
    form.apply();
    EXPECT_DOUBLE_EQ(calls.back().amount, 0) << "the step went with 0";
    // A drag leaves its amount as the step.
    form.setDraggedAmount(0.4);
    // 0.4 is both the shown amount and the step, so one apply gives 0.4 + 0.4 = 0.8. The tolerance
    // covers the float field behind the double argument.
    form.apply();
    EXPECT_NEAR(calls.back().amount, 0.8, 1e-6);
    // A profile change applies the shown values without stepping.
    form.profile = 2;
    form.profileChanged();
    // Had the profile change stepped like an apply, this would be 1.2.
    EXPECT_NEAR(calls.back().amount, 0.8, 1e-6);
}

TEST_F(DirectionDeformFormTest, OnlyTheCloseBoxRemembersTheProfileOfItsOwnKind) {
    {
        QxShrinkForm form;
        wire(form);
        form.profile = 2;
        form.close();
        EXPECT_EQ(ends, 1);
    }
    // A fresh form takes its profile from the remembered value when constructed, so a temporary is
    // enough to read it. The 2 chosen before close() is gone.
    EXPECT_EQ(QxShrinkForm().profile, 0);
    {
        QxShrinkForm form;
        wire(form);
        form.profile = 1;
        form.closeBox();
        // The count includes the earlier close(): both ways out end the operation once, and just
        // the remembering differs.
        EXPECT_EQ(ends, 2);
    }
    EXPECT_EQ(QxShrinkForm().profile, 1);
    EXPECT_EQ(QxTwistForm().profile, 0);
}

struct HandleCall {
    double horizontal, vertical, range;
};

// Same reset rule as the direction fixture, for the three forms that have a horizontal and a
// vertical amount.
class HandleDeformFormTest : public ::testing::Test {
protected:
    HandleDeformFormTest() { resetAll(); }
    ~HandleDeformFormTest() override { resetAll(); }
    static void resetAll() {
        QxShearForm::resetRemembered();
        QxTaperForm::resetRemembered();
        QxSqueezeForm::resetRemembered();
    }
    void wire(QxHandleDeformForm& form) {
        form.setAmounts = [this](double h, double v, double r) { calls.push_back({h, v, r}); };
    }
    std::vector<HandleCall> calls;
};

TEST_F(HandleDeformFormTest, ApplySequencesOfTheShear) {
    QxShearForm form;
    wire(form);
    form.horizontal = 0.1f;
    for (int i = 0; i < 3; ++i)
        form.apply();
    // 0.5 differs from the shown 0.3, so it restarts the sequence: 0.5 itself, then 0.5 + 0.5 =
    // 1.0.
    form.horizontal = 0.5f;
    form.apply();
    form.apply();
    const double expected[] = {0.1, 0.2, 0.3, 0.5, 1.0};
    // The size is asserted first because the loop below indexes five entries.
    ASSERT_EQ(calls.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(calls[i].horizontal, expected[i], 1e-6) << i;

    // A drag ending at 0.4: the next "適用" doubles it.
    form.setValues(0.4, 0);
    form.apply();
    EXPECT_NEAR(calls.back().horizontal, 0.8, 1e-6);
    // After a right drag changed the range, the shown values once.
    form.range = 0.3f;
    form.apply();
    EXPECT_NEAR(calls.back().horizontal, 0.8, 1e-6);
    EXPECT_NEAR(calls.back().range, 0.3, 1e-6);
}

TEST_F(HandleDeformFormTest, ZeroKeepsTheRangeAndDropsTheSteps) {
    QxTaperForm form;
    wire(form);
    form.horizontal = 0.2f;
    form.vertical = 0.3f;
    form.range = 0.5f;
    form.apply();
    // Both amounts and their steps go to 0, but the callback still receives the range of 0.5.
    form.zero();
    EXPECT_EQ(calls.back().horizontal, 0);
    EXPECT_EQ(calls.back().vertical, 0);
    EXPECT_NEAR(calls.back().range, 0.5, 1e-6);
    form.apply();
    EXPECT_EQ(calls.back().horizontal, 0);
    form.range = -2;
    // The range is clamped on this path as well as in apply(): -2 arrives as exactly 0.
    form.profileChanged();
    EXPECT_EQ(calls.back().range, 0);
}

TEST_F(HandleDeformFormTest, EachMemberRemembersItsOwnProfile) {
    {
        // No callbacks are wired here, so closing has to work with them unset.
        QxSqueezeForm form;
        form.profile = 3;
        form.closeBox();
    }
    {
        QxTaperForm form;
        form.profile = 2;
        form.close();
    }
    EXPECT_EQ(QxSqueezeForm().profile, 3);
    EXPECT_EQ(QxTaperForm().profile, 0);
    EXPECT_EQ(QxShearForm().profile, 0);
}

} // namespace
