// The animation editor's commands on a real document: adding a group or
// joint, adding and deleting animation data, value and display-range edits.

#include "animation/QxAnimationCurveShapeForm.h"
#include "animation/QxAnimationEditor.h"

#include "figures/core/QxFormDialog.h"
#include "nurbs/QxBSplineCurve.h"
#include "operations/QxGroupJointForms.h"
#include "tests/animation/animation_editor_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Expected both for an item that cannot be animated at all and for a joint that already has its
// curves.
constexpr char16_t editorCommandsNothingAdded[] = u"追加されたアニメーション曲線はありません。";
constexpr char16_t editorCommandsGroupsOnly[] = u"グループにはアニメーションの設定ができません。";

// Stands in for the user in the add dialog. It keeps what the form proposed before writing the
// answers over it, so a test can check both the proposal and what the command does with the
// answer.
class EditorCommandsAddDialog : public QxFormDialog<QxAddGroupForm> {
public:
    bool run(QxAddGroupForm& form) override {
        proposedName = form.settings.name;
        proposedJoint = form.settings.groupOrJoint;
        form.settings.groupOrJoint = answerJoint;
        form.settings.kindIndex = answerKindIndex;
        return accept;
    }
    std::u16string proposedName;
    // Starts at a value that is neither 0 nor 1, so the check on the proposal fails if the dialog
    // was not run.
    int proposedJoint = -1;
    // 0 asks for a plain group and 1 for a joint.
    int answerJoint = 0;
    int answerKindIndex = 0;
    bool accept = true;
};

class AnimationEditorCommandsTest : public AnimationEditorFixture {
protected:
    AnimationEditorCommandsTest() {
        // The form remembers settings outside this object, so they are cleared here to keep one
        // test from changing the proposals in the next.
        QxAddGroupForm::resetRemembered();
        installFormDialog<QxAddGroupForm>(&dialog);
    }
    // The installed pointer refers to a member of this fixture. It is taken back in the destructor
    // body, which runs before the member is destroyed.
    ~AnimationEditorCommandsTest() override { installFormDialog<QxAddGroupForm>(nullptr); }

    EditorCommandsAddDialog dialog;
};

TEST_F(AnimationEditorCommandsTest, AddGroupProposesTheNextJointName) {
    // Four groups exist, and the proposal carries the number five. It is not changed although a
    // group already has that name.
    for (const char16_t* name : {u"g1", u"g2", u"g3", u"joint_5"}) {
        addGroup(name, 0);
    }
    editor.rebuildTree();
    selectOnly({groupItem({u"g2"})});
    const std::size_t before = historyCount();
    editor.addGroupOrJoint();
    EXPECT_EQ(dialog.proposedName, u"joint_5");
    EXPECT_EQ(dialog.proposedJoint, 1);
    // A plain group under the one selected group, one history entry.
    ASSERT_EQ(document->getGroupList().size(), 5u);
    // The new group is appended to the list, so it is the last one, while its parent g2 is at
    // index 1.
    QxGroupNode* made = document->getGroupList().back();
    EXPECT_EQ(made->getKind(), 0);
    EXPECT_EQ(made->getParent(), document->getGroupList()[1]);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"新規グループ/関節");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getGroupList().size(), 4u);

    // A cancelled dialog must leave the list at the four groups that the undo restored.
    dialog.accept = false;
    editor.addGroupOrJoint();
    EXPECT_EQ(document->getGroupList().size(), 4u);
}

TEST_F(AnimationEditorCommandsTest, AddDataToOneRotateJointUsesTheCurveDialog) {
    QxGroupNode* joint = addGroup(u"r", 2);
    joint->values = {0.0};
    editor.rebuildTree();
    selectOnly({groupItem({u"r"})});
    // Set before the data is added, because the command poses the joint from the new curve at the
    // current position.
    document->setAnimationPositionValue(0.5f);
    // The dialog works in degrees while the joint keeps radians, so 180 has to arrive in the curve
    // as pi.
    host.answerStart = 0.0;
    host.answerEnd = 180.0;
    host.answerShape = 1;
    editor.addAnimationData();
    EXPECT_EQ(host.curveDialogRuns, 1);
    EXPECT_DOUBLE_EQ(host.dialogEnd, 180.0);
    EXPECT_EQ(QxAddAnimationCurveForm::lastCurveShape(), 1);
    // The remembered shape is handed out by reference and outlives the test, so it is put back to
    // 0.
    QxAddAnimationCurveForm::lastCurveShape() = 0;
    ASSERT_TRUE(joint->isAnimated());
    const auto& points = joint->animationCurves[0]->getControlPoints();
    ASSERT_EQ(points.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // Four evenly spaced points make the cubic a straight line: point 1 is at time 1/3 with
        // the value pi / 3, about 1.047. Half way along, the joint is therefore at pi / 2.
        EXPECT_NEAR(points[k].x, k / 3.0, 1e-12);
        EXPECT_NEAR(points[k].y, std::numbers::pi * k / 3.0, 1e-9);
    }
    // Posed at the position: half way.
    EXPECT_NEAR(joint->values[0], std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(lastHistoryName(), u"アニメーションデータの追加");
    EXPECT_TRUE(groupItem({u"r"})->mark);

    ASSERT_TRUE(document->undoLastEdit());
    // The undo takes back the pose as well as the curve, so the joint is at 0 again and not at pi
    // / 2.
    EXPECT_FALSE(joint->isAnimated());
    EXPECT_NEAR(joint->values[0], 0.0, 1e-9);
}

TEST_F(AnimationEditorCommandsTest, AddDataToTwoJointsGivesFlatCurvesWithoutDialog) {
    QxGroupNode* a = addGroup(u"a", 1);
    a->values = {0.25};
    // A joint of kind 4 has two values and gets one curve for each.
    QxGroupNode* b = addGroup(u"b", 4);
    b->values = {0.5, 0.75};
    editor.rebuildTree();
    selectOnly({groupItem({u"a"}), groupItem({u"b"})});
    // With two joints there is no dialog to ask for start and end, so each curve stays flat at the
    // value the joint has now. Checking the second curve of b shows that the values are not mixed
    // up.
    editor.addAnimationData();
    EXPECT_EQ(host.curveDialogRuns, 0);
    ASSERT_TRUE(a->isAnimated());
    ASSERT_TRUE(b->isAnimated());
    ASSERT_EQ(b->animationCurves.size(), 2u);
    for (const auto& p : b->animationCurves[1]->getControlPoints()) {
        EXPECT_DOUBLE_EQ(p.y, 0.75);
    }
    for (const auto& p : a->animationCurves[0]->getControlPoints()) {
        EXPECT_DOUBLE_EQ(p.y, 0.25);
    }
}

TEST_F(AnimationEditorCommandsTest, AddDataMessagesLeaveTheDocumentAlone) {
    addGroup(u"plain", 0);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // The curve has to exist before makeDefaultParameterAnimationCurve can fill it; the material
    // then takes ownership through the move.
    curves.push_back(std::make_unique<QxBSplineCurve>());
    material->makeDefaultParameterAnimationCurve(materialReflection, *curves[0], 0);
    ASSERT_TRUE(material->setParameterAnimationCurves(std::move(curves), {1.0f}, {0.0f},
                                                      materialReflection));
    editor.rebuildTree();
    // Taken after the setup. The joint added further down does not raise the count either, since
    // addGroup and setAnimationCurves change the document without a history entry.
    const std::size_t before = historyCount();

    // A plain group and an animated scalar.
    selectOnly({groupItem({u"plain"}), materialItem(u"反射率")});
    // Neither item gets data, the group because it is plain and the scalar because it is animated
    // already. The message about groups is the one shown.
    editor.addAnimationData();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back(), editorCommandsGroupsOnly);

    // Nothing that can be animated (a material item itself).
    selectOnly({tree.find({u"材質", u"m1"})});
    editor.addAnimationData();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages.back(), editorCommandsNothingAdded);
    EXPECT_EQ(historyCount(), before);

    // An animated joint alone: nothing added.
    QxGroupNode* joint = addGroup(u"j", 1);
    std::vector<std::unique_ptr<QxBSplineCurve>> jointCurves;
    jointCurves.push_back(std::make_unique<QxBSplineCurve>());
    joint->makeDefaultAnimationCurve(*jointCurves[0], 0);
    joint->setAnimationCurves(std::move(jointCurves), {1.0f}, {0.0f});
    editor.rebuildTree();
    selectOnly({groupItem({u"j"})});
    editor.addAnimationData();
    EXPECT_EQ(prompts.messages.back(), editorCommandsNothingAdded);
    EXPECT_EQ(historyCount(), before);
}

TEST_F(AnimationEditorCommandsTest, DeleteColourDataAndUndo) {
    editor.rebuildTree();
    selectOnly({materialItem(u"発光色")});
    editor.addAnimationData();
    ASSERT_TRUE(material->isParameterAnimated(materialEmission));
    // Widen the range so that the reset shows.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // The setter takes ownership of the curves it is given while the material still owns the
    // present ones, so copies are passed.
    for (int c = 0; c < 3; ++c) {
        curves.push_back(
            std::make_unique<QxBSplineCurve>(*material->getParameterCurve(materialEmission, c)));
    }
    material->setParameterAnimationCurves(std::move(curves), {2, 2, 2}, {-1, -1, -1},
                                          materialEmission);
    selectOnly({materialItem(u"発光色")});
    const std::size_t before = historyCount();
    // Deleting has to remove three curves and put three ranges back from 2 and -1 to 1 and 0, all
    // in one history entry.
    editor.deleteAnimationData();
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"アニメーションデータの削除");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(material->getParameterCurve(materialEmission, c), nullptr);
        float max = 0.0f;
        float min = 0.0f;
        material->getParameterRange(materialEmission, c, max, min);
        EXPECT_FLOAT_EQ(max, 1.0f);
        EXPECT_FLOAT_EQ(min, 0.0f);
    }
    EXPECT_FALSE(materialItem(u"発光色")->mark);

    ASSERT_TRUE(document->undoLastEdit());
    for (int c = 0; c < 3; ++c) {
        // The undo must bring back the widened range together with the curves, not just the
        // default one.
        EXPECT_NE(material->getParameterCurve(materialEmission, c), nullptr);
        float max = 0.0f;
        float min = 0.0f;
        material->getParameterRange(materialEmission, c, max, min);
        EXPECT_FLOAT_EQ(max, 2.0f);
        EXPECT_FLOAT_EQ(min, -1.0f);
    }

    // Nothing to delete.
    selectOnly({materialItem(u"粗さ")});
    editor.deleteAnimationData();
    EXPECT_EQ(prompts.messages.back(), u"削除されたアニメーション曲線はありません。");
}

TEST_F(AnimationEditorCommandsTest, ValueEdits) {
    QxGroupNode* free6 = addGroup(u"six", 6);
    QxGroupNode* move = addGroup(u"move", 1);
    move->values = {0.5};
    editor.rebuildTree();
    const std::size_t before = historyCount();

    // Kind 6: nothing.
    selectOnly({groupItem({u"six"})});
    const std::vector<double> sixBefore = free6->values;
    // Values are entered, yet a joint of kind 6 takes none of them.
    editor.values = {3.0f, 4.0f, 5.0f};
    editor.applyValueEdits();
    EXPECT_EQ(free6->values, sixBefore);
    EXPECT_EQ(historyCount(), before);

    // Within 1e-6 of the joint's value: no entry.
    selectOnly({groupItem({u"move"})});
    // Near 0.5 a float moves in steps of about 6e-8, so the sum really differs from 0.5, by about
    // 1.2e-7, and still lies below the limit of 1e-6.
    editor.values[0] = 0.5f + 1e-7f;
    editor.applyValueEdits();
    EXPECT_EQ(historyCount(), before);
    // A real change: one entry "アニメーション曲線の変更".
    editor.values[0] = 0.75f;
    editor.applyValueEdits();
    EXPECT_NEAR(move->values[0], 0.75, 1e-6);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"アニメーション曲線の変更");

    // A material value always adds "材質を編集", also unchanged.
    selectOnly({materialItem(u"反射率")});
    // The value is the same as before, but the count rises: one entry from the joint's edit and
    // one from this.
    editor.values[0] = 0.0f;
    editor.applyValueEdits();
    EXPECT_EQ(historyCount(), before + 2);
    EXPECT_EQ(lastHistoryName(), u"材質を編集");
    editor.values[0] = 0.3f;
    editor.applyValueEdits();
    double read[3] = {};
    getMaterialAnimationParameterValue(materialReflection, *material, read);
    EXPECT_NEAR(read[0], 0.3, 1e-6);
    // The swatch gives a colour parameter its value.
    selectOnly({materialItem(u"反射色")});
    // Blue is in the high byte and red in the low one, so this is red 0, green 0x80 = 128 and blue
    // 0xFF = 255. The command reads a colour from the swatch and not from the value fields.
    editor.swatchColor = 0x00FF8000u;
    editor.applyValueEdits();
    getMaterialAnimationParameterValue(materialReflectionColor, *material, read);
    EXPECT_NEAR(read[1], 128.0 / 255.0, 1e-9);
    EXPECT_NEAR(read[2], 1.0, 1e-9);
}

TEST_F(AnimationEditorCommandsTest, DisplayRangeEdits) {
    editor.rebuildTree();
    selectOnly({materialItem(u"光沢色")});
    editor.addAnimationData();
    selectOnly({materialItem(u"光沢色")});
    const std::size_t before = historyCount();
    // Unchanged within 0.0001: nothing.
    editor.rangeMax[0] = 1.00005f;
    editor.applyDisplayRange();
    EXPECT_EQ(historyCount(), before);

    // For a colour the first pair of fields holds the range of the three components, so one edit
    // has to reach each of them and leave their curves in place.
    editor.rangeMax[0] = 3.0f;
    editor.rangeMin[0] = -2.0f;
    editor.applyDisplayRange();
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"表示範囲の変更（アニメーション曲線）");
    for (int c = 0; c < 3; ++c) {
        float max = 0.0f;
        float min = 0.0f;
        material->getParameterRange(materialSpecular, c, max, min);
        EXPECT_FLOAT_EQ(max, 3.0f) << c;
        EXPECT_FLOAT_EQ(min, -2.0f) << c;
        EXPECT_NE(material->getParameterCurve(materialSpecular, c), nullptr);
    }
    ASSERT_TRUE(document->undoLastEdit());
    float max = 0.0f;
    float min = 0.0f;
    // Component 2 is checked because the fields of index 0 were the ones edited; the undo has to
    // cover the components that followed.
    material->getParameterRange(materialSpecular, 2, max, min);
    EXPECT_FLOAT_EQ(max, 1.0f);

    // A rotate joint's range is entered in degrees and stored in radians.
    QxGroupNode* rotate = addGroup(u"rot", 2);
    editor.rebuildTree();
    selectOnly({groupItem({u"rot"})});
    editor.addAnimationData(); // the curve dialog answers a flat 0
    ASSERT_TRUE(rotate->isAnimated());
    selectOnly({groupItem({u"rot"})});
    // A stored maximum of pi is shown as 180.
    EXPECT_NEAR(editor.rangeMax[0], 180.0f, 1e-3f);
    editor.rangeMax[0] = 270.0f;
    editor.rangeMin[0] = -90.0f;
    editor.applyDisplayRange();
    // 270 degrees are 1.5 pi, about 4.712, and -90 degrees are -0.5 pi. After the edit the field
    // still shows degrees.
    EXPECT_NEAR(rotate->displayMax[0], 1.5 * std::numbers::pi, 1e-5);
    EXPECT_NEAR(rotate->displayMin[0], -0.5 * std::numbers::pi, 1e-5);
    EXPECT_NEAR(editor.rangeMax[0], 270.0f, 1e-3f);
}

TEST_F(AnimationEditorCommandsTest, ContextMenuOnGroups) {
    addGroup(u"plain", 0);
    addGroup(u"joint", 2);
    editor.rebuildTree();
    editor.onTreeContextMenu(groupItem({u"plain"})->data);
    // Comparing the whole vector also shows that a plain group sends one command and no more. A
    // joint opens its own menu instead, and in both cases the clicked group becomes the current
    // one.
    EXPECT_EQ(host.frameCommands, std::vector<int>{33227});
    EXPECT_EQ(document->currentGroupNode(), document->getGroupList()[0]);
    editor.onTreeContextMenu(groupItem({u"joint"})->data);
    EXPECT_EQ(host.jointMenus, 1);
    EXPECT_EQ(document->currentGroupNode(), document->getGroupList()[1]);
    // An index of -1 stands for no item, so no further menu opens.
    editor.onTreeContextMenu(-1);
    EXPECT_EQ(host.jointMenus, 1);
}

} // namespace
