// Two open curves joined at their selected end points: shared ends become one
// control point, separate ones a tangent bridge; the command scans the figure
// list in order and replaces the first two curves with one entry.

#include "nurbs/QxCurveJoin.h"
#include "commands/nurbs/QxJoinCurvesCommand.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/commands/nurbs/curve_command_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The curve is handed out as a raw owning pointer, so a caller must wrap it in a unique_ptr or
// pass it on at once. Two points of degree 1 on the knots 0, 0, 1, 1 give a parameter range of 0
// to 1.
QxNurbsCurve* joinLine(const Qx3DPoint& a, const Qx3DPoint& b) {
    return new QxNurbsCurve({0, 0, 1, 1}, 1, curve_test::weighted({a, b}), false);
}

Qx3DPoint joinControlPoint(const QxNurbsCurve& curve, std::size_t i) {
    Qx3DPoint p;
    // The call's result is not looked at, so the index has to exist; the callers pass fixed
    // indices and check the point count first where it matters.
    curve.getControlPoint3D(unsigned(i), p);
    return p;
}

// Evaluates the curve at a limit of its own parameter range instead of reading a control point, so
// it needs no knowledge of where the joined knots start or stop.
Qx3DPoint joinEndPoint(const QxNurbsCurve& curve, bool atEnd) {
    double t0 = 0, t1 = 0;
    curve.getParameterRange(t0, t1);
    Qx3DPoint p;
    curve.getPosition3D(atEnd ? t1 : t0, p);
    return p;
}

TEST(CurveJoin, SeparateEndsGetABridgeAlongTheirEndLegs) {
    // Degree 1 along x, the chosen ends (2,0,0) and (4,0,0) two apart.
    const std::unique_ptr<QxNurbsCurve> a(joinLine({0, 0, 0}, {2, 0, 0}));
    const std::unique_ptr<QxNurbsCurve> b(joinLine({4, 0, 0}, {6, 0, 0}));
    const std::unique_ptr<QxNurbsCurve> joined = joinCurveEnds(*a, true, *b, false);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->getDegree(), 3);
    EXPECT_FALSE(joined->isClosed());
    // Each raised line has 4 points; the bridge adds T1 and T2.
    ASSERT_EQ(joined->getControlPointCount(), 10u);
    // Index 3 is the end of the first line and index 6 the start of the second. Each handle is
    // half the gap long, here 1, so T1 = 2 + 1 and T2 = 4 - 1 fall on the same point (3,0,0) and
    // still count as two control points.
    document_test::expectPoint(joinControlPoint(*joined, 3), 2, 0, 0);
    document_test::expectPoint(joinControlPoint(*joined, 4), 3, 0, 0);
    document_test::expectPoint(joinControlPoint(*joined, 5), 3, 0, 0);
    document_test::expectPoint(joinControlPoint(*joined, 6), 4, 0, 0);
    document_test::expectPoint(joinEndPoint(*joined, false), 0, 0, 0);
    document_test::expectPoint(joinEndPoint(*joined, true), 6, 0, 0);
}

// The legs are 2 long while the handles come out 1 long: a leg gives the handle its direction and
// the gap between the ends gives its length.
TEST(CurveJoin, TheBridgeHandlesLeaveEachEndAlongItsLastLeg) {
    // Legs at right angles: (0,0)-(0,2) ends going up, (3,2)-(3,0) starts going
    // down from (3,2)... chosen: the first's end (0,2) and the second's start.
    const std::unique_ptr<QxNurbsCurve> a(joinLine({0, 0, 0}, {0, 2, 0}));
    const std::unique_ptr<QxNurbsCurve> b(joinLine({2, 2, 0}, {4, 2, 0}));
    const std::unique_ptr<QxNurbsCurve> joined = joinCurveEnds(*a, true, *b, false);
    ASSERT_NE(joined, nullptr);
    // h = |(2,2) - (0,2)| / 2 = 1: T1 continues up from (0,2), T2 goes back
    // from (2,2) away from (4,2)'s side.
    document_test::expectPoint(joinControlPoint(*joined, 4), 0, 3, 0);
    document_test::expectPoint(joinControlPoint(*joined, 5), 1, 2, 0);
    // Knots: the bridge span has parameter length 1.
    const std::vector<double>& u = joined->getKnotVector();
    // Ten cubic control points need 10 + 3 + 1 = 14 knots: four at the start, three at each end of
    // the bridge and four at the end. The bridge span therefore lies between index 6, the last
    // knot of the first joint, and index 7, the first knot of the second.
    ASSERT_EQ(u.size(), 14u);
    EXPECT_NEAR(u[7] - u[6], 1.0, 1e-12);
}

TEST(CurveJoin, CoincidentEndsShareOneControlPoint) {
    const std::unique_ptr<QxNurbsCurve> a(curve_test::openCubic(2));
    // b is a moved so that it starts where a ends.
    const Qx3DPoint shift = joinControlPoint(*a, 4) - joinControlPoint(*a, 0);
    // The shift is added to the stored coordinates, which are already multiplied by the weight, so
    // this is a pure translation for points of weight 1.
    std::vector<Qx4DPoint> moved = a->getControlPoints();
    for (Qx4DPoint& p : moved) {
        p.x += shift.x;
        p.y += shift.y;
        p.z += shift.z;
    }
    // The copy keeps the knots of the first curve, so both curves start out on the same parameter
    // range and the join has to move the second one behind the first.
    const QxNurbsCurve b(a->getKnotVector(), 3, moved, false);
    const std::unique_ptr<QxNurbsCurve> joined = joinCurveEnds(*a, true, b, false);
    ASSERT_NE(joined, nullptr);
    // Five points from each curve with one shared give 5 + 5 - 1 = 9; a bridge would have added
    // points instead.
    EXPECT_EQ(joined->getControlPointCount(), 9u);
    // A knot repeated as often as the degree makes a cubic pass through its control point there.
    // That is why the position at 2.0 can be compared with the shared control point itself.
    EXPECT_EQ(joined->getKnotMultiplicity(2.0), 3) << "the joint keeps a full knot";
    Qx3DPoint at;
    joined->getPosition3D(2.0, at);
    const Qx3DPoint shared = joinControlPoint(*a, 4);
    document_test::expectPoint(at, shared.x, shared.y, shared.z, 1e-12);
}

// Joining start to start needs one curve turned round. The result runs along the second curve
// backwards from 5 to 2, over the bridge to 0, then along the first curve forwards to -2, and its
// knots still begin at exactly 0.
TEST(CurveJoin, BothStartsRunFromTheSecondsEndToTheFirstsEnd) {
    const std::unique_ptr<QxNurbsCurve> a(joinLine({0, 0, 0}, {-2, 0, 0}));
    const std::unique_ptr<QxNurbsCurve> b(joinLine({2, 0, 0}, {5, 0, 0}));
    const std::unique_ptr<QxNurbsCurve> joined = joinCurveEnds(*a, false, *b, false);
    ASSERT_NE(joined, nullptr);
    document_test::expectPoint(joinEndPoint(*joined, false), 5, 0, 0);
    document_test::expectPoint(joinEndPoint(*joined, true), -2, 0, 0);
    EXPECT_EQ(joined->getKnotVector().front(), 0.0);
}

class JoinCurvesCommandTest : public CurveCommandFixture {
protected:
    // The new curve goes straight to the fixture and is not deleted here; the returned figure is
    // what the tests select and compare.
    QxNurbsCurveFigure* addLineCurve(const Qx3DPoint& a, const Qx3DPoint& b) {
        return addCurve(joinLine(a, b));
    }
    // The first and last parts stand for the two ends of the curve. ASSERT_TRUE leaves just this
    // helper, so after a failed selection the calling test is marked as failed but runs on.
    static void selectEnd(QxNurbsCurveFigure* figure, bool atEnd) {
        ASSERT_TRUE(figure->selectPart(atEnd ? figure->getPartCount() - 1 : 0, true));
    }
};

// All three curves have a selected end, so the list order decides which two are joined. The result
// goes to the back of the list, behind the untouched third curve. It takes the larger draw
// precision, 9 of 4 and 9, the radius set on the first curve, and the group and material that both
// share.
TEST_F(JoinCurvesCommandTest, TheFirstTwoCurvesAreReplacedByTheJoinedOne) {
    auto* group = new QxGroupNode(u"組", 0);
    document->getGroupList().push_back(group);
    QxNurbsCurveFigure* first = addLineCurve({0, 0, 0}, {1, 0, 0});
    QxNurbsCurveFigure* second = addLineCurve({2, 0, 0}, {3, 0, 0});
    QxNurbsCurveFigure* third = addLineCurve({5, 0, 0}, {6, 0, 0});
    first->drawPrecision = 4;
    second->drawPrecision = 9;
    first->radius = 0.5f;
    for (QxNurbsCurveFigure* f : {first, second})
        group->addMember(f, false);
    selectEnd(first, true);
    selectEnd(second, false);
    selectEnd(third, false);

    onJoinCurves(*document);
    ASSERT_EQ(figureCount(), 2u);
    EXPECT_EQ(figureAt(0), third) << "the third curve stays";
    auto* joined = dynamic_cast<QxNurbsCurveFigure*>(figureAt(1));
    ASSERT_NE(joined, nullptr);
    EXPECT_FALSE(joined->isSelected());
    EXPECT_EQ(joined->drawPrecision, 9);
    EXPECT_FLOAT_EQ(joined->radius, 0.5f);
    EXPECT_EQ(joined->getGroup(), group);
    EXPECT_EQ(joined->getMaterial(), material());
    document_test::expectPoint(joinEndPoint(*joined->getCurve(), true), 3, 0, 0);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 曲線の連結");

    // One undo step has to bring back the very same figure objects at their old places 0 and 1,
    // since the test compares pointers and not shapes.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(figureCount(), 3u);
    EXPECT_EQ(figureAt(0), first);
    EXPECT_EQ(figureAt(1), second);
}

// Shared properties survive a join only when both curves agree. One curve is in a group and the
// other in none, so the result has no group; the materials differ, so it gets the first one of the
// document's list.
TEST_F(JoinCurvesCommandTest, CurvesOfDifferentGroupsAndMaterialsGiveNeither) {
    auto* group = new QxGroupNode(u"組", 0);
    document->getGroupList().push_back(group);
    QxNurbsCurveFigure* first = addLineCurve({0, 0, 0}, {1, 0, 0});
    QxNurbsCurveFigure* second = addLineCurve({2, 0, 0}, {3, 0, 0});
    group->addMember(first, false);
    auto* other = new QxMaterial(u"他");
    document->getMaterialList().push_back(other);
    second->setMaterial(other);
    selectEnd(first, true);
    selectEnd(second, false);
    onJoinCurves(*document);
    ASSERT_EQ(figureCount(), 1u);
    EXPECT_EQ(figureAt(0)->getGroup(), nullptr);
    EXPECT_EQ(figureAt(0)->getMaterial(), document->getMaterialList().front());
}

TEST_F(JoinCurvesCommandTest, BothEndsOfOneCurveAreRefused) {
    QxNurbsCurveFigure* only = addLineCurve({0, 0, 0}, {1, 0, 0});
    // This curve is selected as a whole, which does not count as choosing an end point. The two
    // chosen ends thus belong to a single curve, and the command stops with one message, the list
    // and the history unchanged.
    addLineCurve({2, 0, 0}, {3, 0, 0})->select(true);
    selectEnd(only, false);
    selectEnd(only, true);
    onJoinCurves(*document);
    EXPECT_EQ(figureCount(), 2u);
    EXPECT_EQ(historyCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"この操作は、開いた2つの曲線の端点を部分選択してから行ってください。");
}

// The bone's curve is passed over, which leaves one usable end. The message then gives the bone as
// the reason in place of the general request to select two end points.
TEST_F(JoinCurvesCommandTest, ABoneCurveIsSkippedAndNamedWhenTooFewRemain) {
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxNurbsCurveFigure* boneCurve = addLineCurve({0, 0, 0}, {1, 0, 0});
    bone->addMember(boneCurve, false);
    QxNurbsCurveFigure* free = addLineCurve({2, 0, 0}, {3, 0, 0});
    selectEnd(boneCurve, true);
    selectEnd(free, false);
    onJoinCurves(*document);
    EXPECT_EQ(figureCount(), 2u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"ボーンに属している図形の頂点は編集できません。");
}

} // namespace
