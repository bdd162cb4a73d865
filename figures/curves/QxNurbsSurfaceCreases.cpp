// Knot-structure edits at the selected parts of a surface: making creases
// (knot lines raised to the degree's multiplicity), clearing them, and
// deleting the selected knot lines.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxSeamShift.h"
#include "nurbs/QxSurfaceKnotOps.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kNurbsSurfaceCreasesU = 1;
constexpr int kNurbsSurfaceCreasesV = 2;
// Knot values at least this far apart count as different knots when clearCreases looks for
// coincident parts.
constexpr double kKnotTolerance = 5e-5;
// Seam shifts: 1 moves the last column (row) to the front, 0 takes it back.
constexpr int kSeamForward = 1;
constexpr int kSeamBack = 0;

// An index outside the vector gives 0.0 instead of an error, so the result alone does not tell a
// missing knot from a knot at zero.
double knotAt(const QxNurbsSurface& s, int direction, int index) {
    const std::vector<double>& k = s.getKnotVector(direction);
    return index >= 0 && static_cast<std::size_t>(index) < k.size()
               ? k[static_cast<std::size_t>(index)]
               : 0.0;
}

// Re-initialises one direction of the surface from new knots, count and degree;
// the control net drops its first or last column (row).
void rebuildDirection(QxNurbsSurface& s, int direction, std::vector<double> knots, int degree,
                      bool dropFirst) {
    const int nu = s.getControlPointCount(kNurbsSurfaceCreasesU);
    const int nv = s.getControlPointCount(kNurbsSurfaceCreasesV);
    // This refers to the surface's own points, which init replaces below, so the kept points are
    // copied into net first.
    const std::vector<Qx4DPoint>& grid = s.getControlPoints();
    std::vector<Qx4DPoint> net;
    net.reserve(grid.size());
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const int along = direction == kNurbsSurfaceCreasesU ? i : j;
            const int count = direction == kNurbsSurfaceCreasesU ? nu : nv;
            if ((dropFirst && along == 0) || (!dropFirst && along == count - 1))
                continue;
            // Points are stored with u running fastest, and the loops keep that order for the
            // shorter rows. With nu = 4 and the first column dropped, row 1 keeps grid entries 5,
            // 6 and 7.
            net.push_back(grid[static_cast<std::size_t>(i + j * nu)]);
        }
    }
    const bool inU = direction == kNurbsSurfaceCreasesU;
    // Only the edited direction loses a control point. Both callers pass an open direction, so the
    // new knots must already number the new count + degree + 1; nothing here adjusts them.
    s.init(inU ? std::move(knots) : s.getKnotVector(kNurbsSurfaceCreasesU),
           inU ? s.getKnotVector(kNurbsSurfaceCreasesV) : std::move(knots), inU ? nu - 1 : nu, inU ? nv : nv - 1,
           std::move(net), inU ? degree : s.getDegree(kNurbsSurfaceCreasesU), inU ? s.getDegree(kNurbsSurfaceCreasesV) : degree,
           s.isClosed(kNurbsSurfaceCreasesU), s.isClosed(kNurbsSurfaceCreasesV), false, 0.0, false);
}

// The knots of a single-span direction lowered by one degree: n - 1 zeros, the
// uniform run, n - 1 ones.
std::vector<double> loweredDegreeKnots(int n, int count) {
    // Both arguments are the values before lowering. For n = 4 and count = 5, m is 1: three zeros,
    // then 0 and 1, then three ones make 8 knots, which fits the 4 remaining points at degree 3 (4
    // + 3 + 1).
    std::vector<double> knots(static_cast<std::size_t>(n - 1), 0.0);
    const int m = count - n;
    // The loop below would divide by zero here; the pair 0, 1 is the same run it gives for m = 1.
    if (m == 0) {
        knots.push_back(0.0);
        knots.push_back(1.0);
    } else {
        for (int i = 0; i <= m; ++i)
            knots.push_back(static_cast<double>(i) / m);
    }
    knots.insert(knots.end(), static_cast<std::size_t>(n - 1), 1.0);
    return knots;
}

// Asks for count removals at t, not for every occurrence. A count of zero does nothing, which is
// what clearCreases passes at degree 1.
void removeAll(QxNurbsSurface& s, double t, int count, int direction) {
    if (count > 0)
        removeSurfaceKnot(s, t, count, direction);
}

} // namespace

// Part k of a direction stands for knot n + k, and the flat selection holds the U parts first,
// then the V parts from partsU on. Each selected knot is topped up to multiplicity n. A missing or
// trimmed surface, or a selection too short for the unchecked indexing below, returns null with
// nothing changed.
QxUndoRecord* QxNurbsSurfaceFigure::addCreases() {
    QxNurbsSurface* shapeNow = getSurface();
    const int partsU = getPartCountU();
    const int partsV = getPartCountV();
    if (shapeNow == nullptr || isTrimmed() ||
        partSelection.size() < static_cast<std::size_t>(partsU + partsV))
        return nullptr;

    // Both records are built while the figure still holds its old shape, so they must stay ahead
    // of the assignment to shapeNow.
    auto* record = new QxCompoundUndoRecord();
    record->addRecord(new QxNurbsSurfaceUndoRecord(this));
    record->addRecord(new QxShapeBackupRecord(this));

    QxNurbsSurface work(*shapeNow);
    for (int direction : {kNurbsSurfaceCreasesU, kNurbsSurfaceCreasesV}) {
        const int n = shapeNow->getDegree(direction);
        const int parts = direction == kNurbsSurfaceCreasesU ? partsU : partsV;
        const int base = direction == kNurbsSurfaceCreasesU ? 0 : partsU;
        const bool closed = shapeNow->isClosed(direction);
        // Part 0 is the seam of a closed direction. In an open one it is the start boundary, which
        // is passed over because the loop below begins at 1.
        if (parts > 0 && closed && partSelection[static_cast<std::size_t>(base)]) {
            // The seam knot becomes interior after one shift, so it can be raised.
            shiftClosedSurfaceSeam(direction, kSeamForward, work);
            const double t = knotAt(work, direction, n + 1);
            const int m = work.getKnotMultiplicity(t, direction);
            // A single knot of a cubic has m = 1 and gets two more; one already at 3 is left
            // alone.
            if (m < n)
                insertSurfaceKnot(work, t, n - m, direction);
            shiftClosedSurfaceSeam(direction, kSeamBack, work);
        }
        for (int k = 1; k < parts; ++k) {
            if (!partSelection[static_cast<std::size_t>(base + k)])
                continue;
            if (!closed && k == parts - 1)
                break; // an open boundary is no crease to make
            // The value comes from the unedited surface because insertions move the indices in
            // work. With cubic knots 0,0,0,0,1,2,3,3,3,3, raising the knot 1 puts another 1 at
            // index 5, where part 2 had its 2.
            const double t = knotAt(*shapeNow, direction, n + k);
            const int m = work.getKnotMultiplicity(t, direction);
            if (m < n)
                insertSurfaceKnot(work, t, n - m, direction);
        }
    }
    *shapeNow = work;

    // The flags refer to positions in the old knot vectors, so they mean nothing once knots have
    // been added.
    partSelection.clear();
    updateCreaseParts();
    update();
    shapeNow->updateBoundingBox();
    return record;
}

// Undoes what addCreases makes: a selected knot at exactly multiplicity n is asked down to one, so
// the knot line itself stays. Knots of lower multiplicity are not touched. The selection is
// indexed and checked as in addCreases.
QxUndoRecord* QxNurbsSurfaceFigure::clearCreases() {
    QxNurbsSurface* shapeNow = getSurface();
    const int partsU = getPartCountU();
    const int partsV = getPartCountV();
    if (shapeNow == nullptr || isTrimmed() ||
        partSelection.size() < static_cast<std::size_t>(partsU + partsV))
        return nullptr;

    auto* record = new QxNurbsSurfaceUndoRecord(this);
    QxNurbsSurface work(*shapeNow);
    for (int direction : {kNurbsSurfaceCreasesU, kNurbsSurfaceCreasesV}) {
        const int n = shapeNow->getDegree(direction);
        const int parts = direction == kNurbsSurfaceCreasesU ? partsU : partsV;
        const int base = direction == kNurbsSurfaceCreasesU ? 0 : partsU;
        const bool closed = shapeNow->isClosed(direction);
        // Both shifts run even when the multiplicity test between them fails, so the forward shift
        // is always matched by one back.
        if (parts > 0 && closed && partSelection[static_cast<std::size_t>(base)]) {
            shiftClosedSurfaceSeam(direction, kSeamForward, work);
            const double t = knotAt(work, direction, n + 1);
            if (work.getKnotMultiplicity(t, direction) == n)
                removeAll(work, t, n - 1, direction);
            shiftClosedSurfaceSeam(direction, kSeamBack, work);
        }
        // Coincident parts of one crease are all selected; reduce it once.
        double previous = -9999999999.0;
        for (int k = 1; k < parts; ++k) {
            if (!partSelection[static_cast<std::size_t>(base + k)])
                continue;
            if (!closed && k == parts - 1)
                break;
            const double t = knotAt(*shapeNow, direction, n + k);
            // A cubic crease at 0.5 is three knots, hence three parts. The first passes the test
            // and is reduced; the next two differ from previous by 0 and are skipped.
            if (std::fabs(previous - t) >= kKnotTolerance &&
                work.getKnotMultiplicity(t, direction) == n) {
                removeAll(work, t, n - 1, direction);
                previous = t;
            }
        }
    }
    *shapeNow = work;

    partSelection.clear();
    updateCreaseParts();
    update();
    shapeNow->updateBoundingBox();
    return record;
}

// Asks for n removals per selected interior knot, so the line goes instead of just its crease. A
// selected end of an open direction has no knot to remove and loses its outer span, or one degree,
// instead. The figure's surface is edited in place, without a working copy.
QxUndoRecord* QxNurbsSurfaceFigure::deleteSelectedParts() {
    QxNurbsSurface* s = getSurface();
    if (s == nullptr || !arePartsSelected())
        return nullptr;
    auto* record = new QxNurbsSurfaceUndoRecord(this);

    // The selection is indexed by the part counts it was made under.
    const std::vector<bool> selection = partSelection;
    // Edits in U can change the U part count, but the V flags still start at the old one. With 5 U
    // parts at first, V part 0 stays at flag 5 even if U is down to 4.
    const int partsUBefore = getPartCountU();
    // Indices outside the selection read as not selected, so no size check is needed before the
    // loop.
    const auto selected = [&selection](int flat) {
        return flat >= 0 && static_cast<std::size_t>(flat) < selection.size() &&
               selection[static_cast<std::size_t>(flat)];
    };

    for (int direction : {kNurbsSurfaceCreasesU, kNurbsSurfaceCreasesV}) {
        const int n = s->getDegree(direction);
        const int parts = direction == kNurbsSurfaceCreasesU ? getPartCountU() : getPartCountV();
        const int base = direction == kNurbsSurfaceCreasesU ? 0 : partsUBefore;
        const bool closed = s->isClosed(direction);
        if (parts <= 0)
            continue;

        std::vector<double> doomed;
        for (int k = 1; k <= parts - 2; ++k) {
            if (selected(base + k))
                doomed.push_back(knotAt(*s, direction, n + k));
        }
        // The last part of a closed direction is an ordinary knot, since the seam is part 0; in an
        // open direction it is the end boundary, handled further down.
        if (closed && parts > 1 && selected(base + parts - 1))
            doomed.push_back(knotAt(*s, direction, n + parts - 1));

        if (selected(base)) {
            const int count = s->getControlPointCount(direction);
            if (closed) {
                shiftClosedSurfaceSeam(direction, kSeamForward, *s);
                removeAll(*s, knotAt(*s, direction, n + 1), n, direction);
                shiftClosedSurfaceSeam(direction, kSeamBack, *s);
            } else if (n + 1 < count) {
                // Drop the first span and the first column (row).
                const std::vector<double>& old = s->getKnotVector(direction);
                // The remaining knots slide down so that the second span starts at zero. Cubic
                // knots 0,0,0,0,1,2,2,2,2 with 5 points keep three zeros and subtract 1 from the
                // rest, giving 0,0,0,0,1,1,1,1 for 4 points.
                std::vector<double> knots(old.begin(), old.begin() + n);
                const double shift = old[static_cast<std::size_t>(n + 1)];
                for (std::size_t i = static_cast<std::size_t>(n + 1); i < old.size(); ++i)
                    knots.push_back(old[i] - shift);
                rebuildDirection(*s, direction, std::move(knots), n, true);
            } else if (n > 3) {
                // A single span cannot be dropped, so the degree goes down by one instead. At
                // degree 3 or below the selected end is left as it is.
                rebuildDirection(*s, direction, loweredDegreeKnots(n, count), n - 1, true);
            }
        }

        bool skipRest = false;
        for (double t : doomed) {
            if (closed && s->getControlPointCount(direction) < 4) {
                skipRest = true;
                break;
            }
            removeAll(*s, t, n, direction);
        }
        if (skipRest)
            continue;

        const int countNow = s->getControlPointCount(direction);
        if ((closed && countNow <= 3) || (!closed && countNow < 5))
            break;

        if (!closed && selected(base + parts - 1)) {
            // Read again because handling the start boundary may have lowered the degree.
            const int nowDegree = s->getDegree(direction);
            const std::vector<double>& old = s->getKnotVector(direction);
            const int knotCount = static_cast<int>(old.size());
            if (nowDegree + 1 < countNow) {
                // Drop the last span and the last column (row).
                const std::size_t keep = static_cast<std::size_t>(knotCount - nowDegree - 1);
                // The end clamp of degree + 1 knots is cut off and the last knot left is repeated
                // in its place. Cubic knots 0,0,0,0,1,2,2,2,2 keep the first five and gain three
                // more ones, 8 knots for 4 points.
                std::vector<double> knots(old.begin(), old.begin() + static_cast<long>(keep));
                knots.insert(knots.end(), static_cast<std::size_t>(nowDegree), old[keep - 1]);
                rebuildDirection(*s, direction, std::move(knots), nowDegree, false);
            } else if (nowDegree > 3) {
                rebuildDirection(*s, direction, loweredDegreeKnots(nowDegree, countNow),
                                 nowDegree - 1, false);
            }
        }
    }

    partSelection.clear();
    updateCreaseParts();
    update();
    s->updateBoundingBox();
    return record;
}
