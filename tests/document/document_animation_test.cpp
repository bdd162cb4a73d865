// Moving the document to an animation position.

#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "interfaces/QxInteractionHandler.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/figure_test_support.h"

#include <cmath>
#include <limits>

namespace {

// Counts the frame notifications that reach the handler set in the fake views. Tests keep it on
// their own stack, so views.handler must be cleared before the test body ends.
class FrameCountingHandler : public QxInteractionHandler {
public:
    void onAnimationFrameChanging() override { ++changes; }
    int changes = 0;
};

using AnimationFixture = DocumentFixture;

} // namespace

// The start value 0.25 differs from the initial 0, so a refused call that reset the position would
// show up as well as one that stored t.
TEST_F(AnimationFixture, PositionsOutsideZeroToOneAreRefused) {
    document->setAnimationPositionValue(0.25f);
    views.clearCalls();
    // NaN compares false with everything, so a test of the form t < 0 || t > 1 would let it
    // through; it needs its own case beside the two near misses.
    for (float t : {1.0001f, -0.0001f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(document->setAnimationPosition(t, true), nullptr) << t;
        EXPECT_EQ(document->getAnimationPosition(), 0.25f);
    }
    EXPECT_TRUE(views.calls.empty());
}

TEST_F(AnimationFixture, BothEndsAreAcceptedAndTheRecordSwapsThePositionBack) {
    FrameCountingHandler handler;
    views.handler = &handler;
    // Each pass starts from 0.5, so the undo has a value to return to that is neither end of the
    // range.
    for (float t : {0.0f, 1.0f}) {
        document->setAnimationPositionValue(0.5f);
        std::unique_ptr<QxAnimationPositionUndoRecord> record =
            document->setAnimationPosition(t, true);
        ASSERT_NE(record, nullptr) << t;
        EXPECT_EQ(document->getAnimationPosition(), t);
        std::u16string name;
        record->getName(name);
        EXPECT_EQ(name, u"アニメーション位置の変更");
        EXPECT_EQ(views.lockDepth, 0);
        EXPECT_FALSE(getApplicationOptions().evaluatingAnimation);
        ASSERT_TRUE(record->undo());
        EXPECT_EQ(document->getAnimationPosition(), 0.5f);
    }
    // Two passes give 2 notifications although each pass also sets the value directly and undoes
    // once: only the setAnimationPosition calls are counted here.
    EXPECT_EQ(handler.changes, 2);
    EXPECT_GE(views.maxLockDepth, 1);
    views.handler = nullptr;
}

TEST_F(AnimationFixture, EveryNodeTakesTheTimeAndIsRecorded) {
    auto* plain = new QxGroupNode(u"g", 0);
    auto* joint = new QxGroupNode(u"j", 1);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(1);
    curves[0] = std::make_unique<QxBSplineCurve>();
    ASSERT_TRUE(joint->makeDefaultAnimationCurve(*curves[0], 0));
    joint->setAnimationCurves(std::move(curves), {}, {});
    ASSERT_TRUE(joint->isAnimated());
    document->getGroupList() = {plain, joint};

    auto record = document->setAnimationPosition(0.75f, false);
    ASSERT_NE(record, nullptr);
    // 0.75 has an exact binary form, so the float argument and the double poseTime compare equal
    // without a tolerance. The node without curves gets the time too.
    EXPECT_EQ(plain->poseTime, 0.75);
    EXPECT_EQ(joint->poseTime, 0.75);
    // One snapshot per node at least, plus the joint's own pose records.
    EXPECT_GE(record->getRecordCount(), 3u);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(document->getAnimationPosition(), 0.0f);
    EXPECT_EQ(joint->poseTime, 0.0);
}

TEST_F(AnimationFixture, AnimatedMaterialsAreEvaluatedAndTheirMetaballsReRegistered) {
    std::vector<Qx3DVector> points;
    // The four heights are 0.2, 0.4, 0.6 and 0.8. With four equal knots at each end a cubic curve
    // ends on its last control point, so position 1 must give a reflection of 0.8.
    for (int k = 0; k < 4; ++k)
        points.push_back({k / 3.0, 0.2 + 0.6 * k / 3.0, 1.0});
    std::vector<std::unique_ptr<QxBSplineCurve>> ramp;
    ramp.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                                    std::move(points), 3, false));
    // Slots 1 and 2 become null pointers; the call gets three slots of which only the first holds
    // a curve.
    ramp.resize(3);
    QxMaterial* animated = document->getMaterialByColor(packRgb(9, 9, 9), true, false);
    ASSERT_TRUE(
        animated->setParameterAnimationCurves(std::move(ramp), {1}, {0}, materialReflection));
    ASSERT_TRUE(animated->hasAnimation());
    QxMaterial* still = document->getMaterialList()[0];

    CoreMetaCounts usingAnimated;
    CoreMetaCounts usingStill;
    auto* ball = new CoreTestFigure({{0, 0, 0}}, kFigureMetaCurve, animated);
    ball->metaCounts = &usingAnimated;
    auto* other = new CoreTestFigure({{0, 0, 0}}, kFigureMetaCurve, still);
    other->metaCounts = &usingStill;
    document->addFigure(ball);
    document->addFigure(other);
    views.editorMaterial = animated;

    auto record = document->setAnimationPosition(1.0f, true);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(animated->getReflection(), 0.8, 1e-3);
    // The metaball is taken out and put back exactly once because its material is animated; the
    // one with the still material is not removed.
    EXPECT_EQ(usingAnimated.removed, 1);
    EXPECT_EQ(usingAnimated.added, 1);
    EXPECT_EQ(usingStill.removed, 0);
    EXPECT_TRUE(views.called("refreshMaterialEditor"));
    EXPECT_TRUE(views.called("refreshMaterialPreviews"));
    // The list is emptied before the figures are deleted, so the document keeps no pointers to
    // them. They also point at the counters on this stack.
    document->getFigureList().clear();
    delete ball;
    delete other;
}
