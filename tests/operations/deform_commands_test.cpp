// The thirteen deformation commands headless on a real document: their rows,
// the toggle, the filters with their messages, the animated variants' joint
// rule, the taper's eye-direction axes under a turned user coordinate system
// and the enable rule.

#include "operations/QxDeformCommands.h"

#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxDeformDirectionForm.h"
#include "operations/QxDeformAxisForm.h"
#include "operations/QxDirectionDeformHandler.h"
#include "operations/QxFFDParamForm.h"
#include "operations/QxHandleDeformHandler.h"
#include "geometry/QxOperationMatrices.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/interaction/pick_operation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

namespace {

// The plain commands refuse figures in a bone with this text; the animated ones ask for a joint
// that is not a bone and refuse with the next one.
const std::u16string deformCommandsBoneMessage = u"ボーンに属している図形の頂点は編集できません。";
const std::u16string deformCommandsJointMessage =
    u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。";

// Plays the user of the axis dialog: answer fills in the form, and accept() then applies the real
// rules, as confirming would. With no answer set, run() returns false as a cancelled dialog does,
// and the form is left untouched.
class DeformCommandsAxisDialog : public QxDeformAxisDialog {
public:
    bool run(QxDeformAxisForm& form) override {
        if (!answer)
            return false;
        answer(form);
        std::u16string message;
        return form.accept(message);
    }
    std::function<void(QxDeformAxisForm&)> answer;
};

// Plays the direction dialog with a typed direction along x. The number of figures is noted before
// accept(), so a test can tell both that the dialog was opened and how many figures it was given,
// even if the form is refused.
class DeformCommandsDirectionDialog : public QxDeformDirectionDialog {
public:
    bool run(QxDeformDirectionForm& form) override {
        figureCounts.push_back(form.figures.size());
        form.mode = 3;
        form.x = 1, form.y = 0, form.z = 0;
        std::u16string message;
        return form.accept(message);
    }
    std::vector<std::size_t> figureCounts;
};

// Plays the lattice dialog in the same way, typing x as reference and z as centre: two non-zero
// vectors at right angles, which define a frame.
class DeformCommandsLatticeDialog : public QxFFDParamDialog {
public:
    bool run(QxFFDParamForm& form) override {
        figureCounts.push_back(form.figures.size());
        form.mode = 3;
        form.reference[0] = 1, form.reference[1] = 0, form.reference[2] = 0;
        form.centre[0] = 0, form.centre[1] = 0, form.centre[2] = 1;
        std::u16string message;
        return form.accept(message);
    }
    std::vector<std::size_t> figureCounts;
};

// Runs commands by id against a real document with the three dialogs replaced by scripted ones.
// The dialogs and the joint hook are registered globally and the forms remember their values, so
// the constructor sets all of it up and the destructor takes it all down again.
class DeformCommandsTest : public PickOperationFixture {
protected:
    DeformCommandsTest() {
        resetDeformForms();
        installJointFigureHook();
        // Only the address of the member is registered, so each of these calls needs its
        // counterpart with nullptr in the destructor, before the members are gone.
        installFormDialog<QxDeformAxisForm>(&axisDialog);
        installFormDialog<QxDeformDirectionForm>(&directionDialog);
        installFormDialog<QxFFDParamForm>(&latticeDialog);
        // Typed vectors that are non-zero and at right angles, so accept() succeeds whatever
        // figures are selected. Tests that need another choice replace this answer.
        axisDialog.answer = [](QxDeformAxisForm& form) {
            form.choice = 3;
            form.centre[0] = 1, form.centre[1] = 0, form.centre[2] = 0;
            form.reference[0] = 0, form.reference[1] = 1, form.reference[2] = 0;
        };
    }
    ~DeformCommandsTest() override {
        // The operation ends first, while the dialogs and the hook it may use are still installed.
        views.installDefaultInteraction();
        installFormDialog<QxFFDParamForm>(nullptr);
        installFormDialog<QxDeformDirectionForm>(nullptr);
        installFormDialog<QxDeformAxisForm>(nullptr);
        setJointFigureHook(nullptr);
        resetDeformForms();
    }
    // Each form keeps its last accepted values beyond a single test. A form used by a new
    // deformation command has to be added here, or its values would carry over from test to test.
    static void resetDeformForms() {
        QxDeformAxisForm::resetRemembered();
        QxDeformDirectionForm::resetRemembered();
        QxFFDParamForm::resetRemembered();
        QxShrinkForm::resetRemembered();
        QxTwistForm::resetRemembered();
        QxShearForm::resetRemembered();
        QxTaperForm::resetRemembered();
        QxSqueezeForm::resetRemembered();
    }

    // A selected polyline through the corners of x 0 … 1, y −0.5 … 0.5,
    // z −0.25 … 0.25.
    QxPolylineFigure* addSelectedBox() {
        std::vector<Qx3DPoint> corners;
        // The three low bits of k choose the side in x, y and z. For example, k = 5 is binary 101
        // and gives (1, -0.5, 0.25).
        for (int k = 0; k < 8; ++k)
            corners.emplace_back(k & 1 ? 1.0 : 0.0, k & 2 ? 0.5 : -0.5, k & 4 ? 0.25 : -0.25);
        auto polyline = makePolyline(corners);
        QxPolylineFigure* figure = polyline.get();
        // The commands take their targets from the selection, so an unselected box would be
        // ignored.
        figure->select(true);
        document->addFigure(polyline.release());
        return figure;
    }
    // Kind and the bone flag are set independently. The tests pass 2 with true for a bone, and 1
    // with false for a joint that is not a bone.
    QxGroupNode* addNode(int kind, bool bone) {
        auto* node = new QxGroupNode(u"node", kind);
        node->isBone = bone;
        node->updateTransforms();
        document->getGroupList().push_back(node);
        return node;
    }
    // True means that an operation is now running. False covers a refusal as well as a repeated
    // command that ended its own operation; the tests tell them apart by the recorded messages.
    bool run(int id) {
        const QxDeformCommand* command = findDeformCommand(id);
        EXPECT_NE(command, nullptr) << id;
        return command != nullptr && runDeformCommand(*document, views, *command);
    }
    // Empty when the current handler is not a drag deformation, which includes the case that no
    // operation runs. Comparing with an expected list thus also checks the kind of handler.
    std::vector<QxModelFigure*> runningTargets() {
        auto* handler = dynamic_cast<QxDragDeformHandler*>(views.currentInteractionHandler());
        return handler != nullptr ? handler->targets() : std::vector<QxModelFigure*>{};
    }

    DeformCommandsAxisDialog axisDialog;
    DeformCommandsDirectionDialog directionDialog;
    DeformCommandsLatticeDialog latticeDialog;
};

TEST(DeformCommandRowsTest, EachRowHasItsModeTextsAndVariant) {
    const struct {
        int id, mode;
        bool animated;
        const char16_t* menuText;
    } expected[] = {
        {33032, 33, false, u"ねじる(&T)..."},
        {33033, 34, false, u"曲げる(&B)..."},
        {33036, 35, false, u"先細り(&A)..."},
        {33063, 36, false, u"絞る(&W)..."},
        {33038, 37, false, u"せん断(&S)..."},
        {33039, 38, false, u"縮める/伸ばす(&C)..."},
        {33613, 77, true, u"格子変形（アニメーション）(&F)..."},
        {33605, 78, true, u"ねじる（アニメーション）(&T)..."},
        {33610, 79, true, u"曲げる（アニメーション）(&B)..."},
        {33606, 80, true, u"先細り（アニメーション）(&A)..."},
        {33607, 81, true, u"絞る（アニメーション）(&W)..."},
        {33609, 82, true, u"せん断（アニメーション）(&S)..."},
        {33608, 83, true, u"縮める/伸ばす（アニメーション）(&C)..."},
    };
    // The rows are looked up by id, so their order is free; the equal sizes make sure that no row
    // exists beyond the ones listed here.
    ASSERT_EQ(std::size(expected), deformCommands().size());
    std::set<int> modes;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        const QxDeformCommand* row = findDeformCommand(e.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mode, e.mode);
        EXPECT_EQ(row->animated, e.animated);
        EXPECT_EQ(std::u16string(row->menuText), e.menuText);
        EXPECT_EQ(row->lattice, e.id == 33613);
        const std::u16string prompt = row->prompt;
        const std::u16string animatedEnd = u"、制御点のアニメーションを追加します。";
        // The size is compared first: it requires some text of the prompt's own before the ending,
        // and it keeps the subtraction in the position from wrapping around for a shorter prompt.
        const bool endsAnimated = prompt.size() > animatedEnd.size() &&
                                  prompt.compare(prompt.size() - animatedEnd.size(),
                                                 animatedEnd.size(), animatedEnd) == 0;
        EXPECT_EQ(endsAnimated, e.animated);
        // For a drag deformation, kind and variant must lead back to the same mode and id as the
        // row, since both describe one command. The lattice row is left out of this check.
        if (!row->lattice) {
            EXPECT_EQ(dragDeformMode(row->kind, row->animated), e.mode);
            EXPECT_EQ(dragDeformCommand(row->kind, row->animated), e.id);
        }
        modes.insert(row->mode);
    }
    // A set drops duplicates, so equal sizes prove that no two commands share a mode. The mode is
    // what tells from outside which operation is running.
    EXPECT_EQ(modes.size(), deformCommands().size());
    // An id that is no deformation gives null, which run() relies on.
    EXPECT_EQ(findDeformCommand(32903), nullptr);
}

// Covers the three ways a command can meet a running operation: nothing runs and it starts,
// another runs and is replaced without a stop in between, or its own runs and is ended.
TEST_F(DeformCommandsTest, TheSameCommandEndsItsOperationAnotherReplacesIt) {
    addSelectedBox();
    ASSERT_TRUE(run(33033));
    EXPECT_EQ(views.currentInteractionMode(), 34);
    EXPECT_TRUE(deformCommandChecked(views, *findDeformCommand(33033)));
    // Twist during bend: the bend goes, the twist runs.
    ASSERT_TRUE(run(33032));
    EXPECT_EQ(views.currentInteractionMode(), 33);
    EXPECT_NE(dynamic_cast<QxTwistHandler*>(views.currentInteractionHandler()), nullptr);
    EXPECT_FALSE(deformCommandChecked(views, *findDeformCommand(33033)));
    // Twist again: the default operation.
    EXPECT_FALSE(run(33032));
    EXPECT_EQ(views.currentInteractionMode(), 0);
    // Squeeze twice likewise.
    ASSERT_TRUE(run(33063));
    EXPECT_EQ(views.currentInteractionMode(), 36);
    EXPECT_FALSE(run(33063));
    EXPECT_EQ(views.currentInteractionMode(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DeformCommandsTest, FiltersRefuseWithTheVariantsMessages) {
    QxPolylineFigure* box = addSelectedBox();
    QxGroupNode* bone = addNode(2, true);
    ASSERT_TRUE(bone->addMember(box, false));
    // The box is in a group, but that group is a bone, and the animated commands accept only
    // figures in other joints.
    EXPECT_FALSE(run(33605));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], deformCommandsJointMessage) << "a bone is not a joint here";
    // The animated twist has been run above, so these twelve rows complete the thirteen commands.
    // The message is held by reference, which is fine because both texts live as long as the
    // program.
    const struct {
        int id;
        const std::u16string& message;
    } cases[] = {
        {33032, deformCommandsBoneMessage},     {33033, deformCommandsBoneMessage},
        {33036, deformCommandsBoneMessage},     {33063, deformCommandsBoneMessage},
        {33038, deformCommandsBoneMessage},     {33039, deformCommandsBoneMessage},
        {33613, deformCommandsJointMessage},    {33610, deformCommandsJointMessage},
        {33606, deformCommandsJointMessage},    {33607, deformCommandsJointMessage},
        {33609, deformCommandsJointMessage},    {33608, deformCommandsJointMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each row, so that a size of 1 means exactly one message from this command.
        prompts.messages.clear();
        EXPECT_FALSE(run(c.id));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], c.message);
        EXPECT_EQ(views.currentInteractionMode(), 0);
    }
    // The filter has to come before the dialog: the user should not fill in a form for an
    // operation that cannot start.
    EXPECT_TRUE(directionDialog.figureCounts.empty()) << "no dialog after a refusal";
    EXPECT_TRUE(latticeDialog.figureCounts.empty());

    // A figure outside any joint: plain twist runs, animated twist refuses.
    bone->removeMember(box);
    prompts.messages.clear();
    EXPECT_FALSE(run(33605));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], deformCommandsJointMessage);
    ASSERT_TRUE(run(33032));
    EXPECT_EQ(runningTargets(), std::vector<QxModelFigure*>{box});
}

// Selects three figures: the joint's own figure, a box that is a member of the joint and a box
// outside it. The animated twist may take only the member; the joint's figure is no target
// although it stands for the joint, and the other box has no joint to animate.
TEST_F(DeformCommandsTest, AnimatedVariantsLeaveTheJointFigureOut) {
    QxGroupNode* joint = addNode(1, false);
    auto* jointFigure = new QxJointFigure(*joint);
    joint->jointFigure = jointFigure;
    document->addFigure(jointFigure);
    jointFigure->select(true);
    QxPolylineFigure* member = addSelectedBox();
    ASSERT_TRUE(joint->addMember(member, false));
    QxPolylineFigure* outside = addSelectedBox();

    ASSERT_TRUE(run(33605));
    EXPECT_EQ(views.currentInteractionMode(), 78);
    EXPECT_EQ(runningTargets(), std::vector<QxModelFigure*>{member});
    // The plain twist takes all three: none is in a bone.
    ASSERT_TRUE(run(33032));
    // The plain filter looks for bones only, so even the joint's own figure passes.
    EXPECT_EQ(runningTargets().size(), 3u);
    (void)outside;

    // The animated lattice's frame dialog sees every selected figure; the
    // operation runs under its mode.
    views.installDefaultInteraction();
    ASSERT_TRUE(run(33613));
    EXPECT_EQ(views.currentInteractionMode(), 77);
    ASSERT_EQ(latticeDialog.figureCounts.size(), 1u);
    // The count is 3 although the animated filter lets only one of them through, so the dialog is
    // given the selection and not the filtered targets.
    EXPECT_EQ(latticeDialog.figureCounts[0], 3u);
    // Only the joint figure: refused, nothing to deform.
    views.installDefaultInteraction();
    views.setInteractionHandler(0);
    // Only the joint's figure stays selected. Once it is filtered out the target list is empty,
    // and that is reported with the same message as a figure without a joint.
    member->select(false);
    outside->select(false);
    prompts.messages.clear();
    EXPECT_FALSE(run(33608));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], deformCommandsJointMessage);
}

TEST_F(DeformCommandsTest, TaperAndSqueezeFollowTheMainCameraInWorldCoordinates) {
    addSelectedBox();
    // A user coordinate system turned a quarter about z.
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.0, 0.0, std::numbers::pi / 2);
    ASSERT_TRUE(document->addUserCoordinateSystem(
        std::make_unique<QxUserCoordinateSystem>(u"turned", turn)));
    ASSERT_TRUE(document->selectUserCoordinateSystem(
        static_cast<int>(document->getUserCoordinateSystems().size()) - 1, false));
    // Makes sure that the user system is really turned: world x must appear along its y. In an
    // unturned system, world and user coordinates would agree and the test could not tell them
    // apart.
    ASSERT_GT(std::abs(document->worldToUcsVector({1, 0, 0}).y), 0.5);

    Qx3DTMatrix eye;
    view.camera().getViewMatrix(eye);
    const Qx3DPoint origin = transformPoint(eye, Qx3DPoint(0, 0, 0));
    // Subtracting the transformed origin removes the eye's position and leaves a pure direction;
    // scaling it to length 1 below makes it comparable with an axis of the frame.
    Qx3DPoint right = transformPoint(eye, Qx3DPoint(1, 0, 0)) - origin;
    right = right * (1.0 / right.length());

    // The eye-direction choice with typed fields that point elsewhere.
    axisDialog.answer = [](QxDeformAxisForm& form) {
        form.choice = 1;
        form.centre[0] = 0, form.centre[1] = 0, form.centre[2] = 1;
        form.reference[0] = 0, form.reference[1] = 0, form.reference[2] = 1;
    };
    // Taper, animated taper and squeeze all run on the narrowing handler, so one check serves the
    // three of them.
    for (const int id : {33036, 33606, 33063}) {
        SCOPED_TRACE(id);
        views.installDefaultInteraction();
        views.setInteractionHandler(0);
        // The animated taper needs its target in a joint. The box stays in it for the squeeze that
        // follows, which still accepts it because the joint is not a bone.
        if (id == 33606) {
            QxGroupNode* joint = addNode(1, false);
            ASSERT_TRUE(joint->addMember(document->getFigureList()[0], false));
        }
        ASSERT_TRUE(run(id));
        auto* narrowing = dynamic_cast<QxNarrowingHandler*>(views.currentInteractionHandler());
        ASSERT_NE(narrowing, nullptr);
        // The axis has to be the camera's right in world coordinates. Had it been converted to the
        // turned user system, its x and y parts would have changed places, apart from the sign.
        const Qx3DPoint x = narrowing->taperFrame().xAxis;
        EXPECT_NEAR(x.x, right.x, 1e-9);
        EXPECT_NEAR(x.y, right.y, 1e-9);
        EXPECT_NEAR(x.z, right.z, 1e-9);
    }
}

// What counts is that a visible figure exists, not the selection: both boxes stay selected when
// they are hidden, and the command is disabled all the same. The statistics are updated before
// each question, so the answer reflects the scene as it is at that moment.
TEST_F(DeformCommandsTest, EnabledWhileAVisibleFigureExists) {
    document->updateFigureStatistics();
    EXPECT_FALSE(deformCommandEnabled(*document)) << "empty scene";
    QxPolylineFigure* first = addSelectedBox();
    QxPolylineFigure* second = addSelectedBox();
    document->updateFigureStatistics();
    EXPECT_TRUE(deformCommandEnabled(*document));
    first->setVisible(false);
    second->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(deformCommandEnabled(*document)) << "every figure hidden";
}

} // namespace
