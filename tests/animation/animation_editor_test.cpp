// The animation editor's model: frames of positions, the target tree and its
// rebuild, following the figure selection, the edits of a single item, the
// curve buttons, the slider and the position restore.

#include "animation/QxAnimationEditor.h"

#include "figures/groups/QxAnimationCurve.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/animation/animation_editor_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The four control points are evenly spaced in both coordinates, so this single cubic segment is a
// straight line: at parameter t the first coordinate is t and the second is from + (to - from) *
// t. The slider tests rely on this to predict a joint's value from the animation position alone.
std::unique_ptr<QxBSplineCurve> editorTestRamp(double from, double to) {
    std::vector<Qx3DVector> points;
    for (int k = 0; k < 4; ++k) {
        points.push_back({k / 3.0, from + (to - from) * k / 3.0, 1.0});
    }
    return std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                            std::move(points), 3, false);
}

// A cubic with a double inner knot at 0.5 (a crease) and a plain one at 0.25.
std::unique_ptr<QxBSplineCurve> editorTestCreasedCurve() {
    // Eleven knots go with seven control points of degree 3 (7 + 3 + 1), so a knot added here
    // needs another pass of the loop below.
    const std::vector<double> knots{0, 0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1, 1};
    std::vector<Qx3DVector> points;
    for (int k = 0; k < 7; ++k) {
        points.push_back({k / 6.0, 0.1 * k, 1.0});
    }
    return std::make_unique<QxBSplineCurve>(knots, std::move(points), 3, false);
}

// The curve list and both number lists have one entry, so this suits a node with a single animated
// component. Ownership of the curve passes on with the move.
void editorTestAnimate(QxGroupNode* node, std::unique_ptr<QxBSplineCurve> curve) {
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(std::move(curve));
    node->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
}

using AnimationEditorFrameTest = AnimationEditorFixture;

TEST_F(AnimationEditorFrameTest, FramesOfPositionsAndBack) {
    ASSERT_EQ(editor.frameCount(), 100);
    // Frame 1 sits at position 0 and frame 100 at position 1, with steps of 1/99. Position 0.5 is
    // therefore frame 1 + 0.5 * 99 = 50.5, and the expected 50 shows that a position between two
    // frames goes to the lower one.
    EXPECT_EQ(editor.frameOfPosition(0.5f), 50);
    EXPECT_EQ(editor.frameOfPosition(1.0f), 100);
    EXPECT_EQ(editor.frameOfPosition(0.0f), 1);
    // Every frame reads back from its own float position (8 of 100 used to give 7).
    for (int frame = 1; frame <= 100; ++frame) {
        EXPECT_EQ(editor.frameOfPosition(editor.positionOfFrame(frame)), frame) << frame;
    }
    // The document gets the position first and the editor then reads it back. Frame 8 lies at
    // 7/99, which a float cannot hold exactly, so this repeats the rounding case through the
    // document.
    document->setAnimationPositionValue(editor.positionOfFrame(8));
    editor.syncToAnimationPosition();
    EXPECT_EQ(editor.currentFrame, 8);
    EXPECT_EQ(editor.sliderFrame, 8);

    // The setters keep two frames at least and sizes within 1 … 8000.
    editor.setFrameCount(1);
    EXPECT_EQ(views.animation.frameCount, 2);
    EXPECT_EQ(host.sliderLast, 2);
    editor.setImageSize(0, 9000);
    EXPECT_EQ(views.animation.imageWidth, 1);
    EXPECT_EQ(views.animation.imageHeight, 8000);
}

TEST_F(AnimationEditorFrameTest, AVanishedCameraPathIsDroppedBeforeUse) {
    // The group node merely lends its address to a figure pointer. That pointer can be compared
    // with the document's figures but must not be followed, because no QxModelFigure lives there.
    QxGroupNode stranger(u"x", 0);
    // A figure pointer the document does not list.
    auto* gone = reinterpret_cast<QxModelFigure*>(&stranger);
    // Setting the path does not look it up: viewpointMode goes to 1 even for this pointer. The
    // lookup happens on use, where the path and the mode are reset together and the host gets no
    // camera move.
    editor.setCameraPath(gone);
    EXPECT_EQ(views.animation.viewpointMode, 1);
    editor.moveCameraToCurrentFrame();
    EXPECT_TRUE(host.cameraMoves.empty());
    EXPECT_EQ(views.animation.cameraPath, nullptr);
    EXPECT_EQ(views.animation.viewpointMode, 0);
}

using AnimationEditorTreeTest = AnimationEditorFixture;

TEST_F(AnimationEditorTreeTest, TreeListsGroupsSortedAndMaterialParameters) {
    // The groups are created as b, a, c, so the expected order a, b can come from sorting alone.
    // The child c must appear below b and not beside it.
    QxGroupNode* b = addGroup(u"b", 0);
    addGroup(u"a", 2);
    addGroup(u"c", 1, b);
    editorTestAnimate(b->getChildren()->front(), editorTestRamp(0, 1));
    editor.rebuildTree();

    EXPECT_EQ(tree.childTexts(nullptr), (std::vector<std::u16string>{u"グループ/関節", u"材質"}));
    auto* groups = tree.find({u"グループ/関節"});
    EXPECT_EQ(tree.childTexts(groups), (std::vector<std::u16string>{u"a", u"b"}));
    ASSERT_NE(groupItem({u"b", u"c"}), nullptr);
    EXPECT_TRUE(groupItem({u"b", u"c"})->mark);
    // The image follows the kind given to addGroup: kind 2 shows image 1 and kind 0 shows image 0.
    EXPECT_EQ(groupItem({u"a"})->image, 1);
    EXPECT_EQ(groupItem({u"b"})->image, 0);

    // Linked ambient and diffuse: one item for both.
    ASSERT_FALSE(material->isAmbientSeparate());
    auto* m = tree.find({u"材質", u"m1"});
    ASSERT_NE(m, nullptr);
    const std::vector<std::u16string> texts = tree.childTexts(m);
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[0], u"環境色/拡散色");
    EXPECT_EQ(texts[1], u"光沢色");
    // An item's data is a key into the editor's records, and the record tells which parameter and
    // how many components the item stands for.
    const auto* linked = editor.record(tree.find({u"材質", u"m1", u"環境色/拡散色"})->data);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->parameter, 1);
    EXPECT_EQ(linked->getComponentCount(), 3);

    // Separating the ambient colour splits the shared item into two, so the 11 parameters become
    // 12. The tree shows this after the next rebuild.
    material->setSeparateAmbient(true);
    editor.rebuildTree();
    EXPECT_EQ(tree.childTexts(tree.find({u"材質", u"m1"})).size(), 12u);
}

TEST_F(AnimationEditorTreeTest, RebuildKeepsStateAndScrollAfterRenameAndDeletion) {
    QxGroupNode* alpha = addGroup(u"alpha", 0);
    addGroup(u"child", 1, alpha);
    QxGroupNode* beta = addGroup(u"beta", 2);
    QxGroupNode* gamma = addGroup(u"gamma", 0);
    editor.rebuildTree();
    // Each kind of state is put on a different item: expansion on a group and a material,
    // selection on a top item and a nested one, and the scroll position on the item about to be
    // renamed.
    groupItem({u"alpha"})->expanded = true;
    groupItem({u"beta"})->selected = true;
    groupItem({u"alpha", u"child"})->selected = true;
    tree.find({u"材質", u"m1"})->expanded = true;
    tree.setFirstVisibleItem(groupItem({u"beta"}));

    // After the rename the old text can no longer be found, so the state of this item survives
    // only if the rebuild matches items by the object behind them.
    beta->name = u"zeta";
    auto& groups = document->getGroupList();
    // The list holds plain pointers, so the group is taken out before it is deleted. Otherwise the
    // rebuild would walk over a dangling entry.
    groups.erase(std::find(groups.begin(), groups.end(), gamma));
    delete gamma;
    editor.rebuildTree();

    EXPECT_EQ(tree.childTexts(tree.find({u"グループ/関節"})),
              (std::vector<std::u16string>{u"alpha", u"zeta"}));
    // The rebuild replaces the tree nodes, so every item is looked up again by its path. A node
    // pointer kept from before the rebuild would dangle.
    EXPECT_TRUE(groupItem({u"alpha"})->expanded);
    EXPECT_TRUE(groupItem({u"zeta"})->selected);
    EXPECT_TRUE(groupItem({u"alpha", u"child"})->selected);
    EXPECT_TRUE(tree.find({u"材質", u"m1"})->expanded);
    EXPECT_EQ(tree.firstVisibleItem(), groupItem({u"zeta"}));
    // The first restored selected item holds the caret.
    EXPECT_TRUE(groupItem({u"alpha", u"child"})->caret || groupItem({u"zeta"})->caret);
    EXPECT_EQ(editor.selectedItems.size(), 2u);
}

TEST_F(AnimationEditorTreeTest, FollowsTheFigureSelection) {
    QxGroupNode* top = addGroup(u"top", 0);
    QxGroupNode* inner = addGroup(u"inner", 1, top);
    addGroup(u"leaf", 2, inner);
    addGroup(u"other", 0);
    editor.rebuildTree();
    // The parent starts closed so that the next call has to open it to reveal the item of the
    // inner group.
    groupItem({u"top"})->expanded = false;

    editor.selectItemsOfSelection(inner, true);
    // The parent is opened but not selected. Of the group's own subtree just the inner item is
    // selected so far, because it is still closed over its leaf.
    EXPECT_TRUE(groupItem({u"top"})->expanded);
    EXPECT_TRUE(groupItem({u"top", u"inner"})->selected);
    EXPECT_FALSE(groupItem({u"top"})->selected);
    EXPECT_FALSE(groupItem({u"other"})->selected);
    // The leaf is selected once its parent item is open.
    groupItem({u"top", u"inner"})->expanded = true;
    // The same call now reaches one level further, which gives two selected items: inner and leaf.
    editor.selectItemsOfSelection(inner, true);
    EXPECT_TRUE(groupItem({u"top", u"inner", u"leaf"})->selected);
    EXPECT_EQ(editor.selectedItems.size(), 2u);

    editor.selectItemsOfSelection(inner, false);
    EXPECT_FALSE(groupItem({u"top", u"inner"})->selected);
    EXPECT_TRUE(editor.selectedItems.empty());

    // These flags are set on the tree without telling the editor, whose selectedItems is still
    // empty. Clearing must therefore find the selected items in the tree itself.
    groupItem({u"other"})->selected = true;
    materialItem(u"光沢色")->selected = true;
    editor.clearItemSelection();
    EXPECT_FALSE(groupItem({u"other"})->selected);
    EXPECT_TRUE(editor.selectedItems.empty());
}

TEST_F(AnimationEditorTreeTest, AStaleTreeTouchesNoVanishedObject) {
    QxGroupNode* joint = addGroup(u"j", 1);
    joint->values = {0.25};
    editor.rebuildTree();
    selectOnly({groupItem({u"j"})});
    // The editor must really hold the joint before it is deleted, or the calls below would prove
    // nothing.
    ASSERT_EQ(editor.selectedItems.size(), 1u);

    // Hidden, the editor misses the deletion of the selected joint.
    editor.markTreeStale();
    auto& groups = document->getGroupList();
    groups.erase(std::find(groups.begin(), groups.end(), joint));
    delete joint;
    document->setAnimationPositionValue(0.5f);
    editor.syncToAnimationPosition();
    editor.refreshCurveWindow();
    editor.updateGroupItemMark(nullptr);
    editor.clearItemSelection();
    // The frame still follows the document while the tree is stale, since it needs no object from
    // the tree.
    EXPECT_EQ(editor.currentFrame, 50);

    // Shown again, it rebuilds.
    editor.rebuildTree();
    EXPECT_FALSE(editor.isTreeStale());
    // The group root must still exist here: for a failed lookup childTexts would list the root
    // items instead, and that list is not empty.
    EXPECT_TRUE(tree.childTexts(tree.find({u"グループ/関節"})).empty());
    EXPECT_TRUE(editor.selectedItems.empty());
}

using AnimationEditorSelectionTest = AnimationEditorFixture;

TEST_F(AnimationEditorSelectionTest, EditsShownBySelection) {
    addGroup(u"plain", 0);
    QxGroupNode* free = addGroup(u"free", 4);
    free->values = {0.5, -0.25};
    editor.rebuildTree();

    // A group and a material parameter: two items, no edits.
    selectOnly({groupItem({u"plain"}), materialItem(u"光沢の鋭さ")});
    EXPECT_EQ(editor.selectedItems.size(), 2u);
    // A default-constructed visibility is the reference for no edits shown, as the edits serve a
    // single selected item.
    const QxAnimationEditVisibility none;
    EXPECT_EQ(editor.edits.rangeMax, none.rangeMax);
    EXPECT_EQ(editor.edits.value, none.value);
    EXPECT_FALSE(editor.edits.swatch);

    // One free-rotation joint: columns b and c only, in degrees.
    selectOnly({groupItem({u"free"})});
    EXPECT_EQ(editor.edits.rangeMax, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(editor.edits.value, (std::array<bool, 3>{false, true, true}));
    // The joint's values are in radians and the display in degrees: 0.5 shows as about 28.65 in
    // column 1 and -0.25 as about -14.32 in column 2. Component n of this joint thus sits in
    // column n + 1.
    EXPECT_NEAR(editor.values[1], 0.5 * 57.2957795130823, 1e-3);
    EXPECT_NEAR(editor.values[2], -0.25 * 57.2957795130823, 1e-3);
    float max = 0.0f;
    float min = 0.0f;
    // The component index stands between the two results, maximum first. Component 0 of the joint
    // is compared with column 1 because of the same shift.
    free->getDefaultDisplayRange(max, 0, min);
    EXPECT_NEAR(editor.rangeMax[1], max * 57.2957795130823, 1e-3);

    // A colour parameter: swatch instead of the value edit; (int)(v × 255.9).
    const double colour[3] = {1.0, 0.5, 0.0};
    setMaterialAnimationParameterValue(materialSpecular, *material, colour);
    selectOnly({materialItem(u"光沢色")});
    EXPECT_TRUE(editor.edits.swatch);
    EXPECT_FALSE(editor.edits.value[0]);
    EXPECT_TRUE(editor.edits.rangeMax[0]);
    // The expected colour is built from the values read back, not from those written. If they
    // return unchanged, 1.0 gives 255 and 0.5 gives 127 (127.95 cut off), with the first component
    // in the lowest byte. The third is 0 and adds nothing.
    double read[3] = {};
    getMaterialAnimationParameterValue(materialSpecular, *material, read);
    const auto expected = static_cast<std::uint32_t>(static_cast<int>(read[0] * 255.9)) |
                          static_cast<std::uint32_t>(static_cast<int>(read[1] * 255.9)) << 8;
    EXPECT_EQ(editor.swatchColor, expected);
    EXPECT_TRUE(views.called("showMaterialInEditor"));

    // An empty selection leaves the value display as it was.
    editor.values[0] = 42.0f;
    selectOnly({});
    EXPECT_FLOAT_EQ(editor.values[0], 42.0f);
    EXPECT_FALSE(editor.buttons.addData);
    EXPECT_FALSE(editor.buttons.editModes);
}

TEST_F(AnimationEditorSelectionTest, KnotBitsAndCurveButtons) {
    QxGroupNode* joint = addGroup(u"j", 1);
    joint->values = {0.0};
    editorTestAnimate(joint, editorTestCreasedCurve());
    QxGroupNode* unanimated = addGroup(u"k", 1);
    (void)unanimated;
    editor.rebuildTree();
    selectOnly({groupItem({u"j"})});
    // The first index is the component and the second the selected item, so this joint with one
    // value has its bits in [0][0].
    ASSERT_EQ(editor.knotSelections[0].size(), 1u);
    // 11 knots of a cubic: 5 bits, knots 3 .. 7 (0, 0.25, 0.5, 0.5, 1).
    ASSERT_EQ(editor.knotSelections[0][0].size(), 5u);
    EXPECT_TRUE(editor.buttons.editModes);
    EXPECT_TRUE(editor.buttons.deleteData);
    EXPECT_FALSE(editor.buttons.addData);
    EXPECT_FALSE(editor.buttons.deleteKnot);

    // Both knots of the crease selected: uncrease and smooth.
    editor.knotSelections[0][0] = {false, false, true, true, false};
    editor.updateButtons();
    EXPECT_TRUE(editor.buttons.uncrease);
    EXPECT_TRUE(editor.buttons.smooth);
    EXPECT_TRUE(editor.buttons.deleteKnot);
    EXPECT_FALSE(editor.buttons.crease);
    EXPECT_FALSE(editor.buttons.flatten);

    // The plain knot and the end: crease and flatten.
    editor.knotSelections[0][0] = {false, true, false, false, true};
    editor.updateButtons();
    EXPECT_TRUE(editor.buttons.crease);
    EXPECT_TRUE(editor.buttons.flatten);
    EXPECT_FALSE(editor.buttons.uncrease);

    // The bits survive a refresh while the item stays selected.
    editor.refreshCurveWindow();
    EXPECT_EQ(editor.knotSelections[0][0], (std::vector<bool>{false, true, false, false, true}));
    // Not after it was deselected.
    selectOnly({});
    // Selecting the joint again gives a fresh set of five cleared bits, so an old knot selection
    // cannot come back for a curve that may have changed meanwhile.
    selectOnly({groupItem({u"j"})});
    EXPECT_EQ(editor.knotSelections[0][0], std::vector<bool>(5, false));

    // An unanimated joint among the selection: data can be added.
    selectOnly({groupItem({u"j"}), groupItem({u"k"})});
    EXPECT_TRUE(editor.buttons.addData);
    EXPECT_EQ(editor.knotSelections[0][1].size(), 2u); // its default curve
    // The joint has one value, so there are no bits for a second component.
    EXPECT_TRUE(editor.knotSelections[1][1].empty());
}

using AnimationEditorSliderTest = AnimationEditorFixture;

TEST_F(AnimationEditorSliderTest, OneHistoryEntryPerDragAndUndoReturns) {
    QxGroupNode* joint = addGroup(u"j", 1);
    joint->values = {0.0};
    editorTestAnimate(joint, editorTestRamp(0.0, 1.0));
    editor.rebuildTree();
    // The result is dropped at once and the history is counted afterwards, so this start position
    // is not part of what the test measures.
    document->setAnimationPosition(editor.positionOfFrame(10), true).reset();
    editor.syncToAnimationPosition();
    ASSERT_EQ(editor.currentFrame, 10);
    const std::size_t before = historyCount();

    // Each move changes the document at once, joint values included, but leaves the history alone.
    // The entry is made on release, so a long drag costs one undo step instead of four.
    for (int frame : {12, 20, 33, 40}) {
        editor.onSliderMoved(frame);
        EXPECT_EQ(editor.currentFrame, frame);
        EXPECT_TRUE(editor.scrubbing);
    }
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), editor.positionOfFrame(40));
    // Frame 40 lies at 39/99, and on the ramp from 0 to 1 the joint's value equals the position,
    // about 0.394.
    EXPECT_NEAR(joint->values[0], 39.0 / 99.0, 1e-3);
    EXPECT_EQ(historyCount(), before);
    editor.onSliderReleased(40);
    EXPECT_FALSE(editor.scrubbing);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(views.lockCount, views.unlockCount);

    // Undo must go back to frame 10, where the drag began, and not to 33, the last stop before 40.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), editor.positionOfFrame(10));
    EXPECT_NEAR(joint->values[0], 9.0 / 99.0, 1e-3);

    // A release without a movement pushes nothing.
    editor.syncToAnimationPosition();
    editor.onSliderReleased(editor.currentFrame);
    EXPECT_EQ(historyCount(), before + 1);
    // A move onto the current frame does nothing.
    editor.onSliderMoved(editor.currentFrame);
    EXPECT_FALSE(editor.scrubbing);
}

TEST_F(AnimationEditorSliderTest, RestoreAppliesTheStartPositionWithoutHistory) {
    QxGroupNode* joint = addGroup(u"j", 1);
    joint->values = {0.0};
    editorTestAnimate(joint, editorTestRamp(0.0, 1.0));
    editor.rebuildTree();
    // The joint starts at 0.0, so reaching 24/99 for frame 25 shows that the restore evaluates the
    // curves and does not merely move the slider.
    editor.startPosition = editor.positionOfFrame(25);
    const std::size_t before = historyCount();
    editor.restoreAnimationPosition();
    EXPECT_EQ(editor.currentFrame, 25);
    EXPECT_EQ(editor.sliderFrame, 25);
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), editor.startPosition);
    EXPECT_NEAR(joint->values[0], 24.0 / 99.0, 1e-3);
    EXPECT_EQ(historyCount(), before);
}

TEST_F(AnimationEditorSliderTest, ModesAndCompactBar) {
    editor.onModeBox(1858, true);
    EXPECT_EQ(editor.editMode, 1);
    editor.onModeBox(1873, true);
    EXPECT_EQ(editor.editMode, 2);
    editor.onModeBox(1873, false);
    EXPECT_EQ(editor.editMode, 0);
    // Mode 1 is switched on by box 1858 and then cleared by switching off a different box, 1872.
    editor.onModeBox(1858, true);
    editor.onModeBox(1872, false);
    EXPECT_EQ(editor.editMode, 0);

    // The editor already counts as expanded, so the first call must not reach the host. The two
    // real changes do, each with its second argument passed on unchanged.
    editor.setExpanded(true, true);
    EXPECT_TRUE(host.expandCalls.empty());
    editor.setExpanded(false, true);
    editor.setExpanded(true, false);
    ASSERT_EQ(host.expandCalls.size(), 2u);
    EXPECT_EQ(host.expandCalls[0], std::make_pair(false, true));
    EXPECT_EQ(host.expandCalls[1], std::make_pair(true, false));
}

TEST_F(AnimationEditorSliderTest, CurveDragPausesMaterialRangeFitting) {
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // The curve climbs to 3.0 while the range is given as 1.0 to 0.0, so a fit has something to
    // widen.
    curves.push_back(editorTestRamp(0.0, 3.0));
    ASSERT_TRUE(material->setParameterAnimationCurves(std::move(curves), {1.0f}, {0.0f},
                                                      materialReflection));
    // The flag belongs to the editor, yet it holds back a method called on the material. While it
    // is set the maximum stays at 1.0; once cleared, the same call raises it to 3.0.
    editor.curveDragging = true;
    material->fitParameterAnimationRange(materialReflection);
    float max = 0.0f;
    float min = 0.0f;
    material->getParameterRange(materialReflection, 0, max, min);
    EXPECT_FLOAT_EQ(max, 1.0f);
    editor.curveDragging = false;
    material->fitParameterAnimationRange(materialReflection);
    material->getParameterRange(materialReflection, 0, max, min);
    EXPECT_FLOAT_EQ(max, 3.0f);
}

} // namespace
