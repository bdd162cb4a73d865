/*
 * Cuts selected corners of curves and surfaces with an arc or a straight piece. First the knots of
 * the corners and of the joints beside them are raised to full multiplicity, so the shape passes
 * through a control point at each. The corner knots are then turned into control indices, and a
 * cut is computed for each index. New points and new knots are built from the same index list and
 * must grow together, by p per corner. Surfaces do this along u and then along v, treating each
 * control row as a curve.
 */
#include "nurbs/QxCurveCorners.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxCollapsedSegments.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRefinement.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

namespace {

constexpr double kKnotTolerance = 5e-5;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// For example -1 with modulus 7 gives 6; a modulus of zero or less gives 0, as there is nothing to
// divide by.
int wrapIndex(int value, int modulus) {
    if (modulus <= 0)
        return 0;
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

bool bit(const std::vector<bool>& bits, int i) {
    return i >= 0 && at(i) < bits.size() && bits[at(i)];
}

Qx3DPoint cartesian(const Qx4DPoint& p) {
    return p.to3DPoint();
}

Qx4DPoint weighted(const Qx3DPoint& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// One direction of the working shape, as the refinement needs it.
struct CornerDirection {
    // Returns a copy, so a list taken earlier does not follow later insertions.
    std::function<std::vector<double>()> knots;
    std::function<void(int)> shiftSeam; // 1 backward, 0 forward
    std::function<void(double, int)> insert;
    // Every value of the list once, in one pass over the control points.
    std::function<void(const std::vector<double>&)> insertAll;
};

// Steps shared by curves and surface directions: the corner flags, the
// refinement of the working shape and the list of corner knots.
std::vector<double> refineCorners(CornerDirection& working, const std::vector<double>& original,
                                  int p, bool closed, const std::vector<bool>& selected) {
    // The points beside a selected one are flagged too: the legs of a corner must be spans of
    // their own, so that reshaping them leaves the rest of the shape alone.
    std::vector<bool> flags = cornerFlags(selected, closed);
    const int s = static_cast<int>(flags.size());
    std::vector<double> cornerKnots;
    if (s == 0)
        return cornerKnots;
    // The seam knot is raised as an inner knot: one step back brings it to index p + 1, where
    // copies can be inserted. Both branches step forward again, so the seam ends where it began.
    if (flags[0] && closed) {
        working.shiftSeam(1);
        const std::vector<double> shifted = working.knots();
        if (at(p + 1) < shifted.size()) {
            const double u = shifted[at(p + 1)];
            const int missing = p - cornerKnotMultiplicity(shifted, u);
            if (missing > 0)
                working.insert(u, missing);
            working.shiftSeam(0);
            if (bit(selected, 0))
                cornerKnots.push_back(u);
        } else {
            working.shiftSeam(0);
        }
    }
    // The joints' knots are raised to full multiplicity together: one
    // refinement instead of a copy of the control points per joint.
    std::vector<double> raised;
    for (int m = 1; m < s; ++m) {
        if (!flags[at(m)] || at(p + m) >= original.size())
            continue;
        // Read from `original`, whose indices are not shifted by the insertion at the seam.
        const double u = original[at(p + m)];
        // Copies of one knot enter the list once and the list ascends, which the single scan in
        // cornerControlIndices relies on.
        if (bit(selected, m) && (cornerKnots.empty() || u - cornerKnots.back() > kKnotTolerance))
            cornerKnots.push_back(u);
        const int multiplicity = cornerKnotMultiplicity(original, u);
        if (multiplicity < p)
            raised.insert(raised.end(), at(p - multiplicity), u);
    }
    if (!raised.empty())
        working.insertAll(raised);
    return cornerKnots;
}

std::vector<Qx4DPoint> cornerPiece(const QxCornerShape& shape, int p, QxCornerKind kind) {
    std::vector<Qx4DPoint> piece;
    if (kind == QxCornerKind::round) {
        // A rational quadratic Bezier arc whose middle point carries the weight found by
        // roundCorner. Raised to degree p it has p + 1 points and replaces one, so the row grows
        // by p.
        const std::vector<Qx4DPoint> arc{weighted(shape.t1, 1.0),
                                         weighted(shape.corner, shape.weight),
                                         weighted(shape.t2, 1.0)};
        if (!elevateBezierDegree(p, arc, piece))
            piece = arc;
        return piece;
    }
    const double dp = static_cast<double>(p);
    piece.push_back(weighted(shape.t1, 1.0));
    // Evenly spaced points make a straight piece of degree p; degree 3 puts them at one and two
    // thirds.
    for (int e = 1; e < p; ++e)
        piece.push_back(weighted(shape.t1 * ((p - e) / dp) + shape.t2 * (e / dp), 1.0));
    piece.push_back(weighted(shape.t2, 1.0));
    return piece;
}

QxCornerShape shapeOf(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, double size,
                      QxCornerKind kind) {
    return kind == QxCornerKind::round ? roundCorner(a, b, c, size) : chamferCorner(a, b, c, size);
}

// The corner of one control row at corner index c.
QxCornerShape rowCorner(const std::vector<Qx4DPoint>& row, int c, int p, double size,
                        QxCornerKind kind) {
    // After the refinement the joints beside a corner lie p points away, so these are the far ends
    // of its two legs. The wrap finds them across the seam of a closed row.
    const int n = static_cast<int>(row.size());
    return shapeOf(cartesian(row[at(wrapIndex(c - p, n))]), cartesian(row[at(wrapIndex(c, n))]),
                   cartesian(row[at(wrapIndex(c + p, n))]), size, kind);
}

// Moves T from the crease row's value along J to the closest approach of the
// line from row F's corner point to its neighbour.
bool alignedEnd(const Qx3DPoint& creaseEnd, const Qx3DPoint& j, const Qx3DPoint& corner,
                const Qx3DPoint& neighbour, Qx3DPoint& out) {
    // On false `out` keeps its value, which the caller relies on.
    if (creaseEnd + j == creaseEnd || neighbour == corner)
        return false;
    double tA = 0.0;
    double tB = 0.0;
    Qx3DPoint closest;
    const double distance = segmentDistance(Qx3DSegment(creaseEnd, creaseEnd + j),
                                            Qx3DSegment(corner, neighbour), tA, tB, closest);
    if (!std::isfinite(distance))
        return false;
    // The point is taken on the line along j and not on the leg, so the edge of the cut keeps the
    // direction of j beside the crease.
    out = creaseEnd + j * tA;
    return true;
}

// Corners along one direction d of the working surface.
void cornerSurfaceDirection(QxNurbsSurface& w, const QxNurbsSurface& original, int d,
                            const std::vector<bool>& selected, double size, QxCornerKind kind) {
    const int o = d == 1 ? 2 : 1;
    const int p = w.getDegree(d);
    const bool closed = w.isClosed(d);
    if (p < 1 || (kind == QxCornerKind::round && p < 2))
        return;
    CornerDirection direction{
        [&w, d] { return w.getKnotVector(d); },
        [&w, d](int shift) { shiftClosedSurfaceSeam(d, shift, w); },
        [&w, d](double u, int times) { insertSurfaceKnot(w, u, times, d); },
        [&w, d](const std::vector<double>& values) { refineSurfaceKnots(w, values, d); },
    };
    const std::vector<double> cornerKnots =
        refineCorners(direction, original.getKnotVector(d), p, closed, selected);
    if (cornerKnots.empty())
        return;

    // Counts and knots are read after the refinement, which may have added points to w.
    const int n = w.getControlPointCount(d);
    const int lines = w.getControlPointCount(o);
    const int countU = w.getControlPointCount(1);
    const std::vector<double> knots = w.getKnotVector(d);
    const std::vector<int> corners = cornerControlIndices(knots, p, closed, n, cornerKnots);
    if (corners.empty())
        return;

    const std::vector<Qx4DPoint>& grid = w.getControlPoints();
    const auto gridIndex = [&](int along, int across) {
        return d == 1 ? at(along + countU * across) : at(across + countU * along);
    };
    // Each row runs along d, whichever direction that is, so the functions for curves can work on
    // it.
    std::vector<std::vector<Qx4DPoint>> rows(at(lines));
    for (int j = 0; j < lines; ++j) {
        rows[at(j)].resize(at(n));
        for (int i = 0; i < n; ++i)
            rows[at(j)][at(i)] = grid[gridIndex(i, j)];
    }
    // shapes[row][corner]
    std::vector<std::vector<QxCornerShape>> shapes(at(lines));
    for (int j = 0; j < lines; ++j)
        for (const int c : corners)
            shapes[at(j)].push_back(rowCorner(rows[at(j)], c, p, size, kind));

    // Rows beside creased rows of the other direction follow the crease row.
    const bool closedAcross = w.isClosed(o);
    std::vector<int> marks(at(lines), 0);
    for (const int x : creasedControlRows(w.getKnotVector(o), w.getDegree(o), closedAcross, lines)) {
        for (const int side : {-1, 1}) {
            int f = x + side;
            if (f < 0 || f >= lines) {
                if (!closedAcross)
                    continue;
                f = wrapIndex(f, lines);
            }
            // The mark leads from the crease to the row: crease row 3 gives row 2 the mark -1 and
            // row 4 the mark 1, and f - mark finds row 3 again.
            marks[at(f)] = side;
        }
    }
    for (int f = 0; f < lines; ++f) {
        const int mark = marks[at(f)];
        if (mark == 0)
            continue;
        const int x = wrapIndex(f - mark, lines);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const QxCornerShape crease = shapes[at(x)][k];
            // Equal ends mean that the crease row has no cut here to follow.
            if (crease.t1 == crease.t2)
                continue;
            const int c = corners[k];
            const std::vector<Qx4DPoint>& row = rows[at(f)];
            const Qx3DPoint corner = cartesian(row[at(wrapIndex(c, n))]);
            const Qx3DPoint j = corner - cartesian(rows[at(x)][at(wrapIndex(c, n))]);
            QxCornerShape& shape = shapes[at(f)][k];
            // Where alignedEnd finds no answer the row keeps the end computed from its own legs.
            // The weight stays the row's own in either case.
            alignedEnd(crease.t1, j, corner, cartesian(row[at(wrapIndex(c - 1, n))]), shape.t1);
            alignedEnd(crease.t2, j, corner, cartesian(row[at(wrapIndex(c + 1, n))]), shape.t2);
        }
    }

    std::vector<std::vector<Qx4DPoint>> rebuilt(at(lines));
    // The rows share one corner list, so they grow by the same number of points and still form a
    // grid.
    for (int j = 0; j < lines; ++j)
        rebuilt[at(j)] = cornerControlPoints(rows[at(j)], p, corners, shapes[at(j)], kind);
    const int newCount = static_cast<int>(rebuilt.empty() ? 0 : rebuilt.front().size());
    const int newCountU = d == 1 ? newCount : countU;
    std::vector<Qx4DPoint> newGrid(at(newCount) * at(lines));
    for (int j = 0; j < lines; ++j)
        for (int i = 0; i < newCount; ++i)
            newGrid[d == 1 ? at(i + newCountU * j) : at(j + newCountU * i)] = rebuilt[at(j)][at(i)];

    std::vector<double> knotsU = d == 1 ? cornerKnotVector(knots, p, corners) : w.getKnotVector(1);
    std::vector<double> knotsV = d == 2 ? cornerKnotVector(knots, p, corners) : w.getKnotVector(2);
    QxNurbsSurface result;
    // Only the knots along d change. If init refuses the data, w stays refined but uncut.
    if (result.init(std::move(knotsU), std::move(knotsV), newCountU,
                    d == 1 ? lines : newCount, std::move(newGrid), w.getDegree(1), w.getDegree(2),
                    w.isClosed(1), w.isClosed(2), false, 0.0, false)) {
        result.updateBoundingBox();
        w = std::move(result);
    }
}

} // namespace

std::vector<bool> cornerFlags(const std::vector<bool>& selected, bool closed) {
    const int s = static_cast<int>(selected.size());
    std::vector<bool> flags = selected;
    // Reads `selected` and not `flags`, so a mark does not spread further: 0 0 1 0 0 becomes 0 1 1
    // 1 0.
    for (int m = 1; m + 1 < s; ++m)
        if (bit(selected, m - 1) || bit(selected, m + 1))
            flags[at(m)] = true;
    if (closed && s > 0) {
        if (bit(selected, s - 1) || bit(selected, 1))
            flags[0] = true;
        if (bit(selected, 0) || bit(selected, s - 2))
            flags[at(s - 1)] = true;
    }
    // The end of an open shape has no second leg. Its start needs no clearing, because
    // refineCorners uses flag 0 for closed shapes only.
    if (!closed && s > 0)
        flags[at(s - 1)] = false;
    return flags;
}

int cornerKnotMultiplicity(const std::vector<double>& knots, double u) {
    // Knot vectors ascend: only the run around u can match.
    int count = 0;
    // The search can land exactly on u minus the tolerance, which the strict test then leaves out.
    // In 0, 0, 0, 1, 1, 2 the value 1 counts 2.
    for (auto it = std::lower_bound(knots.begin(), knots.end(), u - kKnotTolerance);
         it != knots.end() && *it < u + kKnotTolerance; ++it)
        if (std::fabs(*it - u) < kKnotTolerance)
            ++count;
    return count;
}

std::vector<int> cornerControlIndices(const std::vector<double>& knots, int degree, bool closed,
                                      int controlPointCount, const std::vector<double>& cornerKnots) {
    std::vector<int> corners;
    const int p = degree;
    const int count = static_cast<int>(knots.size());
    std::size_t j = 0;
    for (int i = p; i < count - p && j < cornerKnots.size(); ++i) {
        // The match is the first copy of a knot of multiplicity p, and the shape passes through
        // the control point one index below it: in 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2 the cubic
        // corner knot 1 is met at i = 4 and gives point 3. Each corner knot must occur in the
        // vector, since j moves on only after a match.
        if (std::fabs(cornerKnots[j] - knots[at(i)]) < kKnotTolerance) {
            if (i == p && !closed)
                corners.push_back(0);
            else if (i == count - 1)
                corners.push_back(controlPointCount - 1);
            else
                corners.push_back(i - 1);
            ++j;
            if (i != p)
                i += p - 1;
        }
    }
    return corners;
}

QxCornerShape roundCorner(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, double radius) {
    QxCornerShape shape;
    shape.corner = b;
    Qx3DPoint u1 = a - b;
    Qx3DPoint u2 = c - b;
    Qx3DPoint normal = Qx3DPoint::cross(u1, u2);
    const Qx3DPoint zero{0.0, 0.0, 0.0};
    // Legs on one line span no plane to round in. On a straight run both ends fall on b and the
    // piece shrinks to a point; for folded or zero legs the ends go to a and c.
    if (normal == zero) {
        const bool opposed = Qx3DPoint::dot(u1, u2) < 0.0;
        shape.weight = 1.0;
        shape.t1 = !(u1 == zero) && opposed ? b : a;
        shape.t2 = !(u2 == zero) && opposed ? b : c;
        return shape;
    }
    normal.setLength(radius);
    u1.normalize();
    u2.normalize();
    // j1 and j2 are as long as the radius, stand at right angles to their legs and point into the
    // corner, so the legs moved by them meet at the arc's centre. For a = (4, 0, 0), b = (0, 0,
    // 0), c = (0, 4, 0) and radius 1, j1 is (0, 1, 0), j2 is (1, 0, 0) and the centre is (1, 1,
    // 0).
    const Qx3DPoint j1 = Qx3DPoint::cross(normal, u1);
    const Qx3DPoint j2 = Qx3DPoint::cross(u2, normal);
    Qx3DPoint centre = b;
    Qx3DPoint meeting;
    if (intersectSegments(Qx3DSegment(b + j1, a + j1), Qx3DSegment(b + j2, c + j2), meeting))
        centre = meeting;
    shape.t1 = centre - j1;
    shape.t2 = centre - j2;
    // The cosine of the angle between leg and chord makes the quadratic piece an exact circular
    // arc. In the example the ends are (1, 0, 0) and (0, 1, 0) and the weight is 0.7071.
    shape.weight = Qx3DPoint::dot((b - shape.t1).normalized(), (shape.t2 - shape.t1).normalized());
    return shape;
}

QxCornerShape chamferCorner(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                            double distance) {
    QxCornerShape shape;
    shape.corner = b;
    const Qx3DPoint zero{0.0, 0.0, 0.0};
    Qx3DPoint leg1 = a - b;
    Qx3DPoint leg2 = c - b;
    if (leg1 == zero) {
        shape.t1 = b;
    } else {
        leg1.setLength(distance);
        shape.t1 = b + leg1;
    }
    // A zero leg has no direction that could be given a length, so the cut starts or ends at b.
    if (leg2 == zero) {
        shape.t2 = b;
    } else {
        leg2.setLength(distance);
        shape.t2 = b + leg2;
    }
    return shape;
}

std::vector<double> cornerKnotVector(const std::vector<double>& knots, int degree,
                                     const std::vector<int>& corners) {
    const int p = degree;
    const int count = static_cast<int>(knots.size());
    std::vector<double> out;
    if (count == 0)
        return out;
    out.reserve(knots.size() + corners.size() * at(p));
    out.push_back(knots.front());
    std::size_t next = 0;
    for (int i = 1; i < count; ++i) {
        // The reverse of cornerControlIndices: control index c belongs to the knot whose first
        // copy is at c + 1.
        if (next < corners.size() && i == corners[next] + 1) {
            const double before = knots[at(i - 1)];
            const double knot = knots[at(i)];
            const double after = i + p < count ? knots[at(i + p)] : knot;
            // The p copies of the corner knot give way to p copies a third of the way into each
            // neighbouring span. Degree 2 knots 0, 0, 0, 1, 1, 2, 2, 2 with corner 2 become 0, 0,
            // 0, 2/3, 2/3, 4/3, 4/3, 2, 2, 2, ten knots for the seven points made from five. Both
            // values come from the old knots, so two corners on one span still leave its middle
            // third.
            out.insert(out.end(), at(p), (before + 2.0 * knot) / 3.0);
            out.insert(out.end(), at(p), (after + 2.0 * knot) / 3.0);
            ++next;
            i += p - 1;
        } else {
            out.push_back(knots[at(i)]);
        }
    }
    return out;
}

std::vector<Qx4DPoint> cornerControlPoints(const std::vector<Qx4DPoint>& points, int degree,
                                           const std::vector<int>& corners,
                                           const std::vector<QxCornerShape>& shapes,
                                           QxCornerKind kind) {
    const int p = degree;
    const int n = static_cast<int>(points.size());
    const double dp = static_cast<double>(p);
    // A working copy, because a corner also moves points that the loop has yet to reach.
    std::vector<Qx4DPoint> src = points;
    std::vector<Qx4DPoint> out;
    out.reserve(points.size() + corners.size() * at(p));
    std::size_t next = 0;
    const auto moveTo = [](Qx4DPoint& point, const Qx3DPoint& position) {
        point = weighted(position, point.w);
    };
    for (int i = 0; i < n; ++i) {
        if (next >= corners.size() || i != corners[next] || next >= shapes.size()) {
            out.push_back(src[at(i)]);
            continue;
        }
        const int c = corners[next];
        const std::vector<Qx4DPoint> piece = cornerPiece(shapes[next], p, kind);
        const Qx3DPoint first = cartesian(piece.front());
        const Qx3DPoint last = cartesian(piece.back());

        // The run before the piece, from the previous separator's point.
        const int m = static_cast<int>(out.size());
        // The piece will start at index m, so the joint before it lies p places back in `out`.
        // Near the front of a closed list there are fewer points, and the leg starts at the last
        // source point.
        const Qx3DPoint runStart = m >= p ? cartesian(out[at(m - p)]) : cartesian(src.back());
        for (int e = 1; e < p; ++e) {
            const int index = m - p + e;
            // The leg becomes a straight run up to the cut; at degree 3 its two inner points go to
            // one and two thirds.
            if (index >= 0)
                moveTo(out[at(index)], runStart * ((p - e) / dp) + first * (e / dp));
        }
        out.insert(out.end(), piece.begin(), piece.end());

        // The run after it, unless the next corner lies on the same span.
        const bool sharedSpan = next + 1 < corners.size() && corners[next + 1] <= c + p;
        if (!sharedSpan) {
            const int endIndex = c + p;
            Qx3DPoint runEnd;
            bool hasEnd = true;
            // Past the end the leg continues at the front of the closed list, whose points are
            // already in `out`.
            if (endIndex < n)
                runEnd = cartesian(src[at(endIndex)]);
            else if (endIndex - n < static_cast<int>(out.size()))
                runEnd = cartesian(out[at(endIndex - n)]);
            else
                hasEnd = false;
            for (int e = 1; hasEnd && e < p; ++e) {
                const int index = c + e;
                const Qx3DPoint position = last * ((p - e) / dp) + runEnd * (e / dp);
                if (index < n)
                    moveTo(src[at(index)], position);
                else if (index - n < static_cast<int>(out.size()))
                    moveTo(out[at(index - n)], position);
            }
        }
        ++next;
    }
    return out;
}

std::vector<int> creasedControlRows(const std::vector<double>& knots, int degree, bool closed,
                                    int controlPointCount) {
    std::vector<int> rows;
    const int p = degree;
    const int count = static_cast<int>(knots.size());
    const int parts = count - 2 * p - (closed ? 1 : 0);
    if (p < 1 || parts <= 0 || controlPointCount <= 0)
        return rows;
    const auto creased = [&](int z) {
        if (!closed && (z == 0 || z == parts - 1))
            return true;
        return cornerKnotMultiplicity(knots, knots[at(p + z)]) >= p;
    };
    int z = 1;
    if (closed) {
        if (creased(0)) {
            rows.push_back(wrapIndex(p - 1, controlPointCount));
            z = p;
        }
    } else {
        rows.push_back(0);
    }
    while (z < parts) {
        if (!creased(z)) {
            ++z;
            continue;
        }
        if (z + p - 1 >= controlPointCount)
            break;
        // For 7 rows and the cubic knots 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, row 0 is already listed,
        // z = 1 adds row 3, and the jump to z = 4 adds row 6.
        rows.push_back(z + p - 1);
        z += p;
    }
    return rows;
}

QxNurbsCurve cornerCurve(const QxNurbsCurve& curve, const std::vector<bool>& selected, double size,
                         QxCornerKind kind) {
    QxNurbsCurve k(curve);
    const int p = curve.getDegree();
    if (curve.isEmpty() || (kind == QxCornerKind::round && p < 2))
        return k;
    const bool closed = curve.isClosed();
    CornerDirection direction{
        [&k] { return k.getKnotVector(); },
        [&k](int shift) { shiftClosedCurveSeam(k, shift); },
        [&k](double u, int times) { insertKnot(k, u, times); },
        [&k](const std::vector<double>& values) { refineCurveKnots(k, values); },
    };
    const std::vector<double> cornerKnots =
        refineCorners(direction, curve.getKnotVector(), p, closed, selected);
    const int n = static_cast<int>(k.getControlPointCount());
    const std::vector<double> knots = k.getKnotVector();
    const std::vector<int> corners = cornerControlIndices(knots, p, closed, n, cornerKnots);
    if (corners.empty()) {
        k.updateBoundingBox();
        return k;
    }
    const std::vector<Qx4DPoint>& points = k.getControlPoints();
    std::vector<QxCornerShape> shapes;
    shapes.reserve(corners.size());
    for (const int c : corners)
        shapes.push_back(rowCorner(points, c, p, size, kind));
    std::vector<Qx4DPoint> newPoints = cornerControlPoints(points, p, corners, shapes, kind);
    QxNurbsCurve result;
    // If init refuses the data, the refined copy is returned: the same curve with its corners
    // uncut.
    if (!result.init(p, cornerKnotVector(knots, p, corners), std::move(newPoints), closed, false))
        return k;
    result.updateBoundingBox();
    // A straight joint makes roundCorner return both ends at the joint, so its arc has no length
    // and is taken out here.
    if (kind == QxCornerKind::round && removeCollapsedSegments(result))
        result.updateBoundingBox();
    return result;
}

QxNurbsSurface cornerSurface(const QxNurbsSurface& surface, const std::vector<bool>& selectedU,
                             const std::vector<bool>& selectedV, double size, QxCornerKind kind) {
    QxNurbsSurface w(surface);
    if (surface.isEmpty())
        return w;
    // The selections count knots of `surface`. Cutting along u leaves the v knots as they were, so
    // selectedV still fits in the second call.
    cornerSurfaceDirection(w, surface, 1, selectedU, size, kind);
    cornerSurfaceDirection(w, surface, 2, selectedV, size, kind);
    return w;
}
