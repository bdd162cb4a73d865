// The curve window and the knot commands on a real rotate joint with the
// joint's own curve snapshots: installed default curves and knot changes
// come back out with one undo.

#include "animation/QxAnimationCurveWindow.h"
#include "animation/QxAnimationKnotOperations.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include "animation_curve_fake_editor.h"

#include <gtest/gtest.h>

namespace {

// The scripted editor with item 0 backed by a real joint.
class CurveJointEditor : public CurveFakeEditor {
public:
    // Kind 2 matches the kind given to the scripted item in the constructor, so both descriptions
    // of the joint agree.
    QxGroupNode joint{u"joint_1", 2};
    std::vector<bool> position0Bits;

    CurveJointEditor() {
        // The base class still answers for the item's kind and component count, its knot selection
        // and its counters. Its own curve list stays empty, because the overrides below go to the
        // joint instead.
        addItem(QxCurveItemKind::joint, 1, 2);
        joint.values[0] = 0.5;
    }
    bool itemIsAnimated(int) const override { return joint.isAnimated(); }
    QxCurveComponentView componentCurve(int, int c) const override {
        QxCurveComponentView view;
        joint.getAnimationCurve(c, view.curve, view.rangeMax, view.rangeMin);
        return view;
    }
    QxBSplineCurve* editableCurve(int, int c) override {
        // The joint is asked first, since without animation there may be no curve entry to index.
        return joint.isAnimated() ? joint.animationCurves[static_cast<std::size_t>(c)].get()
                                  : nullptr;
    }
    bool makeDefaultCurve(int, int c, QxBSplineCurve& curve, float& rangeMax,
                          float& rangeMin) const override {
        // The range is requested only if the curve could be made, and both must succeed.
        return joint.makeDefaultAnimationCurve(curve, c) &&
               joint.getDefaultDisplayRange(rangeMax, c, rangeMin);
    }
    void setItemCurves(int, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                       std::vector<float> maxima, std::vector<float> minima) override {
        joint.setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
    }
    std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(int) override {
        return std::make_unique<QxJointAnimationUndoRecord>(nullptr, &joint);
    }
    void applyCurveChange(int s, QxCompoundUndoRecord& record) override {
        ++items[static_cast<std::size_t>(s)].applied;
        // Poses the joint at the current position and adds that change to the compound record, so
        // one undo brings back the joint's value as well as its curves.
        joint.applyAnimationAt(record, animationPosition());
    }
};

TEST(AnimationCurveJointTest, PressOnAnUnanimatedJointThenUndo) {
    CurveJointEditor editor;
    editor.mode = 1;
    editor.position = 0.5f;
    QxAnimationCurveWindow window;
    window.setEditor(&editor);
    window.setSize(400, 200, 402, 202);
    QxBSplineCurve flat;
    float top = 0.0f;
    float bottom = 0.0f;
    ASSERT_TRUE(editor.makeDefaultCurve(0, 0, flat, top, bottom));
    // The default curve is made here for its range alone. Mapping with that range puts the press
    // at the pixel of time 1/3 and value 0.5, the joint's constant value.
    const Qx2DVector press =
        window.mappingFor(top, bottom).timeValueToWindow(1.0 / 3.0, 0.5);
    const int x = static_cast<int>(press.x);
    const int y = static_cast<int>(press.y);
    // A click: no curves, no entry.
    window.leftButtonDown(x, y);
    // The press alone already installs the default curve. Releasing without a move must take it
    // out again and leave no history entry.
    EXPECT_TRUE(editor.joint.isAnimated());
    window.leftButtonUp(x, y);
    EXPECT_FALSE(editor.joint.isAnimated());
    EXPECT_TRUE(editor.history.empty());
    // A drag: the joint is animated and posed; one undo removes it all.
    window.leftButtonDown(x, y);
    // Window y grows downwards, so 30 pixels up raises the value. The change at time 1/3 also
    // lifts the curve at the current position 0.5, which is why the joint's value rises above 0.5.
    window.mouseMove(x, y - 30, false);
    window.leftButtonUp(x, y - 30);
    ASSERT_TRUE(editor.joint.isAnimated());
    EXPECT_GT(editor.joint.values[0], 0.5);
    ASSERT_EQ(editor.history.size(), 1u);
    // The joint had no curves before the press, so undo must return to that state and not to the
    // default curve.
    editor.history[0]->undo();
    EXPECT_FALSE(editor.joint.isAnimated());
    EXPECT_DOUBLE_EQ(editor.joint.values[0], 0.5);
}

TEST(AnimationCurveJointTest, CreaseOnTheJointCurveUndoes) {
    CurveJointEditor editor;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(curveFakeCubic({{0, 0}, {0.2, 1}, {0.5, 2}, {0.8, 1}, {1, 0}},
                                    {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    editor.joint.setAnimationCurves(std::move(curves), {2.0f}, {0.0f});
    // The curve was given to the joint directly, so the selection bits are set up by hand: three
    // positions for the knots 0, 0.5 and 1.
    editor.knotSelection(0, 0).assign(3, false);
    editor.knotSelection(0, 0)[1] = true;
    runKnotOperation(editor, QxKnotOperation::crease);
    ASSERT_EQ(editor.history.size(), 1u);
    // Bit 1 selects the inner knot 0.5. A crease in a cubic needs that knot three times, so two
    // are inserted and 9 becomes 11.
    EXPECT_EQ(editor.joint.animationCurves[0]->getKnotCount(), 11u);
    editor.history[0]->undo();
    EXPECT_EQ(editor.joint.animationCurves[0]->getKnotCount(), 9u);
    editor.history[0]->redo();
    EXPECT_EQ(editor.joint.animationCurves[0]->getKnotCount(), 11u);
}

}  // namespace
