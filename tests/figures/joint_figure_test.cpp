// The joint figure and its shape: the two-way mirror of the joint node
// through the installed hook, the symbol lines and bone start points of the
// drawer, the bone-matrix hand-over of moves inside and outside a change
// bracket, control-point drags with their perpendicularity repair, reversing,
// path sampling, transforms with their residual, the information command and
// the undo of its edits.

#include "figure_test_support.h"
#include "group_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointDrawer.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "figures/groups/QxJointShape.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A figure that counts the transforms a bone joint hands to its members.
class CountingMember : public CoreTestFigure {
public:
    CountingMember() : CoreTestFigure({Qx3DPoint(0, 0, 0)}) {}
    bool transform(const Qx3DTMatrix& m) override {
        // Counts every hand-over but keeps just the newest matrix, so the bracket test needs both:
        // the count shows how many calls were made, and the matrix shows what the last one
        // carried.
        ++transforms;
        last = m;
        return CoreTestFigure::transform(m);
    }
    int transforms = 0;
    Qx3DTMatrix last;
};

// Returns the offset it is given, unchanged. Where the drag tests see a point move by something
// other than its own offset, the joint's rules for its three points have done it.
class NoInfluence : public QxInfluenceFunction {
public:
    Qx3DPoint displacement(const Qx3DPoint&, const Qx3DPoint& offset,
                           const Qx3DPoint&) const override {
        return offset;
    }
};

// Stands in for the user. A run either cancels, or lets the test's function edit the values and
// then accepts.
class ScriptedGroupDialog : public QxGroupPropertyDialog {
public:
    bool run(QxGroupPropertyValues& values) override {
        // Copied before the accept check and before the edit, so a test can read what the caller
        // offered even after a cancelled run.
        shown = values;
        if (!accept)
            return false;
        // Calling an empty std::function throws, so a script without an edit accepts the values as
        // they came.
        if (edit)
            edit(values);
        return true;
    }
    bool accept = true;
    std::function<void(QxGroupPropertyValues&)> edit;
    QxGroupPropertyValues shown;
};

// Installs the real hook and clears the dialog seams around each test.
class JointFigureTest : public ::testing::Test {
protected:
    void SetUp() override { installJointFigureHook(); }
    void TearDown() override {
        // TearDown runs after the test body has returned, so a test's own joints are destroyed
        // while the hook is still installed. The dialogs and the variables captured by the
        // handlers are locals of that body, so the next test must not find them still set.
        setJointFigureHook(nullptr);
        setGroupPropertyDialog(nullptr);
        setJointMessageListHandler(nullptr);
        setJointSelectionRecordFactory(nullptr);
    }

    // A node of the kind with its figure; the node owns nothing of it.
    struct Joint {
        // Declared before the figure so that it is destroyed after it: the figure is built on a
        // reference to this node. Both live on the heap, so moving a Joint leaves their addresses,
        // and the pointers between them, valid.
        std::unique_ptr<QxGroupNode> node;
        std::unique_ptr<QxJointFigure> figure;
        QxJointShape& shape() const { return *figure->getJointShape(); }
    };
    static Joint makeJointFigure(int kind, const Qx3DPoint& p = {}, bool bone = false) {
        Joint j;
        j.node = makeJoint(kind, p, bone);
        j.figure = std::make_unique<QxJointFigure>(*j.node);
        return j;
    }

    // The list holds two points per line, so the loop steps by two. A line counts whichever end
    // the drawer put first, and a last point without a partner is ignored.
    static bool hasLine(const std::vector<Qx3DPoint>& lines, const Qx3DPoint& a,
                        const Qx3DPoint& b) {
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            if ((lines[i].equals(a, 1e-9) && lines[i + 1].equals(b, 1e-9)) ||
                (lines[i].equals(b, 1e-9) && lines[i + 1].equals(a, 1e-9)))
                return true;
        return false;
    }
    // Unlike hasLine this looks at the first point of each pair alone. For an arrow tip it counts
    // the strokes drawn from the tip and leaves out the axis line that ends there.
    static int linesFrom(const std::vector<Qx3DPoint>& lines, const Qx3DPoint& a) {
        int n = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            n += lines[i].equals(a, 1e-9) ? 1 : 0;
        return n;
    }

    // A cubic path with 8 knots (one span) along local x.
    static QxNurbsCurve cubicPath() {
        // Four points of degree 3 need 4 + 3 + 1 = 8 knots. The end knots are repeated four times,
        // so the curve starts at (0, 0, 0) and ends at (3, 0, 0), which the tests on path ends and
        // samples rely on.
        std::vector<Qx4DPoint> points = {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(1, 1, 0, 1),
                                         Qx4DPoint(2, 1, 0, 1), Qx4DPoint(3, 0, 0, 1)};
        return QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
    }
};

TEST_F(JointFigureTest, FigureMirrorsItsNodeAndRefusesMaterials) {
    Joint j = makeJointFigure(2, Qx3DPoint(1, 2, 3));
    EXPECT_EQ(j.figure->getType(), 17);
    EXPECT_EQ(j.node->jointFigure, j.figure.get());
    EXPECT_EQ(j.figure->getGroup(), j.node.get());
    EXPECT_FALSE(j.figure->canHaveMaterial());
    QxMaterial material(u"m");
    EXPECT_EQ(j.figure->setMaterial(&material), nullptr);
    EXPECT_EQ(j.figure->getMaterial(), nullptr);

    std::vector<Qx3DPoint> vertices;
    j.figure->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_TRUE(pointsNear(vertices[0], Qx3DPoint(1, 2, 3)));
    std::vector<Qx3DPoint> positions;
    j.figure->getControlPointPositions(positions);
    ASSERT_EQ(positions.size(), 3u);
    // Control point 0 is P, 1 is P plus the axis and 2 is P plus the reference direction. With the
    // axis (1, 0, 0) and the reference (0, 0, 1), P (1, 2, 3) gives (2, 2, 3) and (1, 2, 4).
    EXPECT_TRUE(pointsNear(positions[1], Qx3DPoint(2, 2, 3)));
    EXPECT_TRUE(pointsNear(positions[2], Qx3DPoint(1, 2, 4)));

    // Node edits reach the shape through the hook, shape edits reach the node.
    const double value = 0.7;
    // The parameters are passed as a bare pointer without a count. The kind says how many doubles
    // are read, so one is enough for this rotate joint, while kind 4 needs an array of two.
    j.node->setJointParameters(&value);
    EXPECT_DOUBLE_EQ(j.shape().values[0], 0.7);
    j.node->setJointAxis(Qx3DPoint(0, 3, 0));
    EXPECT_TRUE(pointsNear(j.shape().axis, Qx3DPoint(0, 3, 0)));
    EXPECT_TRUE(j.shape().setJointReferenceDirection(Qx3DPoint(0, 0, 2)));
    // The node keeps a unit copy beside the direction as set: length 2 goes in, length 1 is read
    // here.
    EXPECT_TRUE(pointsNear(j.node->unitReferenceDirection, Qx3DPoint(0, 0, 1)));
    // An axis this short has no usable direction. The call is refused and the node keeps the axis
    // (0, 3, 0) set before.
    EXPECT_FALSE(j.shape().setJointAxis(Qx3DPoint(1e-5, 0, 0)));
    EXPECT_TRUE(pointsNear(j.node->axis, Qx3DPoint(0, 3, 0)));
    EXPECT_TRUE(j.shape().setParameterLimits(-1, 1, 0));
    EXPECT_DOUBLE_EQ(j.node->lowerLimits[0], -1.0);
    // A rotate joint has one parameter, so index 1 is out of range and the limits are refused.
    EXPECT_FALSE(j.shape().setParameterLimits(-1, 1, 1));
}

TEST_F(JointFigureTest, ParameterCountFollowsTheKind) {
    // Indexed by kind. The plain group, kind 0, has no parameters, and the shape's value list must
    // have exactly this length.
    const int counts[7] = {0, 1, 1, 1, 2, 1, 6};
    for (int kind = 0; kind <= 6; ++kind) {
        auto node = makeJoint(kind, {});
        QxJointShape shape(node.get());
        EXPECT_EQ(shape.parameterCount, static_cast<std::uint32_t>(counts[kind])) << kind;
        EXPECT_EQ(shape.values.size(), static_cast<std::size_t>(counts[kind]));
    }
}

TEST_F(JointFigureTest, HookCreatesRefreshesAndDeletesFigures) {
    CoreTestDocument document;
    auto node = makeJoint(1, Qx3DPoint(1, 0, 0));
    QxGroupListUndoRecord created(&document, true);
    // No figure has been made by hand here: preparing the list record has the installed hook
    // create one and put it into the document's list.
    node->prepareListRecord(created, 0);
    ASSERT_EQ(document.figures.size(), 1u);
    auto* figure = dynamic_cast<QxJointFigure*>(document.figures[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(node->jointFigure, figure);
    EXPECT_EQ(figure->getGroup(), node.get());

    getJointFigureHook()->setPoseTime(*figure, 0.5);
    EXPECT_DOUBLE_EQ(figure->getJointShape()->poseValue, 0.5);
    // Written straight into the field, past the setters that tell the hook, so the shape does not
    // follow until reloadFrame is called.
    node->position = Qx3DPoint(4, 4, 4);
    getJointFigureHook()->reloadFrame(*figure);
    EXPECT_TRUE(pointsNear(figure->getJointShape()->position, Qx3DPoint(4, 4, 4)));

    // Posing keeps the shape's values and pose time in step with the node.
    {
        QxCompoundUndoRecord scratch;
        const double value = 0.5;
        node->poseJoint(scratch, &value, false, 0.25);
    }
    EXPECT_DOUBLE_EQ(figure->getJointShape()->values[0], 0.5);
    EXPECT_DOUBLE_EQ(figure->getJointShape()->poseValue, 0.25);

    // Turning the joint into a plain group deletes its figure; the caller has
    // taken it out of the list first.
    document.figures.clear();
    node->setKind(0);
    EXPECT_EQ(node->jointFigure, nullptr);
}

TEST_F(JointFigureTest, MoveJointSymbolCrossArrowheadAndBones) {
    // P 0, D (2,0,0), R (0,0,1), val0 0.5: cross at (1,0,0), arrowhead at
    // (2,0,0), bones from (1,0,0).
    Joint j = makeJointFigure(1);
    j.node->setJointAxis(Qx3DPoint(2, 0, 0));
    const double half = 0.5;
    j.node->setJointParameters(&half);
    auto child = makeJoint(2, Qx3DPoint(1, 5, 0));
    auto plainChild = makeJoint(0, Qx3DPoint(9, 9, 9));
    j.node->addChild(child.get());
    j.node->addChild(plainChild.get());

    const double s = 0.1;
    std::vector<Qx3DPoint> lines;
    QxJointDrawer::collectLines(j.shape(), s, false, lines);
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0)));
    // The arms of the cross reach half the symbol size to each side of the current point: 0.5 *
    // 0.1 = 0.05, along y and along z.
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(1, 0.05, 0), Qx3DPoint(1, -0.05, 0)));
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(1, 0, 0.05), Qx3DPoint(1, 0, -0.05)));
    // Four strokes leave the tip. The axis line also touches (2, 0, 0), but as its second point,
    // so it is not counted.
    EXPECT_EQ(linesFrom(lines, Qx3DPoint(2, 0, 0)), 4);
    // Each stroke runs back by 0.866 times the symbol size and sideways by half of it, about 30
    // degrees off the axis. hasLine compares to 1e-9, so the rounded factor 0.866 matters: the
    // full cosine would miss by more than that.
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(2, 0, 0), Qx3DPoint(2 - 0.0866, 0.05, 0)));
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(2, 0, 0), Qx3DPoint(2 - 0.0866, 0, -0.05)));
    // One bone line: the plain group child gets none.
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(1, 0, 0), Qx3DPoint(1, 5, 0)));
    EXPECT_FALSE(hasLine(lines, Qx3DPoint(1, 0, 0), Qx3DPoint(9, 9, 9)));
    // Two points per line: the axis, four arrowhead strokes, two arms of the cross and one bone
    // make 16 points. The exact size rules out extra lines, such as the reference direction, which
    // is not asked for here.
    EXPECT_EQ(lines.size(), 2u * (1 + 4 + 2 + 1));

    double box[6];
    // The maximum corner comes first and the minimum corner second, so x runs from box[3] = 0 to
    // box[0] = 2.
    j.figure->getDrawer()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_DOUBLE_EQ(box[0], 2.0);
    EXPECT_DOUBLE_EQ(box[3], 0.0);

    // Interactive edits add the reference direction.
    lines.clear();
    j.figure->beginInteractiveEdit();
    // The drawer's function takes the wish to show directions as an argument, so the figure's flag
    // has to be handed on here.
    QxJointDrawer::collectLines(j.shape(), s, j.figure->isShowingDirections(), lines);
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1)));
    j.figure->endInteractiveEdit();
    EXPECT_FALSE(j.figure->isShowingDirections());
}

TEST_F(JointFigureTest, BoneStartPointsByKind) {
    // A rotate joint starts its bones at P whatever its value; a move-path
    // joint without a path at P, with the box {P}.
    Joint rotate = makeJointFigure(2, Qx3DPoint(1, 1, 1));
    const double angle = 1.2;
    rotate.node->setJointParameters(&angle);
    EXPECT_TRUE(pointsNear(QxJointDrawer::getBoneStartPoint(rotate.shape()), Qx3DPoint(1, 1, 1)));
    std::vector<Qx3DPoint> lines;
    QxJointDrawer::collectLines(rotate.shape(), 0.1, false, lines);
    // This symbol line follows the reference direction (0, 0, 1), not the axis (1, 0, 0), and
    // reaches one unit to each side of P (1, 1, 1).
    EXPECT_TRUE(hasLine(lines, Qx3DPoint(1, 1, 0), Qx3DPoint(1, 1, 2)));

    Joint path = makeJointFigure(5, Qx3DPoint(3, 2, 1));
    EXPECT_TRUE(pointsNear(QxJointDrawer::getBoneStartPoint(path.shape()), Qx3DPoint(3, 2, 1)));
    // Filled with a value no corner has, so an entry the drawer left unwritten would show.
    double box[6] = {7, 7, 7, 7, 7, 7};
    path.figure->getDrawer()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_TRUE(pointsNear(Qx3DPoint(box[0], box[1], box[2]), Qx3DPoint(3, 2, 1)));
    EXPECT_TRUE(pointsNear(Qx3DPoint(box[3], box[4], box[5]), Qx3DPoint(3, 2, 1)));
    path.figure->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_TRUE(pointsNear(Qx3DPoint(box[0], box[1], box[2]), Qx3DPoint(3, 2, 1)));

    // With a path the bones start at the current path point (end at val0 1).
    path.node->setMovePath(cubicPath());
    // The path lies in the joint's local frame. At value 1 its end (3, 0, 0) is added to P (3, 2,
    // 1), which gives (6, 2, 1).
    const double one = 1.0;
    path.node->setJointParameters(&one);
    EXPECT_TRUE(
        pointsNear(QxJointDrawer::getBoneStartPoint(path.shape()), Qx3DPoint(6, 2, 1), 1e-6));
}

TEST_F(JointFigureTest, PathSamplesTenPerSpanPlusTheEnd) {
    Joint j = makeJointFigure(5);
    j.node->setMovePath(cubicPath());
    // A degree 3 path with n knots has n - 7 spans. Ten samples for each span and one for the end
    // give 10 * (8 - 7) + 1 = 11, the same as the sum beside it.
    EXPECT_EQ(j.shape().getPathSampleCount(), 11u); // 10 * 8 - 60 - 9
    EXPECT_FLOAT_EQ(j.shape().pathX.back(), 3.0f);

    // A path without a whole span (as files may hold) gives no samples.
    QxJointShape shape;
    shape.kind = 5;
    QxNurbsCurve shortPath;
    // Two points of degree 3 with six knots: init takes them, though a whole span needs four
    // points. The sample formula would give 10 * 6 - 69 = -9, so the count has to stop at zero.
    ASSERT_TRUE(shortPath.init(3, {0, 0, 0, 1, 1, 1},
                               {Qx4DPoint(0, 0, 0, 1), Qx4DPoint(1, 0, 0, 1)}, false, false));
    shape.setMovePath(shortPath);
    EXPECT_EQ(shape.getPathSampleCount(), 0u);
}

TEST_F(JointFigureTest, MovesInsideABracketReachTheBonesOnce) {
    Joint j = makeJointFigure(1, {}, true);
    CountingMember member;
    // Matrices are kept per joint node, keyed by its address. Starting from the identity makes the
    // stored matrix after the moves equal to the sum of the moves.
    QxJointMatrixMap matrices;
    matrices[j.node.get()] = identityJointMatrix;
    ASSERT_TRUE(j.node->addMemberWithBoneData(&member, std::make_unique<QxBoneData>(), matrices));

    // Inside the bracket the node's position follows each move at once, while the hand-over to the
    // members waits for endChange and then carries both moves as one translation by (1, 2, 0).
    j.figure->beginChange();
    j.figure->move(Qx3DPoint(1, 0, 0));
    j.figure->move(Qx3DPoint(0, 2, 0));
    EXPECT_EQ(member.transforms, 0);
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(1, 2, 0)));
    j.figure->endChange();
    ASSERT_EQ(member.transforms, 1);
    EXPECT_TRUE(matricesNear(member.last, translationMatrixFor(Qx3DPoint(1, 2, 0))));
    QxMemberEntry* entry = nullptr;
    ASSERT_TRUE(j.node->findMemberEntry(entry, &member));
    // Elements 3 and 7 are the x and y translation of a matrix stored row by row. They show that
    // the member's own entry for this joint was carried along, not just the member.
    EXPECT_DOUBLE_EQ(entry->jointMatrices[j.node.get()][3], 1.0);
    EXPECT_DOUBLE_EQ(entry->jointMatrices[j.node.get()][7], 2.0);

    // Outside a bracket every move goes at once; a stray endChange moves nothing.
    j.figure->moveInverse(Qx3DPoint(1, 0, 0));
    // The second hand-over comes from moveInverse itself, without waiting for an endChange.
    EXPECT_EQ(member.transforms, 2);
    j.figure->endChange();
    // The stray endChange does reach the member, but with the identity. Without that call the last
    // matrix would still be the translation by (-1, 0, 0).
    EXPECT_TRUE(matricesNear(member.last, groupTestIdentity()));
    // The member is destroyed before the joint, being declared after it, so the node has to let go
    // of it first.
    j.node->removeMember(&member);
}

TEST_F(JointFigureTest, RotationTurnsTheFrameAboutThePivot) {
    Joint j = makeJointFigure(2, Qx3DPoint(1, 0, 0));
    j.figure->rotate(0, 0, QxGroupNode::pi / 2, Qx3DPoint(0, 0, 0));
    // A quarter turn about z takes P from (1, 0, 0) to (0, 1, 0) and the axis from x to y. The
    // reference direction lies along the turning axis and stays. The pivot acts on P alone, since
    // the other two are directions.
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(0, 1, 0), 1e-9));
    EXPECT_TRUE(pointsNear(j.node->axis, Qx3DPoint(0, 1, 0), 1e-9));
    EXPECT_TRUE(pointsNear(j.node->referenceDirection, Qx3DPoint(0, 0, 1), 1e-9));
    j.figure->rotateInverse(0, 0, QxGroupNode::pi / 2, Qx3DPoint(0, 0, 0));
    EXPECT_TRUE(pointsNear(j.shape().position, Qx3DPoint(1, 0, 0), 1e-9));
    EXPECT_TRUE(pointsNear(j.shape().axis, Qx3DPoint(1, 0, 0), 1e-9));
}

TEST_F(JointFigureTest, DraggingTheOriginCarriesBothEnds) {
    Joint j = makeJointFigure(1, Qx3DPoint(1, 1, 1));
    std::vector<Qx3DPoint> offsets = {Qx3DPoint(0.5, -1, 2)};
    std::vector<int> indices = {0};
    // Offsets and indices are both input and output. One entry for the origin goes in, and entries
    // for all three points come back, which is what the undo of the drag needs.
    j.figure->moveControlPoints(offsets, indices, NoInfluence());
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2}));
    for (const Qx3DPoint& o : offsets)
        EXPECT_TRUE(pointsNear(o, Qx3DPoint(0.5, -1, 2)));
    std::vector<Qx3DPoint> positions;
    j.figure->getControlPointPositions(positions);
    EXPECT_TRUE(pointsNear(positions[0], Qx3DPoint(1.5, 0, 3)));
    // The axis end was (2, 1, 1), and adding (0.5, -1, 2) gives (2.5, 0, 3). As P and both ends
    // move alike, the axis and reference direction themselves do not change.
    EXPECT_TRUE(pointsNear(positions[1], Qx3DPoint(2.5, 0, 3)));
    EXPECT_TRUE(pointsNear(positions[2], Qx3DPoint(1.5, 0, 4)));

    // The undo of the drag puts every point back.
    j.figure->unmoveControlPoints(offsets, indices);
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(1, 1, 1)));
    EXPECT_TRUE(pointsNear(j.node->axis, Qx3DPoint(1, 0, 0)));
    EXPECT_TRUE(pointsNear(j.node->referenceDirection, Qx3DPoint(0, 0, 1)));
}

TEST_F(JointFigureTest, DragsKeepTheDirectionsPerpendicular) {
    struct Case {
        const char* name;
        Qx3DPoint axis, reference; // the frame before the drag
        // The dragged control point: 1 is the end of the axis, 2 the end of the reference
        // direction.
        int index;
        Qx3DPoint offset;
        Qx3DPoint axisAfter, referenceAfter;
    };
    // Tilted axis: (0, 0, 2) less its part along (1, 0, 1) is (-1, 0, 1), stretched back to length
    // 2. In the parallel cases nothing is left after that step, so the reference is the cross
    // product of the axis and an auxiliary vector: z with x gives y, x with y gives z. Reference
    // dragged: (1, 0, 0) less its part along (1, 0, 1) is (0.5, 0, -0.5), brought back to length
    // 1.
    const Case cases[] = {
        // The axis dragged off perpendicular stays as dragged; the reference
        // turns into the plane perpendicular to it, keeping its length.
        {"tilted axis",
         {1, 0, 0},
         {0, 0, 2},
         1,
         {0, 0, 1},
         {1, 0, 1},
         {-std::sqrt(2.0), 0, std::sqrt(2.0)}},
        // Onto the reference direction: (1, 0, 0) as auxiliary vector.
        {"parallel, along z", {1, 0, 0}, {0, 0, 1}, 1, {-1, 0, 2}, {0, 0, 2}, {0, 1, 0}},
        // The axis along x: (0, 1, 0) instead.
        {"parallel, along x", {0, 1, 0}, {1, 0, 0}, 1, {1, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        // Only the reference end dragged: the axis is repaired instead.
        {"reference dragged",
         {1, 0, 0},
         {0, 0, 1},
         2,
         {1, 0, 0},
         {std::sqrt(0.5), 0, -std::sqrt(0.5)},
         {1, 0, 1}},
    };
    for (const Case& c : cases) {
        Joint j = makeJointFigure(1);
        j.node->setJointAxis(c.axis);
        j.node->setJointReferenceDirection(c.reference);
        std::vector<Qx3DPoint> offsets = {c.offset};
        std::vector<int> indices = {c.index};
        j.figure->moveControlPoints(offsets, indices, NoInfluence());
        EXPECT_TRUE(pointsNear(j.node->axis, c.axisAfter, 1e-9)) << c.name;
        EXPECT_TRUE(pointsNear(j.node->referenceDirection, c.referenceAfter, 1e-9)) << c.name;
        // Only the listed entry is kept, rewritten to the real movement.
        ASSERT_EQ(offsets.size(), 1u) << c.name;
        // P stays put, so an end point moves by the change of its direction: for the tilted axis
        // (1, 0, 1) - (1, 0, 0) = (0, 0, 1). The repaired direction gets no entry of its own.
        const Qx3DPoint end = c.index == 1 ? c.axisAfter - c.axis : c.referenceAfter - c.reference;
        EXPECT_TRUE(pointsNear(offsets[0], end, 1e-9)) << c.name;
    }
}

TEST_F(JointFigureTest, ReverseMirrorsValuesLimitsAndCurves) {
    Joint rotate = makeJointFigure(2);
    const double v = 0.3;
    rotate.node->setJointParameters(&v);
    rotate.node->setJointParameterLimits(-1, 2, 0);
    rotate.node->limitsEnabled = true;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 1, 1}, std::vector<Qx3DVector>{{0, 0.5, 0}, {1, -0.25, 0}}, 1,
        false));
    rotate.node->setAnimationCurves(std::move(curves), {1.0f}, {-0.5f});
    // Brings the new curves and their display range from the node into the shape, which reverse
    // works on.
    rotate.node->updateJointFigure();
    // Read before the reversal, because the two swap roles: the new maximum is the negated old
    // minimum and the new minimum the negated old maximum.
    const float max0 = rotate.shape().displayMax[0];
    const float min0 = rotate.shape().displayMin[0];
    rotate.figure->reverse();
    EXPECT_DOUBLE_EQ(rotate.node->values[0], -0.3);
    // Negating a range also swaps its ends: -1 to 2 becomes -2 to 1. Negating without the swap
    // would leave the lower limit above the upper.
    EXPECT_DOUBLE_EQ(rotate.node->lowerLimits[0], -2.0);
    EXPECT_DOUBLE_EQ(rotate.node->upperLimits[0], 1.0);
    const QxBSplineCurve* curve = rotate.shape().animationCurves[0].get();
    ASSERT_NE(curve, nullptr);
    EXPECT_DOUBLE_EQ(curve->getControlPoints()[0].y, -0.5);
    EXPECT_DOUBLE_EQ(curve->getControlPoints()[1].y, 0.25);
    EXPECT_FLOAT_EQ(rotate.shape().displayMax[0], -min0);
    EXPECT_FLOAT_EQ(rotate.shape().displayMin[0], -max0);
    // The curves reach the node only when the shape is applied to it.
    EXPECT_DOUBLE_EQ(rotate.node->animationCurves[0]->getControlPoints()[0].y, 0.5);
    // Setting the node the figure already has is enough to write the shape, with its curves, back
    // to it.
    rotate.figure->setGroup(rotate.node.get());
    EXPECT_DOUBLE_EQ(rotate.node->animationCurves[0]->getControlPoints()[0].y, -0.5);

    Joint free = makeJointFigure(4);
    const double values[2] = {0.2, 1.0};
    free.node->setJointParameters(values);
    free.node->setJointParameterLimits(-QxGroupNode::pi, QxGroupNode::pi, 1);
    free.figure->reverse();
    EXPECT_DOUBLE_EQ(free.node->values[0], 0.2);
    // The first value stays and the second becomes pi minus itself: pi - 1. Its limits follow as
    // pi - pi = 0 and pi + pi. The literals stop after 14 decimals and EXPECT_DOUBLE_EQ allows 4
    // ULPs, so a pi with more digits would miss them.
    EXPECT_DOUBLE_EQ(free.node->values[1], 2.14159265358979);
    EXPECT_DOUBLE_EQ(free.node->lowerLimits[1], 0.0);
    EXPECT_DOUBLE_EQ(free.node->upperLimits[1], 6.28318530717958);

    Joint move = makeJointFigure(1);
    const double m = 0.4;
    move.node->setJointParameters(&m);
    move.figure->reverse();
    // Reversing a move joint leaves its value and limits alone: there is no sign to turn.
    EXPECT_DOUBLE_EQ(move.node->values[0], 0.4);
    EXPECT_DOUBLE_EQ(move.node->upperLimits[0], 1.0);

    Joint path = makeJointFigure(5);
    path.node->setMovePath(cubicPath());
    path.figure->reverse();
    EXPECT_DOUBLE_EQ(path.shape().movePath->getControlPoints()[1].y, -1.0);
    // As with the curves, the reversed path stays in the shape, and the node keeps y = 1 until the
    // shape is applied to it.
    EXPECT_DOUBLE_EQ(path.node->movePath->getControlPoints()[1].y, 1.0);
}

TEST_F(JointFigureTest, ShapeTransformKeepsRigidFramesAndCarriesTheRest) {
    Joint j = makeJointFigure(5, Qx3DPoint(1, 0, 0));
    j.node->setMovePath(cubicPath());
    // A copy, not a reference, as the transform below works on the shape's path.
    const std::vector<Qx4DPoint> before = j.shape().movePath->getControlPoints();

    // A rigid motion: the path in the local frame does not change.
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, 0.3, -0.2, 1.1);
    Qx3DTMatrix rigid = translationMatrixFor(Qx3DPoint(2, 3, 4)) * rotation;
    j.figure->transform(rigid);
    EXPECT_NEAR(Qx3DPoint::dot(j.node->axis, j.node->referenceDirection), 0.0, 1e-12);
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(1, 0, 0).transformed(rigid), 1e-9));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(j.node->movePath->getControlPoints()[i].y, before[i].y, 1e-9);

    // A scaling by 2 doubles the directions and scales the path through the
    // residual.
    Joint s = makeJointFigure(5);
    s.node->setMovePath(cubicPath());
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 2, 2);
    s.figure->transform(scale);
    EXPECT_TRUE(pointsNear(s.node->axis, Qx3DPoint(2, 0, 0)));
    EXPECT_TRUE(pointsNear(s.node->referenceDirection, Qx3DPoint(0, 0, 2)));
    // The doubled directions do not stretch the path by themselves, so its points have to take the
    // factor: the local end x goes from 3 to 6, and the samples are made again to match.
    EXPECT_DOUBLE_EQ(s.node->movePath->getControlPoints()[3].x, 6.0);
    EXPECT_FLOAT_EQ(s.shape().pathX.back(), 6.0f);

    // A transform that makes the directions parallel rebuilds the reference.
    Joint p = makeJointFigure(1);
    Qx3DTMatrix squash;
    setIdentityMatrix(squash);
    squash(0, 2) = 1.0; // z goes into x
    squash(2, 2) = 0.0;
    // The matrix maps x to x + z and z to 0, so axis and reference both become (1, 0, 0). The
    // reference is then rebuilt as in the drag along x: (1, 0, 0) crossed with (0, 1, 0) gives (0,
    // 0, 1).
    p.figure->transform(squash);
    EXPECT_TRUE(pointsNear(p.node->axis, Qx3DPoint(1, 0, 0)));
    EXPECT_TRUE(pointsNear(p.node->referenceDirection, Qx3DPoint(0, 0, 1), 1e-9));
}

TEST_F(JointFigureTest, TransformWithUndoRestoresTheNode) {
    Joint j = makeJointFigure(3, Qx3DPoint(1, 1, 0));
    // The transform is applied at once. The record returned belongs to the caller, and its undo
    // and redo must bring node and shape along together.
    std::unique_ptr<QxUndoRecord> record(
        j.figure->transformWithUndo(translationMatrixFor(Qx3DPoint(0, 0, 5))));
    EXPECT_TRUE(pointsNear(j.shape().position, Qx3DPoint(1, 1, 5)));
    ASSERT_TRUE(record->undo());
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(1, 1, 0)));
    EXPECT_TRUE(pointsNear(j.shape().position, Qx3DPoint(1, 1, 0)));
    ASSERT_TRUE(record->redo());
    EXPECT_TRUE(pointsNear(j.shape().position, Qx3DPoint(1, 1, 5)));
}

TEST_F(JointFigureTest, CopiesHaveNoNodeUntilApplied) {
    Joint j = makeJointFigure(2, Qx3DPoint(0, 1, 0));
    const double v = 0.5;
    j.node->setJointParameters(&v);
    std::unique_ptr<QxModelFigure> copy(j.figure->clone());
    auto* joint = static_cast<QxJointFigure*>(copy.get());
    EXPECT_EQ(copy->getGroup(), nullptr);
    // With no node behind it, the copy changes its own shape alone: (0, 1, 0) becomes (1, 1, 0),
    // to be applied further down.
    copy->move(Qx3DPoint(1, 0, 0));
    EXPECT_TRUE(pointsNear(j.node->position, Qx3DPoint(0, 1, 0)));

    auto other = makeJoint(2, {});
    // The shape wins over the node here: the other node takes the copy's position and value, and
    // its own position at the origin is lost.
    copy->setGroup(other.get());
    EXPECT_EQ(other->jointFigure, copy.get());
    EXPECT_EQ(copy->getGroup(), other.get());
    EXPECT_TRUE(pointsNear(other->position, Qx3DPoint(1, 1, 0)));
    EXPECT_DOUBLE_EQ(other->values[0], 0.5);
    EXPECT_DOUBLE_EQ(joint->getJointShape()->values[0], 0.5);
}

TEST_F(JointFigureTest, SeveralJointsShowASummary) {
    Joint a = makeJointFigure(1);
    Joint b = makeJointFigure(1);
    Joint c = makeJointFigure(6);
    const std::vector<QxJointFigure*> figures = {a.figure.get(), b.figure.get(), c.figure.get()};
    std::u16string title;
    std::u16string text;
    setJointMessageListHandler([&](const std::u16string& t, const std::u16string& x) {
        title = t;
        text = x;
    });
    CoreTestDocument document;
    QxCompoundUndoRecord record;
    // Several joints are reported through the message handler instead of the property dialog. The
    // call returns true although it changes nothing and adds no record.
    EXPECT_TRUE(QxJointFigure::showInformation(figures, record, document));
    EXPECT_EQ(title, u"関節");
    // The joint of kind 6 counts towards the total of 3 but has no line of its own.
    EXPECT_EQ(text, u"3関節\r\n2個の移動関節\r\n");
    EXPECT_EQ(record.getRecordCount(), 0u);

    // Passed with the path joint first, yet the rotate joint's line comes first in the text: the
    // lines do not follow the order of the figures, and kinds that do not occur get none.
    Joint d = makeJointFigure(5);
    Joint e = makeJointFigure(2);
    EXPECT_EQ(QxJointFigure::makeSummaryText({d.figure.get(), e.figure.get()}),
              u"2関節\r\n1個の回転関節\r\n1個の移動経路関節\r\n");
}

TEST_F(JointFigureTest, AttributeDialogEditsTheNodeWithUndo) {
    CoreTestDocument document;
    Joint j = makeJointFigure(2);
    j.node->name = u"elbow";
    CountingMember member;
    j.node->addMember(&member, false);
    // The order matters: the member is at position 0 and the joint at 1, which are the positions
    // the selection factory is expected to receive.
    document.figures = {&member, j.figure.get()};
    member.select(true);
    j.figure->select(true);

    ScriptedGroupDialog dialog;
    setGroupPropertyDialog(&dialog);
    std::vector<int> recordedPositions;
    setJointSelectionRecordFactory([&](QxDocumentServices&, const std::vector<int>& positions) {
        recordedPositions = positions;
        return new QxUndoRecord;
    });

    // Cancel changes and records nothing.
    dialog.accept = false;
    QxCompoundUndoRecord cancelled;
    EXPECT_FALSE(QxJointFigure::showInformation({j.figure.get()}, cancelled, document));
    EXPECT_EQ(cancelled.getRecordCount(), 0u);
    EXPECT_EQ(dialog.shown.name, u"elbow");
    EXPECT_TRUE(dialog.shown.isJoint);

    dialog.accept = true;
    dialog.edit = [](QxGroupPropertyValues& v) {
        v.name = u"knee";
        v.limitsEnabled = 1;
        v.lowerLimits[0] = -0.5;
        v.upperLimits[0] = 0.75;
        // Locking the selection also deselects the joint and its member. Both were selected above,
        // so this edit is what calls for a selection record.
        v.selectionLock = true;
    };
    auto record = std::make_unique<QxCompoundUndoRecord>();
    ASSERT_TRUE(QxJointFigure::showInformation({j.figure.get()}, *record, document));
    EXPECT_EQ(j.node->name, u"knee");
    EXPECT_TRUE(j.node->limitsEnabled);
    EXPECT_TRUE(j.shape().limitsEnabled);
    EXPECT_DOUBLE_EQ(j.shape().upperLimits[0], 0.75);
    EXPECT_TRUE(j.node->selectionLocked);
    EXPECT_EQ(recordedPositions, (std::vector<int>{0, 1}));
    EXPECT_FALSE(member.isSelected());
    EXPECT_FALSE(j.figure->isSelected());
    // The attribute record and the selection record.
    EXPECT_EQ(record->getRecordCount(), 2u);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(j.node->name, u"elbow");
    EXPECT_FALSE(j.node->limitsEnabled);
    EXPECT_FALSE(j.shape().limitsEnabled);
    // Pi is the upper limit the rotate joint had before the edit to 0.75. The undo has to reach
    // the shape as well as the node.
    EXPECT_DOUBLE_EQ(j.shape().upperLimits[0], QxGroupNode::pi);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(j.node->name, u"knee");
    EXPECT_DOUBLE_EQ(j.shape().lowerLimits[0], -0.5);
    // The member is destroyed before the joint's node and before the document, so both must drop
    // their pointers to it first.
    j.node->removeMember(&member);
    document.figures.clear();
}

TEST_F(JointFigureTest, BoneChangesRecordTheBoneAncestors) {
    CoreTestDocument document;
    // The parent is a bone already and the child is not, so the edit below turns the child into a
    // bone under a bone.
    Joint parent = makeJointFigure(2, {}, true);
    Joint j = makeJointFigure(2, Qx3DPoint(1, 0, 0));
    parent.node->addChild(j.node.get());
    j.node->setParent(parent.node.get());
    ScriptedGroupDialog dialog;
    dialog.edit = [](QxGroupPropertyValues& v) {
        v.isBone = true;
        v.originWeight = 0.5f;
    };
    setGroupPropertyDialog(&dialog);
    QxCompoundUndoRecord record;
    ASSERT_TRUE(QxJointFigure::showInformation({j.figure.get()}, record, document));
    EXPECT_TRUE(j.node->isBone);
    EXPECT_TRUE(j.shape().isBone);
    EXPECT_FLOAT_EQ(j.shape().boneWeightOrigin, 0.5f);
    // Nothing is selected or locked here, so the second record is not a selection record: it comes
    // from the change of the bone state.
    EXPECT_EQ(record.getRecordCount(), 2u);

    // A figure whose shape lost its node has nothing to edit.
    std::unique_ptr<QxModelFigure> copy(j.figure->clone());
    QxCompoundUndoRecord none;
    // The dialog is still installed and would accept, so the refusal comes from the missing node
    // and not from a cancel.
    EXPECT_FALSE(
        QxJointFigure::showInformation({static_cast<QxJointFigure*>(copy.get())}, none, document));
}

} // namespace
