// The lattice deformation headless: the lattice around the selection, point
// selection by click, Shift and rubber bands, drags, typed moves with their
// step, the one history step of a run, capture loss, the animated keys, and
// the start call with its filters and frame dialog.

#include "operations/QxFFDHandler.h"
#include "operations/QxFFDParamForm.h"
#include "operations/QxFFDStart.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "interaction/QxAxisManipulator.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/operations/motion_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>

namespace {

// Drives a lattice run from the start call to its history step with scripted input. A scripted
// dialog fills in the frame form, a scripted view answers the picks and mouse vectors, and the
// fixture connects both to the view manager before a run starts. The tests then press, drag or
// type, and compare the lattice points with the figure's own vertices. Changes gather in one
// history step that is stored when the run ends, so history is checked after the interaction has
// been reset. The last test covers the form alone, whose values outlive a form object and must be
// reset between tests.
class ScriptedFFDParamDialog : public QxFFDParamDialog {
public:
    // Stands in for the user. The figure count is noted before the answer is looked at, so a
    // refused dialog is counted too, and the result is that of the form's own check, so a script
    // can also enter values the form rejects.
    bool run(QxFFDParamForm& form) override {
        figureCounts.push_back(form.figures.size());
        // With no script set the dialog acts as if cancelled, and the form stays unchecked.
        if (!answer)
            return false;
        answer(form);
        std::u16string message;
        return form.accept(message);
    }
    std::function<void(QxFFDParamForm&)> answer;
    std::vector<std::size_t> figureCounts;
};

// A view that records the boxes of its control-point picks.
class FFDPickView : public QxScriptedView {
public:
    // Notes the requested box before passing the call on, so a test can check the geometry the
    // handler asked for while the scripted answer still decides what is hit.
    bool pickControlPoints(std::vector<std::int32_t>& modes, int width, int height, int x,
                           int y) override {
        boxes.push_back({width, height, x, y});
        return QxScriptedView::pickControlPoints(modes, width, height, x, y);
    }
    // x and y are the middle of the box, not a corner, as the rubber band test shows.
    struct Box {
        int width, height, x, y;
    };
    std::vector<Box> boxes;
};

class FFDHandlerTest : public MotionFixture {
protected:
    // The remembered form values are cleared first, since counts or directions accepted in an
    // earlier test would otherwise become the start values here. The dialog is installed by
    // address, so the destructor has to remove it again.
    FFDHandlerTest() {
        QxFFDParamForm::resetRemembered();
        installFormDialog<QxFFDParamForm>(&frameDialog);
        // World-aligned frame: reference x, centre axis z.
        frameDialog.answer = [](QxFFDParamForm& form) {
            // Mode 3 makes accept keep the typed directions; modes 0 to 2 replace them with
            // computed ones.
            form.mode = 3;
            form.reference[0] = 1, form.reference[1] = 0, form.reference[2] = 0;
            form.centre[0] = 0, form.centre[1] = 0, form.centre[2] = 1;
        };
        views.interactionViews = {&pickView};
        pickView.viewManager = &views;
    }
    // The order matters. The capture callback holds a bare pointer to the handler, so it is
    // dropped before the default interaction replaces that handler. The dialog pointer is cleared
    // while frameDialog still exists, because members are destroyed after this body.
    ~FFDHandlerTest() override {
        pickView.onCaptureReleased = nullptr;
        views.installDefaultInteraction();
        installFormDialog<QxFFDParamForm>(nullptr);
        QxFFDParamForm::resetRemembered();
    }
    // A selected polyline through the corners of the box 0 ... 2 in x, y, z.
    QxPolylineFigure* addCube() {
        std::vector<Qx3DPoint> corners;
        // The bits of k choose the corner: bit 0 is x, bit 1 is y, bit 2 is z, so k = 5 gives (2,
        // 0, 2). A 2 × 2 × 2 lattice numbers its points the same way, so lattice point k lies on
        // vertex k and the tests can compare both by one index.
        for (int k = 0; k < 8; ++k)
            corners.emplace_back(k & 1 ? 2.0 : 0.0, k & 2 ? 2.0 : 0.0, k & 4 ? 2.0 : 0.0);
        auto polyline = makePolyline(corners);
        // The plain pointer is taken before release() empties the unique_ptr.
        QxPolylineFigure* figure = polyline.get();
        figure->select(true);
        document->addFigure(polyline.release());
        return figure;
    }
    // Returns a copy, so a list taken before a deformation keeps the old positions for comparison.
    std::vector<Qx3DPoint> positions(QxModelFigure* figure) const {
        std::vector<Qx3DPoint> out;
        figure->getControlPointPositions(out);
        return out;
    }
    // Goes through the public start call, so the selection filters and the frame dialog run as
    // well.
    QxFFDHandler& startLattice(bool animated = false) {
        EXPECT_TRUE(startLatticeDeformation(*document, views, animated));
        auto* handler = dynamic_cast<QxFFDHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        // Passes a release of the mouse capture on to the handler. Another start replaces the
        // callback, so it refers to the handler started last.
        pickView.onCaptureReleased = [handler](QxInteractionView& v) { handler->onCaptureLost(v); };
        return *handler;
    }
    // A press and release at one point, without a move between. The pick answer is left in place
    // afterwards, so a dragBy that follows presses on the same handle unless the test changes the
    // answer.
    void clickOn(QxFFDHandler& handler, std::vector<std::int32_t> picked, bool shift = false) {
        pickView.controlPointPickAnswer = std::move(picked);
        pickView.shiftDown = shift;
        QxMousePoint at{300, 300};
        handler.onLButtonDown(at, pickView);
        handler.onLButtonUp(at, pickView);
        pickView.shiftDown = false;
    }
    // A drag whose world movement is `move`.
    void dragBy(QxFFDHandler& handler, const Qx3DPoint& move, bool release = true) {
        // The scripted view returns the same world vector whatever the pixels are, so the 20 pixel
        // distance below has no effect on the result. Without release the drag stays open, which
        // the capture loss test needs.
        pickView.vectorFunction = [move](int, int, const Qx3DPoint&) { return move; };
        QxMousePoint from{300, 300}, to{320, 300};
        handler.onLButtonDown(from, pickView);
        handler.onMouseMove(to, pickView);
        if (release)
            handler.onLButtonUp(to, pickView);
    }
    // Reads the record at the current history position, so it is asked after a run has ended and
    // stored its step.
    std::u16string lastStep() const {
        std::u16string name;
        const QxUndoHistory& history = document->undoHistory();
        history.record(history.position())->getName(name);
        return name;
    }

    ScriptedFFDParamDialog frameDialog;
    FFDPickView pickView;
};

// Compares by component with an absolute tolerance. Animated keys are compared with a looser one.
void ffdExpectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

TEST_F(FFDHandlerTest, TheLatticeEnclosesTheSelectionWithOneHandlePerPoint) {
    addCube();
    QxFFDHandler& handler = startLattice();
    EXPECT_EQ(views.currentInteractionMode(), 32);
    const QxFFDLattice& lattice = handler.lattice();
    EXPECT_EQ(lattice.points.size(), 8u);
    ffdExpectNear(lattice.centre, {1, 1, 1});
    ffdExpectNear(lattice.points.front(), {0, 0, 0});
    ffdExpectNear(lattice.points.back(), {2, 2, 2});
    // One handle for each of the 2 × 2 × 2 points, while the single temporary drawer is the
    // lattice itself. A handle's mode is its point index, which is the number the scripted picks
    // answer with.
    EXPECT_EQ(views.handleDrawers.size(), 8u);
    EXPECT_EQ(views.temporaryDrawers.size(), 1u);
    EXPECT_EQ(handler.handles()[5]->getMode(), 5);
    EXPECT_FALSE(handler.form().inputEnabled);
    EXPECT_EQ(frameDialog.figureCounts.back(), 1u);
    // Ending the run is what would store a step and what removes the drawers.
    views.resetToDefaultInteraction();
    EXPECT_EQ(document->undoHistory().count(), 0) << "a run without change stores nothing";
    EXPECT_TRUE(views.handleDrawers.empty());
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

TEST_F(FFDHandlerTest, TypedMovesRepeatTheirStepAndZeroReturns) {
    QxPolylineFigure* cube = addCube();
    const std::vector<Qx3DPoint> original = positions(cube);
    QxFFDHandler& handler = startLattice();
    clickOn(handler, {7});
    EXPECT_EQ(handler.selection(), (std::vector<int>{7}));
    EXPECT_TRUE(handler.form().inputEnabled);
    EXPECT_TRUE(handler.isManipulatorShown());
    handler.form().move[0] = 1;
    // The typed value is a step, not a target: applying 1 three times takes x of point 7 from 2 to
    // 3, 4 and 5. Vertex 7 lies on that lattice corner and follows it exactly.
    for (int total = 1; total <= 3; ++total) {
        handler.form().apply();
        ffdExpectNear(handler.displayPositions()[7], {2.0 + total, 2, 2});
        ffdExpectNear(positions(cube)[7], {2.0 + total, 2, 2});
    }
    // Vertex 0 sits on the opposite lattice corner, where point 7 has no influence.
    ffdExpectNear(positions(cube)[0], original[0]);
    handler.form().zero();
    EXPECT_EQ(handler.form().move[0], 0.0f);
    for (std::size_t i = 0; i < original.size(); ++i)
        ffdExpectNear(positions(cube)[i], original[i]);
    views.resetToDefaultInteraction();
    ASSERT_EQ(document->undoHistory().count(), 1) << "a point moved back still leaves the step";
    EXPECT_EQ(lastStep(), u"格子変形");
}

TEST_F(FFDHandlerTest, ClicksShiftAndDragsOfTheSelection) {
    QxPolylineFigure* cube = addCube();
    QxFFDHandler& handler = startLattice();
    clickOn(handler, {1});
    clickOn(handler, {3}, true);
    EXPECT_EQ(handler.selection(), (std::vector<int>{1, 3}));
    // A click on a point of the selection keeps it and drags both.
    pickView.controlPointPickAnswer = {3};
    // Both selected points rise although the press hit point 3 alone: point 1 goes from (2, 0, 0)
    // to (2, 0, 1).
    dragBy(handler, {0, 0, 1});
    EXPECT_EQ(handler.selection(), (std::vector<int>{1, 3}));
    ffdExpectNear(handler.displayPositions()[1], {2, 0, 1});
    ffdExpectNear(handler.displayPositions()[3], {2, 2, 1});
    ffdExpectNear(positions(cube)[3], {2, 2, 1});
    // A press on empty space drags the whole selection on.
    pickView.controlPointPickAnswer.clear();
    dragBy(handler, {0, 0, 1});
    ffdExpectNear(handler.displayPositions()[1], {2, 0, 2});
    // The dialog shows the total since the selection; "適用" of it again
    // changes nothing, a new value is measured from the selection.
    ffdExpectNear({handler.form().move[0], handler.form().move[1], handler.form().move[2]}, {0, 0, 2});
    // Replaces the dragged total of 2 instead of adding to it. Point 1 had z = 0 when selected, so
    // it ends at 0.5 and not at 2.5.
    handler.form().move[2] = 0.5f;
    handler.form().apply();
    ffdExpectNear(handler.displayPositions()[1], {2, 0, 0.5});
    // A plain click elsewhere replaces the selection.
    clickOn(handler, {6});
    EXPECT_EQ(handler.selection(), (std::vector<int>{6}));
    EXPECT_FALSE(handler.handles()[1]->isSelected());
    EXPECT_TRUE(handler.handles()[6]->isSelected());
    views.resetToDefaultInteraction();
    ASSERT_EQ(document->undoHistory().count(), 1);
    // Both drags and the typed move belong to one step, so a single undo brings vertex 3 back to z
    // = 0.
    ASSERT_TRUE(document->undoLastEdit());
    ffdExpectNear(positions(cube)[3], {2, 2, 0});
}

TEST_F(FFDHandlerTest, RubberBandsSelectAndDeselectEachHandleShownOnce) {
    addCube();
    QxFFDHandler& handler = startLattice();
    // The second round picks the same handles again, which must not list or draw them twice.
    for (int round = 0; round < 2; ++round) {
        // A press on no handle: with Shift (or nothing selected) a band.
        pickView.controlPointPickAnswer.clear();
        // Shift matters at the press: it is let go before the move, and the band goes on. The pick
        // answer also changes in between, empty for the press so that no handle is hit, then 2 and
        // 0 for the box. The selection comes out sorted, as 0 and 2.
        pickView.shiftDown = true;
        QxMousePoint from{100, 100}, to{200, 150};
        handler.onLButtonDown(from, pickView);
        pickView.shiftDown = false;
        pickView.controlPointPickAnswer = {2, 0};
        EXPECT_TRUE(handler.isSelecting());
        handler.onMouseMove(to, pickView);
        EXPECT_EQ(pickView.bands.size(), 1u);
        handler.onLButtonUp(to, pickView);
        EXPECT_TRUE(pickView.bands.empty());
        EXPECT_FALSE(pickView.captured);
    }
    EXPECT_EQ(handler.selection(), (std::vector<int>{0, 2}));
    // From (100, 100) to (200, 150) the box is 100 wide and 50 high, with its middle at (150,
    // 125).
    const FFDPickView::Box box = pickView.boxes.back();
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 50);
    EXPECT_EQ(box.x, 150);
    EXPECT_EQ(box.y, 125);
    // The lattice drawer and each selected handle once.
    EXPECT_EQ(views.temporaryDrawers.size(), 3u);

    // A right click without moving deselects in a 1 × 1 box.
    pickView.controlPointPickAnswer = {2};
    QxMousePoint at{40, 40};
    handler.onRButtonDown(at, pickView);
    handler.onRButtonUp(at, pickView);
    // The band has no extent here, so the size is raised from 0 to 1.
    EXPECT_EQ(pickView.boxes.back().width, 1);
    EXPECT_EQ(pickView.boxes.back().height, 1);
    EXPECT_EQ(handler.selection(), (std::vector<int>{0}));
    EXPECT_FALSE(handler.handles()[2]->isSelected());
    EXPECT_TRUE(handler.form().inputEnabled);
    // Removing the last selected point also disables the input and hides the manipulator, whereas
    // removing point 2 left the input enabled.
    pickView.controlPointPickAnswer = {0};
    handler.onRButtonDown(at, pickView);
    handler.onRButtonUp(at, pickView);
    EXPECT_TRUE(handler.selection().empty());
    EXPECT_FALSE(handler.form().inputEnabled);
    EXPECT_FALSE(handler.isManipulatorShown());
}

TEST_F(FFDHandlerTest, CaptureLossEndsTheDragAsTheReleaseDoes) {
    QxPolylineFigure* cube = addCube();
    QxFFDHandler& handler = startLattice();
    clickOn(handler, {4});
    // The answer of the click still names point 4, so this press grabs it, and the drag is left
    // open.
    dragBy(handler, {0, -1, 0}, false);
    ASSERT_TRUE(handler.dragging());
    // Reaches onCaptureLost through the callback set in startLattice. The movement made so far is
    // kept: vertex 4 stays at y = -1.
    pickView.releaseMouseCapture();
    EXPECT_FALSE(handler.dragging());
    ffdExpectNear(positions(cube)[4], {0, -1, 2});
    // "0" returns the points to where they were when selected.
    handler.form().zero();
    ffdExpectNear(positions(cube)[4], {0, 0, 2});
    // A rubber band cancelled by the capture loss changes nothing.
    pickView.controlPointPickAnswer.clear();
    pickView.shiftDown = true;
    QxMousePoint from{10, 10};
    handler.onLButtonDown(from, pickView);
    pickView.shiftDown = false;
    ASSERT_TRUE(handler.isSelecting());
    pickView.releaseMouseCapture();
    EXPECT_FALSE(handler.isSelecting());
    EXPECT_EQ(handler.selection(), (std::vector<int>{4}));
}

TEST_F(FFDHandlerTest, OnlyTheSelectedPartsOfAMeshMove) {
    const int mesh = addPartlySelectedMesh();
    QxFFDHandler& handler = startLattice();
    // The box fits the second triangle only (x 6 ... 7, y 0 ... 1, z 0).
    ffdExpectNear(handler.lattice().points.front(), {6, 0, 0});
    ffdExpectNear(handler.lattice().points.back(), {7, 1, 0});
    // This lattice has no thickness in z, yet lifting a point out of its plane must still deform
    // the mesh.
    clickOn(handler, {1});
    handler.form().move[2] = 1;
    handler.form().apply();
    const std::vector<Qx3DPoint> after = vertices(mesh);
    // x below 5 singles out the unselected triangle, whose z must stay exactly 0.
    for (const Qx3DPoint& p : after) {
        if (p.x < 5) {
            EXPECT_EQ(p.z, 0) << "the first triangle stays";
        }
    }
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const Qx3DPoint& p) { return p.z > 0.1; }));
}

TEST_F(FFDHandlerTest, NoControlPointsBuildNoLattice) {
    // Built directly, since the start call would not get as far as an empty set of points. After
    // the refused set-up, a move must leave no record behind.
    QxFFDHandler handler(views, false);
    const double angles[3] = {0, 0, 0};
    EXPECT_FALSE(handler.setUp({}, angles, 2, 2, 2));
    EXPECT_TRUE(views.handleDrawers.empty());
    handler.applyMove({1, 0, 0});
    EXPECT_FALSE(handler.hasPendingRecords());
}

TEST_F(FFDHandlerTest, FiltersMessagesAndTheFrame) {
    QxPolylineFigure* cube = addCube();
    // The cube belongs to no group yet, so the animated start is refused with a message.
    EXPECT_FALSE(startLatticeDeformation(*document, views, true));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。");
    auto* bone = new QxGroupNode(u"bone", 2);
    bone->isBone = true;
    bone->updateTransforms();
    document->getGroupList().push_back(bone);
    ASSERT_TRUE(bone->addMember(cube, false));
    EXPECT_FALSE(startLatticeDeformation(*document, views, false));
    EXPECT_EQ(prompts.messages.back(), u"ボーンに属している図形の頂点は編集できません。");
    // With the flag off, the same group counts as a joint and the animated start below is
    // accepted.
    bone->isBone = false;
    // Parallel directions: the world frame.
    frameDialog.answer = [](QxFFDParamForm& form) {
        // Both directions point along z and differ in length alone, so they span no frame. The
        // angles fall back to 0 instead of the dialog being refused.
        form.mode = 3;
        form.reference[0] = 0, form.reference[1] = 0, form.reference[2] = 1;
        form.centre[0] = 0, form.centre[1] = 0, form.centre[2] = 3;
    };
    QxFFDHandler& handler = startLattice(true);
    EXPECT_EQ(views.currentInteractionMode(), 77);
    for (const double a : handler.lattice().angles)
        EXPECT_EQ(a, 0);
    // The animated run keys the moves and ends at an animation change.
    bone->poseTime = 0.25;
    clickOn(handler, {7});
    handler.form().move[0] = 1;
    handler.form().apply();
    // The keys hold offsets from the unposed position, so a move of 1 in x reads as (1, 0, 0) and
    // not as (3, 2, 2).
    std::vector<Qx3DPoint> keys;
    bone->getControlPointOffsets(cube, {7}, keys, true);
    ffdExpectNear(keys.at(0), {1, 0, 0}, 1e-6);
    // Ends the run by itself and stores the step under the animated name.
    handler.onAnimationFrameChanging();
    EXPECT_EQ(views.currentInteractionMode(), 0);
    EXPECT_EQ(lastStep(), u"格子変形（アニメーション）");
    ASSERT_TRUE(document->undoLastEdit());
    ffdExpectNear(positions(cube)[7], {2, 2, 2});
    // Starting again while it runs ends it.
    startLattice(false);
    // The call returns false because it stops the running deformation and starts no new one.
    EXPECT_FALSE(startLatticeDeformation(*document, views, false));
    EXPECT_EQ(views.currentInteractionMode(), 0);
}

TEST(FFDParamFormTest, StartValuesRefusalsAndWhatIsRemembered) {
    QxFFDParamForm::resetRemembered();
    {
        QxFFDParamForm first({}, nullptr);
        EXPECT_EQ(first.counts[0], 2);
        EXPECT_EQ(first.mode, 0);
        EXPECT_FALSE(first.vectorsEditable());
        EXPECT_EQ(first.reference[2], 1.0f);
        EXPECT_EQ(first.centre[0], 1.0f);
        // "自動" without points: the fallback pair.
        std::u16string message;
        // Counts outside the range are corrected, not refused: 100 drops to the maximum, 1 rises
        // to 2, and 5 stays.
        first.counts[0] = 100;
        first.counts[1] = 1;
        first.counts[2] = 5;
        ASSERT_TRUE(first.accept(message));
        EXPECT_EQ(first.counts[0], QxFFDParamForm::maximumCount);
        EXPECT_EQ(first.counts[1], 2);
        EXPECT_EQ(first.reference[0], 1.0f);
        EXPECT_EQ(first.centre[2], 1.0f);
    }
    {
        QxFFDParamForm again({}, nullptr);
        EXPECT_EQ(again.counts[2], 5);
        EXPECT_EQ(again.reference[2], 1.0f) << "computed directions are not remembered";
        again.mode = 3;
        std::u16string message;
        // Three components of 4e-5 make a length of about 6.9e-5, which still counts as zero. With
        // one of them at 5e-5 the length is about 7.5e-5 and passes, so the next refusal names the
        // reference axis instead.
        std::fill(again.centre, again.centre + 3, 4e-5f);
        EXPECT_FALSE(again.accept(message));
        EXPECT_EQ(message, u"中心軸の方向は、長さが0より大きいベクトルを指定して下さい。");
        again.centre[1] = 5e-5f;
        std::fill(again.reference, again.reference + 3, 0.0f);
        EXPECT_FALSE(again.accept(message));
        EXPECT_EQ(message, u"基準軸の方向は、長さが0より大きいベクトルを指定して下さい。");
        again.reference[0] = 2;
        EXPECT_TRUE(again.accept(message));
        // Made while the previous form still exists, which shows that values are remembered on
        // accept and not on destruction. The reference keeps its length of 2.
        QxFFDParamForm third({}, nullptr);
        EXPECT_EQ(third.mode, 3);
        EXPECT_EQ(third.reference[0], 2.0f);
        // The eye and the cursor choices.
        third.mode = 1;
        makeRotationMatrix(third.eyeMatrix, 0, 0, std::numbers::pi / 2);
        ASSERT_TRUE(third.accept(message));
        EXPECT_NEAR(third.reference[0], -1, 1e-6); // Rz(90°)·(0, 1, 0)
        // The centre axis is -z, which a turn about z leaves alone.
        EXPECT_NEAR(third.centre[2], -1, 1e-6);
        third.mode = 2;
        makeRotationMatrix(third.cursorRotation, 0, 0, std::numbers::pi / 2);
        ASSERT_TRUE(third.accept(message));
        // Under the same turn the z reference stays as it is, while a centre axis along x turns to
        // (0, 1, 0).
        EXPECT_NEAR(third.reference[2], 1, 1e-6);
        EXPECT_NEAR(third.centre[1], 1, 1e-6);
    }
    // Clears what was accepted here so that it does not become the start values of a later form.
    QxFFDParamForm::resetRemembered();
}

} // namespace
