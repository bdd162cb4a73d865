/*
 * Raises the knots of the selected lines to full multiplicity in a working copy, then finds the
 * control points those knots pass through and moves them to an average. The selection is always
 * read against the knots of the unchanged input, because insertions shift the indices in the copy.
 * Parameter values, not indices, therefore carry the selection from gatherParameters to
 * gatherMatches, which looks them up in the refined knots. Curves and surfaces share both steps
 * and differ in what is averaged.
 */
#include "nurbs/QxGatherToPoint.h"

#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxSeamShift.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace {

bool gatherLineSelected(const std::vector<bool>& lines, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < lines.size() && lines[static_cast<std::size_t>(i)];
}

// The parameters of the selected lines of one direction, read from the
// unchanged knots; knots below full multiplicity are raised through `insert`.
std::vector<double> gatherParameters(const std::vector<double>& knots, int p, bool closed,
                                     const std::vector<bool>& lines,
                                     const std::function<int(double)>& multiplicity,
                                     const std::function<void(double, int)>& insert) {
    std::vector<double> list;
    // Counts the lines from knot p to the mirrored knot at the far end; a closed direction has one
    // fewer. An open cubic with 11 knots gives 11 - 6 = 5 lines, at knots 3 to 7.
    const int partCount = static_cast<int>(knots.size()) - 2 * p - (closed ? 1 : 0);
    if (partCount <= 0)
        return list;
    if (gatherLineSelected(lines, 0))
        list.push_back(knots[static_cast<std::size_t>(p)]);
    // Remembers that the knot value just handled has full multiplicity, so its further copies are
    // not listed again. A cubic knot 0.5, 0.5, 0.5 with all three lines selected yields a single
    // 0.5.
    bool full = false;
    double fullValue = 0;
    for (int j = 1; j < partCount; ++j) {
        const double t = knots[static_cast<std::size_t>(p + j)];
        const int m = multiplicity(t);
        if (!gatherLineSelected(lines, j)) {
            full = false;
            continue;
        }
        // The last line of an open direction is the end knot, which is listed without inserting
        // anything.
        if (!closed && j == partCount - 1) {
            list.push_back(t);
            break;
        }
        if (full && std::fabs(t - fullValue) > geometricTolerance)
            full = false;
        if (j == 1 && closed && m >= p) {
            full = true;
            fullValue = t;
        } else if (!full) {
            list.push_back(t);
        }
        if (m < p) {
            insert(t, p - m);
        } else {
            full = true;
            fullValue = t;
        }
    }
    return list;
}

// Indices of the control points (or lines) the parameters land on in the
// refined knots.
std::vector<std::size_t> gatherMatches(const std::vector<double>& knots, int p, bool closed,
                                       std::size_t pointCount, const std::vector<double>& list) {
    std::vector<std::size_t> matched;
    if (list.empty() || pointCount == 0)
        return matched;
    std::size_t next = 0;
    const std::size_t end = knots.size() > static_cast<std::size_t>(p)
                                ? knots.size() - static_cast<std::size_t>(p)
                                : 0;
    std::size_t k = static_cast<std::size_t>(p);
    while (k < end) {
        // A knot whose p copies start at index k is interpolated by control point k - 1; only the
        // clamped start maps to point 0. For cubic knots 0 (four times), 0.5 (three times), 1
        // (four times) and the list 0, 0.5, 1, the matches at k = 3, 4 and 7 give points 0, 3 and
        // 6.
        if (std::fabs(knots[k] - list[next]) < geometricTolerance) {
            const std::size_t index =
                (k == static_cast<std::size_t>(p) && !closed) ? 0 : (k - 1) % pointCount;
            matched.push_back(index);
            if (++next == list.size())
                break;
            // Jumps over the remaining copies of a matched knot. Index p holds the last copy of a
            // clamped start, so there the next value may follow at once.
            k = k != static_cast<std::size_t>(p) ? k + static_cast<std::size_t>(p) : k + 1;
        } else {
            ++k;
        }
    }
    return matched;
}

Qx3DPoint gatherCartesian(const Qx4DPoint& p) {
    // Avoids dividing by a vanishing weight; the coordinates are then taken undivided.
    if (std::fabs(p.w) < geometricTolerance)
        return {p.x, p.y, p.z};
    return p.to3DPoint();
}

} // namespace

QxNurbsCurve gatherCurveLines(const QxNurbsCurve& curve, const std::vector<bool>& lines) {
    QxNurbsCurve work(curve);
    if (curve.isEmpty())
        return work;
    const int p = curve.getDegree();
    if (gatherLineSelected(lines, 0) && work.isClosed()) {
        shiftClosedCurveSeam(work, 1);
        if (work.getKnotCount() > static_cast<std::size_t>(p) + 1) {
            const double t = work.getKnotVector()[static_cast<std::size_t>(p) + 1];
            const int r = work.getKnotMultiplicity(t);
            if (r < p)
                insertKnot(work, t, p - r);
        }
        if (work.isClosed())
            shiftClosedCurveSeam(work, 0);
    }
    // Multiplicities come from the unchanged curve while the insertions go into the copy. A simple
    // knot of a cubic thus asks for 3 - 1 = 2 more copies.
    const std::vector<double> list = gatherParameters(
        curve.getKnotVector(), p, curve.isClosed(), lines,
        [&](double t) { return curve.getKnotMultiplicity(t); },
        [&](double t, int times) { insertKnot(work, t, times); });
    const std::vector<std::size_t> matched = gatherMatches(
        work.getKnotVector(), p, curve.isClosed(), work.getControlPointCount(), list);
    if (matched.empty())
        return work;
    // The average is complete before any point moves, and it counts each matched point equally,
    // whatever its weight.
    Qx3DPoint sum;
    for (const std::size_t index : matched)
        sum += gatherCartesian(work.getControlPoints()[index]);
    const Qx3DPoint average = sum * (1.0 / static_cast<double>(matched.size()));
    for (const std::size_t index : matched)
        work.setControlPoint3D(static_cast<unsigned>(index), average);
    return work;
}

QxNurbsSurface gatherSurfaceLines(const QxNurbsSurface& surface, const std::vector<bool>& linesU,
                                  const std::vector<bool>& linesV) {
    QxNurbsSurface work(surface);
    if (surface.isEmpty())
        return work;
    for (const int direction : {1, 2}) {
        const std::vector<bool>& lines = direction == 1 ? linesU : linesV;
        const int q = surface.getDegree(direction);
        const bool closed = surface.isClosed(direction);
        if (gatherLineSelected(lines, 0) && work.isClosed(direction)) {
            shiftClosedSurfaceSeam(direction, 1, work);
            const std::vector<double>& knots = work.getKnotVector(direction);
            if (knots.size() > static_cast<std::size_t>(q) + 1) {
                const double t = knots[static_cast<std::size_t>(q) + 1];
                const int r = work.getKnotMultiplicity(t, direction);
                if (r < q)
                    insertSurfaceKnot(work, t, q - r, direction);
            }
            if (work.isClosed(direction))
                shiftClosedSurfaceSeam(direction, 0, work);
        }
        const std::vector<double> list = gatherParameters(
            surface.getKnotVector(direction), q, closed, lines,
            [&](double t) { return surface.getKnotMultiplicity(t, direction); },
            [&](double t, int times) { insertSurfaceKnot(work, t, times, direction); });
        // Both counts are read after the insertions, which have enlarged the grid in this
        // direction; matching and averaging need the new sizes.
        const std::size_t nu = static_cast<std::size_t>(work.getControlPointCount(1));
        const std::size_t nv = static_cast<std::size_t>(work.getControlPointCount(2));
        const std::vector<std::size_t> matched =
            gatherMatches(work.getKnotVector(direction), q, closed, direction == 1 ? nu : nv, list);
        for (const std::size_t line : matched) {
            const std::size_t count = direction == 1 ? nv : nu;
            // Turns place k on the matched line into grid indices (u, v): the line number is the u
            // index in the first pass and the v index in the second.
            auto at = [&](std::size_t k) {
                return direction == 1 ? std::pair<unsigned, unsigned>(static_cast<unsigned>(line),
                                                                      static_cast<unsigned>(k))
                                      : std::pair<unsigned, unsigned>(static_cast<unsigned>(k),
                                                                      static_cast<unsigned>(line));
            };
            Qx3DPoint sum;
            for (std::size_t k = 0; k < count; ++k) {
                const auto [i, j] = at(k);
                Qx4DPoint value;
                work.getControlPoint(i, j, value);
                sum += gatherCartesian(value);
            }
            // Each line gets its own average here, unlike the curve, where all matched points
            // share one. The v pass also averages points that the u pass has already moved.
            const Qx3DPoint average = sum * (1.0 / static_cast<double>(count));
            for (std::size_t k = 0; k < count; ++k) {
                const auto [i, j] = at(k);
                work.setControlPoint3D(i, j, average);
            }
        }
    }
    return work;
}
