/*
 * Collects the attributes of the selected curves for a dialog and writes the edited values back to
 * each of them. The values struct carries everything between the two steps: it is filled from the
 * first curve, flagged where others differ, edited by the dialog, then applied where no flag is
 * left. A change of degree or closure first tries a method that works from the existing knots and
 * falls back to uniform knots on the same control points. Each figure's undo record is made before
 * its first change.
 */
#include "figures/curves/QxNurbsCurveAttributes.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/groups/QxPosedJointMembers.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// The digits and the minus sign are ASCII, so copying char by char gives valid UTF-16.
std::u16string decimal(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Compares the weighted coordinates and the weight, not the positions: (1, 0, 0, 1) and (2, 0, 0,
// 2) are the same place but count as different here.
bool homogeneousEqual(const Qx4DPoint& a, const Qx4DPoint& b) {
    constexpr double tolerance = 0.00005;
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance && std::fabs(a.w - b.w) < tolerance;
}

// An open curve whose end points coincide becomes closed on the same shape:
// the knot intervals wrap around and the duplicate end point is dropped.
bool closeByWrapping(QxNurbsCurve& curve) {
    const int p = curve.getDegree();
    const std::vector<double>& knot = curve.getKnotVector();
    const std::vector<Qx4DPoint>& cps = curve.getControlPoints();
    const int K = static_cast<int>(knot.size());
    const int n = static_cast<int>(cps.size());
    // The wrapping below reads p intervals from each end of L, which needs more than p points, and
    // it relies on the knot count of an open curve.
    if (p < 1 || n <= p || K != n + p + 1)
        return false;
    // Leaves out the first knot and the last p, so L holds n values. For degree 2 and knots 0, 0,
    // 0, 0.5, 1, 1, 1 it is 0, 0, 0.5, 1.
    const std::vector<double> L(knot.begin() + 1, knot.begin() + (K - p));
    const int last = static_cast<int>(L.size()) - 1;
    std::vector<double> T(static_cast<std::size_t>(K + p - 1), 0.0);
    auto at = [&T](int i) -> double& { return T[static_cast<std::size_t>(i)]; };
    auto l = [&L](int i) { return L[static_cast<std::size_t>(i)]; };
    at(p) = l(0);
    // Continues the knots below the start with the last intervals of L, taken backwards. In the
    // example T[1] is -0.5 and T[0] is -1.
    for (int j = 0; j < p; ++j)
        at(p - j - 1) = at(p - j) - (l(last - j) - l(last - j - 1));
    for (int i = 1; i <= last; ++i)
        at(p + i) = l(i);
    // Continues the knots past the end with the first intervals of L; the example gets 1 and 1.5.
    for (int j = 0; j < p; ++j)
        at(K - 1 + j) = at(K - 2 + j) + (l(j + 1) - l(j));
    // Shifts the knots to start at 0: the example ends as 0, 0.5, 1, 1, 1.5, 2, 2, 2.5.
    const double origin = T[0];
    for (double& t : T)
        t -= origin;
    // The last p points lead and the first point is left out, as it equals the last. Four points
    // of degree 2 become points 2, 3, 1, and 3 points go with the 8 knots (n + 2p + 1).
    std::vector<Qx4DPoint> points(cps.begin() + (n - p), cps.end());
    points.insert(points.end(), cps.begin() + 1, cps.begin() + (n - p));
    return curve.init(p, std::move(T), std::move(points), true, false);
}

// The curve on its own control points with uniform knots of degree
// min(degree, n - 1).
bool rebuildUniform(QxNurbsCurve& curve, int degree, bool closed) {
    std::vector<Qx4DPoint> points = curve.getControlPoints();
    const int n = static_cast<int>(points.size());
    const int d = std::min(degree, n - 1);
    if (d < 1)
        return false;
    std::vector<double> knots;
    if (closed) {
        // A closed curve stores each point once but needs knots for the wrapped spans: 4 points of
        // degree 3 take 11 knots, 0 to 10/11.
        const int m = n + 2 * d + 1;
        for (int k = 0; k < m; ++k)
            knots.push_back(static_cast<double>(k) / m);
    } else {
        // With the 0 and 1 from the loop, each end gets d + 1 equal knots. Five points of degree 3
        // give 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
        knots.assign(static_cast<std::size_t>(d), 0.0);
        for (int i = 0; i <= n - d; ++i)
            knots.push_back(static_cast<double>(i) / (n - d));
        knots.insert(knots.end(), static_cast<std::size_t>(d), 1.0);
    }
    return curve.init(d, std::move(knots), std::move(points), closed, false);
}

} // namespace

void setNurbsCurveAttributeDialog(QxNurbsCurveAttributeDialog* dialog) {
    installedDialog<QxNurbsCurveAttributeDialog>() = dialog;
}

QxNurbsCurveAttributeDialog* getNurbsCurveAttributeDialog() {
    return installedDialog<QxNurbsCurveAttributeDialog>();
}

std::u16string getNurbsCurveInformationText(const std::vector<QxNurbsCurveFigure*>& curves) {
    if (curves.size() != 1)
        return decimal(static_cast<long long>(curves.size())) + u"本の曲線\r\n";
    // A figure without a curve is described as open, with degree 0 and 0 points.
    const QxNurbsCurve* curve = curves.front()->getCurve();
    const bool closed = curve != nullptr && curve->isClosed();
    const int degree = curve != nullptr ? curve->getDegree() : 0;
    const auto n = static_cast<long long>(curve != nullptr ? curve->getControlPointCount() : 0);
    std::u16string text = closed ? u"閉じた曲線" : u"開いた曲線";
    text += u"\r\n次数:" + decimal(degree) + u"\r\n制御点数：" + decimal(n);
    return text;
}

QxNurbsCurveAttributeValues
getNurbsCurveAttributeValues(const std::vector<QxNurbsCurveFigure*>& curves) {
    QxNurbsCurveAttributeValues v;
    if (curves.empty())
        return v;
    auto degreeOf = [](const QxNurbsCurveFigure* f) {
        return f->getCurve() ? f->getCurve()->getDegree() : 0;
    };
    auto closedOf = [](const QxNurbsCurveFigure* f) {
        return f->getCurve() != nullptr && f->getCurve()->isClosed();
    };
    const QxNurbsCurveFigure* first = curves.front();
    v.material = first->getMaterial();
    v.colour = v.material ? v.material->getDiffuse() : 0;
    v.showControlPolygon = first->showControlPolygon ? 1 : 0;
    v.showCurve = first->showCurve ? 1 : 0;
    v.closed = closedOf(first) ? 1 : 0;
    v.drawPrecision = first->drawPrecision;
    v.degree = degreeOf(first);
    v.radius = first->radius;
    // The radius is compared with a tolerance, the other values exactly. Radii 1 and 1.00002 count
    // as shared, so OK gives both curves the same radius.
    QxValueSpread radius;
    for (const QxNurbsCurveFigure* f : curves) {
        radius.add(f->radius);
        v.materialMixed |= f->getMaterial() != v.material;
        v.displayMixed |=
            f->showControlPolygon != first->showControlPolygon || f->showCurve != first->showCurve;
        v.closedMixed |= closedOf(f) != closedOf(first);
        v.drawPrecisionMixed |= f->drawPrecision != first->drawPrecision;
        v.degreeMixed |= degreeOf(f) != v.degree;
    }
    v.radiusMixed = radius.mixed();
    v.posedJoint = anyInPosedJoint(curves);
    v.information = getNurbsCurveInformationText(curves);
    return v;
}

bool changeNurbsCurveDegreeAndClosure(QxNurbsCurveFigure& figure, int degree, bool closed) {
    QxNurbsCurve* curve = figure.getCurve();
    if (curve == nullptr || curve->isEmpty())
        return false;
    const int p = curve->getDegree();
    const bool wasClosed = curve->isClosed();
    if (p == degree && wasClosed == closed)
        return false;
    const std::vector<Qx4DPoint>& cps = curve->getControlPoints();
    // The first matching case wins. A lower degree, or degree and closure changing together,
    // matches none and goes to the rebuild.
    bool changed = false;
    if (p == degree && wasClosed && !closed)
        changed = clampCurve(*curve);
    else if (p == degree && !wasClosed && closed && homogeneousEqual(cps.front(), cps.back()))
        changed = closeByWrapping(*curve);
    else if (wasClosed == closed && degree > p)
        changed = elevateCurveDegree(*curve, degree - p);
    // Also reached when the chosen method reports failure. The rebuild keeps the points but not
    // the knots, so the shape may change.
    if (!changed)
        changed = rebuildUniform(*curve, degree, closed);
    curve->updateBoundingBox();
    return changed;
}

bool QxNurbsCurveFigure::editAttributes(QxCompoundUndoRecord& record,
                                        const std::vector<QxNurbsCurveFigure*>& curves,
                                        QxFigureViewServices* viewManager) {
    QxNurbsCurveAttributeDialog* dialog = getNurbsCurveAttributeDialog();
    if (dialog == nullptr)
        return false;
    return editAttributes(record, curves, viewManager, *dialog);
}

bool QxNurbsCurveFigure::editAttributes(QxCompoundUndoRecord& record,
                                        const std::vector<QxNurbsCurveFigure*>& curves,
                                        QxFigureViewServices* viewManager,
                                        QxNurbsCurveAttributeDialog& dialog) {
    if (curves.empty())
        return false;
    // Nothing is recorded or changed until the dialog returns OK, so a cancel leaves record and
    // curves as they were.
    QxNurbsCurveAttributeValues v = getNurbsCurveAttributeValues(curves);
    if (!dialog.run(v))
        return false;
    // Degree and precision are raised to at least 1 whatever the dialog returned; the rebuild
    // refuses a degree below 1.
    v.degree = std::max(v.degree, 1);
    v.drawPrecision = std::max(v.drawPrecision, 1);

    // Lives until the function returns, so it spans the changes to all the curves.
    QxDrawingLock lock(viewManager);
    for (QxNurbsCurveFigure* f : curves) {
        record.addRecord(new QxNurbsCurveUndoRecord(f));
        if (!v.materialMixed)
            f->setMaterial(v.material);
        if (!v.drawPrecisionMixed)
            f->drawPrecision = v.drawPrecision;
        if (!v.displayMixed) {
            f->showControlPolygon = v.showControlPolygon == 1;
            f->showCurve = v.showCurve == 1;
        }
        if (!v.radiusMixed)
            f->radius = v.radius;
        // A mixed degree or closed state leaves each curve its own.
        if (const QxNurbsCurve* curve = f->getCurve(); curve && !(v.degreeMixed && v.closedMixed)) {
            // When one of the two is still mixed, the curve's own value stands in for it, so only
            // the other can change.
            const int degree = v.degreeMixed ? curve->getDegree() : v.degree;
            const bool closed = v.closedMixed ? curve->isClosed() : v.closed == 1;
            changeNurbsCurveDegreeAndClosure(*f, degree, closed);
        }
        // The selection is by part index, and a new degree or closure can renumber the parts.
        f->partSelection.clear();
        f->updateDrawPoints();
        f->updateCreaseParts();
    }
    return true;
}
