/*
 * Applies an operation to the knots selected in the curve window and records it as one step of the
 * history. runKnotOperation collects the selected knot values, converts each curve concerned to a
 * QxNurbsCurve, has applyKnotOperation change it and hands the editor a full new set of curves per
 * item. The operations look knots up by value, because inserting or removing one shifts the
 * indexes after it. Knots of one value may occur several times in the entries, and each operation
 * has to cope with that.
 */
#include "animation/QxAnimationKnotOperations.h"

#include "animation/QxAnimationCurveWindowSource.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>

namespace {

// First knot index equal to t within 1e-6; -1 when none.
int knotOpsFirstIndexOf(const QxNurbsCurve& curve, double t) {
    const std::vector<double>& knots = curve.getKnotVector();
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (std::fabs(knots[i] - t) < 1e-6) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Raises the knot to multiplicity p, the degree, where the curve passes through a control point;
// knot insertion keeps the shape. In degree 3 a single knot gets two more copies. End knots that
// already have p + 1 copies are left alone.
void knotOpsMakeFull(QxNurbsCurve& curve, double t) {
    const int p = curve.getDegree();
    const int m = curve.getKnotMultiplicity(t);
    if (m < p) {
        insertKnot(curve, t, p - m);
    }
}

// Tests each axis by itself, not the length of the vector.
bool knotOpsNearlyZero(const Qx3DPoint& d) {
    return std::fabs(d.x) < 5e-5 && std::fabs(d.y) < 5e-5 && std::fabs(d.z) < 5e-5;
}

struct KnotOperationTexts {
    const char16_t* historyName;
    const char16_t* emptyMessage;
};

KnotOperationTexts knotOperationTexts(QxKnotOperation operation) {
    // Static, because the returned struct holds only pointers and the text must outlive the call.
    static constexpr char16_t selectKnots[] =
        u"この操作は、アニメーション曲線の区切りを選択してから行って下さい。";
    switch (operation) {
    case QxKnotOperation::deleteKnot:
        return {u"区切りの削除（アニメーション曲線）", selectKnots};
    case QxKnotOperation::crease:
        return {u"折り目（アニメーション曲線）", selectKnots};
    case QxKnotOperation::uncrease:
        return {u"折り目解除（アニメーション曲線）",
                u"この操作は、アニメーション曲線の折り目を選択してから行って下さい。"};
    case QxKnotOperation::flatten:
        return {u"平らにする（アニメーション曲線）",
                u"この操作は、間を平らにする２つのアニメーション曲線の区切りを選択してから行って下さい。"};
    case QxKnotOperation::smooth:
        break;
    }
    return {u"滑らかにする（アニメーション曲線）",
            u"この操作は、両隣の頂点を滑らかにするアニメーション曲線の折り目を選択してから行って下さい。"};
}

void applyKnotOperation(QxNurbsCurve& curve, QxKnotOperation operation,
                        std::span<const double> entries) {
    switch (operation) {
    case QxKnotOperation::deleteKnot:
        deleteCurveKnots(curve, entries);
        break;
    case QxKnotOperation::crease:
        creaseCurveKnots(curve, entries);
        break;
    case QxKnotOperation::uncrease:
        uncreaseCurveKnots(curve, entries);
        break;
    case QxKnotOperation::flatten:
        flattenCurveBetweenKnots(curve, entries);
        break;
    case QxKnotOperation::smooth:
        smoothCurveCreases(curve, entries);
        break;
    }
}

// Size of the per-item array in runKnotOperation. Components beyond it are copied unchanged there.
constexpr int knotOpsComponentLimit = 6;

}  // namespace

// The third coordinate of an animation control point is its weight, so it goes into w and the
// curve lies in the plane z = 0. nurbsToAnimationCurve relies on the same layout.
QxNurbsCurve animationCurveToNurbs(const QxBSplineCurve& curve) {
    std::vector<Qx4DPoint> points;
    points.reserve(curve.getControlPointCount());
    for (const Qx3DVector& p : curve.getControlPoints()) {
        points.emplace_back(p.x, p.y, 0.0, p.z);
    }
    QxNurbsCurve result;
    result.init(curve.getDegree(), curve.getKnotVector(), std::move(points), false, false);
    return result;
}

QxBSplineCurve nurbsToAnimationCurve(const QxNurbsCurve& curve) {
    std::vector<Qx3DVector> points;
    points.reserve(curve.getControlPointCount());
    for (const Qx4DPoint& p : curve.getControlPoints()) {
        points.emplace_back(p.x, p.y, p.w);
    }
    QxBSplineCurve result;
    // Here the points come before the knots, the reverse of QxNurbsCurve::init above.
    result.init(curve.getDegree(), std::move(points), curve.getKnotVector(), false);
    result.updateBoundingBox();
    return result;
}

void deleteCurveKnots(QxNurbsCurve& curve, std::span<const double> entries) {
    for (double t : entries) {
        // Asks for all copies at once. Further entries of the same value find a count of 0 and do
        // nothing.
        int count = curve.getKnotMultiplicity(t);
        if (count > 0) {
            removeKnot(curve, t, count);
        }
    }
}

void creaseCurveKnots(QxNurbsCurve& curve, std::span<const double> entries) {
    for (double t : entries) {
        knotOpsMakeFull(curve, t);
    }
}

void uncreaseCurveKnots(QxNurbsCurve& curve, std::span<const double> entries) {
    for (double t : entries) {
        // Leaves one copy: a crease of multiplicity 3 loses two. When the same value comes up
        // again the count is 0, so the knot itself survives.
        int count = curve.getKnotMultiplicity(t) - 1;
        if (count > 0) {
            removeKnot(curve, t, count);
        }
    }
}

// Puts the control points between the first and last entry on a straight line, evenly spaced.
// Entries in between have no influence, and the entries must be in ascending order.
void flattenCurveBetweenKnots(QxNurbsCurve& curve, std::span<const double> entries) {
    if (entries.empty()) {
        return;
    }
    const double ta = entries.front();
    const double tb = entries.back();
    knotOpsMakeFull(curve, ta);
    knotOpsMakeFull(curve, tb);
    // Looked up only after both insertions, since filling ta shifts the index of tb. At full
    // multiplicity the control point on the curve is the one before the first copy: in degree 3
    // with knots 0,0,0,0,1,1,1,2,2,2,2 the value 1 starts at index 4 and gives point 3. The start
    // knot would give -1 and is raised to 0.
    const int a = std::max(knotOpsFirstIndexOf(curve, ta) - 1, 0);
    const int b = std::max(knotOpsFirstIndexOf(curve, tb) - 1, 0);
    Qx3DPoint pa;
    Qx3DPoint pb;
    if (b - a < 2 || !curve.getControlPoint3D(static_cast<unsigned>(a), pa) ||
        !curve.getControlPoint3D(static_cast<unsigned>(b), pb)) {
        return;
    }
    for (int i = a + 1; i < b; ++i) {
        // With a = 0 and b = 3, points 1 and 2 land at one third and two thirds of the way.
        const double f = static_cast<double>(i - a) / (b - a);
        curve.setControlPoint3D(static_cast<unsigned>(i),
                                Qx3DPoint(pa.x + (pb.x - pa.x) * f, pa.y + (pb.y - pa.y) * f,
                                          pa.z + (pb.z - pa.z) * f));
    }
}

// Turns the neighbours of a crease onto one line through the crease point, parallel to the line
// joining them. Only knots of multiplicity exactly p are handled, so end knots with p + 1 copies
// are skipped.
void smoothCurveCreases(QxNurbsCurve& curve, std::span<const double> entries) {
    const int p = curve.getDegree();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const double t = entries[e];
        if (curve.getKnotMultiplicity(t) != p) {
            continue;
        }
        const int c = knotOpsFirstIndexOf(curve, t) - 1;
        Qx3DPoint a;
        Qx3DPoint b;
        Qx3DPoint cp;
        if (c >= 1 && curve.getControlPoint3D(static_cast<unsigned>(c - 1), a) &&
            curve.getControlPoint3D(static_cast<unsigned>(c), cp) &&
            curve.getControlPoint3D(static_cast<unsigned>(c + 1), b)) {
            const Qx3DPoint before(cp.x - a.x, cp.y - a.y, cp.z - a.z);
            const Qx3DPoint after(b.x - cp.x, b.y - cp.y, b.z - cp.z);
            const Qx3DPoint d(b.x - a.x, b.y - a.y, b.z - a.z);
            // Neighbours on the crease, or on one vertical line, leave it as it is.
            if (!knotOpsNearlyZero(before) && !knotOpsNearlyZero(after) && d.x != 0.0) {
                // The factors are chosen so that each neighbour keeps its x and only slides to the
                // new line. With a = (0,0), crease (1,2) and b = (3,3), d is (3,3), fa is 1/3 and
                // fb is 2/3; the neighbours become (0,1) and (3,4). A zero d.x would divide by
                // zero, hence the test above.
                const double fa = before.x / d.x;
                const double fb = after.x / d.x;
                curve.setControlPoint3D(static_cast<unsigned>(c - 1),
                                        Qx3DPoint(cp.x - d.x * fa, cp.y - d.y * fa, cp.z - d.z * fa));
                curve.setControlPoint3D(static_cast<unsigned>(c + 1),
                                        Qx3DPoint(cp.x + d.x * fb, cp.y + d.y * fb, cp.z + d.z * fb));
            }
        }
        // Together with the loop's own step this passes p entries. It counts on entries holding
        // all p copies of the crease, one after another.
        e += static_cast<std::size_t>(std::max(p - 1, 0));
    }
}

// Works in two passes: first it collects all selected knots, so that an empty selection ends with
// a message and no change, then it rebuilds the affected items.
void runKnotOperation(QxAnimationCurveWindowSource& editor, QxKnotOperation operation) {
    const int itemCount = editor.selectedItemCount();
    // entries[s][c]: the selected knot values of component c of item s.
    std::vector<std::array<std::vector<double>, knotOpsComponentLimit>> entries(
        static_cast<std::size_t>(std::max(itemCount, 0)));
    std::vector<bool> affected(entries.size(), false);
    bool anyAffected = false;
    for (int s = 0; s < itemCount; ++s) {
        const int components = std::min(editor.componentCount(s), knotOpsComponentLimit);
        for (int c = 0; c < components; ++c) {
            const QxBSplineCurve* curve = editor.componentCurve(s, c).curve;
            if (curve == nullptr) {
                continue;
            }
            const std::vector<double>& knots = curve->getKnotVector();
            const std::size_t p = static_cast<std::size_t>(curve->getDegree());
            // knotSelection takes the component first and the item second, the reverse of
            // componentCurve.
            const std::vector<bool>& bits = editor.knotSelection(c, s);
            for (std::size_t bit = 0; bit < bits.size(); ++bit) {
                // Bit 0 stands for knot p, the last copy of a start knot repeated p + 1 times. In
                // degree 3, bit 2 is knot 5.
                if (bits[bit] && bit + p < knots.size()) {
                    entries[s][c].push_back(knots[bit + p]);
                }
            }
            if (!entries[s][c].empty()) {
                affected[s] = true;
                anyAffected = true;
            }
        }
    }
    const KnotOperationTexts texts = knotOperationTexts(operation);
    if (!anyAffected) {
        editor.showMessage(texts.emptyMessage);
        return;
    }
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = texts.historyName;
    for (int s = 0; s < itemCount; ++s) {
        if (!affected[s]) {
            continue;
        }
        // The snapshot must be taken before setItemCurves replaces the curves, or undo would
        // restore the new ones.
        if (std::unique_ptr<QxUndoRecord> snapshot = editor.makeCurveUndoRecord(s)) {
            record->addRecord(snapshot.release());
        }
        const int components = editor.componentCount(s);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        std::vector<float> maxima;
        std::vector<float> minima;
        for (int c = 0; c < components; ++c) {
            const QxCurveComponentView view = editor.componentCurve(s, c);
            maxima.push_back(view.rangeMax);
            minima.push_back(view.rangeMin);
            if (view.curve == nullptr) {
                // An empty slot keeps the curves in step with the maxima and minima, which get an
                // entry for every component.
                curves.emplace_back();
                continue;
            }
            // An untouched component is still copied, because setItemCurves receives the whole set
            // for the item.
            if (c >= knotOpsComponentLimit || entries[s][c].empty()) {
                curves.push_back(std::make_unique<QxBSplineCurve>(*view.curve));
                continue;
            }
            QxNurbsCurve work = animationCurveToNurbs(*view.curve);
            applyKnotOperation(work, operation, entries[s][c]);
            curves.push_back(std::make_unique<QxBSplineCurve>(nurbsToAnimationCurve(work)));
        }
        for (int c = 0; c < std::min(components, knotOpsComponentLimit); ++c) {
            // The bits refer to knot positions of the old curves, which no longer fit once knots
            // have been added or removed.
            editor.knotSelection(c, s).clear();
        }
        editor.setItemCurves(s, std::move(curves), std::move(maxima), std::move(minima));
    }
    editor.refreshCurveWindow();
    editor.addUndoRecord(std::move(record));
}
