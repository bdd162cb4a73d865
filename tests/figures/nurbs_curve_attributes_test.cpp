/*
 * Follows the editing of curve attributes from the values gathered over several figures, through a
 * dialog, to the changed curves and their undo records. A scripted dialog plays the user, and a
 * curve subclass checks the view manager's lock depth each time its material is set. Changes of
 * degree and closure are also tested directly, some by comparing sampled positions, because a
 * curve can keep its shape while its knots and control points change. Tests copy the curve before
 * an edit, since the figure's own curve is altered by it.
 */
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveAttributes.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/nurbs_curve_test_shapes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The dialog stand-in: edits the values with a script, then OK or cancel.
class ScriptedCurveDialog : public QxNurbsCurveAttributeDialog {
public:
    bool run(QxNurbsCurveAttributeValues& values) override {
        shown = values;
        ++runs;
        // The script may be left unset, and calling an empty std::function throws. It also runs
        // when ok is false, so the caller has to discard the edited values on cancel.
        if (script)
            script(values);
        return ok;
    }
    std::function<void(QxNurbsCurveAttributeValues&)> script;
    bool ok = true;
    int runs = 0;
    QxNurbsCurveAttributeValues shown;
};

// A curve figure that notes whether the drawing lock was held whenever its
// material or selection changed.
class LockCheckedCurve : public QxNurbsCurveFigure {
public:
    // Keeps a reference to the view manager, which therefore has to be declared before the curve
    // and outlive it.
    LockCheckedCurve(QxNurbsCurve* curve, const CoreTestViewManager& manager)
        : QxNurbsCurveFigure(curve, nullptr), views(manager) {}
    QxMaterial* setMaterial(QxMaterial* m) override {
        // A lock depth of zero means no lock is held, and the change is counted as unlocked. The
        // depth is read before the base class makes the change.
        unlockedChanges += views.lockDepth > 0 ? 0 : 1;
        ++changes;
        return QxNurbsCurveFigure::setMaterial(m);
    }
    const CoreTestViewManager& views;
    int changes = 0;
    int unlockedChanges = 0;
};

void expectSameShape(const QxNurbsCurve& a, const QxNurbsCurve& b) {
    // Sample i is compared with sample i, so the two curves must also run in the same direction
    // and at the same pace, not merely cover the same path.
    const auto pa = sampleCurve(a, 40);
    const auto pb = sampleCurve(b, 40);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i)
        EXPECT_TRUE(pa[i].equals(pb[i], 1e-9)) << i;
}

bool editOne(QxNurbsCurveFigure& figure, ScriptedCurveDialog& dialog,
             QxCompoundUndoRecord& record) {
    // The null view manager means that no drawing lock is involved in edits made through this
    // helper.
    return QxNurbsCurveFigure::editAttributes(record, {&figure}, nullptr, dialog);
}

} // namespace

TEST(NurbsCurveAttributes, InformationText) {
    auto one = sixPointCubic();
    EXPECT_EQ(getNurbsCurveInformationText({one.get()}), u"開いた曲線\r\n次数:3\r\n制御点数：6");
    auto two = sixPointCubic();
    auto three = sixPointCubic();
    // With more than one curve the text gives only their number. Degree and point count appear for
    // a single curve, even though these three happen to agree.
    EXPECT_EQ(getNurbsCurveInformationText({one.get(), two.get(), three.get()}), u"3本の曲線\r\n");
    QxNurbsCurveFigure closed(closedCircleCubic(5), nullptr);
    EXPECT_EQ(getNurbsCurveInformationText({&closed}), u"閉じた曲線\r\n次数:3\r\n制御点数：5");
}

TEST(NurbsCurveAttributes, InitialValuesAndMixedFlags) {
    QxMaterial red;
    auto a = sixPointCubic();
    QxNurbsCurveFigure b(makeTestCurve({0, 0, 0, 1, 2, 2, 2}, 2, wavePoints(4)), &red);
    a->radius = 0.5f;
    b.radius = 0.5f;
    b.drawPrecision = 7;
    // The first figure supplies the values shown: degree 3 and precision 10 come from a. A field
    // is marked mixed as soon as b differs, as with degree 2, precision 7 and the red material;
    // the equal radii are not.
    const QxNurbsCurveAttributeValues v = getNurbsCurveAttributeValues({a.get(), &b});
    EXPECT_EQ(v.degree, 3);
    EXPECT_EQ(v.drawPrecision, 10);
    EXPECT_EQ(v.radius, 0.5f);
    EXPECT_TRUE(v.degreeMixed);
    EXPECT_TRUE(v.drawPrecisionMixed);
    EXPECT_TRUE(v.materialMixed);
    EXPECT_FALSE(v.closedMixed);
    EXPECT_FALSE(v.radiusMixed);
    EXPECT_FALSE(v.displayMixed);
    EXPECT_EQ(v.information, u"2本の曲線\r\n");
}

TEST(NurbsCurveAttributes, TickingClosedOnCoincidentEndsKeepsTheShape) {
    std::vector<Qx3DPoint> pts = wavePoints(7);
    // Makes the ends meet exactly. Closing then drops the doubled end point, so 7 control points
    // become 6 while the shape stays the same.
    pts.back() = pts.front();
    QxNurbsCurveFigure figure(makeTestCurve({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, 3, pts), nullptr);
    const QxNurbsCurve before(*figure.getCurve());
    ASSERT_TRUE(changeNurbsCurveDegreeAndClosure(figure, 3, true));
    const QxNurbsCurve& after = *figure.getCurve();
    EXPECT_TRUE(after.isClosed());
    EXPECT_EQ(after.getControlPointCount(), 6u);
    EXPECT_EQ(after.getKnotVector().front(), 0.0);
    expectSameShape(before, after);
}

TEST(NurbsCurveAttributes, TickingClosedOnSeparateEndsRebuildsUniformly) {
    auto figure = sixPointCubic();
    const auto points = figure->getCurve()->getControlPoints();
    ASSERT_TRUE(changeNurbsCurveDegreeAndClosure(*figure, 3, true));
    const QxNurbsCurve& c = *figure->getCurve();
    EXPECT_TRUE(c.isClosed());
    EXPECT_EQ(c.getControlPoints(), points);
    // Six points plus two times the degree plus one gives 13 knots, evenly spaced at k/13. The
    // control points are kept, so with separate ends it is the shape that changes.
    const int m = 6 + 2 * 3 + 1;
    ASSERT_EQ(c.getKnotCount(), static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        EXPECT_DOUBLE_EQ(c.getKnotVector()[k], static_cast<double>(k) / m);
}

TEST(NurbsCurveAttributes, DegreeChanges) {
    QxNurbsCurveFigure quadratic(makeTestCurve({0, 0, 0, 1, 2, 2, 2}, 2, wavePoints(4)), nullptr);
    const QxNurbsCurve before(*quadratic.getCurve());
    // Raising the degree keeps the shape, which is why it is compared. Lowering it, as done next,
    // keeps the number of control points and rebuilds the knots instead.
    ASSERT_TRUE(changeNurbsCurveDegreeAndClosure(quadratic, 3, false));
    EXPECT_EQ(quadratic.getCurve()->getDegree(), 3);
    expectSameShape(before, *quadratic.getCurve());

    auto cubic = sixPointCubic();
    ASSERT_TRUE(changeNurbsCurveDegreeAndClosure(*cubic, 2, false));
    const QxNurbsCurve& c = *cubic->getCurve();
    EXPECT_EQ(c.getDegree(), 2);
    EXPECT_EQ(c.getControlPointCount(), 6u);
    // Six points of degree 2 need 6 + 2 + 1 = 9 knots: three at each end and three evenly spaced
    // between, hence steps of 0.25.
    EXPECT_EQ(c.getKnotVector(), (std::vector<double>{0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}));

    // A degree of n or more is limited to n - 1.
    QxNurbsCurveFigure four(makeTestCurve({0, 0, 0, 1, 2, 2, 2}, 2, wavePoints(4)), nullptr);
    ASSERT_TRUE(changeNurbsCurveDegreeAndClosure(four, 9, true));
    EXPECT_EQ(four.getCurve()->getDegree(), 3);
}

TEST(NurbsCurveAttributes, OnlyPrecisionChangedLeavesMixedDegrees) {
    auto a = sixPointCubic();
    QxNurbsCurveFigure b(makeTestCurve({0, 0, 0, 1, 2, 2, 2}, 2, wavePoints(4)), nullptr);
    const QxNurbsCurve beforeA(*a->getCurve());
    const QxNurbsCurve beforeB(*b.getCurve());
    ScriptedCurveDialog dialog;
    dialog.script = [](QxNurbsCurveAttributeValues& v) {
        v.drawPrecision = 5;
        // Clearing the mixed flag is how the dialog says that a value applies to all curves. The
        // degree stays flagged, so the 3 taken from a is not forced on b, which keeps degree 2.
        v.drawPrecisionMixed = false;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(QxNurbsCurveFigure::editAttributes(record, {a.get(), &b}, nullptr, dialog));
    EXPECT_EQ(a->drawPrecision, 5);
    EXPECT_EQ(b.drawPrecision, 5);
    EXPECT_EQ(a->getCurve()->getKnotVector(), beforeA.getKnotVector());
    EXPECT_EQ(b.getCurve()->getKnotVector(), beforeB.getKnotVector());
    EXPECT_EQ(b.getCurve()->getDegree(), 2);
    EXPECT_FALSE(b.getCurve()->isClosed());
    // b has two knot spans with 5 steps each, plus the final point: 11 points of three
    // coordinates, or 33 numbers.
    EXPECT_EQ(b.drawPoints.size(), (2u * 5 + 1) * 3);
}

TEST(NurbsCurveAttributes, ChangesOnlyUnderTheLockOneRecordPerCurve) {
    CoreTestViewManager views;
    QxMaterial blue;
    LockCheckedCurve a(makeTestCurve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3, wavePoints(6)), views);
    LockCheckedCurve b(makeTestCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, wavePoints(4)), views);
    ScriptedCurveDialog dialog;
    // Starts at a depth that cannot occur, so the check for 0 below also proves that the script
    // ran.
    int depthWhileShown = -1;
    dialog.script = [&](QxNurbsCurveAttributeValues& v) {
        depthWhileShown = views.lockDepth;
        v.material = &blue;
        v.materialMixed = false;
        v.showControlPolygon = 1;
        v.radius = 0.3f;
    };

    // Cancel: nothing changes and nothing is recorded.
    dialog.ok = false;
    QxCompoundUndoRecord cancelled;
    EXPECT_FALSE(QxNurbsCurveFigure::editAttributes(cancelled, {&a, &b}, &views, dialog));
    EXPECT_EQ(cancelled.getRecordCount(), 0u);
    EXPECT_EQ(a.changes + b.changes, 0);
    EXPECT_FALSE(a.showControlPolygon);
    EXPECT_EQ(a.radius, 0.0f);

    dialog.ok = true;
    QxCompoundUndoRecord record;
    ASSERT_TRUE(QxNurbsCurveFigure::editAttributes(record, {&a, &b}, &views, dialog));
    // The lock must not be held while the dialog is open; it is taken only for the changes and is
    // released again by the time the call returns.
    EXPECT_EQ(depthWhileShown, 0);
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_EQ(record.getRecordCount(), 2u);
    EXPECT_NE(dynamic_cast<QxNurbsCurveUndoRecord*>(record.getRecord(0)), nullptr);
    EXPECT_EQ(a.getMaterial(), &blue);
    EXPECT_EQ(b.getMaterial(), &blue);
    // Read together with the material checks above: both materials did change, and neither change
    // happened without the lock.
    EXPECT_EQ(a.unlockedChanges + b.unlockedChanges, 0);
    EXPECT_TRUE(b.showControlPolygon);
    EXPECT_EQ(b.radius, 0.3f);

    // Without an installed dialog the routine cancels.
    setNurbsCurveAttributeDialog(nullptr);
    QxCompoundUndoRecord none;
    EXPECT_FALSE(QxNurbsCurveFigure::editAttributes(none, {&a}, &views));
}

TEST(NurbsCurveUndoRecord, UndoAndRedoOfAnAttributeChange) {
    QxMaterial first;
    QxMaterial second;
    auto figure = sixPointCubic();
    figure->setMaterial(&first);
    figure->hasCentre = true;
    figure->centre = Qx3DPoint(1, 2, 3);
    // Gives undo a selection to restore, as the change of degree and closure empties
    // partSelection.
    figure->selectPart(2, true);
    const QxNurbsCurve before(*figure->getCurve());
    const std::vector<bool> selectionBefore = figure->partSelection;

    ScriptedCurveDialog dialog;
    dialog.script = [&](QxNurbsCurveAttributeValues& v) {
        v.material = &second;
        v.degree = 2;
        v.closed = 1;
        v.drawPrecision = 4;
        v.showControlPolygon = 1;
        v.showCurve = 0;
        v.radius = 0.2f;
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editOne(*figure, dialog, record));
    // A copy, because undo writes the old state back into the figure's curve and redo is later
    // compared with this one.
    const QxNurbsCurve after(*figure->getCurve());
    EXPECT_EQ(after.getDegree(), 2);
    EXPECT_TRUE(after.isClosed());
    EXPECT_TRUE(figure->partSelection.empty());
    std::u16string name;
    record.getRecord(0)->getName(name);
    EXPECT_EQ(name, u"曲線の属性の変更");

    const QxNurbsCurve* shapeObject = figure->getCurve();
    ASSERT_TRUE(record.undo());
    // Undo restores the contents of the existing curve object and does not put a new one in its
    // place, so pointers to it stay valid.
    EXPECT_EQ(figure->getCurve(), shapeObject);
    EXPECT_EQ(figure->getCurve()->getKnotVector(), before.getKnotVector());
    EXPECT_EQ(figure->getCurve()->getControlPoints(), before.getControlPoints());
    EXPECT_EQ(figure->getCurve()->getDegree(), 3);
    EXPECT_FALSE(figure->getCurve()->isClosed());
    EXPECT_EQ(figure->drawPrecision, 10);
    EXPECT_TRUE(figure->showCurve);
    EXPECT_FALSE(figure->showControlPolygon);
    EXPECT_EQ(figure->radius, 0.0f);
    EXPECT_EQ(figure->getMaterial(), &first);
    EXPECT_EQ(figure->partSelection, selectionBefore);
    // The draw points must be rebuilt with the curve: three spans at the restored precision of 10
    // give 31 points, or 93 numbers.
    EXPECT_EQ(figure->drawPoints.size(), (3u * 10 + 1) * 3);
    // The centre is not among the edited attributes, so it has to come through both undo and redo
    // untouched.
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 2, 3));

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure->getCurve()->getKnotVector(), after.getKnotVector());
    EXPECT_EQ(figure->getCurve()->getDegree(), 2);
    EXPECT_TRUE(figure->getCurve()->isClosed());
    EXPECT_EQ(figure->drawPrecision, 4);
    EXPECT_FALSE(figure->showCurve);
    EXPECT_EQ(figure->getMaterial(), &second);
    // Redo has to clear the part selection again, as the edit did, because undo has just brought
    // it back.
    EXPECT_TRUE(figure->partSelection.empty());
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 2, 3));
}
