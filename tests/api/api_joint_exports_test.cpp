// The joint exports and the group kind, backup and extra data: joints made
// and added with their figure, placed, posed within limits and undone,
// animated from curve figures, bone data and control-point paths of member
// figures, and every export refusing unusable handles.

#include "api/exports/QxExportSupport.h"
#include "api/public/km_api.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tests joints through the C exports, looking into the node or curve behind a handle where the
// exports alone cannot show the result. Helpers add a joint of a given kind, build curve figures
// and record handles, which TearDown releases together. A joint gains its joint figure when it is
// added to the model, so most tests start from an added joint and count groups and figures side by
// side. Undo tests open a command, change the joint, close the command and then move the command
// position back, some of them forward again. Refused calls are followed by a check that the
// earlier state still stands.
class ApiJointExportsTest : public ::testing::Test {
protected:
    // Runs before the test body, so the hook is in place before any joint is made or added.
    void SetUp() override { installJointFigureHook(); }
    void TearDown() override {
        // Runs while the fixture's document and context still exist, as members are destroyed only
        // after TearDown. Releasing handles later, from a destructor, would need that order to be
        // kept by hand.
        for (km_handle handle : jointTestHandles)
            km_object_decrementRefCount(handle);
    }

    // Released at the end of the test.
    km_handle keep(km_handle handle) {
        // Recorded as soon as it is obtained, so an ASSERT that leaves the test early still gets
        // the handle released. A handle passed here must not be released by the test itself as
        // well.
        jointTestHandles.push_back(handle);
        return handle;
    }
    // A joint of the kind added to the model (with its joint figure).
    km_handle addJoint(int32_t kind) {
        km_handle joint = keep(km_model_makeJoint());
        // Replaces the kind 1 that a new joint starts with. Adding the node then makes the figure,
        // so each call raises both the group count and the figure count by one.
        EXPECT_TRUE(km_group_setType(joint, kind));
        EXPECT_TRUE(km_model_addGroup(joint));
        return joint;
    }
    // An unregistered curve figure through the control points (x, y) of a
    // cubic Bezier, or a closed degree-1 curve.
    km_handle makeJointTestCurve(const std::vector<double>& xy, bool closed = false) {
        std::vector<Qx4DPoint> points;
        // Takes the numbers in pairs with z 0 and weight 1; an odd number at the end would be
        // ignored.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            points.emplace_back(xy[i], xy[i + 1], 0.0, 1.0);
        std::vector<double> knots;
        int degree = 3;
        if (closed) {
            degree = 1;
            // A curve needs as many knots as points plus degree plus 1. With degree 1 that is two
            // more than the points: three points give the knots 0, 1, 2, 3, 4.
            for (std::size_t i = 0; i < points.size() + 2; ++i)
                knots.push_back(static_cast<double>(i));
        } else {
            // Eight knots fit exactly four points of degree 3 (4 + 3 + 1), so callers of the open
            // form pass eight numbers.
            knots = {0, 0, 0, 0, 1, 1, 1, 1};
        }
        auto* curve = new QxNurbsCurve(knots, degree, points, closed);
        EXPECT_GT(curve->getControlPointCount(), 0u) << "a valid curve";
        auto* figure = new QxNurbsCurveFigure(curve, nullptr);
        // The false marks the figure as not registered, so it belongs to the handle and is deleted
        // when the handle is released.
        return keep(kmApiExport::handleOf(
            fixture.context->makeHandle(std::make_unique<QxFigureHandle>(figure, false))));
    }
    static QxGroupNode& nodeOf(km_handle joint) {
        // Goes past the exports to the node itself, for state such as isAnimated. Callers pass a
        // live group handle, since the result is dereferenced directly. The reference is good only
        // while the node exists.
        auto* handle = static_cast<QxGroupHandle*>(
            QxApiContext::instance()->findHandle(kmApiExport::tokenOf(joint), KM_KIND_GROUP));
        return *handle->node;
    }

    ApiTestDocument fixture;
    std::vector<km_handle> jointTestHandles;
};

TEST_F(ApiJointExportsTest, AJointComesWithItsFigureWhichLeadsBackToIt) {
    km_handle joint = keep(km_model_makeJoint());
    EXPECT_EQ(km_group_getType(joint), 1) << "a move joint";
    EXPECT_EQ(km_joint_getJointFigure(joint), nullptr) << "none before it is added";
    ASSERT_TRUE(km_model_addGroup(joint));
    EXPECT_EQ(km_model_getGroupCount(), 1);
    ASSERT_EQ(km_model_getFigureCount(), 1) << "the joint's figure";
    km_handle figure = keep(km_joint_getJointFigure(joint));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(km_figure_getType(figure), 17);
    // Both directions of the link are checked: node to figure, and figure back to the same node.
    km_handle back = keep(km_jointFigure_getJoint(figure));
    EXPECT_TRUE(km_object_areSameObjects(back, joint));

    // Added inside a command, one undo takes node and figure away again.
    ASSERT_TRUE(km_model_beginUndoCommand(u"関節"));
    // The first joint was added outside a command, so undoing takes away only this second one and
    // both counts fall from 2 to 1.
    ASSERT_TRUE(km_model_addGroup(keep(km_model_makeJoint())));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getGroupCount(), 2);
    EXPECT_EQ(km_model_getFigureCount(), 2);
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getGroupCount(), 1);
    EXPECT_EQ(km_model_getFigureCount(), 1);

    km_handle point = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_addFigure(point));
    EXPECT_EQ(km_jointFigure_getJoint(point), nullptr) << "not a joint figure";
    km_handle plain = keep(km_model_makeGroup());
    EXPECT_EQ(km_joint_getJointFigure(plain), nullptr) << "a plain group";
}

TEST_F(ApiJointExportsTest, AnAddedJointFigureCopyBringsANodeOfItsOwn) {
    km_handle joint = addJoint(4);
    // The name is set only on the original, so that the empty name of the new node further down
    // shows that the kind is carried over but the name is not.
    ASSERT_TRUE(km_group_setName(joint, u"元"));
    km_handle figure = keep(km_joint_getJointFigure(joint));
    EXPECT_FALSE(km_model_addFigure(figure)) << "in the model already";
    km_handle copy = keep(km_figure_getCopy(figure));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(km_jointFigure_getJoint(copy), nullptr) << "a copy shows no node";

    ASSERT_TRUE(km_model_beginUndoCommand(u"複製"));
    // One call adds two things, the figure and a node of kind 4 for it. Both belong to the same
    // command, so the position changes below move the two counts together.
    ASSERT_TRUE(km_model_addFigure(copy));
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_EQ(km_model_getGroupCount(), 2);
    EXPECT_EQ(km_model_getFigureCount(), 2);
    km_handle node = keep(km_jointFigure_getJoint(copy));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(km_object_areSameObjects(node, joint));
    EXPECT_EQ(km_group_getType(node), 4) << "the copy's joint";
    EXPECT_EQ(std::u16string(km_group_getName(node)), u"") << "a new, unnamed node";
    km_handle shown = keep(km_joint_getJointFigure(node));
    EXPECT_TRUE(km_object_areSameObjects(shown, copy));

    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getGroupCount(), 1);
    EXPECT_EQ(km_model_getFigureCount(), 1);
    // Forward again to the state after the command. The node handle taken before the undo still
    // works, so undo took the node out of the model without deleting it.
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    EXPECT_EQ(km_model_getGroupCount(), 2);
    EXPECT_EQ(km_model_getFigureCount(), 2);
    EXPECT_EQ(km_group_getType(node), 4);
    km_handle again = keep(km_joint_getJointFigure(node));
    EXPECT_TRUE(km_object_areSameObjects(again, copy));

    // Without a command as well.
    km_handle second = keep(km_figure_getCopy(figure));
    // The second copy needs no open command to get its node; the counts go from 2 to 3 for groups
    // and figures alike.
    ASSERT_TRUE(km_model_addFigure(second));
    EXPECT_EQ(km_model_getGroupCount(), 3);
    EXPECT_EQ(km_model_getFigureCount(), 3);
}

TEST_F(ApiJointExportsTest, TheKindChangesOnlyOnEmptyNodesAndAPlainGroupLosesTheJointFigure) {
    km_handle parent = keep(km_model_makeGroup());
    ASSERT_TRUE(km_model_addGroup(parent));
    km_handle child = keep(km_model_makeGroup());
    ASSERT_TRUE(km_model_addGroup(child));
    ASSERT_TRUE(km_group_setParent(child, parent));
    km_handle withMember = keep(km_model_makeGroup());
    ASSERT_TRUE(km_model_addGroup(withMember));
    km_handle point = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_addFigure(point));
    ASSERT_TRUE(km_group_addFigure(withMember, point));
    km_handle empty = keep(km_model_makeGroup());

    // Rows run in order on shared nodes, so the empty group passes through kinds 1 to 6 and back
    // to 0. Kinds -1 and 7 lie just outside the range. The parent is refused for its child and the
    // next node for its member, while having a parent is no obstacle, as the last row shows. The
    // parameter count is read only for accepted rows.
    const struct {
        km_handle group;
        int32_t kind;
        bool accepted;
        int32_t parameters;
    } jointKindCases[] = {
        {empty, 7, false, 0},      {empty, -1, false, 0},     {parent, 2, false, 0},
        {withMember, 2, false, 0}, {empty, 1, true, 1},       {empty, 2, true, 1},
        {empty, 3, true, 1},       {empty, 4, true, 2},       {empty, 5, true, 1},
        {empty, 6, true, 6},       {empty, 0, true, 0},       {child, 4, true, 2},
    };
    for (const auto& c : jointKindCases) {
        const int32_t before = km_group_getType(c.group);
        EXPECT_EQ(km_group_setType(c.group, c.kind) != 0, c.accepted) << "kind " << c.kind;
        EXPECT_EQ(km_group_getType(c.group), c.accepted ? c.kind : before) << "kind " << c.kind;
        if (c.accepted) {
            EXPECT_EQ(km_joint_getParameterCount(c.group), c.parameters) << "kind " << c.kind;
        }
    }

    // The counts include the point added above, so the list holds 2 figures with the joint's own
    // and 1 without it.
    km_handle joint = addJoint(2);
    km_handle figure = keep(km_joint_getJointFigure(joint));
    ASSERT_EQ(km_model_getFigureCount(), 2);
    ASSERT_TRUE(km_group_setType(joint, 0));
    EXPECT_EQ(km_model_getFigureCount(), 1) << "the joint figure left the list";
    EXPECT_EQ(km_figure_getType(figure), 0) << "and was deleted: its handle is dead";
    EXPECT_EQ(km_joint_getJointFigure(joint), nullptr);
    // The figure is made when a joint is added to the model, not when the kind changes, so this
    // node is now a joint without one.
    ASSERT_TRUE(km_group_setType(joint, 2));
    EXPECT_EQ(km_model_getFigureCount(), 1) << "a plain group turned joint makes no figure";
}

TEST_F(ApiJointExportsTest, PlacingKeepsTheReferenceDirectionPerpendicularAtItsLength) {
    km_handle joint = addJoint(2);
    // The reference (1, 0, 1) is not perpendicular to the axis (0, 0, 1). Taking away its part
    // along the axis leaves (1, 0, 0), which is stretched back to the given length, the root of 2.
    ASSERT_TRUE(km_joint_setPosition(joint, 1, 2, 3, 0, 0, 1, 1, 0, 1));
    double v[9] = {};
    km_joint_getPosition(joint, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    const double expected[9] = {1, 2, 3, 0, 0, 1, std::sqrt(2.0), 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(v[k], expected[k], 1e-12) << k;

    // Never added and of kind 0, it has no joint placement to set, so valid directions are refused
    // too.
    km_handle plain = keep(km_model_makeGroup());
    const struct {
        km_handle joint;
        double axis[3];
        double reference[3];
    } jointPlacementRefusals[] = {
        {joint, {0, 0, 1}, {0, 0, 3}},    // parallel
        {joint, {0, 0, 0}, {1, 0, 0}},    // no axis
        {joint, {0, 0, 1}, {1e-7, 0, 0}}, // no reference direction
        {plain, {0, 0, 1}, {1, 0, 0}},    // a plain group
        {nullptr, {0, 0, 1}, {1, 0, 0}},
        {nullptr, {0, 0, 0}, {0, 0, 0}},
    };
    // The position 9, 9, 9 differs from the stored 1, 2, 3, so a refused call that still moved the
    // joint would show in the read below.
    for (const auto& c : jointPlacementRefusals)
        EXPECT_FALSE(km_joint_setPosition(c.joint, 9, 9, 9, c.axis[0], c.axis[1], c.axis[2],
                                          c.reference[0], c.reference[1], c.reference[2]));
    km_joint_getPosition(joint, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    EXPECT_EQ(v[0], 1.0) << "unchanged";
}

TEST_F(ApiJointExportsTest, PosingRespectsEnabledLimitsAndIsUndoneWithTheCommand) {
    km_handle joint = addJoint(1);
    // A range can be stored while limits are off, but reading it back fails until they are
    // enabled. The arguments are lower, upper and then the parameter index.
    ASSERT_TRUE(km_joint_setParameterRange(joint, 0, 10, 0));
    EXPECT_FALSE(km_joint_isParameterRangeEnabled(joint));
    double lower = -1;
    double upper = -1;
    EXPECT_FALSE(km_joint_getParameterRange(joint, &lower, &upper, 0)) << "limits disabled";
    km_joint_enableParameterRange(joint, 1);
    ASSERT_TRUE(km_joint_getParameterRange(joint, &lower, &upper, 0));
    EXPECT_EQ(lower, 0.0);
    EXPECT_EQ(upper, 10.0);

    ASSERT_TRUE(km_model_beginUndoCommand(u"ポーズ"));
    const double fifteen = 15.0;
    // 15 lies above the range 0 to 10. The call still succeeds and stores 10; it does not refuse
    // the value.
    ASSERT_TRUE(km_joint_setParameters(joint, &fifteen));
    ASSERT_TRUE(km_model_endUndoCommand());
    double value = -1;
    km_joint_getParameters(joint, &value);
    EXPECT_EQ(value, 10.0) << "clamped to the upper limit";
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    km_joint_getParameters(joint, &value);
    EXPECT_EQ(value, 0.0) << "undone";

    km_joint_enableParameterRange(joint, 0);
    // With limits off the stored range stays but is not applied, so the same 15 now goes in
    // unclamped.
    ASSERT_TRUE(km_joint_setParameters(joint, &fifteen));
    km_joint_getParameters(joint, &value);
    EXPECT_EQ(value, 15.0) << "no limits";
    km_joint_enableParameterRange(joint, 1);
    km_joint_getParameters(joint, &value);
    EXPECT_EQ(value, 15.0) << "limits act at the next posing only";
    km_joint_enableParameterRange(joint, 0);
    // The one command is the posing that was undone. It stays in the list at position 0, and the
    // calls made since then added nothing.
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 1) << "nothing recorded outside a command";

    // Lower may equal upper but not exceed it. A move joint has one parameter, so index 1 is the
    // first past the end, and negative indices are refused down to the smallest integer.
    const struct {
        double lower;
        double upper;
        int32_t index;
        bool accepted;
    } jointRangeCases[] = {
        {5, 1, 0, false}, {2, 2, 0, true}, {0, 1, -1, false}, {0, 1, 1, false}, {0, 1, INT32_MIN, false},
    };
    for (const auto& c : jointRangeCases)
        EXPECT_EQ(km_joint_setParameterRange(joint, c.lower, c.upper, c.index) != 0, c.accepted)
            << c.lower << " " << c.upper << " " << c.index;

    // The counted twins: short capacities write and read nothing.
    km_handle free = addJoint(6);
    double six[6] = {1, 2, 3, 4, 5, 6};
    // Kind 6 has six parameters, so a capacity of 5 is one short and the whole call is refused,
    // with no partial pose.
    EXPECT_FALSE(km_joint_setParameters_n(free, six, 5));
    double read[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_FALSE(km_joint_getParameters_n(free, read, 5));
    EXPECT_EQ(read[0], -1.0) << "nothing written";
    ASSERT_TRUE(km_joint_setParameters_n(free, six, 6));
    ASSERT_TRUE(km_joint_getParameters_n(free, read, 6));
    EXPECT_EQ(read[2], 3.0);
    EXPECT_FALSE(km_joint_setParameters(free, nullptr));
}

TEST_F(ApiJointExportsTest, AnimationCurvesAreStoredOverUnitTimeAndResetToNothing) {
    km_handle joint = addJoint(2);
    // For an animation curve x is time and y the value. Here time runs from 0 to 2, so storing it
    // has to halve x, while the last value 3 must stay.
    km_handle openCurve = makeJointTestCurve({0, 0, 0.5, 1, 1.5, 2, 2, 3});
    km_handle closedCurve = makeJointTestCurve({0, 0, 1, 1, 2, 0}, true);
    km_handle point = keep(km_model_makePoint());

    EXPECT_EQ(km_joint_getParameterAnimationCurve(joint, 0), nullptr) << "no curve yet";
    // Null means reset, and resetting a curve that is not there counts as success. The refusals
    // that follow must leave the joint without animation too.
    EXPECT_TRUE(km_joint_setParameterAnimationCurve(joint, nullptr, 0)) << "nothing to reset";
    EXPECT_FALSE(nodeOf(joint).isAnimated());
    EXPECT_FALSE(km_joint_setParameterAnimationCurve(joint, closedCurve, 0));
    EXPECT_FALSE(km_joint_setParameterAnimationCurve(joint, point, 0)) << "not a curve";
    EXPECT_FALSE(km_joint_setParameterAnimationCurve(joint, openCurve, 1)) << "index = count";
    EXPECT_FALSE(km_joint_setParameterAnimationCurve(joint, openCurve, -1));
    EXPECT_FALSE(nodeOf(joint).isAnimated());

    // Taken before the curve is set and compared after it is read, to show that neither step adds
    // a figure to the model.
    const int32_t figures = km_model_getFigureCount();
    ASSERT_TRUE(km_joint_setParameterAnimationCurve(joint, openCurve, 0));
    ASSERT_TRUE(nodeOf(joint).isAnimated());
    km_handle stored = keep(km_joint_getParameterAnimationCurve(joint, 0));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(km_figure_getType(stored), 12);
    EXPECT_FALSE(km_object_isRegisteredInDB(stored));
    EXPECT_EQ(km_model_getFigureCount(), figures) << "not in the model";
    // The cast relies on the kind passed to the lookup. The control points are then read straight
    // from the shape, as the handle alone does not show the time scale.
    auto* storedHandle = static_cast<QxFigureHandle*>(
        fixture.context->findHandle(kmApiExport::tokenOf(stored), KM_KIND_FIGURE));
    const auto* curve = dynamic_cast<const QxNurbsCurve*>(storedHandle->figure->getShape());
    ASSERT_NE(curve, nullptr);
    const std::vector<Qx4DPoint>& points = curve->getControlPoints();
    EXPECT_NEAR(points.front().x, 0.0, 1e-12);
    EXPECT_NEAR(points.back().x, 1.0, 1e-12) << "time over 0..1";
    EXPECT_NEAR(points.back().y, 3.0, 1e-12) << "values kept";

    // The only varying curve reset: the joint has no animation left.
    ASSERT_TRUE(km_joint_setParameterAnimationCurve(joint, nullptr, 0));
    EXPECT_FALSE(nodeOf(joint).isAnimated());
}

TEST_F(ApiJointExportsTest, OnlyAMoveAlongPathJointTakesAPathAndKeepsACopy) {
    km_handle rotate = addJoint(2);
    km_handle along = addJoint(5);
    km_handle path = makeJointTestCurve({0, 0, 1, 1, 2, 1, 3, 0});
    km_handle point = keep(km_model_makePoint());
    // A rotate joint has no path to give and refuses a valid one, so the refusal depends on the
    // joint's kind, not on the curve.
    EXPECT_EQ(km_joint_getPath(rotate), nullptr);
    EXPECT_FALSE(km_joint_setPath(rotate, path));
    EXPECT_FALSE(km_joint_setPath(along, point));
    // Null is refused here, unlike for an animation curve, where it resets.
    EXPECT_FALSE(km_joint_setPath(along, nullptr));
    ASSERT_TRUE(km_joint_setPath(along, path));
    const int32_t figures = km_model_getFigureCount();
    km_handle copy = keep(km_joint_getPath(along));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(copy));
    EXPECT_FALSE(km_object_areSameObjects(copy, path)) << "a copy, not the caller's figure";
    EXPECT_EQ(km_model_getFigureCount(), figures);
}

TEST_F(ApiJointExportsTest, BoneDataAndControlPointPathsChangeOnlyWhenEveryArgumentHolds) {
    km_handle bone = addJoint(2);
    // Set while the joint has no members; once the point belongs to it, the flag can no longer be
    // changed back.
    ASSERT_TRUE(km_joint_setBone(bone, 1));
    EXPECT_TRUE(km_joint_isBone(bone));
    km_handle point = keep(km_model_makePoint());
    ASSERT_TRUE(km_model_addFigure(point));
    ASSERT_TRUE(km_group_addFigure(bone, point));
    EXPECT_FALSE(km_joint_setBone(bone, 0)) << "a joint with members";
    km_handle other = addJoint(2);
    km_handle loose = keep(km_model_makeJoint());

    // The usable joint comes first, so storing entry by entry would leave one pair behind. The
    // count before and after shows that the list is checked as a whole.
    const km_handle withLoose[2] = {other, loose};
    const double weights[2] = {0.25, 0.75};
    const int32_t before = km_joint_getControlPointBoneDataNum(bone, point, 0);
    EXPECT_FALSE(km_joint_setControlPointBoneData(bone, point, 0, withLoose, weights, 2))
        << "an unregistered joint among them";
    EXPECT_EQ(km_joint_getControlPointBoneDataNum(bone, point, 0), before) << "unchanged";
    // Only the first, usable joint is passed here (count 1), so the refusal comes from the index:
    // a point figure has a single control point, at 0.
    EXPECT_FALSE(km_joint_setControlPointBoneData(bone, point, 1, withLoose, weights, 1))
        << "index = count";
    EXPECT_FALSE(km_joint_setControlPointBoneData(bone, point, 0, nullptr, weights, 1));

    const km_handle both[2] = {bone, other};
    ASSERT_TRUE(km_joint_setControlPointBoneData(bone, point, 0, both, weights, 2));
    ASSERT_EQ(km_joint_getControlPointBoneDataNum(bone, point, 0), 2);
    km_handle readJoints[2] = {nullptr, nullptr};
    double readWeights[2] = {0, 0};
    EXPECT_FALSE(km_joint_getControlPointBoneData_n(bone, point, 0, readJoints, readWeights, 1));
    EXPECT_EQ(readJoints[0], nullptr) << "nothing written";
    // The pairs come back in the order given, so entry 1 is the other joint with weight 0.75. The
    // joints returned are new handles and have to be released.
    ASSERT_TRUE(km_joint_getControlPointBoneData_n(bone, point, 0, readJoints, readWeights, 2));
    keep(readJoints[0]);
    keep(readJoints[1]);
    EXPECT_TRUE(km_object_areSameObjects(readJoints[1], other));
    EXPECT_EQ(readWeights[1], 0.75);
    // A count of 0 removes the data, and the lists may then be null. With a count of 1 the null
    // list was refused above.
    ASSERT_TRUE(km_joint_setControlPointBoneData(bone, point, 0, nullptr, nullptr, 0));
    EXPECT_EQ(km_joint_getControlPointBoneDataNum(bone, point, 0), 0) << "removed";
    EXPECT_TRUE(km_joint_getControlPointBoneData_n(bone, point, 0, nullptr, nullptr, 0))
        << "nothing to write";
    EXPECT_FALSE(km_joint_getControlPointBoneData_n(bone, point, 1, readJoints, readWeights, 2))
        << "index = count";

    // Control-point paths: the list is made on first use, one place per point.
    km_handle path = makeJointTestCurve({0, 0, 1, 0, 2, 0, 3, 0});
    // Two results must be told apart: false means there is no list at all, while true with a null
    // path means the list exists and this place is empty. The start value is not null, so it
    // cannot pass for an empty place.
    km_handle readPath = reinterpret_cast<km_handle>(1);
    EXPECT_FALSE(km_joint_getControlPointAnimationPath(bone, point, 0, &readPath)) << "no list yet";
    EXPECT_FALSE(km_joint_setControlPointAnimationPath(bone, point, 1, path)) << "index = count";
    ASSERT_TRUE(km_joint_setControlPointAnimationPath(bone, point, 0, path));
    ASSERT_TRUE(km_joint_getControlPointAnimationPath(bone, point, 0, &readPath));
    ASSERT_NE(readPath, nullptr);
    // Recorded before the variable is used again below; the next read overwrites it, and the
    // handle could then not be released.
    keep(readPath);
    EXPECT_FALSE(km_object_isRegisteredInDB(readPath));
    ASSERT_TRUE(km_joint_setControlPointAnimationPath(bone, point, 0, nullptr));
    ASSERT_TRUE(km_joint_getControlPointAnimationPath(bone, point, 0, &readPath));
    EXPECT_EQ(readPath, nullptr) << "the place is empty";
    km_handle outsider = keep(km_model_makePoint());
    EXPECT_FALSE(km_joint_setControlPointAnimationPath(bone, outsider, 0, path)) << "not a member";
}

TEST_F(ApiJointExportsTest, ABackupRestoresTheNodeAndExtraDataFollowsTheCommand) {
    km_handle joint = addJoint(2);
    ASSERT_TRUE(km_group_setName(joint, u"肘"));
    // Kept to compare after the undo. The check further down that it is not -1 matters, because
    // otherwise the restored limit and the changed one would look the same.
    const double lowerBefore = nodeOf(joint).lowerLimits[0];
    EXPECT_FALSE(km_group_backupForCommand(joint)) << "no command open";
    ASSERT_TRUE(km_model_beginUndoCommand(u"属性"));
    EXPECT_FALSE(km_group_backupForCommand(keep(km_model_makeGroup()))) << "unregistered";
    // Has to come before the changes: it keeps the node as it is now, and the undo returns to that
    // state. It needs an open command and a node in the model, as the two refusals show.
    ASSERT_TRUE(km_group_backupForCommand(joint));
    ASSERT_TRUE(km_group_setName(joint, u"膝"));
    ASSERT_TRUE(km_joint_setParameterRange(joint, -1, 1, 0));
    const std::uint8_t block[3] = {1, 2, 3};
    ASSERT_TRUE(km_group_setExtraData(joint, u"tag", block, 3));
    ASSERT_TRUE(km_model_endUndoCommand());
    // One step back restores the name, the limit and the extra data together.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(std::u16string(km_group_getName(joint)), u"肘");
    EXPECT_EQ(nodeOf(joint).lowerLimits[0], lowerBefore);
    EXPECT_NE(lowerBefore, -1.0);
    EXPECT_EQ(km_group_getExtraDataSize(joint, u"tag"), 0) << "the block undone too";
    // Forward again brings the three bytes back, so the undo had kept the block and not thrown it
    // away.
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    ASSERT_EQ(km_group_getExtraDataSize(joint, u"tag"), 3);
    std::uint8_t read[3] = {};
    // Room for 2 of 3 bytes: refused whole, with the first byte still 0.
    EXPECT_FALSE(km_group_getExtraData_n(joint, u"tag", read, 2));
    EXPECT_EQ(read[0], 0) << "nothing written";
    ASSERT_TRUE(km_group_getExtraData_n(joint, u"tag", read, 3));
    EXPECT_EQ(read[2], 3);
    EXPECT_FALSE(km_group_setExtraData(joint, u"tag", block, -1));
    EXPECT_FALSE(km_group_setExtraData(joint, nullptr, block, 1));
}

TEST_F(ApiJointExportsTest, AJointTurnedPlainGroupInsideACommandGetsItsFigureBackOnUndo) {
    km_handle joint = addJoint(4);
    km_handle figure = keep(km_joint_getJointFigure(joint));
    ASSERT_TRUE(km_model_beginUndoCommand(u"種類"));
    // Taken before the kind changes, so the undo can bring back kind 4 and its figure. Without a
    // command, turning a joint into a plain group deletes the figure; here it must outlive the
    // change.
    ASSERT_TRUE(km_group_backupForCommand(joint));
    ASSERT_TRUE(km_group_setType(joint, 0));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getFigureCount(), 0);
    EXPECT_EQ(km_joint_getJointFigure(joint), nullptr);

    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_group_getType(joint), 4);
    ASSERT_EQ(km_model_getFigureCount(), 1);
    // The handle taken before the change still names the same object, so the undo returned the old
    // figure and did not make a new one.
    km_handle again = keep(km_joint_getJointFigure(joint));
    EXPECT_TRUE(km_object_areSameObjects(again, figure)) << "the same figure, alive (ASan)";
    // Reached through the model's list this time, to show that the figure there leads back to the
    // joint as well.
    km_handle listed = keep(km_model_getFigure(0));
    km_handle owner = keep(km_jointFigure_getJoint(listed));
    EXPECT_TRUE(km_object_areSameObjects(owner, joint));
    const double values[2] = {0.5, 0.25};
    EXPECT_TRUE(km_joint_setParameters(joint, values)) << "posing refreshes the figure";

    // Redo removes the figure a second time, after it has been in use again.
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    EXPECT_EQ(km_group_getType(joint), 0);
    EXPECT_EQ(km_model_getFigureCount(), 0);
}

TEST_F(ApiJointExportsTest, AControlPointStartsUnselected) {
    km_handle point = keep(km_model_makePoint());
    km_handle controlPoint = nullptr;
    // Works on a point that was never added to the model; it has one control point, so a capacity
    // of 1 is enough.
    ASSERT_TRUE(km_figure_getControlPoints_n(point, &controlPoint, 1));
    keep(controlPoint);
    EXPECT_FALSE(km_controlPoint_isSelected(controlPoint));
    EXPECT_FALSE(km_controlPoint_isSelected(point)) << "a figure handle";
    EXPECT_FALSE(km_controlPoint_isSelected(nullptr));
}

TEST_F(ApiJointExportsTest, EveryJointExportRefusesUnusableHandles) {
    km_handle plain = keep(km_model_makeGroup());
    km_handle point = keep(km_model_makePoint());
    km_handle released = km_model_makeJoint();
    // Released here and not recorded with keep, as TearDown would otherwise release it a second
    // time.
    km_object_decrementRefCount(released);
    const km_handle forged = reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(0x7777000000001));
    // The outputs start at values that can be recognised. They are shared by all the calls and
    // compared once after the loops, so a write by any of them shows up.
    double d = -7;
    double values[6] = {-7, -7, -7, -7, -7, -7};
    km_handle out = reinterpret_cast<km_handle>(1);
    const km_handle none[1] = {nullptr};
    // Each export is wrapped so that true means it accepted the handle. Arguments are chosen so
    // that the handle is what gets refused: resetting a curve with null, for example, succeeds on
    // a joint that has none, so a false here comes from the handle.
    const std::vector<std::function<bool(km_handle)>> jointExports = {
        [&](km_handle h) { return km_joint_getJointFigure(h) != nullptr; },
        [&](km_handle h) { return km_joint_setPosition(h, 0, 0, 0, 0, 0, 1, 1, 0, 0) != 0; },
        [&](km_handle h) { return km_joint_isBone(h) != 0; },
        [&](km_handle h) { return km_joint_setBone(h, 1) != 0; },
        [&](km_handle h) { return km_joint_getParameterCount(h) != 0; },
        [&](km_handle h) { return km_joint_getParameters_n(h, values, 6) != 0; },
        [&](km_handle h) { return km_joint_setParameters_n(h, values, 6) != 0; },
        [&](km_handle h) { return km_joint_isParameterRangeEnabled(h) != 0; },
        [&](km_handle h) { return km_joint_getParameterRange(h, &d, &d, 0) != 0; },
        [&](km_handle h) { return km_joint_setParameterRange(h, 0, 1, 0) != 0; },
        [&](km_handle h) { return km_joint_getPath(h) != nullptr; },
        [&](km_handle h) { return km_joint_getParameterAnimationCurve(h, 0) != nullptr; },
        [&](km_handle h) { return km_joint_setParameterAnimationCurve(h, nullptr, 0) != 0; },
        [&](km_handle h) { return km_joint_getControlPointAnimationPath(h, point, 0, &out) != 0; },
        [&](km_handle h) { return km_joint_setControlPointAnimationPath(h, point, 0, nullptr) != 0; },
        [&](km_handle h) { return km_joint_getControlPointBoneDataNum(h, point, 0) != 0; },
        [&](km_handle h) { return km_joint_setControlPointBoneData(h, point, 0, none, &d, 0) != 0; },
        [&](km_handle h) { return km_group_setType(h, 1) != 0; },
        [&](km_handle h) { return km_group_backupForCommand(h) != 0; },
        [&](km_handle h) { return km_jointFigure_getJoint(h) != nullptr; },
    };
    // Keeps a command open during the loops. The backup export refuses without one, and its result
    // would then say nothing about the handles.
    ASSERT_TRUE(km_model_beginUndoCommand(u"敵対"));
    // The last two are live handles of the wrong sort: a point is not a group, and a plain group
    // that was never added is neither a joint nor open to a backup.
    for (km_handle bad : {static_cast<km_handle>(nullptr), released, forged, point, plain}) {
        // The skip inside counts from the end of the list: with 20 entries, size minus 3 is 17,
        // the kind change. Adding or removing an entry after that one means changing the 3.
        for (std::size_t i = 0; i < jointExports.size(); ++i) {
            // A plain group is a usable group handle for km_group_setType.
            if (bad == plain && i == jointExports.size() - 3)
                continue;
            EXPECT_FALSE(jointExports[i](bad)) << "export " << i;
        }
        // These three return nothing, so the loop can only call them; the checks after it cover
        // what the first two might have written.
        km_joint_getParameters(bad, values);
        km_joint_getPosition(bad, &d, &d, &d, &d, &d, &d, &d, &d, &d);
        km_joint_enableParameterRange(bad, 1);
    }
    km_model_endUndoCommand();
    EXPECT_EQ(values[0], -7.0) << "nothing written";
    EXPECT_EQ(d, -7.0);
    EXPECT_EQ(out, reinterpret_cast<km_handle>(1));
}

} // namespace
