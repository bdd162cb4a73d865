// Deleting knot points of a curve figure, and making and clearing creases.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <cmath>

namespace {

// Parameters closer than this count as the same knot when clearCreases skips repeats.
constexpr double knotTolerance = 0.00005;

// Part 0 of a closed curve lies at the seam of its knot vector. Shifting the
// seam back by one gives its knot room on both sides (it is then knot p + 1).
void rotateByOne(QxNurbsCurve& curve) {
    shiftClosedCurveSeam(curve, 1);
}

// Undoes rotateByOne on a curve that is still closed.
void undoRotation(QxNurbsCurve& curve) {
    if (!curve.isClosed())
        return;
    const std::vector<double>& knot = curve.getKnotVector();
    const std::vector<Qx4DPoint>& cps = curve.getControlPoints();
    const std::size_t K = knot.size();
    const std::size_t n = cps.size();
    const int p = curve.getDegree();
    if (K < 2 || n == 0 || K < n + static_cast<std::size_t>(p) + 1)
        return;
    // Moves the seam forward by one: the first knot goes and the first control point becomes the
    // last. Both lists are built in full before init replaces the data they are read from.
    std::vector<double> knots(knot.begin() + 1, knot.end());
    knots.push_back(knot[K - 1] + (knot[1] - knot[0]));
    std::vector<Qx4DPoint> points(cps.begin() + 1, cps.end());
    points.push_back(cps.front());
    curve.init(p, std::move(knots), std::move(points), true, false);
    curve.updateBoundingBox();
}

// Passes no result back, so a caller that depends on what was removed must read the curve again.
void removeUpTo(QxNurbsCurve& curve, double t, int count) {
    int removed = count;
    removeKnot(curve, t, removed);
}

// Clamped uniform knots of degree d over n control points.
std::vector<double> clampedUniformKnots(int n, int d) {
    std::vector<double> knots(static_cast<std::size_t>(d), 0.0);
    // The number of knots from 0 to 1 between the d extra copies at each end. Five points of
    // degree 3 give 3 of them: 0, 0.5, 1. The short branch also keeps count - 1 from being a zero
    // divisor.
    const int count = n - d + 1;
    if (count <= 2) {
        knots.push_back(0.0);
        knots.push_back(1.0);
    } else {
        for (int i = 0; i < count; ++i)
            knots.push_back(static_cast<double>(i) / (count - 1));
    }
    knots.insert(knots.end(), static_cast<std::size_t>(d), 1.0);
    return knots;
}

// Drops one end control point of an open single-span curve and lowers its
// degree by one, on clamped uniform knots.
void dropEndAndLowerDegree(QxNurbsCurve& curve, bool first) {
    std::vector<Qx4DPoint> points = curve.getControlPoints();
    if (first)
        points.erase(points.begin());
    else
        points.pop_back();
    // A single span has degree + 1 points, so losing a point costs a degree: 5 points of degree 4
    // become 4 points of degree 3 on 0, 0, 0, 0, 1, 1, 1, 1.
    const int d = curve.getDegree() - 1;
    const int n = static_cast<int>(points.size());
    curve.init(d, clampedUniformKnots(n, d), std::move(points), false, false);
}

} // namespace

// Removes the knots of the selected parts; a selected end of an open curve loses its span or a
// degree instead. Null means nothing was touched. Otherwise the caller gets a new record, even if
// no knot could be removed.
QxNurbsCurveUndoRecord* QxNurbsCurveFigure::deleteSelectedParts() {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr || !arePartsSelected())
        return nullptr;
    const bool closed = curve->isClosed();
    if (closed && curve->getControlPointCount() <= 3)
        return nullptr;
    auto* record = new QxNurbsCurveUndoRecord(this);

    const int p = curve->getDegree();
    const int c = getPartCount();
    const std::vector<bool> selectedParts = partSelection;
    const bool firstSelected = selectedParts[0];
    const bool lastSelected = selectedParts.back();
    std::vector<double> parameters;
    {
        // Part i lies at knot p + i. The values are kept instead of the indices, because each
        // removal renumbers the knots behind it.
        const std::vector<double>& knot = curve->getKnotVector();
        for (int i = 1; i <= c - 2; ++i)
            if (selectedParts[static_cast<std::size_t>(i)])
                parameters.push_back(knot[static_cast<std::size_t>(p + i)]);
        // The loop leaves out the last part, which is an end point on an open curve but an
        // ordinary knot on a closed one.
        if (closed && lastSelected)
            parameters.push_back(knot[static_cast<std::size_t>(p + c - 1)]);
    }

    if (firstSelected) {
        const int n = static_cast<int>(curve->getControlPointCount());
        if (closed) {
            rotateByOne(*curve);
            const double t = curve->getKnotVector()[static_cast<std::size_t>(p + 1)];
            removeUpTo(*curve, t, p);
            undoRotation(*curve);
        } else if (p + 1 < n) {
            // The first span is cut off and the rest starts at 0.
            const std::vector<double>& knot = curve->getKnotVector();
            // For degree 3 and knots 0, 0, 0, 0, 1, 2, 3, 3, 3, 3 the shift is 1 and the result is
            // 0, 0, 0, 0, 1, 2, 2, 2, 2. The first p knots are copied unshifted, which relies on
            // the curve starting at 0.
            const double shift = knot[static_cast<std::size_t>(p + 1)];
            std::vector<double> knots(knot.begin(), knot.begin() + p);
            for (std::size_t j = static_cast<std::size_t>(p) + 1; j < knot.size(); ++j)
                knots.push_back(knot[j] - shift);
            // One point goes with the one knot, so knots = points + degree + 1 still holds: 10 and
            // 6 become 9 and 5.
            std::vector<Qx4DPoint> points(curve->getControlPoints().begin() + 1,
                                          curve->getControlPoints().end());
            curve->init(p, std::move(knots), std::move(points), false, false);
            // The remaining knots moved with the cut: so do the ones to remove.
            for (double& t : parameters)
                t -= shift;
        } else if (p >= 4) {
            // Done only from degree 4 up, so the result stays at least cubic; a single cubic span
            // keeps its first point.
            dropEndAndLowerDegree(*curve, true);
        }
    }

    bool tooFew = false;
    for (double t : parameters) {
        const std::size_t n = curve->getControlPointCount();
        // Checked before each removal, as the one before may have taken points away. Stopping here
        // also rules out the cut at the end below.
        if ((!closed && n < 5) || (closed && n < 4)) {
            tooFew = true;
            break;
        }
        removeUpTo(*curve, t, curve->getDegree());
    }

    if (!tooFew && !closed && lastSelected && curve->getControlPointCount() >= 5) {
        // Degree and count are read again, since the steps above may have lowered both.
        const int pNow = curve->getDegree();
        const int n = static_cast<int>(curve->getControlPointCount());
        if (pNow + 1 < n) {
            // The last span is cut off and the end clamped again.
            const std::vector<double>& knot = curve->getKnotVector();
            // Keeps the knots up to the one before the end value, then repeats it: for degree 3,
            // 0, 0, 0, 0, 1, 2, 2, 2, 2 becomes 0, 0, 0, 0, 1, 1, 1, 1.
            const std::size_t keep = knot.size() - static_cast<std::size_t>(pNow) - 1;
            std::vector<double> knots(knot.begin(), knot.begin() + static_cast<long>(keep));
            knots.insert(knots.end(), static_cast<std::size_t>(pNow), knot[keep - 1]);
            std::vector<Qx4DPoint> points(curve->getControlPoints().begin(),
                                          curve->getControlPoints().end() - 1);
            curve->init(pNow, std::move(knots), std::move(points), false, false);
        } else if (pNow > 3) {
            dropEndAndLowerDegree(*curve, false);
        }
    }

    partSelection.clear();
    updateCreaseParts();
    refresh();
    return record;
}

// Raises each selected inner knot to as many copies as the degree, which puts a control point on
// the curve there so that a corner can be formed. Inserting knots does not itself change the
// shape.
QxCompoundUndoRecord* QxNurbsCurveFigure::addCreases() {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return nullptr;
    auto* record = new QxCompoundUndoRecord();
    record->addRecord(new QxNurbsCurveUndoRecord(this));
    // Also copies the member entry, so undo can bring back the one from before updateMemberEntry
    // below. It must be built before the curve changes.
    record->addRecord(new QxShapeBackupRecord(this));

    QxNurbsCurve copy(*curve);
    const int p = curve->getDegree();
    const int size = std::min(static_cast<int>(partSelection.size()), getPartCount());
    if (curve->isClosed() && getPartCount() > 0 && size > 0 && partSelection[0]) {
        rotateByOne(copy);
        const double t = copy.getKnotVector()[static_cast<std::size_t>(p + 1)];
        const int m = copy.getKnotMultiplicity(t);
        if (m < p)
            insertKnot(copy, t, p - m);
        undoRotation(copy);
    }
    // Read from the unchanged curve while the copy is edited, so that p + i still finds the
    // selected part after earlier insertions.
    const std::vector<double>& knot = curve->getKnotVector();
    for (int i = 1; i < size; ++i) {
        if (!partSelection[static_cast<std::size_t>(i)])
            continue;
        if (!curve->isClosed() && i == size - 1)
            break;
        const double t = knot[static_cast<std::size_t>(p + i)];
        // Counted afresh for each part. If two selected parts share one parameter of a cubic, the
        // first brings it to 3 copies and the second finds nothing to add.
        const int m = copy.getKnotMultiplicity(t);
        if (m < p)
            insertKnot(copy, t, p - m);
    }

    assignCurveData(copy);
    partSelection.clear();
    refresh();
    updateCreaseParts();
    if (group != nullptr)
        group->updateMemberEntry(this);
    return record;
}

// The counterpart of addCreases: a selected knot with exactly p copies is reduced towards a single
// one. At degree 1 that would be no removal at all, hence the early return. A record comes back
// even when no selected knot was a crease.
QxCompoundUndoRecord* QxNurbsCurveFigure::clearCreases() {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr || curve->getDegree() <= 1)
        return nullptr;
    auto* record = new QxCompoundUndoRecord();
    record->addRecord(new QxNurbsCurveUndoRecord(this));
    record->addRecord(new QxShapeBackupRecord(this));

    QxNurbsCurve copy(*curve);
    const int p = curve->getDegree();
    const int size = std::min(static_cast<int>(partSelection.size()), getPartCount());
    if (curve->isClosed() && getPartCount() > 0 && size > 0 && partSelection[0]) {
        rotateByOne(copy);
        const double t = copy.getKnotVector()[static_cast<std::size_t>(p + 1)];
        if (copy.getKnotMultiplicity(t) == p)
            removeUpTo(copy, t, p - 1);
        undoRotation(copy);
    }
    const std::vector<double>& knot = curve->getKnotVector();
    // Starts far below the knot values, so that the first selected part is not taken for a repeat.
    double last = -9999999999.0;
    for (int i = 1; i < size; ++i) {
        if (!partSelection[static_cast<std::size_t>(i)])
            continue;
        if (!curve->isClosed() && i == size - 1)
            break;
        const double t = knot[static_cast<std::size_t>(p + i)];
        // A cubic crease fills three parts with one parameter. If all are selected, only the first
        // asks for the removal of 2 copies; the others are skipped even if that removal did not
        // succeed.
        if (std::fabs(last - t) >= knotTolerance && copy.getKnotMultiplicity(t) == p) {
            last = t;
            removeUpTo(copy, t, p - 1);
        }
    }

    // The figure takes over the result only now, after the last read through knot, which refers to
    // its own curve.
    assignCurveData(copy);
    partSelection.clear();
    refresh();
    updateCreaseParts();
    return record;
}
