/*
 * Runs the knot commands on curves held by a CurveFakeEditor and checks the changed curve, the
 * history, the messages and the cleared selection. Most tests place a curve, set bits for the
 * knots to change and call runKnotOperation, which reads both from the editor. A few call the
 * curve functions directly on a converted QxNurbsCurve to look at the geometry alone. Curves are
 * addressed by item and then component, but knot selections by component and then item.
 */
#include "animation/QxAnimationKnotOperations.h"

#include "animation_curve_fake_editor.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A cubic with a plain knot at 0.25 and a crease at 0.5 (knot positions:
// 0 start, 1 at 0.25, 2-4 the crease, 5 end).
std::unique_ptr<QxBSplineCurve> knotOpsTestCurve() {
    // Eight points and degree 3 need twelve knots. The triple knot at 0.5 makes the curve pass
    // through the fifth point, (0.5, 1.0). The first coordinates are not spaced like the knots, so
    // a point's x generally differs from the parameter u.
    return curveFakeCubic({{0, 0}, {0.1, 0.4}, {0.2, 0.8}, {0.35, 0.6}, {0.5, 1.0}, {0.6, 0.2},
                           {0.8, 0.3}, {1.0, 0.0}},
                          {0, 0, 0, 0, 0.25, 0.5, 0.5, 0.5, 1, 1, 1, 1});
}

// Knots are compared with a tolerance of 1e-9, so a value that went through a conversion still
// counts. A knot that is absent gives 0.
int knotOpsMultiplicity(const QxBSplineCurve& curve, double t) {
    int count = 0;
    for (double k : curve.getKnotVector()) {
        count += std::fabs(k - t) < 1e-9 ? 1 : 0;
    }
    return count;
}

// Takes the item before the component and swaps them for knotSelection. Bits are added to those
// already set, and each must lie within the existing selection, as the index is not checked.
void knotOpsSelect(CurveFakeEditor& editor, int s, int c, std::initializer_list<int> bits) {
    for (int b : bits) {
        editor.knotSelection(c, s)[static_cast<std::size_t>(b)] = true;
    }
}

// Gives the height at curve parameter u, not at time x, so two curves are comparable this way only
// if their parameters match.
double knotOpsValueAt(const QxBSplineCurve& curve, double u) {
    Qx2DVector p;
    curve.getPosition2D(u, p);
    return p.y;
}

// The bits are knot positions to select; knot and multiplicity say how often that knot value must
// occur afterwards.
struct KnotOpsRow {
    QxKnotOperation operation;
    std::initializer_list<int> bits;
    double knot;
    int multiplicity;
    const char16_t* name;
};

TEST(AnimationKnotCommands, ChangeTheSelectedKnotsInOneEntry) {
    const KnotOpsRow rows[] = {
        // A rectangle-selected crease: gone, one knot left.
        {QxKnotOperation::deleteKnot, {2, 3, 4}, 0.5, 0, u"区切りの削除（アニメーション曲線）"},
        {QxKnotOperation::uncrease, {2, 3, 4}, 0.5, 1, u"折り目解除（アニメーション曲線）"},
        // The ends stay when selected with an inner knot.
        {QxKnotOperation::deleteKnot, {0, 1, 5}, 0.25, 0, u"区切りの削除（アニメーション曲線）"},
        // Plain and full knots: only the plain one changes.
        {QxKnotOperation::crease, {1, 2, 3, 4}, 0.25, 3, u"折り目（アニメーション曲線）"},
    };
    for (const KnotOpsRow& row : rows) {
        CurveFakeEditor editor;
        editor.addItem(QxCurveItemKind::joint, 1);
        editor.setCurve(0, 0, knotOpsTestCurve());
        // A copy is needed, because the operation changes the editor's curve and the old one is
        // compared with it later.
        const QxBSplineCurve before = *editor.curve(0, 0);
        knotOpsSelect(editor, 0, 0, row.bits);
        runKnotOperation(editor, row.operation);
        ASSERT_EQ(editor.history.size(), 1u);
        EXPECT_EQ(editor.historyName(0), row.name);
        const QxBSplineCurve& after = *editor.curve(0, 0);
        EXPECT_EQ(knotOpsMultiplicity(after, row.knot), row.multiplicity);
        // The fourfold end knots must survive every command, including the row that selects
        // positions 0 and 5 for deletion.
        EXPECT_EQ(knotOpsMultiplicity(after, 0.0), 4);
        EXPECT_EQ(knotOpsMultiplicity(after, 1.0), 4);
        // The old bits are dropped because the positions shift: deleting the knot at 0.25 would
        // make bit 1 mean the crease.
        EXPECT_TRUE(editor.knotSelection(0, 0).empty());
        EXPECT_EQ(editor.refreshes, 1);
        if (row.operation == QxKnotOperation::crease) {
            EXPECT_EQ(knotOpsMultiplicity(after, 0.5), 3);
            // Creasing repeats the knot at 0.25 without changing the shape. The samples lie before
            // it, between it and the crease, and behind the crease.
            for (double u : {0.1, 0.3, 0.45, 0.7}) {
                EXPECT_NEAR(knotOpsValueAt(after, u), knotOpsValueAt(before, u), 1e-9);
            }
        }
        // One undo brings the curve back.
        editor.history[0]->undo();
        EXPECT_EQ(editor.curve(0, 0)->getKnotVector(), before.getKnotVector());
    }
}

TEST(AnimationKnotCommands, NothingSelectedShowsTheCommandsOwnText) {
    const std::pair<QxKnotOperation, const char16_t*> rows[] = {
        {QxKnotOperation::deleteKnot,
         u"この操作は、アニメーション曲線の区切りを選択してから行って下さい。"},
        {QxKnotOperation::crease,
         u"この操作は、アニメーション曲線の区切りを選択してから行って下さい。"},
        {QxKnotOperation::uncrease,
         u"この操作は、アニメーション曲線の折り目を選択してから行って下さい。"},
        {QxKnotOperation::flatten,
         u"この操作は、間を平らにする２つのアニメーション曲線の区切りを選択してから行って下さい。"},
        {QxKnotOperation::smooth,
         u"この操作は、両隣の頂点を滑らかにするアニメーション曲線の折り目を選択してから行って下さい。"},
    };
    for (const auto& [operation, text] : rows) {
        CurveFakeEditor editor;
        editor.addItem(QxCurveItemKind::joint, 1);
        editor.setCurve(0, 0, knotOpsTestCurve());
        // A bit beyond the curve's knots counts as nothing.
        editor.knotSelection(0, 0).resize(40, false);
        editor.knotSelection(0, 0)[39] = true;
        runKnotOperation(editor, operation);
        ASSERT_EQ(editor.messages.size(), 1u);
        EXPECT_EQ(editor.messages[0], text);
        EXPECT_TRUE(editor.history.empty());
    }
}

TEST(AnimationKnotCommands, FlattenPerComponent) {
    CurveFakeEditor editor;
    editor.addItem(QxCurveItemKind::joint, 2, 4);
    editor.setCurve(0, 0, knotOpsTestCurve());
    editor.setCurve(0, 1, knotOpsTestCurve());
    // Component 0: straight between 0.25 and 0.5; component 1: 0.25 only.
    knotOpsSelect(editor, 0, 0, {1, 2});
    knotOpsSelect(editor, 0, 1, {1});
    Qx2DVector p25;
    Qx2DVector p50;
    // The two end points are read before the command runs, since they define the line that the new
    // curve is measured against.
    editor.curve(0, 0)->getPosition2D(0.25, p25);
    editor.curve(0, 0)->getPosition2D(0.5, p50);
    runKnotOperation(editor, QxKnotOperation::flatten);
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.historyName(0), u"平らにする（アニメーション曲線）");
    const QxBSplineCurve& flat = *editor.curve(0, 0);
    for (double f : {0.2, 0.5, 0.8}) {
        Qx2DVector p;
        flat.getPosition2D(0.25 + 0.25 * f, p);
        // The line is checked at the point's own x and not at u, as the flattened piece has to be
        // straight in the graph of value over time.
        EXPECT_NEAR(p.y, p25.y + (p50.y - p25.y) * (p.x - p25.x) / (p50.x - p25.x), 1e-9);
    }
    const QxBSplineCurve& creased = *editor.curve(0, 1);
    // With a single knot there is nothing to flatten between, so it just becomes a crease: its
    // multiplicity goes from 1 to 3 and the values stay.
    EXPECT_EQ(knotOpsMultiplicity(creased, 0.25), 3);
    EXPECT_NEAR(knotOpsValueAt(creased, 0.3), knotOpsValueAt(*knotOpsTestCurve(), 0.3), 1e-9);
}

TEST(AnimationKnotCommands, FlattenStartToEndIsOneLine) {
    QxNurbsCurve curve = animationCurveToNurbs(*knotOpsTestCurve());
    const double ends[] = {0.0, 1.0};
    flattenCurveBetweenKnots(curve, ends);
    Qx3DPoint first;
    Qx3DPoint last;
    curve.getControlPoint3D(0, first);
    curve.getControlPoint3D(static_cast<unsigned>(curve.getControlPointCount() - 1), last);
    // If every control point lies on the line from first to last, so does the whole curve. The
    // crease at 0.5 gets no exception, although it was not named in ends.
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx3DPoint p;
        curve.getControlPoint3D(i, p);
        EXPECT_NEAR(p.y, first.y + (last.y - first.y) * (p.x - first.x) / (last.x - first.x),
                    1e-9);
    }
}

TEST(AnimationKnotCommands, SmoothAlignsACreaseOnce) {
    CurveFakeEditor editor;
    editor.addItem(QxCurveItemKind::joint, 1);
    editor.setCurve(0, 0, knotOpsTestCurve());
    knotOpsSelect(editor, 0, 0, {1, 2, 3, 4});  // a plain knot and the crease
    runKnotOperation(editor, QxKnotOperation::smooth);
    ASSERT_EQ(editor.history.size(), 1u);
    const QxBSplineCurve& smooth = *editor.curve(0, 0);
    // Smoothing moves control points and leaves the knots alone, so the crease keeps its triple
    // knot and the plain one its single knot.
    EXPECT_EQ(smooth.getKnotVector(), knotOpsTestCurve()->getKnotVector());
    Qx2DVector a;
    Qx2DVector c;
    Qx2DVector b;
    smooth.getControlPoint2D(3, a);
    smooth.getControlPoint2D(4, c);
    smooth.getControlPoint2D(5, b);
    // Times kept, the neighbours on one line through the crease point.
    EXPECT_DOUBLE_EQ(a.x, 0.35);
    EXPECT_DOUBLE_EQ(b.x, 0.6);
    EXPECT_DOUBLE_EQ(c.y, 1.0);
    EXPECT_NEAR((c.y - a.y) / (c.x - a.x), (b.y - c.y) / (b.x - c.x), 1e-9);
    // The common slope is that of the line between the old neighbours, (0.2 - 0.6) / (0.6 - 0.35)
    // = -1.6. Through the fixed point (0.5, 1.0) this puts the neighbours at heights 1.24 and
    // 0.84.
    EXPECT_NEAR((b.y - a.y) / (b.x - a.x), (0.2 - 0.6) / (0.6 - 0.35), 1e-9);
}

TEST(AnimationKnotCommands, SmoothLeavesDegenerateCreases) {
    // Neighbour on the crease point, and neighbours at one time.
    const std::vector<std::vector<Qx2DVector>> polygons = {
        {{0, 0}, {0.2, 0.5}, {0.5, 1.0}, {0.5, 1.0}, {0.7, 0.2}, {0.9, 0.1}, {1, 0}},
        {{0, 0}, {0.2, 0.5}, {0.5, 0.5}, {0.5, 1.0}, {0.5, 0.2}, {0.9, 0.1}, {1, 0}},
    };
    // In the first polygon the third point coincides with the crease point; in the second both
    // neighbours have x 0.5, so their slope would divide by zero. Both must come back exactly
    // equal, hence the comparison without tolerance.
    for (const auto& points : polygons) {
        const auto source = curveFakeCubic(points, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1});
        QxNurbsCurve curve = animationCurveToNurbs(*source);
        const double crease[] = {0.5, 0.5, 0.5};
        smoothCurveCreases(curve, crease);
        const QxBSplineCurve after = nurbsToAnimationCurve(curve);
        for (unsigned i = 0; i < source->getControlPointCount(); ++i) {
            Qx2DVector p;
            Qx2DVector q;
            after.getControlPoint2D(i, p);
            source->getControlPoint2D(i, q);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
        }
    }
}

TEST(AnimationKnotCommands, UnaffectedItemsAndComponentsAreCopied) {
    CurveFakeEditor editor;
    editor.addItem(QxCurveItemKind::colourParameter, 3);
    editor.setCurve(0, 0, knotOpsTestCurve());
    // Component 1 is left without a curve on purpose, to show that an empty component stays empty
    // when its item is changed.
    editor.setCurve(0, 2, knotOpsTestCurve());
    editor.addItem(QxCurveItemKind::scalarParameter, 1);
    editor.setCurve(1, 0, knotOpsTestCurve());
    knotOpsSelect(editor, 0, 2, {1});
    runKnotOperation(editor, QxKnotOperation::deleteKnot);
    ASSERT_EQ(editor.history.size(), 1u);
    EXPECT_EQ(editor.curve(0, 0)->getKnotVector(), knotOpsTestCurve()->getKnotVector());
    EXPECT_EQ(editor.curve(0, 1), nullptr);
    EXPECT_EQ(knotOpsMultiplicity(*editor.curve(0, 2), 0.25), 0);
    // The unselected item keeps its selection bits and its curve object.
    EXPECT_FALSE(editor.knotSelection(0, 1).empty());
    auto* compound = dynamic_cast<QxCompoundUndoRecord*>(editor.history[0].get());
    ASSERT_NE(compound, nullptr);
    // One record for two items: the item without selected knots adds nothing to the undo entry.
    EXPECT_EQ(compound->getRecordCount(), 1u);
}

}  // namespace
