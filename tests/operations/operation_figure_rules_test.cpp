// The figure lists of the operation commands on a real document: bone
// figures left out, whole bone skeletons from a selected joint, control-point
// figures, the animated control-point walk, the reduction's triangles and
// the line extension's open and closed lines.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxOperationFigureRules.h"
#include "tests/operations/motion_test_support.h"

#include <map>

namespace {

// Fifteen digits, so twice this value falls short of a full turn by about 6e-15. The circle case
// below passes only if an arc that close to 2π counts as closed.
constexpr double figureRulesPi = 3.14159265358979;

// The helpers append to the document and mostly return positions in its figure list, because the
// rules under test take and return such indices. Group nodes come back as pointers, and the
// positions of their joint figures are looked up in `jointIndex`.
class OperationFigureRulesTest : public MotionFixture {
protected:
    // A joint node of kind 2 owned by the document, with its joint figure
    // when `withFigure`; its index in `jointIndex`.
    QxGroupNode* addJoint(bool bone, QxGroupNode* parent, bool withFigure = true) {
        auto* node = new QxGroupNode(u"関節", 2);
        node->isBone = bone;
        document->getGroupList().push_back(node);
        // The group list holds child nodes as well as roots, so the node is entered there first
        // and linked to its parent separately.
        if (parent != nullptr)
            parent->addChild(node);
        if (withFigure) {
            auto* figure = new QxJointFigure(*node);
            node->jointFigure = figure;
            document->addFigure(figure);
            // `lastIndex` names whatever figure was appended last, so it has to be read before
            // anything else is added.
            jointIndex[node] = lastIndex();
        }
        return node;
    }
    QxGroupNode* addPlainGroup() {
        auto* node = new QxGroupNode(u"グループ", 0);
        document->getGroupList().push_back(node);
        return node;
    }
    // A selected point bound to the node.
    int addBoundPoint(QxGroupNode& node, bool selected = true) {
        const int index = addPoint({0, 0, 0}, selected);
        // An EXPECT, not an ASSERT: a fatal assertion returns without a value and cannot stand in
        // a function that returns an int.
        EXPECT_TRUE(node.addMember(figureAt(index), false));
        return index;
    }
    int addPolyline(const std::vector<Qx3DPoint>& points, bool selected) {
        QxPointList list;
        list.setPoints(points);
        auto* figure = new QxPolylineFigure(list, nullptr);
        document->addFigure(figure);
        figure->select(selected);
        return lastIndex();
    }
    // Five control points zigzag from (0, 0) to (4, 0). The ends never meet, so what makes the
    // curve closed is the flag and its knots, not coinciding points.
    int addCurve(bool closed) {
        std::vector<Qx4DPoint> points;
        for (int k = 0; k < 5; ++k)
            points.emplace_back(k, k % 2, 0, 1);
        std::vector<double> knots;
        if (closed) {
            for (int k = 0; k < 9; ++k)
                knots.push_back(k);
        } else {
            // Degree 2 with five points needs 5 + 2 + 1 = 8 knots. Repeating the first and last
            // value three times makes the open curve start and end on its outer control points;
            // the closed form has nine evenly spaced knots instead.
            knots = {0, 0, 0, 1, 2, 3, 3, 3};
        }
        auto* figure = new QxNurbsCurveFigure(new QxNurbsCurve(knots, 2, points, closed), nullptr);
        document->addFigure(figure);
        figure->select(true);
        return lastIndex();
    }
    // Only the angle varies, in radians: 2π gives the circle and 1.0 an open arc.
    int addArc(double angle) {
        auto* figure = new QxArcFigure(
            QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), angle), nullptr);
        document->addFigure(figure);
        figure->select(true);
        return lastIndex();
    }
    QxModelFigure* figureAt(int index) const {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // The size is cast before 1 is subtracted, so an empty list gives -1 and not a huge unsigned
    // number.
    int lastIndex() const { return static_cast<int>(document->getFigureList().size()) - 1; }

    // Holds only joints made with a figure. Indexing it with another node would insert 0 and
    // silently name the first figure, so look up no joint added with `withFigure` false.
    std::map<const QxGroupNode*, int> jointIndex;
};

TEST_F(OperationFigureRulesTest, BoneFiguresAreLeftOutByTheNoBoneRules) {
    QxGroupNode* bone = addJoint(true, nullptr, false);
    QxGroupNode* joint = addJoint(false, nullptr, false);
    // The two nodes differ only in `isBone`, so a different answer for their points can come only
    // from that flag.
    const int onBone = addBoundPoint(*bone);
    const int onJoint = addBoundPoint(*joint);
    const int free = addPoint({1, 0, 0});
    EXPECT_TRUE(belongsToBone(*figureAt(onBone)));
    EXPECT_FALSE(belongsToBone(*figureAt(onJoint)));
    // The remaining indices keep the order in which they were passed.
    EXPECT_EQ(withoutBoneFigures(*document, {onBone, onJoint, free}),
              (std::vector<int>{onJoint, free}));
    EXPECT_TRUE(withoutBoneFigures(*document, {onBone}).empty());
    // Rule C takes the ordinary figures the same way.
    EXPECT_EQ(withBoneSkeletons(*document, {onBone, free}), (std::vector<int>{free}));
    EXPECT_TRUE(withBoneSkeletons(*document, {onBone}).empty());
}

// top (no bone) > b0 (bone) > b1 (bone) > { b2 (no bone, kind 2), plain }:
// a selected joint of the skeleton brings b0, b1 and b2, each once.
TEST_F(OperationFigureRulesTest, ASelectedJointBringsItsWholeSkeletonOnce) {
    QxGroupNode* top = addJoint(false, nullptr);
    QxGroupNode* b0 = addJoint(true, top);
    QxGroupNode* b1 = addJoint(true, b0);
    QxGroupNode* b2 = addJoint(false, b1);
    QxGroupNode* plain = addPlainGroup();
    b1->addChild(plain);
    const int ordinary = addPoint({3, 0, 0});
    const int bound = addBoundPoint(*b1);

    // `top` stays out because it is no bone and hangs below none. `b2` is no bone either, but its
    // parent is one, so it counts. `plain` has no joint figure and adds nothing.
    const std::vector<int> skeleton{jointIndex[b0], jointIndex[b1], jointIndex[b2]};
    EXPECT_EQ(withBoneSkeletons(*document, {jointIndex[b1]}), skeleton);
    // The leaf below a bone reaches the same skeleton; two joints of it bring
    // every joint figure once; ordinary figures come first.
    EXPECT_EQ(withBoneSkeletons(*document, {jointIndex[b2]}), skeleton);
    // With `top` at index 0, the skeleton is 1, 2, 3 and `ordinary` is 4. The expected result 4,
    // 1, 2, 3 is thus sorted neither by index nor by the order of the request, and `bound` at 5 is
    // missing because its node is a bone.
    std::vector<int> withOrdinary{ordinary};
    withOrdinary.insert(withOrdinary.end(), skeleton.begin(), skeleton.end());
    EXPECT_EQ(withBoneSkeletons(*document, {jointIndex[b0], jointIndex[b2], ordinary, bound}),
              withOrdinary);
    // A joint that is no bone and hangs below none is an ordinary figure.
    EXPECT_EQ(withBoneSkeletons(*document, {jointIndex[top]}), (std::vector<int>{jointIndex[top]}));
}

TEST_F(OperationFigureRulesTest, ControlPointRuleKeepsWholeFiguresAndPartsOfEditableKinds) {
    QxGroupNode* bone = addJoint(true, nullptr, false);
    const int whole = addPoint({0, 0, 0});
    const int mesh = addPartlySelectedMesh();
    const int unselectedPoint = addPoint({1, 0, 0}, false);
    const int polyline = addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, false);
    // The polyline itself was added unselected, so this one selected segment is its only reason to
    // be kept. `unselectedPoint` has no such part and drops out, and `onBone` drops out although
    // it is selected.
    static_cast<QxPolylineFigure*>(figureAt(polyline))->setSegmentSelected(0, true);
    const int onBone = addBoundPoint(*bone);
    EXPECT_EQ(controlPointFigures(*document, {whole, mesh, unselectedPoint, polyline, onBone}),
              (std::vector<int>{whole, mesh, polyline}));
    EXPECT_TRUE(isControlPointPartKind(kFigureSDivSurface));
    EXPECT_FALSE(isControlPointPartKind(kFigureArc));
    // The figures come back in the order asked for: `mesh` first, although `whole` stands earlier
    // in the document.
    EXPECT_EQ(figuresAt(*document, {mesh, whole}),
              (std::vector<QxModelFigure*>{figureAt(mesh), figureAt(whole)}));
}

TEST_F(OperationFigureRulesTest, TriangleMeshListPassesOverOtherKindsAndIndicesOffTheList) {
    const int point = addPoint({0, 0, 0});
    const int mesh = addPartlySelectedMesh();
    auto* meshFigure = static_cast<QxTriangleMeshFigure*>(figureAt(mesh));
    // -1 and `lastIndex() + 1` lie just outside the two ends of the list and are skipped. The
    // repeated `mesh` is not merged, so its figure appears twice.
    EXPECT_EQ(triangleMeshesAt(*document, {point, mesh, -1, lastIndex() + 1, mesh}),
              (std::vector<QxTriangleMeshFigure*>{meshFigure, meshFigure}));
    EXPECT_TRUE(triangleMeshesAt(*document, {point}).empty());
}

TEST_F(OperationFigureRulesTest, AnimatedWalkTakesSelectedFiguresOfNonBoneJoints) {
    QxGroupNode* joint = addJoint(false, nullptr);
    QxGroupNode* other = addJoint(false, nullptr, false);
    QxGroupNode* bone = addJoint(true, nullptr, false);
    QxGroupNode* plain = addPlainGroup();
    const int taken = addBoundPoint(*joint);
    // Each point from here on misses one condition: it is unselected, bound to a bone, bound to a
    // group that is no joint, or bound to nothing.
    addBoundPoint(*other, false);
    addBoundPoint(*bone);
    addBoundPoint(*plain);
    addPoint({4, 0, 0});
    figureAt(jointIndex[joint])->select(true);

    const QxAnimatedControlPointTargets targets = gatherAnimatedControlPointTargets(*document);
    EXPECT_EQ(targets.figures, (std::vector<int>{taken}));
    // The node of the unselected figure is met as well; the joint figure
    // itself does not count.
    EXPECT_EQ(targets.nodes, (std::vector<QxGroupNode*>{joint, other}));
}

TEST_F(OperationFigureRulesTest, ReductionTakesEveryTriangleOfAWholeMeshElseItsSelection) {
    const int mesh = addPartlySelectedMesh();
    auto& figure = *static_cast<QxTriangleMeshFigure*>(figureAt(mesh));
    QxReductionTriangleSet set = reductionTriangleSet(figure);
    // One flag per triangle: the mesh has two and only the second is selected, so `count` is 1,
    // the number of true flags.
    EXPECT_EQ(set.triangles, (std::vector<bool>{false, true}));
    EXPECT_EQ(set.count, 1);
    // Selecting the whole figure overrides the part selection, so the first triangle joins in too.
    figure.select(true);
    set = reductionTriangleSet(figure);
    EXPECT_EQ(set.triangles, (std::vector<bool>{true, true}));
    EXPECT_EQ(set.count, 2);
}

TEST_F(OperationFigureRulesTest, LineExtensionSeparatesOpenAndClosedLines) {
    QxGroupNode* bone = addJoint(true, nullptr, false);
    // The last point repeats the first, which makes this polyline closed: four points, three
    // segments.
    const int closedPolyline = addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, true);
    const int openCurve = addCurve(false);
    const int closedCurve = addCurve(true);
    const int segment = addSegment({0, 0, 0}, {0, 0, 1});
    const int circle = addArc(2 * figureRulesPi);
    const int arc = addArc(1.0);
    const int partly = addPolyline({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}, false);
    // One selected segment is not enough here, unlike in the control-point rule: the line must be
    // selected as a whole, so `partly` appears in neither list.
    static_cast<QxPolylineFigure*>(figureAt(partly))->setSegmentSelected(0, true);
    const int boneSegment = addSegment({0, 0, 0}, {1, 1, 1});
    // Fatal on failure, because an unbound segment would rightly land in the open list and make
    // the comparisons below misleading.
    ASSERT_TRUE(bone->addMember(figureAt(boneSegment), false));
    addPoint({9, 9, 9});

    const QxLineExtensionLists lists = splitLineExtensionTargets(*document);
    // Both lists keep document order. The bone's segment and the single point belong to neither.
    EXPECT_EQ(lists.open, (std::vector<int>{openCurve, segment, arc}));
    EXPECT_EQ(lists.closed, (std::vector<int>{closedPolyline, closedCurve, circle}));
}

} // namespace
