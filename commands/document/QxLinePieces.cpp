/*
 * Cuts arcs, segments and NURBS curves at given places and prepares the boxes for a spatial index.
 * The cutters share one tolerance: arc and curve cuts that close to an end are ignored, and an
 * empty result tells the caller that nothing was cut. Segments take two steps, with
 * orderAlongSegment sorting the points before chainPieces joins them. The box helpers also work in
 * sequence, first growing double boxes into float ones and then widening the overall box to a
 * cube.
 */
#include "commands/document/QxLinePieces.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The stored value of a full turn.
constexpr double linePiecesFullTurn = 6.28318530717959;

// v turned by angle about the axis (the rotation matrix's 3x3 part).
Qx3DPoint turnedAbout(const Qx3DPoint& v, const Qx3DPoint& axis, double angle) {
    Qx3DTMatrix m;
    if (!makeAxisRotationMatrix(m, angle, axis))
        return v;
    const double in[4] = {v.x, v.y, v.z, 1.0};
    double out[4] = {0.0, 0.0, 0.0, 1.0};
    transformDirection(m, in, out);
    return Qx3DPoint(out[0], out[1], out[2]);
}

// The first knot index in [p, n − p − 2] within the tolerance of t; −1 when
// none is.
int knotIndexNear(const std::vector<double>& knots, int p, double t) {
    // For degree 3 and the nine knots 0 0 0 0 0.5 1 1 1 1 the search covers indices 3 and 4, that
    // is the last 0 and 0.5, but not the end knots at 1.
    const int last = static_cast<int>(knots.size()) - p - 2;
    for (int k = p; k <= last; ++k)
        if (std::fabs(knots[static_cast<std::size_t>(k)] - t) <= linePieceTolerance)
            return k;
    return -1;
}

} // namespace

double arcAngleAlongSweep(const QxArc& arc, const Qx3DPoint& p) {
    const Qx3DPoint start = arc.getStartVector().normalized();
    const Qx3DPoint toPoint = (p - arc.getCentre()).normalized();
    // Rounding can push the dot product slightly beyond 1, where acos would return NaN.
    const double a = std::acos(std::clamp(Qx3DPoint::dot(start, toPoint), -1.0, 1.0));
    const double side = Qx3DPoint::dot(Qx3DPoint::cross(start, toPoint), arc.getNormal());
    const double sweepSign = arc.getAngle() < 0.0 ? -1.0 : 1.0;
    // acos covers only half a turn, so the side of the start vector decides the rest. With start
    // +x, normal +z and a point towards -y, a is π/2 and side is negative: a counter-clockwise arc
    // gets 3π/2, a clockwise one -π/2.
    const double measured = side * sweepSign < 0.0 ? linePiecesFullTurn - a : a;
    return sweepSign * measured;
}

std::vector<QxArc> cutArcAtAngles(const QxArc& arc, std::vector<double> angles) {
    const double total = arc.getAngle();
    const double length = std::fabs(total);
    // Drops angles at or beyond either end of the arc, and non-finite ones, which would break the
    // ordering used by the sort.
    std::erase_if(angles, [length](double a) {
        return !std::isfinite(a) || std::fabs(a) <= linePieceTolerance ||
               std::fabs(a) >= length - linePieceTolerance;
    });
    std::vector<QxArc> pieces;
    if (angles.empty())
        return pieces;
    // Along the sweep: descending values for a clockwise arc.
    std::sort(angles.begin(), angles.end(),
              [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    // The full sweep closes the last piece. An arc of -3 cut at -2 and -1 is sorted to -1, -2, -3
    // and gives three pieces of -1 each, every one starting where the previous one stopped.
    angles.push_back(total);
    double previous = 0.0;
    for (double a : angles) {
        // Nearly equal angles count as one cut; previous stays at the first of them, so no sweep
        // is lost.
        if (std::fabs(a - previous) <= linePieceTolerance)
            continue;
        QxArc piece(arc.getCentre(), arc.getNormal(),
                    turnedAbout(arc.getStartVector(), arc.getNormal(), previous), 0.0);
        piece.setAngle(a - previous);
        pieces.push_back(piece);
        previous = a;
    }
    return pieces;
}

// Expects the points in order from start to end. Repeated points and points equal to an end create
// no zero-length piece: start 0, points 0, 4, 4 and end 10 give 0–4 and 4–10.
std::vector<Qx3DSegment> chainPieces(const Qx3DPoint& start, const std::vector<Qx3DPoint>& points,
                                     const Qx3DPoint& end) {
    std::vector<Qx3DSegment> pieces;
    Qx3DPoint from = start;
    const auto step = [&](const Qx3DPoint& to) {
        if (!(from == to))
            pieces.emplace_back(from, to);
        from = to;
    };
    for (const Qx3DPoint& p : points)
        step(p);
    step(end);
    return pieces;
}

std::vector<Qx3DPoint> orderAlongSegment(const Qx3DSegment& segment,
                                         const std::vector<Qx3DPoint>& points) {
    std::vector<int> order;
    // If no order can be found the result is empty, and chainPieces then returns the segment
    // whole.
    if (!sortPointsAlongDirection(points, order, segment.getEnd() - segment.getStart()))
        return {};
    std::vector<Qx3DPoint> ordered;
    ordered.reserve(order.size());
    for (int k : order)
        ordered.push_back(points[static_cast<std::size_t>(k)]);
    return ordered;
}

std::vector<std::unique_ptr<QxNurbsCurve>> cutCurveAtParameters(const QxNurbsCurve& curve,
                                                                 const std::vector<double>& parameters,
                                                                 QxCurveCutKnots knots) {
    std::vector<std::unique_ptr<QxNurbsCurve>> pieces;
    double t0 = 0.0;
    double t1 = 0.0;
    if (curve.isEmpty() || !curve.getParameterRange(t0, t1))
        return pieces;
    std::vector<double> kept;
    for (double t : parameters)
        if (t >= t0 + linePieceTolerance && t <= t1 - linePieceTolerance)
            kept.push_back(t);
    if (kept.empty())
        return pieces;

    // Knots are inserted into a copy, because the source curve must stay unchanged.
    QxNurbsCurve copy(curve);
    const int p = copy.getDegree();
    for (double t : kept) {
        // With full multiplicity each parameter is inserted with the degree as its count;
        // otherwise a knot already within the tolerance is reused, so two nearly equal parameters
        // share one knot.
        if (knots == QxCurveCutKnots::fullMultiplicity)
            insertKnot(copy, t, p);
        else if (knotIndexNear(copy.getKnotVector(), p, t) < 0)
            insertKnot(copy, t, 1);
    }
    // Indices are looked up only after all insertions, since each new knot shifts those behind it.
    // Parameters that share a knot give the same index, which is then reduced to one.
    std::vector<int> indices;
    for (double t : kept) {
        const int k = knotIndexNear(copy.getKnotVector(), p, t);
        if (k >= 0)
            indices.push_back(k);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices.empty())
        return pieces;
    cutCurveAtKnots(pieces, indices, copy);
    return pieces;
}

std::vector<double> sortAndThin(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> thinned;
    // Compares with the last value kept, not the last one seen: of 0, 0.6 and 1.2 tolerances, 0
    // and 1.2 remain.
    for (double v : values)
        if (thinned.empty() || v >= thinned.back() + linePieceTolerance)
            thinned.push_back(v);
    return thinned;
}

std::array<float, 6> grownFloatBox(const std::array<double, 6>& box) {
    std::array<float, 6> out{};
    for (int k = 0; k < 3; ++k) {
        const double upper = box[static_cast<std::size_t>(k)] + linePieceTolerance;
        const double lower = box[static_cast<std::size_t>(k + 3)] - linePieceTolerance;
        auto up = static_cast<float>(upper);
        auto down = static_cast<float>(lower);
        // The cast rounds to the nearest float, which may lie inside the grown box; one step
        // outwards makes sure the float box still encloses it.
        if (static_cast<double>(up) < upper)
            up = std::nextafter(up, std::numeric_limits<float>::infinity());
        if (static_cast<double>(down) > lower)
            down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        out[static_cast<std::size_t>(k)] = up;
        out[static_cast<std::size_t>(k + 3)] = down;
    }
    return out;
}

std::array<float, 6> octreeRootBox(const std::array<float, 6>& box) {
    double side = 0.0;
    for (std::size_t k = 0; k < 3; ++k)
        side = std::max(side, static_cast<double>(box[k]) - static_cast<double>(box[k + 3]));
    std::array<float, 6> out = box;
    for (std::size_t k = 0; k < 3; ++k) {
        const double extent = static_cast<double>(box[k]) - static_cast<double>(box[k + 3]);
        // A box 9 wide on x and 0 to 3 on y has room 6 on y: a third goes below and two thirds
        // above, giving -2 to 7, which is again 9 wide.
        const double room = side - extent;
        if (!(room > 0.0))
            continue;
        // Rounded outwards so that the cube still holds the box.
        const auto lower = static_cast<float>(static_cast<double>(box[k + 3]) - room / 3.0);
        const auto upper = static_cast<float>(static_cast<double>(box[k]) + room * 2.0 / 3.0);
        out[k + 3] = std::min(lower, box[k + 3]);
        out[k] = std::max(upper, box[k]);
    }
    return out;
}
