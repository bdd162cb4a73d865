/*
 * Finds the parameters at which a NURBS curve meets a segment, another curve, a triangle or a
 * surface. Each entry point first gives up when an input is empty or the bounding boxes lie apart.
 * The segment and curve-curve searches then flatten both shapes into one coordinate plane, run
 * Newton refinements from start values spread over the knot spans, and check the hits on the
 * unflattened 3D shapes, since shapes that cross in projection may still miss each other in space.
 * The triangle and surface searches hand over to other routines after the box test. An early
 * return leaves the output vectors as the caller passed them.
 */
#include "nurbs/QxCurveIntersections.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "geometry/Qx3DTriangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Doubles as the least spread an axis must have to count in projectionPlane.
constexpr double boxTolerance = 1e-9;
// Absolute, in knot units, so it does not scale with the length of a curve's parameter range.
constexpr double parameterTolerance = 1e-9;
// Compared axis by axis, not as a distance.
constexpr double pointTolerance = 1e-7;

// Maximum comes first, matching the argument order of getBoundingBox in boxOf.
struct Box {
    std::array<double, 3> max;
    std::array<double, 3> min;
};

template <typename Shape> Box boxOf(const Shape& shape) {
    Box b;
    shape.getBoundingBox(b.max[0], b.max[1], b.max[2], b.min[0], b.min[1], b.min[2]);
    return b;
}

// One separating axis is enough. Boxes that touch, or leave a gap of no more than 1e-9, count as
// meeting, so flat boxes such as that of an axis-parallel segment still pass.
bool boxesApart(const Box& a, const Box& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (a.min[axis] - boxTolerance > b.max[axis] || b.min[axis] - boxTolerance > a.max[axis]) {
            return true;
        }
    }
    return false;
}

// The coordinate plane in which the two boxes together spread most, as the
// axes that become the projection's first and second coordinates.
std::pair<int, int> projectionPlane(const Box& a, const Box& b) {
    std::array<double, 3> e{};
    for (int axis = 0; axis < 3; ++axis) {
        e[axis] = (a.max[axis] - a.min[axis]) + (b.max[axis] - b.min[axis]);
    }
    // Drops z when it has strictly the smallest spread: spreads (5, 4, 1) give {0, 1}.
    if (e[0] > boxTolerance && e[1] > boxTolerance && e[2] < e[0] && e[2] < e[1]) {
        return {0, 1};
    }
    // Reached when z is not the smallest, so comparing x with y settles which axis to drop: (1, 4,
    // 5) drops x and gives {1, 2}, while (4, 1, 5) falls through and drops y. A tie such as (5, 4,
    // 4) also ends at {2, 0}.
    if (e[1] > boxTolerance && e[0] < e[1]) {
        return {1, 2};
    }
    return {2, 0};
}

double coordinate(const Qx3DPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// Returns the stored homogeneous component, without dividing by w.
double coordinate(const Qx4DPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// The curve with its homogeneous control points moved into the projection
// plane: (first * w, second * w, 0, w).
QxNurbsCurve projected(const QxNurbsCurve& curve, std::pair<int, int> plane) {
    std::vector<Qx4DPoint> points;
    points.reserve(curve.getControlPointCount());
    for (const Qx4DPoint& p : curve.getControlPoints()) {
        points.emplace_back(coordinate(p, plane.first), coordinate(p, plane.second), 0.0, p.w);
    }
    // Knots, degree and weights stay those of the original, so a parameter found on the flat copy
    // can be evaluated directly on the 3D curve.
    QxNurbsCurve copy(curve);
    copy.setControlPoints(points);
    return copy;
}

Qx3DPoint projected(const Qx3DPoint& p, std::pair<int, int> plane) {
    return {coordinate(p, plane.first), coordinate(p, plane.second), 0.0};
}

// The knot indices k whose spans [K[k - 1], K[k]] start values are taken
// from: k = p + 1 ... m - p - 1, skipping a span whose end equals the end of
// the last visited one (the first is always visited).
std::vector<int> visitedSpans(const QxNurbsCurve& curve) {
    const std::vector<double>& K = curve.getKnotVector();
    const int p = curve.getDegree();
    const int m = static_cast<int>(K.size());
    std::vector<int> spans;
    // For a cubic with knots 0 0 0 0 1 1 2 2 2 2, k runs from 4 to 6; k = 5 is the empty span [1,
    // 1] and is skipped, leaving {4, 6}.
    for (int k = p + 1; k <= m - p - 1; ++k) {
        if (!spans.empty() && std::fabs(K[k] - K[spans.back()]) < parameterTolerance) {
            continue;
        }
        spans.push_back(k);
    }
    return spans;
}

} // namespace

// Returns true with ascending, distinct parameters. When the boxes meet but no hit survives,
// `parameters` comes back empty.
bool findCurveSegmentIntersections(std::vector<double>& parameters, const QxNurbsCurve& curve,
                                   const Qx3DSegment& segment) {
    if (curve.isEmpty()) {
        return false;
    }
    const Box curveBox = boxOf(curve);
    const Box segmentBox = boxOf(segment);
    if (boxesApart(curveBox, segmentBox)) {
        return false;
    }
    const std::pair<int, int> plane = projectionPlane(curveBox, segmentBox);
    const QxNurbsCurve flat = projected(curve, plane);
    const Qx3DSegment flatSegment(projected(segment.getStart(), plane),
                                  projected(segment.getEnd(), plane));

    const std::vector<double>& K = curve.getKnotVector();
    const int p = curve.getDegree();
    const int m = static_cast<int>(K.size());
    std::vector<double> kept;
    // Empty spans are not skipped here: all their start values fall on the repeated knot, and
    // equal results are dropped below.
    for (int k = p + 1; k <= m - p - 1; ++k) {
        for (int f = 0; f < 2 * p; ++f) {
            // Start values sit at the middle of 2p equal cells, never on the ends of a non-empty
            // span: a cubic over [0, 1] starts at 1/12, 3/12 ... 11/12.
            const double w = (f + 0.5) / (2 * p);
            double t = K[k] * w + (1 - w) * K[k - 1];
            if (!refineCurveLineIntersection(flatSegment, flat, t)) {
                continue;
            }
            // Several starts can converge to the same root; the list is still unsorted, so each
            // result is compared with all kept ones.
            const bool known = std::any_of(kept.begin(), kept.end(), [t](double s) {
                return std::fabs(s - t) < parameterTolerance;
            });
            if (!known) {
                kept.push_back(t);
            }
        }
    }
    std::sort(kept.begin(), kept.end());

    parameters.clear();
    for (double t : kept) {
        Qx3DPoint point;
        // Evaluates the original curve against the original segment, which discards crossings that
        // exist only in the projection or lie beyond the segment's ends.
        if (curve.getPosition3D(t, point) && isPointOnSegmentInclusive(segment, point)) {
            parameters.push_back(t);
        }
    }
    return !parameters.empty();
}

// On success both vectors have equal length and entry i of one belongs to entry i of the other.
// `parametersA` ascends; `parametersB` follows its partners and need not.
bool findCurveCurveIntersections(std::vector<double>& parametersA, std::vector<double>& parametersB,
                                 const QxNurbsCurve& curveA, const QxNurbsCurve& curveB) {
    if (curveA.isEmpty() || curveB.isEmpty()) {
        return false;
    }
    const Box boxA = boxOf(curveA);
    const Box boxB = boxOf(curveB);
    if (boxesApart(boxA, boxB)) {
        return false;
    }
    const std::pair<int, int> plane = projectionPlane(boxA, boxB);
    const QxNurbsCurve flatA = projected(curveA, plane);
    const QxNurbsCurve flatB = projected(curveB, plane);

    const std::vector<double>& KA = curveA.getKnotVector();
    const std::vector<double>& KB = curveB.getKnotVector();
    const int pA = curveA.getDegree();
    const int pB = curveB.getDegree();
    const std::vector<int> spansA = visitedSpans(curveA);
    const std::vector<int> spansB = visitedSpans(curveB);
    std::vector<double> foundA;
    std::vector<double> foundB;
    for (int k : spansA) {
        for (int l : spansB) {
            for (int a = 0; a < pA; ++a) {
                for (int b = 0; b < pB; ++b) {
                    // Fractions start at the lower knot and stop short of the upper one, which the
                    // next visited span supplies: a cubic uses 0, 1/3 and 2/3. Two cubics
                    // therefore cost nine searches per pair of spans.
                    const double fa = static_cast<double>(a) / pA;
                    const double fb = static_cast<double>(b) / pB;
                    double tA = KA[k] * fa + KA[k - 1] * (1 - fa);
                    double tB = KB[l] * fb + KB[l - 1] * (1 - fb);
                    if (refineCurveCurveIntersection(flatA, tA, flatB, tB)) {
                        foundA.push_back(tA);
                        foundB.push_back(tB);
                    }
                }
            }
        }
    }
    if (foundA.empty()) {
        return false;
    }
    // Sorted each by itself: the pairing of the searches is not kept, the
    // spatial points pair the parameters up again.
    std::sort(foundA.begin(), foundA.end());
    std::sort(foundB.begin(), foundB.end());

    std::vector<std::pair<double, Qx3DPoint>> pointsB;
    for (std::size_t i = 0; i < foundB.size(); ++i) {
        // Compares with the direct predecessor, whether or not that one was kept, so a run of
        // values each closer than 1e-9 to the one before collapses to its first. This relies on
        // the sort above.
        if (i > 0 && foundB[i] - foundB[i - 1] < parameterTolerance) {
            continue;
        }
        Qx3DPoint point;
        if (curveB.getPosition3D(foundB[i], point)) {
            pointsB.emplace_back(foundB[i], point);
        }
    }

    parametersA.clear();
    parametersB.clear();
    for (std::size_t i = 0; i < foundA.size(); ++i) {
        if (i > 0 && foundA[i] - foundA[i - 1] < parameterTolerance) {
            continue;
        }
        Qx3DPoint point;
        if (!curveA.getPosition3D(foundA[i], point)) {
            continue;
        }
        // Takes the first match in ascending order of B's parameter. If B passes through the point
        // twice, the lower parameter is reported; if A does, both of A's parameters are reported
        // with that same partner. A parameter without a match was a crossing in projection only
        // and is dropped.
        const auto match =
            std::find_if(pointsB.begin(), pointsB.end(), [&point](const auto& entry) {
                const Qx3DPoint& q = entry.second;
                return std::fabs(q.x - point.x) < pointTolerance &&
                       std::fabs(q.y - point.y) < pointTolerance &&
                       std::fabs(q.z - point.z) < pointTolerance;
            });
        if (match != pointsB.end()) {
            parametersA.push_back(foundA[i]);
            parametersB.push_back(match->first);
        }
    }
    return !parametersA.empty();
}

// The parameters come straight from the plane intersection; this function does not test the points
// against the triangle's edges.
bool findCurveTriangleIntersections(std::vector<double>& parameters, const QxNurbsCurve& curve,
                                    const Qx3DTriangle& triangle) {
    if (curve.isEmpty()) {
        return false;
    }
    // Only the plane counts here, but a curve whose box misses the
    // triangle's cannot meet the triangle either.
    const Box curveBox = boxOf(curve);
    // Built from the three vertices; a triangle lying in a coordinate plane gives a box of zero
    // thickness, which the box tolerance allows for.
    Box triangleBox;
    for (int axis = 0; axis < 3; ++axis) {
        triangleBox.max[axis] = std::max({coordinate(triangle.getVertex0(), axis),
                                          coordinate(triangle.getVertex1(), axis),
                                          coordinate(triangle.getVertex2(), axis)});
        triangleBox.min[axis] = std::min({coordinate(triangle.getVertex0(), axis),
                                          coordinate(triangle.getVertex1(), axis),
                                          coordinate(triangle.getVertex2(), axis)});
    }
    if (boxesApart(curveBox, triangleBox)) {
        return false;
    }
    return intersectCurveWithPlane(parameters, curve, triangle);
}

// No projection is made here: the surface and curve go on in 3D.
bool findCurveSurfaceIntersections(std::vector<double>& uValues, std::vector<double>& vValues,
                                   std::vector<double>& curveParameters,
                                   const QxNurbsSurface& surface, const QxNurbsCurve& curve) {
    if (curve.isEmpty() || surface.isEmpty()) {
        return false;
    }
    if (boxesApart(boxOf(curve), boxOf(surface))) {
        return false;
    }
    return intersectCurveWithSurface(uValues, vValues, curveParameters, surface, curve);
}
