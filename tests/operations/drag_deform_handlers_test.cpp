// The drag deformations headless: started through the start call with
// scripted axis dialogs on a real document, driven through a scripted view
// with a real camera (looking along world -x, y to the right, z up), ended
// by the view manager. One run is one history step named after the
// operation; drags, capture loss and the option windows' values.

#include "operations/QxBendHandler.h"
#include "operations/QxDeformAxisForm.h"
#include "operations/QxDirectionDeformHandler.h"
#include "operations/QxDragDeformStart.h"
#include "operations/QxHandleDeformHandler.h"

#include "document/QxUndoHistory.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "interaction/QxDeformDirectionForm.h"
#include "operations/QxBendHandleDrawer.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Stands in for the modal axis dialog. An empty answer plays the cancel button; otherwise the
// answer fills in the form as a user would.
class ScriptedDeformAxisDialog : public QxDeformAxisDialog {
public:
    bool run(QxDeformAxisForm& form) override {
        // Counted and recorded before the cancel check, so a test can read the caption of a dialog
        // it then cancels.
        ++runs;
        captions.push_back(form.caption);
        if (!answer)
            return false;
        answer(form);
        std::u16string message;
        // The form's own validation decides the result, so a script with unacceptable values
        // counts as a refusal. The message is dropped.
        return form.accept(message);
    }
    std::function<void(QxDeformAxisForm&)> answer;
    std::vector<std::u16string> captions;
    int runs = 0;
};

// The same scheme for the direction dialog, without counting runs or captions.
class ScriptedDeformDirectionDialog : public QxDeformDirectionDialog {
public:
    bool run(QxDeformDirectionForm& form) override {
        if (!answer)
            return false;
        answer(form);
        std::u16string message;
        return form.accept(message);
    }
    std::function<void(QxDeformDirectionForm&)> answer;
};

// Typed axes: centre along world x, reference along world y.
void typedXAxisY(QxDeformAxisForm& form) {
    // Choice 3 makes the form use the typed vectors. The two axes are perpendicular, and the
    // expected numbers in the tests below depend on them.
    form.choice = 3;
    form.centre[0] = 1, form.centre[1] = 0, form.centre[2] = 0;
    form.reference[0] = 0, form.reference[1] = 1, form.reference[2] = 0;
}

// Supplies both dialogs with default answers, so a start call runs through without user input. A
// test that wants another outcome replaces the answer.
class DragDeformHandlersTest : public PickOperationFixture {
protected:
    DragDeformHandlersTest() {
        // The forms keep static values between runs; they are cleared before a dialog can read
        // them.
        resetRemembered();
        installFormDialog<QxDeformAxisForm>(&axisDialog);
        installFormDialog<QxDeformDirectionForm>(&directionDialog);
        axisDialog.answer = typedXAxisY;
        directionDialog.answer = [](QxDeformDirectionForm& form) {
            form.mode = 3;
            form.x = 1, form.y = 0, form.z = 0;
        };
    }
    ~DragDeformHandlersTest() override {
        // Ends a handler that a test left running while the document and the dialogs still exist.
        // The dialogs are members of this fixture, so their registered pointers must be cleared
        // before they are destroyed.
        views.installDefaultInteraction();
        installFormDialog<QxDeformAxisForm>(nullptr);
        installFormDialog<QxDeformDirectionForm>(nullptr);
        resetRemembered();
    }
    static void resetRemembered() {
        QxDeformAxisForm::resetRemembered();
        QxDeformDirectionForm::resetRemembered();
        QxShrinkForm::resetRemembered();
        QxTwistForm::resetRemembered();
        QxShearForm::resetRemembered();
        QxTaperForm::resetRemembered();
        QxSqueezeForm::resetRemembered();
    }

    // The eight corners of x 0 ... 1, y -0.5 ... 0.5, z -0.25 ... 0.25 as one
    // selected polyline.
    QxPolylineFigure* addBox() {
        // The bits of the index pick the side: bit 0 is x, bit 1 is y, bit 2 is z. Index 1 is
        // therefore (1, -0.5, -0.25), the far corner that the bend tests follow.
        std::vector<Qx3DPoint> corners;
        for (int k = 0; k < 8; ++k)
            corners.emplace_back(k & 1 ? 1.0 : 0.0, k & 2 ? 0.5 : -0.5, k & 4 ? 0.25 : -0.25);
        auto polyline = makePolyline(corners);
        QxPolylineFigure* figure = polyline.get();
        // Selected before it is added, since the deformations work on the selection. The document
        // takes over the figure through release(), and the returned pointer is just for looking at
        // it.
        figure->select(true);
        document->addFigure(polyline.release());
        return figure;
    }
    std::vector<Qx3DPoint> positions(QxModelFigure* figure) const {
        std::vector<Qx3DPoint> out;
        figure->getControlPointPositions(out);
        return out;
    }

    // Starts a deformation through the same call the commands use and returns the running handler
    // by its concrete type. Use the reference only while that handler is the current one; a reset
    // of the views ends it.
    template <class Handler>
    Handler& startDeform(QxDragDeformKind kind, bool animated = false) {
        EXPECT_TRUE(startDragDeformation(*document, views, kind, animated));
        auto* handler = dynamic_cast<Handler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        route(*handler);
        return *handler;
    }
    // Passes the view's loss of capture on to the handler, as a window would. The lambda holds a
    // reference to this one handler, so each start has to route again.
    void route(QxInteractionHandler& handler) {
        view.onCaptureReleased = [&handler](QxInteractionView& v) { handler.onCaptureLost(v); };
    }
    // Rounds to whole pixels, so a drag between two world points is slightly off. This is why the
    // drag tests compare amounts with tolerances such as 0.01 or 0.5°.
    QxMousePoint pixelOf(const Qx3DPoint& world) const {
        double x = 0, y = 0;
        view.camera().worldToScreen(world, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // The first move comes without a button, so that the handler can find the part under the
    // cursor before the press decides what is dragged.
    void leftDrag(QxInteractionHandler& handler, QxMousePoint from, QxMousePoint to) {
        handler.onMouseMove(from, view);
        handler.onLButtonDown(from, view);
        handler.onMouseMove(to, view);
        handler.onLButtonUp(to, view);
    }
    // Reads the record at the current history position, which is the newest step as long as
    // nothing has been undone.
    std::u16string lastStep() const {
        std::u16string name;
        const QxUndoHistory& history = document->undoHistory();
        history.record(history.position())->getName(name);
        return name;
    }

    ScriptedDeformAxisDialog axisDialog;
    ScriptedDeformDirectionDialog directionDialog;
};

// The tolerance of 1e-12 is far below any real deformation, so this is for points that must be
// back at, or still at, their original places. The size is asserted first because the loop indexes
// both lists.
void expectPositionsNear(const std::vector<Qx3DPoint>& actual,
                         const std::vector<Qx3DPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-12) << i;
    }
}

// Runs the six plain kinds one after the other on the same box. Each pass has to leave the points
// where they were, or the comparison in the next pass would fail.
TEST_F(DragDeformHandlersTest, OneRunIsOneStepNamedAfterTheOperation) {
    const struct {
        QxDragDeformKind kind;
        bool animated;
        int mode;
        const char16_t* name;
    } cases[] = {
        {QxDragDeformKind::bend, false, 34, u"曲げる"},
        {QxDragDeformKind::shrink, false, 38, u"縮める/伸ばす"},
        {QxDragDeformKind::twist, false, 33, u"ねじる"},
        {QxDragDeformKind::shear, false, 37, u"せん断"},
        {QxDragDeformKind::taper, false, 35, u"先細り"},
        {QxDragDeformKind::squeeze, false, 36, u"絞る"},
    };
    QxPolylineFigure* box = addBox();
    const std::vector<Qx3DPoint> original = positions(box);
    int steps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Cleared in each pass, so the later check proves that this run set the flag and not an
        // earlier one.
        document->setModified(false);
        ASSERT_TRUE(startDragDeformation(*document, views, c.kind, c.animated));
        EXPECT_EQ(views.currentInteractionMode(), c.mode);
        auto* handler = dynamic_cast<QxDragDeformHandler*>(views.currentInteractionHandler());
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->undoName(), c.name);
        EXPECT_EQ(handler->getCursor(), QxDragDeformHandler::idleCursorId);
        // Only a right drag: one step with zero offsets.
        route(*handler);
        // The right drag alters the range while the amounts stay 0, so the deformation is applied
        // without moving a point. That is still enough for a history step.
        QxMousePoint a{100, 100}, b{150, 100};
        handler->onRButtonDown(a, view);
        EXPECT_EQ(handler->getCursor(), QxDragDeformHandler::dragCursorId);
        handler->onMouseMove(b, view);
        handler->onRButtonUp(b, view);
        // The same command again ends it.
        EXPECT_FALSE(startDragDeformation(*document, views, c.kind, c.animated));
        EXPECT_EQ(views.currentInteractionMode(), 0);
        ++steps;
        ASSERT_EQ(document->undoHistory().count(), steps);
        EXPECT_EQ(lastStep(), c.name);
        EXPECT_TRUE(document->isModified());
        expectPositionsNear(positions(box), original);
        // Each lock taken on the views during the run has been released again.
        EXPECT_EQ(views.lockDepth, 0);
    }
    // A run without any application: no step, the document still modified.
    document->setModified(false);
    ASSERT_TRUE(startDragDeformation(*document, views, QxDragDeformKind::bend, false));
    // Nothing was applied, so the step count stays at the six of the loop, yet starting and ending
    // the run alone sets the modified flag.
    views.resetToDefaultInteraction();
    EXPECT_EQ(document->undoHistory().count(), steps);
    EXPECT_TRUE(document->isModified());
}

TEST_F(DragDeformHandlersTest, TheFiltersRefuseWithTheirMessages) {
    QxPolylineFigure* box = addBox();
    // Animated: a figure outside any joint.
    EXPECT_FALSE(startDragDeformation(*document, views, QxDragDeformKind::twist, true));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。");
    // Plain: a figure of a bone.
    auto* bone = new QxGroupNode(u"bone", 2);
    bone->isBone = true;
    bone->updateTransforms();
    document->getGroupList().push_back(bone);
    ASSERT_TRUE(bone->addMember(box, false));
    EXPECT_FALSE(startDragDeformation(*document, views, QxDragDeformKind::bend, false));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1], u"ボーンに属している図形の頂点は編集できません。");
    // Both refusals came before the dialog: the selection is checked first, and the user is not
    // asked for axes in vain.
    EXPECT_EQ(axisDialog.runs, 0);
    // A cancelled axis dialog starts nothing.
    bone->isBone = false;
    // With the bone flag cleared the box belongs to an ordinary joint, so the plain and the
    // animated filters both let it through. The failures from here on come from the cancelled
    // dialog.
    axisDialog.answer = nullptr;
    EXPECT_FALSE(startDragDeformation(*document, views, QxDragDeformKind::bend, false));
    EXPECT_EQ(views.currentInteractionMode(), 0);
    // The animated squeeze's dialog keeps the plain caption.
    EXPECT_FALSE(startDragDeformation(*document, views, QxDragDeformKind::squeeze, true));
    EXPECT_EQ(axisDialog.captions.back(), u"絞る");
    EXPECT_FALSE(startDragDeformation(*document, views, QxDragDeformKind::taper, true));
    // Contrast to the squeeze above: here the animated variant does get its suffix.
    EXPECT_EQ(axisDialog.captions.back(), u"先細り（アニメーション）");
}

TEST_F(DragDeformHandlersTest, BendAppliesTypedAnglesAndDragsItsHandle) {
    QxPolylineFigure* box = addBox();
    QxBendHandler& bend = startDeform<QxBendHandler>(QxDragDeformKind::bend);
    EXPECT_DOUBLE_EQ(bend.bendFrame().thickness, 0.5);
    EXPECT_EQ(views.overlayDrawers.size(), 1u);
    // Typed into the form and sent by apply(), the angle steps as in the window tests: 45, then 45
    // + 45 = 90.
    bend.form().amounts.angle = 45;
    bend.form().apply();
    EXPECT_DOUBLE_EQ(bend.angle(), 45);
    bend.form().apply();
    EXPECT_DOUBLE_EQ(bend.angle(), 90);
    // The far end on the axis's circle of radius 2L/π turned by 90°: a
    // corner 0.5 off the axis (y = -0.5) lies 0.5 further out.
    const double radius = 2 / std::numbers::pi;
    const Qx3DPoint farEnd = positions(box)[1];
    EXPECT_NEAR(farEnd.x, radius + 0.5, 1e-6);
    EXPECT_NEAR(farEnd.y, radius, 1e-6);

    // A left drag of half the thickness along the bend direction, off the
    // cross bar: +45°.
    bend.form().zero();
    const Qx3DPoint end = bend.bendFrame().axisEnd;
    // Starting 0.1 below the axis end keeps the press away from the cross bar, which would turn
    // the direction instead. From -0.1 to 0.15 is 0.25, and with a thickness of 0.5 that is 0.25 /
    // 0.5 · 90° = 45°.
    const Qx3DPoint press = end + Qx3DPoint(0, -0.1, 0);
    leftDrag(bend, pixelOf(press), pixelOf(end + Qx3DPoint(0, 0.15, 0)));
    EXPECT_NEAR(bend.angle(), 45, 0.5);
    // The drag also updates the form, so the window shows the dragged angle; the wider tolerance
    // is for its float field.
    EXPECT_NEAR(bend.form().amounts.angle, bend.angle(), 1e-4);
    EXPECT_FALSE(bend.dragging());
    EXPECT_FALSE(view.captured);
    // With Ctrl and a 15° step the change is a multiple of 15°.
    view.ctrlDown = true;
    view.rotationStep = 15;
    // The earlier drag ended near 45° but not exactly on it. Ctrl rounds the change and not the
    // total, so the test compares with this start value.
    const double startAngle = bend.angle();
    QxMousePoint down = pixelOf(press);
    bend.onLButtonDown(down, view);
    // From -0.1 to 0.1 is 0.2, and 0.2 / 0.5 · 90° = 36°, which the 15° step cuts to 30°.
    QxMousePoint to = pixelOf(end + Qx3DPoint(0, 0.1, 0));
    bend.onMouseMove(to, view);
    EXPECT_NEAR(bend.angle() - startAngle, 30, 1e-4) << "36° rounded toward zero";
    // Capture lost ends the drag as the release does.
    view.releaseMouseCapture();
    EXPECT_FALSE(bend.dragging());
    QxMousePoint later = pixelOf(end + Qx3DPoint(0, 0.3, 0));
    bend.onMouseMove(later, view);
    // The move after the loss is ignored, so the angle stays where the drag left it.
    EXPECT_NEAR(bend.angle() - startAngle, 30, 1e-4);
    views.resetToDefaultInteraction();
    // Two typed applies, a zero and two drags make a single step, because the history is written
    // when the run ends. One undo must therefore bring back the untouched box.
    ASSERT_EQ(document->undoHistory().count(), 1);
    ASSERT_TRUE(document->undoLastEdit());
    std::vector<Qx3DPoint> original;
    for (int k = 0; k < 8; ++k)
        original.emplace_back(k & 1 ? 1.0 : 0.0, k & 2 ? 0.5 : -0.5, k & 4 ? 0.25 : -0.25);
    expectPositionsNear(positions(box), original);
}

TEST_F(DragDeformHandlersTest, BendCrossBarTurnsTheDirectionInSteps) {
    addBox();
    QxBendHandler& bend = startDeform<QxBendHandler>(QxDragDeformKind::bend);
    bend.form().amounts.angle = 30;
    bend.form().apply();
    // The cross bar sits at the handle point; hover it, then drag around.
    const Qx3DPoint handle = bend.bendFrame().axisEnd + bend.handleDrawer().handleVector;
    QxMousePoint over = pixelOf(handle);
    bend.onMouseMove(over, view);
    // Without this hover the press below would start an ordinary angle drag, and the direction
    // checks would fail for a misleading reason.
    ASSERT_EQ(bend.handleDrawer().hoveredPart, QxBendHandleDrawer::crossBar);
    view.ctrlDown = true;
    view.rotationStep = 15;
    bend.onLButtonDown(over, view);
    QxMousePoint turned = pixelOf(bend.bendFrame().axisEnd + Qx3DPoint(0, 0.1, 0.2));
    bend.onMouseMove(turned, view);
    // The 15° steps swallow the pixel rounding: 63.4° is well inside 60° to 75°, so a strict
    // tolerance works here.
    EXPECT_NEAR(bend.direction(), 60, 1e-9); // atan2(0.2, 0.1) = 63.4° rounded down
    // Turning the cross bar leaves the bend angle alone.
    EXPECT_DOUBLE_EQ(bend.angle(), 30);
    bend.onLButtonUp(turned, view);
    EXPECT_NEAR(bend.form().amounts.direction, 60, 1e-4);
}

TEST_F(DragDeformHandlersTest, RightDragWidensTheRangeByTheViewsSmallerSize) {
    addBox();
    // The two sides differ on purpose: 100 pixels are 100 / 300 = 1/3 of the smaller side, but
    // only 1/4 of the width.
    QxScriptedView small(400, 300);
    small.viewManager = &views;
    QxShearHandler& shear = startDeform<QxShearHandler>(QxDragDeformKind::shear);
    // startDeform routed the fixture's own view; this second view needs its own link to the
    // handler.
    small.onCaptureReleased = [&shear](QxInteractionView& v) { shear.onCaptureLost(v); };
    shear.form().range = 0.5f;
    // The range has to reach the handler before the drag, which adds to the handler's value: 0.5 +
    // 1/3 ≈ 0.833.
    shear.form().apply();
    QxMousePoint a{100, 100}, b{200, 100};
    shear.onRButtonDown(a, small);
    shear.onMouseMove(b, small);
    EXPECT_NEAR(shear.range(), 0.5 + 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(shear.form().range, 0.5 + 1.0 / 3.0, 1e-6);
    // 300 pixels to the right would add 1 to the starting 0.5; the range stops at 1.
    QxMousePoint far{400, 0};
    shear.onMouseMove(far, small);
    EXPECT_DOUBLE_EQ(shear.range(), 1.0);
    shear.onRButtonUp(far, small);
    // A view without size ignores the drag.
    QxScriptedView none(0, 0);
    none.viewManager = &views;
    shear.onRButtonDown(a, none);
    shear.onMouseMove(b, none);
    EXPECT_DOUBLE_EQ(shear.range(), 1.0);
    shear.onRButtonUp(b, none);
}

TEST_F(DragDeformHandlersTest, ShearDragOfOneWidthAlongTheFirstArrow) {
    addBox();
    QxShearHandler& shear = startDeform<QxShearHandler>(QxDragDeformKind::shear);
    // Centre axis x, reference y: the first arrow along y, width 1.
    const QxShearFrame& frame = shear.shearFrame();
    // The width is the extent of the box along y, from -0.5 to 0.5. A drag of one width means an
    // amount of 1.
    EXPECT_DOUBLE_EQ(frame.width, 1);
    const Qx3DPoint handle = frame.handle;
    // A point 0.1 along the first arrow is on its shaft, so the hover picks that arrow alone.
    QxMousePoint on = pixelOf(handle + frame.yAxis * 0.1);
    shear.onMouseMove(on, view);
    ASSERT_EQ(shear.handle().highlightedPart, QxTwoAxisManipulator::axisX);
    shear.onLButtonDown(on, view);
    // Moves 1.0 along y and 0.2 along z from the press. The first gives 1.0 / 1 = 1; the second is
    // there to show that movement across the arrow is dropped.
    QxMousePoint to = pixelOf(handle + frame.yAxis * 1.1 + frame.zAxis * 0.2);
    shear.onMouseMove(to, view);
    EXPECT_NEAR(shear.horizontal(), 1, 0.01);
    EXPECT_DOUBLE_EQ(shear.vertical(), 0) << "the first arrow keeps the second amount";
    shear.onLButtonUp(to, view);
    EXPECT_NEAR(shear.form().horizontal, shear.horizontal(), 1e-6);
    // "適用" right after the drag repeats it.
    shear.form().apply();
    // The dragged amount became the step, so 1 + 1 = 2. The pixel error is doubled along with it,
    // hence the doubled tolerance.
    EXPECT_NEAR(shear.horizontal(), 2, 0.02);
}

TEST_F(DragDeformHandlersTest, TaperDragOnTheTriangleAveragesBothAmounts) {
    addBox();
    // Centre axis x, reference y: the handle's arrows along y and z.
    QxTaperHandler& taper = startDeform<QxTaperHandler>(QxDragDeformKind::taper);
    const QxTaperFrame& frame = taper.taperFrame();
    EXPECT_DOUBLE_EQ(frame.halfWidth, 0.5);
    // The handle sits at the far end of the axis, at its full length.
    const Qx3DPoint handle = frame.axisPoint(frame.length);
    // A little along both arrows puts the cursor in the triangle between them rather than on
    // either one.
    QxMousePoint inside = pixelOf(handle + frame.xAxis * 0.02 + frame.yAxis * 0.02);
    taper.onMouseMove(inside, view);
    ASSERT_EQ(taper.handle().highlightedPart, QxTwoAxisManipulator::plane);
    taper.onLButtonDown(inside, view);
    // Against the first arrow by 0.4 half-widths: hor 0.4, ver 0.
    QxMousePoint to = pixelOf(handle + frame.xAxis * (0.02 - 0.2) + frame.yAxis * 0.02);
    taper.onMouseMove(to, view);
    EXPECT_NEAR(taper.horizontal(), 0.2, 0.01);
    // Compared exactly, since both must get the same number whatever the pixel rounding did.
    EXPECT_DOUBLE_EQ(taper.horizontal(), taper.vertical());
    taper.onLButtonUp(to, view);
}

TEST_F(DragDeformHandlersTest, ShrinkAndTwistDragsScaleWithTheView) {
    addBox();
    QxShrinkHandler& shrink = startDeform<QxShrinkHandler>(QxDragDeformKind::shrink);
    // 250 pixels to the left are a quarter of the view and give an amount of 1. The coordinates
    // are given directly in pixels, so no rounding enters and the result can be compared exactly.
    QxMousePoint a{500, 500}, b{250, 500};
    shrink.onLButtonDown(a, view);
    shrink.onMouseMove(b, view);
    EXPECT_DOUBLE_EQ(shrink.amount(), 1.0) << "a quarter of the view to the left";
    shrink.onLButtonUp(b, view);
    EXPECT_FLOAT_EQ(shrink.form().amount, 1.0f);
    // Ends the shrink run before another handler starts; the shrink reference is not used
    // afterwards.
    views.resetToDefaultInteraction();

    QxTwistHandler& twist = startDeform<QxTwistHandler>(QxDragDeformKind::twist);
    // A quarter of the view to the right gives 90°.
    QxMousePoint c{750, 500};
    twist.onLButtonDown(a, view);
    twist.onMouseMove(c, view);
    EXPECT_DOUBLE_EQ(twist.amount(), 90.0);
    // Capture lost: the drag ends, the next drag starts from 90.
    view.releaseMouseCapture();
    EXPECT_FALSE(twist.dragging());
    // Same drag again: the new press takes the current 90° as its base, so the result is 90 + 90 =
    // 180.
    twist.onLButtonDown(a, view);
    twist.onMouseMove(c, view);
    EXPECT_DOUBLE_EQ(twist.amount(), 180.0);
    twist.onLButtonUp(c, view);
}

TEST_F(DragDeformHandlersTest, AnimatedBendWritesKeysAndUndoesThemInOneStep) {
    QxPolylineFigure* box = addBox();
    auto* joint = new QxGroupNode(u"joint", 1);
    joint->updateTransforms();
    document->getGroupList().push_back(joint);
    // The animated variant needs a figure that belongs to a joint other than a bone; without this
    // the start call would refuse.
    ASSERT_TRUE(joint->addMember(box, false));
    joint->poseTime = 0.5;
    // Read after the box joined the joint and the pose time was set, so the differences below
    // contain nothing but the bend.
    const std::vector<Qx3DPoint> original = positions(box);

    QxBendHandler& bend = startDeform<QxBendHandler>(QxDragDeformKind::bend, true);
    EXPECT_EQ(views.currentInteractionMode(), 79);
    bend.form().amounts.angle = 90;
    bend.form().apply();
    bend.form().apply(); // the key holds the total, not the sum of both
    // The second apply has raised the angle to 180°, so this is the corner at the total bend. The
    // key must equal its distance from the original; adding the offsets of the 90° and the 180°
    // state would give a different value.
    const Qx3DPoint moved = positions(box)[1];
    std::vector<Qx3DPoint> keys;
    // Asks for the offset of control point 1 alone, so the result holds one entry and lines up
    // with the corner read above.
    joint->getControlPointOffsets(box, {1}, keys, true);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_NEAR(keys[0].x, moved.x - original[1].x, 1e-6);
    EXPECT_NEAR(keys[0].y, moved.y - original[1].y, 1e-6);
    // A change of the animation position ends the operation.
    bend.onAnimationFrameChanging();
    EXPECT_EQ(views.currentInteractionMode(), 0);
    ASSERT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(lastStep(), u"曲げる（アニメーション）");
    ASSERT_TRUE(document->undoLastEdit());
    expectPositionsNear(positions(box), original);
    // Undo has to clear the key as well as the visible points, or the bend would come back when
    // the pose is evaluated again.
    joint->getControlPointOffsets(box, {1}, keys, true);
    EXPECT_NEAR(keys.at(0).length(), 0, 1e-9);
}

} // namespace
