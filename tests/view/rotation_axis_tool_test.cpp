// The rotation-axis tool and the rotation-step command: the axis from two
// clicks and from the 3D cursor, what the main view takes at the end, and
// the step dialog's check and its write into every view.

#include "figures/core/QxFormDialog.h"
#include "tests/interaction/interaction_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "view/QxRotationAxisHandler.h"
#include "view/QxRotationStepCommand.h"
#include "view/QxRotationStepForm.h"

#include <gtest/gtest.h>

namespace {

using interaction_test::expectPoint;

// Drives the axis tool with clicks, mouse moves and form buttons, and the step command with a
// scripted dialog, then reads the results from the views. Clicks work in pairs: the first sets a
// start point, the second writes the difference into the form's vector and clears the start. The
// view's axis changes only when the tool ends by OK or by another command.
class RotationAxisToolTest : public PickOperationFixture {};

TEST_F(RotationAxisToolTest, TwoClicksOnOnePointGiveAZeroAxisThatIsApplied) {
    view.specifiedRotationAxis = Qx3DPoint(0, 0, 100);
    auto& tool = start<QxRotationAxisHandler>();
    ASSERT_EQ(views.temporaryFigures.size(), 1u);
    expectPoint(views.temporaryFigures[0].points[1], {0, 0, 100});
    click(tool, {5, 5, 5});
    EXPECT_FALSE(tool.startPointMissing());
    move(tool, 200, 200);
    EXPECT_TRUE(tool.bandShown());
    // End minus start is (5,5,5) - (5,5,5) = (0,0,0); OK accepts this zero vector and replaces the
    // old axis (0,0,100).
    click(tool, {5, 5, 5});
    EXPECT_TRUE(tool.startPointMissing());
    EXPECT_FALSE(tool.bandShown());
    EXPECT_EQ(tool.form().vector, (QxFloat3{0, 0, 0}));
    tool.form().pressOk();
    EXPECT_FALSE(running());
    expectPoint(view.specifiedRotationAxis, {0, 0, 0});
    EXPECT_TRUE(views.temporaryFigures.empty());
}

TEST_F(RotationAxisToolTest, EndingByAnotherCommandAppliesAndCancelKeeps) {
    for (bool cancel : {false, true}) {
        view.specifiedRotationAxis = Qx3DPoint(0, 0, 100);
        auto& tool = start<QxRotationAxisHandler>();
        click(tool, {0, 0, 0});
        // Drops the pending start point, so the next click is a start again and (1,2,3) - (0,0,0)
        // gives the expected axis. Otherwise the click at the origin would complete a zero axis
        // and (1,2,3) would become a new start.
        rightClick(tool);
        EXPECT_TRUE(tool.startPointMissing());
        click(tool, {0, 0, 0});
        click(tool, {1, 2, 3});
        if (cancel)
            tool.form().pressCancel();
        else
            views.startInteraction(17, [] { return nullptr; });
        expectPoint(view.specifiedRotationAxis, cancel ? Qx3DPoint(0, 0, 100) : Qx3DPoint(1, 2, 3));
    }
}

TEST_F(RotationAxisToolTest, CursorButtonTakesTheUnrotatedCursorsZAxis) {
    auto& tool = start<QxRotationAxisHandler>();
    // A vector other than the expected one, so the check proves that the button overwrites it.
    tool.form().vector = {4, 5, 6};
    tool.form().useCursorZAxis();
    EXPECT_EQ(tool.form().vector, (QxFloat3{0, 0, 1}));
}

// A step dialog that types the scripted values and presses OK the way the
// real one does (refused values keep it open, so they count as Cancel).
struct RotationStepScript : QxFormDialog<QxRotationStepForm> {
    float typed = 0.0f;
    bool always = false;
    // Negative until the dialog runs, then the angle it was opened with.
    float shown = -1.0f;
    std::u16string message;
    bool run(QxRotationStepForm& form) override {
        shown = form.angle;
        // Values are typed into a copy, so a refusal leaves the caller's form unchanged.
        QxRotationStepForm candidate = form;
        candidate.angle = typed;
        candidate.alwaysRestrict = always;
        if (!candidate.accept(message))
            return false;
        form = candidate;
        return true;
    }
};

TEST_F(RotationAxisToolTest, RotationStepRefusesZeroAndWritesEveryView) {
    QxScriptedView second;
    views.interactionViews = {&view, &second};
    view.rotationStep = 15.0;
    RotationStepScript script;
    installFormDialog<QxRotationStepForm>(&script);
    // 0.00001 is positive and still refused, so the limit lies slightly above zero.
    for (float typed : {0.0f, -5.0f, 0.00001f}) {
        script.typed = typed;
        EXPECT_FALSE(runRotationStepCommand(views));
        EXPECT_EQ(script.message, u"角度には、0より大きな値を指定して下さい。");
        EXPECT_DOUBLE_EQ(second.rotationStep, 30.0);
    }
    script.typed = 30.0f;
    script.always = true;
    view.rotationStep = 15.0;
    EXPECT_TRUE(runRotationStepCommand(views));
    // The dialog opens with the first view's 15, not the second view's 30.
    EXPECT_FLOAT_EQ(script.shown, 15.0f);
    for (const QxScriptedView* v : {&view, &second}) {
        EXPECT_DOUBLE_EQ(v->rotationStep, 30.0);
        EXPECT_TRUE(v->rotationStepInverted);
    }
    // The script is a local object, so its pointer is taken out before it goes out of scope.
    installFormDialog<QxRotationStepForm>(nullptr);
}

} // namespace
