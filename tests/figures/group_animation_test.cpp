// Joint animation: curves and display ranges, keys from the pose, applying
// the animation at a time, and control-point animation paths.

#include "group_test_support.h"

#include "figures/groups/QxAnimationCurve.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Reads a curve the way the animation does: first the parameter u that belongs to the time, then
// the point at u. Points are homogeneous, with the value in y and the weight in z, so the value is
// y / z. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
double groupAnimationValueAt(const QxBSplineCurve& curve, float time) {
    double u = 0.0;
    Qx3DVector p;
    EXPECT_TRUE(evaluateAnimationCurve(curve, u, time));
    EXPECT_TRUE(curve.getPosition(u, p));
    return p.y / p.z;
}

// Leaves the node animated with a constant curve for its first parameter. The curve is built from
// the joint's current value, so a test must set values before calling this. The node needs at
// least one joint parameter, since curves[0] is written without a check.
void animate(QxGroupNode& node) {
    node.setAnimationCurves(
        std::vector<std::unique_ptr<QxBSplineCurve>>(node.getJointParameterCount()),
        std::vector<float>(node.getJointParameterCount(), 1.0f),
        std::vector<float>(node.getJointParameterCount(), 0.0f));
    // All-null lists leave the node unanimated: give it one real curve.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(node.getJointParameterCount());
    curves[0] = std::make_unique<QxBSplineCurve>();
    node.makeDefaultAnimationCurve(*curves[0], 0);
    node.setAnimationCurves(std::move(curves), {}, {});
}

// A pose may add records of other types to the same compound, so the cast picks out the animation
// ones. Records nested inside another compound are not searched.
int countAnimationRecords(const QxCompoundUndoRecord& record) {
    int n = 0;
    for (std::size_t i = 0; i < record.getRecordCount(); ++i) {
        n += dynamic_cast<QxJointAnimationUndoRecord*>(record.getRecord(i)) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(GroupAnimation, NodeWithoutCurvesGivesDefaultsAndIgnoresAnimation) {
    QxGroupNode node(u"m", 1);
    node.values[0] = 3.0;
    // A pointer that is not null and is never followed, so that the null found afterwards must
    // have been written by the call.
    const QxBSplineCurve* curve = reinterpret_cast<const QxBSplineCurve*>(&node);
    float max = 0.0f;
    float min = 0.0f;
    // With no curve the call still succeeds and reports the default range for the value 3: from 0
    // to twice the value.
    ASSERT_TRUE(node.getAnimationCurve(0, curve, max, min));
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(max, 6.0f);
    EXPECT_EQ(min, 0.0f);
    // Kind 1 has a single parameter, so index 1 is already out of range.
    EXPECT_FALSE(node.getAnimationCurve(1, curve, max, min));

    QxCompoundUndoRecord record;
    // Neither applying nor recording has a curve to work with, so the compound stays empty.
    node.applyAnimationAt(record, 0.5f);
    node.recordAnimationKeys(record);
    EXPECT_EQ(record.getRecordCount(), 0u);

    // All-null curves leave the node unanimated.
    std::vector<std::unique_ptr<QxBSplineCurve>> none(1);
    node.setAnimationCurves(std::move(none), {1.0f}, {0.0f});
    EXPECT_FALSE(node.isAnimated());
}

struct RangeCase {
    int kind;
    int index;
    double value;
    float max;
    float min;
};

// "Kind2Index0AtMinus2p5" for kind 2, values[0] = -2.5.
static std::string rangeCaseName(const RangeCase& c) {
    // Enough for to_chars in its shortest form, which needs at most 24 characters for a double.
    // The end pointer is used because to_chars writes no terminating zero.
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, c.value).ptr;
    std::string value;
    for (const char* p = number; p != end; ++p) {
        // Test names may hold only letters, digits and underscores, so the sign and the decimal
        // point are spelled out.
        if (*p == '-') {
            value += "Minus";
        } else if (*p == '.') {
            value += 'p';
        } else {
            value += *p;
        }
    }
    return "Kind" + std::to_string(c.kind) + "Index" + std::to_string(c.index) + "At" + value;
}

// GoogleTest finds this through the parameter's type and uses it in failure messages in place of a
// dump of the raw bytes.
static void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << rangeCaseName(c);
}

class DefaultDisplayRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DefaultDisplayRange, FollowsTheKindAndValue) {
    const RangeCase& c = GetParam();
    QxGroupNode node(u"j", c.kind);
    // Only the tested parameter is set; the index has to exist for the kind, as values is sized by
    // it.
    node.values[c.index] = c.value;
    float max = 0.0f;
    float min = 0.0f;
    ASSERT_TRUE(node.getDefaultDisplayRange(max, c.index, min));
    EXPECT_EQ(max, c.max);
    EXPECT_EQ(min, c.min);
}

// A value outside the usual range moves the end on its side to twice the value: 2 for kind 2 gives
// a maximum of 4, above 3.1415927, and -2 for kind 4 gives a minimum of -4. Values inside leave
// the fixed range. Each row needs its own kind, index and value, because these form the test name
// and names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DefaultDisplayRange,
    ::testing::Values(RangeCase{1, 0, 3.0, 6.0f, 0.0f}, RangeCase{1, 0, -2.0, 1.0f, -4.0f},
                      RangeCase{2, 0, 0.0, 3.1415927f, -3.1415927f},
                      RangeCase{2, 0, 2.0, 4.0f, -3.1415927f}, RangeCase{3, 0, 1.0, 10.0f, 0.0f},
                      RangeCase{4, 0, 0.5, 3.1415927f, 0.0f},
                      RangeCase{4, 1, -2.0, 3.1415927f, -4.0f}, RangeCase{5, 0, 0.7, 1.0f, 0.0f},
                      RangeCase{6, 2, 0.25, 1.0f, 0.0f},
                      RangeCase{6, 4, 0.0, 3.1415927f, -3.1415927f}),
    [](const auto& info) { return rangeCaseName(info.param); });

TEST(GroupAnimation, PlainGroupHasNoCurvesOrRanges) {
    QxGroupNode plain(u"g", 0);
    float max = 5.0f;
    float min = 5.0f;
    EXPECT_FALSE(plain.getDefaultDisplayRange(max, 0, min));
    QxBSplineCurve curve;
    EXPECT_FALSE(plain.makeDefaultAnimationCurve(curve, 0));
}

TEST(GroupAnimation, FreeMoveRotateMovesShareOneRange) {
    QxGroupNode node(u"f", 6);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(6);
    // The first three are moves, the rest rotations. Each group holds values outside the range 0
    // to 1 passed in below, so widening shows in both.
    const double constants[6] = {5.0, -3.0, 0.0, 7.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i) {
        curves[i] = std::make_unique<QxBSplineCurve>();
        makeConstantAnimationCurve(*curves[i], constants[i]);
    }
    node.setAnimationCurves(std::move(curves), std::vector<float>(6, 1.0f),
                            std::vector<float>(6, 0.0f));
    // The moves 5, -3 and 0 need the ranges 0 to 5, -3 to 1 and 0 to 1. All three get the union,
    // -3 to 5, while rotation 3 widens alone to 7.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(node.displayMax[i], 5.0f) << i;
        EXPECT_EQ(node.displayMin[i], -3.0f) << i;
    }
    EXPECT_EQ(node.displayMax[3], 7.0f);
    EXPECT_EQ(node.displayMin[3], 0.0f);
    EXPECT_EQ(node.displayMax[4], 1.0f) << "rotations are not unified";
}

TEST(GroupAnimation, MissingCurvesGetDefaultCurvesAndRanges) {
    QxGroupNode node(u"f", 4);
    node.values = {0.5, -1.0};
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(2);
    // Slot 0 is left null on purpose. One real curve is enough to animate the node, and the gap is
    // then filled with a constant curve at values[0], here 0.5, and the default range of that
    // parameter.
    curves[1] = std::make_unique<QxBSplineCurve>();
    makeConstantAnimationCurve(*curves[1], -1.0);
    node.setAnimationCurves(std::move(curves), {0.0f, 0.0f}, {0.0f, 0.0f});
    ASSERT_TRUE(node.isAnimated());
    ASSERT_NE(node.animationCurves[0], nullptr);
    EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.3f), 0.5, 1e-9);
    EXPECT_EQ(node.displayMax[0], 3.1415927f);
    EXPECT_EQ(node.displayMin[0], 0.0f);
}

TEST(GroupAnimation, KeyRecordedFromThePoseAtTheDocumentPosition) {
    CoreTestDocument document;
    // The key goes to the document's position, so the pose below uses the same time.
    document.position = 0.5f;
    QxGroupNode node(u"m", 1);
    node.values[0] = 0.7;
    animate(node);
    EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.3f), 0.7, 1e-9);

    // Within 1e-6 of the curve: no key, no record.
    node.values[0] = 0.7 + 5e-7;
    QxCompoundUndoRecord unchanged;
    node.recordAnimationKeys(unchanged, &document);
    EXPECT_EQ(unchanged.getRecordCount(), 0u);

    QxCompoundUndoRecord record;
    const double target = 0.9;
    // The joint moves to 0.9 and a key is set at 0.5. The constant curve supplied 0.7 everywhere,
    // and both ends must keep it.
    node.poseJoint(record, &target, true, 0.5, &document);
    EXPECT_EQ(countAnimationRecords(record), 1);
    const QxBSplineCurve& curve = *node.animationCurves[0];
    EXPECT_NEAR(groupAnimationValueAt(curve, 0.5f), 0.9, 1e-6);
    EXPECT_NEAR(groupAnimationValueAt(curve, 0.0f), 0.7, 1e-6);
    EXPECT_NEAR(groupAnimationValueAt(curve, 1.0f), 0.7, 1e-6);
    EXPECT_GE(node.displayMax[0], 0.9f);

    // Undo of the compound gives the constant curve back.
    record.undo();
    ASSERT_TRUE(node.isAnimated());
    // The curve returns to 0.7, but the joint returns to 0.7 + 5e-7: that was its value when the
    // pose began, although it was too close to the curve to be keyed.
    EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.5f), 0.7, 1e-9);
    EXPECT_NEAR(node.values[0], 0.7 + 5e-7, 1e-12) << "the value before the pose";
}

TEST(GroupAnimation, ApplyAtZeroEvaluatesJustInsideAndStoresZero) {
    QxGroupNode node(u"m", 1);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<Qx3DVector> ramp;
    // Control points (i/3, i/3, 1) evenly spaced on a clamped cubic make a straight line, so the
    // value at any time equals the time itself. That lets the test read the evaluation time from
    // the joint value.
    for (int i = 0; i < 4; ++i) {
        ramp.emplace_back(i / 3.0, i / 3.0, 1.0);
    }
    curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                                      ramp, 3, false));
    node.setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
    // Differs from both times applied below, so a missing update would be noticed.
    node.poseTime = 0.75;

    QxCompoundUndoRecord record;
    // The curve is evaluated at about 1e-7 instead of 0, which the ramp shows as a value of 1e-7,
    // while poseTime keeps the exact 0 that was asked for.
    node.applyAnimationAt(record, 0.0f);
    EXPECT_GT(node.values[0], 0.0);
    EXPECT_NEAR(node.values[0], 1e-7, 1e-9);
    EXPECT_EQ(node.poseTime, 0.0);

    node.applyAnimationAt(record, 0.25f);
    EXPECT_NEAR(node.values[0], 0.25, 1e-7);
    EXPECT_DOUBLE_EQ(node.poseTime, 0.25);
}

TEST(GroupAnimation, ControlPointPathRecordsDisplacementsOverTime) {
    auto joint = makeJoint(1, {0, 0, 0});
    CoreTestFigure figure({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    joint->addMember(&figure, false);
    // Control-point keys are placed at the joint's own poseTime; no document is involved.
    joint->poseTime = 0.5;
    joint->recordControlPointKeys(&figure, {{1, 2, 3}}, {1});

    QxMemberEntry* entry = nullptr;
    ASSERT_TRUE(joint->findMemberEntry(entry, &figure));
    ASSERT_NE(entry->controlPointPaths, nullptr);
    // There is one slot per control point of the figure, and slots of points that were never keyed
    // stay null.
    ASSERT_EQ(entry->controlPointPaths->size(), 3u);
    const QxNurbsCurve* path = (*entry->controlPointPaths)[1].get();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getDegree(), 3);
    Qx3DPoint at;
    const std::pair<double, Qx3DPoint> expected[] = {
        {0.0, {0, 0, 0}}, {0.5, {1, 2, 3}}, {1.0, {0, 0, 0}}};
    // The new path is zero at both ends and passes through the displacement at the key.
    for (const auto& [time, point] : expected) {
        path->getPosition3D(time, at);
        EXPECT_TRUE(pointsNear(at, point, 1e-9)) << "time " << time;
    }
    EXPECT_EQ((*entry->controlPointPaths)[0], nullptr);

    // A second displacement at the same time adds to the key.
    joint->recordControlPointKeys(&figure, {{1, 0, 0}}, {1});
    std::vector<Qx3DPoint> offsets;
    // Point 0 has no path and still gets an entry, a zero offset, so offsets line up with the
    // requested indexes. Point 1 gives (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
    joint->getControlPointOffsets(&figure, {0, 1}, offsets, false);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_TRUE(pointsNear(offsets[0], {0, 0, 0}));
    EXPECT_TRUE(pointsNear(offsets[1], {2, 2, 3}, 1e-9));

    // A key at another time keeps the first one.
    joint->poseTime = 0.25;
    joint->recordControlPointKeys(&figure, {{0, 0, 4}}, {1});
    // Fetched again because recording a key may put a new curve in the slot, which would leave the
    // old pointer dangling.
    path = (*entry->controlPointPaths)[1].get();
    path->getPosition3D(0.5, at);
    EXPECT_TRUE(pointsNear(at, {2, 2, 3}, 1e-9));
    // The figure is declared after the joint and is destroyed first, so it has to leave the joint
    // while it still exists.
    joint->removeAllMembers();
}

TEST(GroupAnimation, ControlPointPathEndsAndRotatedJoints) {
    struct Case {
        double time;
        Qx3DPoint atStart;
        Qx3DPoint atEnd;
    };
    // With the key at one end of the time range, only the opposite end is held at zero.
    const Case cases[] = {{0.0, {0, 1, 0}, {0, 0, 0}}, {1.0, {0, 0, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        // A joint turned so that its local x is world y: paths are stored in
        // the joint's local orientation.
        auto joint = makeJoint(2, {0, 0, 0});
        joint->values[0] = 3.14159265358979 / 2;
        // The value was written directly, so the transforms derived from it must be refreshed
        // before the joint's orientation is used.
        joint->updateTransforms();
        CoreTestFigure figure({{0, 0, 0}});
        joint->addMember(&figure, false);
        joint->poseTime = c.time;
        // After the quarter turn, local y points along world -x, so the world offset (-1, 0, 0) is
        // stored as (0, 1, 0).
        joint->recordControlPointKeys(&figure, {{-1, 0, 0}}, {0});
        QxMemberEntry* entry = nullptr;
        joint->findMemberEntry(entry, &figure);
        Qx3DPoint p;
        (*entry->controlPointPaths)[0]->getPosition3D(0.0, p);
        EXPECT_TRUE(pointsNear(p, c.atStart, 1e-9)) << "time " << c.time;
        (*entry->controlPointPaths)[0]->getPosition3D(1.0, p);
        EXPECT_TRUE(pointsNear(p, c.atEnd, 1e-9)) << "time " << c.time;
        std::vector<Qx3DPoint> world;
        // The offsets come back turned into world orientation, so the caller gets the (-1, 0, 0)
        // it recorded.
        joint->getControlPointOffsets(&figure, {0}, world, false);
        EXPECT_TRUE(pointsNear(world[0], {-1, 0, 0}, 1e-9)) << "time " << c.time;
        joint->removeAllMembers();
    }
}

// Posing with limits on keys the value the joint was clamped to, and a later,
// smaller key does not shrink the display range.
TEST(GroupAnimation, PoseWithLimitsKeysTheClampedValueAndRangesOnlyGrow) {
    struct Case {
        const char* name;
        double requested;
        double keyed;
    };
    // The limits set below are -2 and 5: a request of 20 is held at 5, -9 at -2, and 1.5 passes
    // unchanged.
    const Case cases[] = {{"above the upper limit", 20.0, 5.0},
                          {"below the lower limit", -9.0, -2.0},
                          {"inside the limits", 1.5, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreTestDocument document;
        document.position = 0.5f;
        QxGroupNode node(u"m", 1);
        node.values[0] = 0.2;
        ASSERT_TRUE(node.setJointParameterLimits(-2.0, 5.0, 0));
        // Having limits and obeying them are separate settings, so both are made before the pose.
        node.limitsEnabled = true;
        animate(node);
        const float maxBefore = node.displayMax[0];
        const float minBefore = node.displayMin[0];

        QxCompoundUndoRecord record;
        node.poseJoint(record, &c.requested, true, 0.5, &document);
        EXPECT_DOUBLE_EQ(node.values[0], c.keyed);
        ASSERT_TRUE(node.isAnimated());
        // The key must match the joint's clamped value; keying the request would make playback
        // leave the limits.
        EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.5f), c.keyed, 1e-6);
        // Evaluation clamps to 1e-7, where the steep new segment has moved a little.
        EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.0f), 0.2, 1e-5);
        const float maxAfterKey = node.displayMax[0];
        const float minAfterKey = node.displayMin[0];
        // The range has to cover the old range and the new key together, whichever side the key
        // lies on.
        EXPECT_GE(maxAfterKey, std::max(maxBefore, static_cast<float>(c.keyed)));
        EXPECT_LE(minAfterKey, std::min(minBefore, static_cast<float>(c.keyed)));

        // A key back near the start value elsewhere never narrows the range.
        document.position = 0.8f;
        const double back = 0.3;
        node.poseJoint(record, &back, true, 0.8, &document);
        EXPECT_NEAR(groupAnimationValueAt(*node.animationCurves[0], 0.8f), 0.3, 1e-6);
        EXPECT_GE(node.displayMax[0], maxAfterKey);
        EXPECT_LE(node.displayMin[0], minAfterKey);
    }
}
