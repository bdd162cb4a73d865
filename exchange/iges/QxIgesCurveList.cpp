// Curve pieces of the IGES parsers, their NURBS form and the NURBS circles of
// arcs and surfaces of revolution.

#include "exchange/iges/QxIgesCurveList.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxCurveConversions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Converts lists of parsed curve pieces into NURBS curves and builds the circular arcs they need.
// Arcs are made of cubic pieces of at most about a quarter turn, from igesCircleControlPoints and
// igesCubicArcKnots, whose counts must agree. For surfaces of revolution, mapRevolutionTrimCurves
// rewrites trim curves given in angles into the knot parameters of such arcs, by building matching
// unit arcs and searching them. Pieces that cannot be converted are left out or come back as null.
Qx3DPoint igesTransformedPoint(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double out[4] = {};
    // The fourth input of 1 lets the translation take part. The fourth output is dropped without a
    // division, so the matrix has to be affine.
    transformPointArray(m, in, out);
    return {out[0], out[1], out[2]};
}

// Knots 0 (four times), Δ … (n − 1)Δ (three times each), nΔ (four times),
// shifted by `start`.
std::vector<double> igesCubicArcKnots(double start, double delta, int segments) {
    std::vector<double> knots;
    // 4 + 3(n - 1) + 4 = 3n + 5 knots, which is the 3n + 1 control points plus degree 3 plus 1.
    // Two segments give 11 knots for 7 points.
    knots.reserve(static_cast<std::size_t>(3 * segments + 5));
    knots.insert(knots.end(), 4, start);
    for (int k = 1; k < segments; ++k)
        knots.insert(knots.end(), 3, start + k * delta);
    knots.insert(knots.end(), 4, start + segments * delta);
    return knots;
}

} // namespace

void QxIgesCurvePiece::transform(const Qx3DTMatrix& m) {
    switch (kind) {
    case nurbs:
        if (curve) {
            curve->transform(m);
            // The box still describes the old position after the transform, so it is renewed at
            // once.
            curve->updateBoundingBox();
        }
        break;
    case pointList:
        for (Qx3DPoint& p : points)
            p = igesTransformedPoint(m, p);
        break;
    case segment:
        start = igesTransformedPoint(m, start);
        end = igesTransformedPoint(m, end);
        break;
    }
}

std::unique_ptr<QxNurbsCurve> polylineToNurbsCurve(const std::vector<Qx3DPoint>& points) {
    if (points.size() < 2)
        return nullptr;
    // The closed polygon: every point, then the first again.
    const std::size_t n = points.size() + 1;
    std::vector<Qx4DPoint> control;
    control.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Qx3DPoint& p = points[i % points.size()];
        control.emplace_back(p.x, p.y, p.z, 1.0);
    }
    // Clamped knots of degree 1 that put every point at a whole parameter: a triangle has n = 4
    // and knots 0, 0, 1, 2, 3, 3.
    std::vector<double> knots;
    knots.reserve(n + 2);
    knots.push_back(0.0);
    for (std::size_t i = 0; i < n; ++i)
        knots.push_back(static_cast<double>(i));
    knots.push_back(static_cast<double>(n - 1));
    auto curve = std::make_unique<QxNurbsCurve>();
    if (!curve->init(1, std::move(knots), std::move(control), false, false))
        return nullptr;
    curve->updateBoundingBox();
    return curve;
}

std::vector<std::unique_ptr<QxNurbsCurve>> curveListToNurbsCurves(const QxIgesCurveList& list) {
    // Pieces without a usable curve are skipped, so the result can be shorter than the list and
    // its indices need not match. NURBS pieces are copied and the list keeps its own.
    std::vector<std::unique_ptr<QxNurbsCurve>> out;
    for (const QxIgesCurvePiece& piece : list) {
        switch (piece.kind) {
        case QxIgesCurvePiece::nurbs:
            if (piece.curve)
                out.push_back(std::make_unique<QxNurbsCurve>(*piece.curve));
            break;
        case QxIgesCurvePiece::pointList:
            if (auto c = polylineToNurbsCurve(piece.points))
                out.push_back(std::move(c));
            break;
        case QxIgesCurvePiece::segment: {
            auto c = std::make_unique<QxNurbsCurve>();
            segmentToNurbsCurve(Qx3DSegment(piece.start, piece.end), *c);
            c->updateBoundingBox();
            out.push_back(std::move(c));
            break;
        }
        }
    }
    return out;
}

std::unique_ptr<QxBSplineCurve> toIgesParameterCurve(const QxNurbsCurve& curve) {
    // Null stands for an empty curve, a failed conversion and a result without control points
    // alike, so callers have one test to make.
    if (curve.isEmpty())
        return nullptr;
    auto planar = std::make_unique<QxBSplineCurve>();
    if (!nurbsCurveToPlanarCurve(curve, *planar) || planar->getControlPointCount() == 0)
        return nullptr;
    return planar;
}

int igesQuarterSegments(double sweep, double tolerance) {
    constexpr double quarter = std::numbers::pi / 2.0;
    // Whole quarters, plus one piece for a remainder above the tolerance: 100 degrees gives 2, 180
    // degrees gives 2. The lower bound of 1 covers sweeps smaller than the tolerance, which would
    // otherwise give no piece and a division by zero later.
    int n = static_cast<int>(std::floor(sweep / quarter));
    if (std::fmod(sweep, quarter) > tolerance)
        ++n;
    return std::max(n, 1);
}

void igesCircleControlPoints(double start, double sweep, int segments,
                             std::vector<Qx3DVector>& points) {
    points.clear();
    points.reserve(static_cast<std::size_t>(3 * segments + 1));
    const double delta = sweep / segments;
    // Weight of the middle point of a quadratic rational arc. It stays positive only while a piece
    // is shorter than half a turn.
    const double w = std::cos(delta / 2.0);
    for (int k = 0; k < segments; ++k) {
        const double a0 = start + k * delta;
        const double a1 = a0 + delta;
        const double mid = a0 + delta / 2.0;
        const Qx3DVector p0(std::cos(a0), std::sin(a0), 1.0);
        const Qx3DVector p1(std::cos(mid), std::sin(mid), w); // homogeneous middle point
        const Qx3DVector p2(std::cos(a1), std::sin(a1), 1.0);
        // Neighbouring pieces share their end point, so only the first piece adds its start and
        // the total is 3 * segments + 1.
        if (k == 0)
            points.push_back(p0);
        // Raises the quadratic piece to a cubic without changing its shape. For a quarter from
        // angle 0, p0 = (1, 0, 1) and p1 = (0.7071, 0.7071, 0.7071) give (0.8047, 0.4714, 0.8047),
        // which is the point (1, 0.586) after division by the weight.
        points.emplace_back((p0.x + 2 * p1.x) / 3, (p0.y + 2 * p1.y) / 3, (p0.z + 2 * p1.z) / 3);
        points.emplace_back((2 * p1.x + p2.x) / 3, (2 * p1.y + p2.y) / 3, (2 * p1.z + p2.z) / 3);
        points.push_back(p2);
    }
}

std::unique_ptr<QxNurbsCurve> arcToNurbsCurve(const Qx3DPoint& centre, double radius, double a1,
                                              double a2) {
    const double sweep = a2 - a1;
    constexpr double quarter = std::numbers::pi / 2.0;
    int n = static_cast<int>(std::floor(sweep / quarter));
    // mapRevolutionTrimCurves repeats this count with the same 1e-9 limit; the two must stay
    // alike, or its parameters refer to other piece boundaries.
    if (std::fmod(sweep, quarter) >= 1e-9)
        ++n;
    n = std::max(n, 1);
    std::vector<Qx3DVector> unit;
    igesCircleControlPoints(a1, sweep, n, unit);
    std::vector<Qx4DPoint> control;
    control.reserve(unit.size());
    // The unit points already carry their weight in x and y, so the centre has to be multiplied by
    // u.z while the radius is not.
    for (const Qx3DVector& u : unit)
        control.emplace_back(centre.x * u.z + radius * u.x, centre.y * u.z + radius * u.y,
                             centre.z * u.z, u.z);
    auto curve = std::make_unique<QxNurbsCurve>();
    if (!curve->init(3, igesCubicArcKnots(0.0, sweep / n, n), std::move(control), false, false))
        return nullptr;
    curve->updateBoundingBox();
    return curve;
}

// ---- surfaces of revolution ------------------------------------------------------

namespace {

// A unit arc from angle `start` over `sweep` in `segments` cubic pieces whose
// knots run from `knotStart` in steps of sweep / segments.
struct QxIgesUnitArc {
    QxNurbsCurve curve;
    double start = 0.0;
    double knotStart = 0.0;
    double sweep = 0.0;
    int segments = 1;

    bool build(double startAngle, double knotOrigin, double sweepAngle, int pieces) {
        // Keeps the layout beside the curve because parameterAt needs it to find a piece. After a
        // false result the arc must not be searched.
        start = startAngle;
        knotStart = knotOrigin;
        sweep = sweepAngle;
        segments = pieces;
        std::vector<Qx3DVector> unit;
        igesCircleControlPoints(start, sweep, segments, unit);
        std::vector<Qx4DPoint> control;
        control.reserve(unit.size());
        for (const Qx3DVector& u : unit)
            control.emplace_back(u.x, u.y, 0.0, u.z);
        return curve.init(3, igesCubicArcKnots(knotStart, sweep / segments, segments),
                          std::move(control), false, false);
    }

    // The parameter at which the arc reaches `angle` (relative to its start,
    // clamped to the sweep): within the piece holding the angle, a bracketed
    // search on the polar angle of the arc's point.
    double parameterAt(double angle) const {
        angle = std::clamp(angle, 0.0, sweep);
        const double delta = sweep / segments;
        // An angle equal to the sweep would land one piece too far: with two pieces over 180
        // degrees, 180 / 90 = 2 is held to index 1.
        const int k = std::min(segments - 1, static_cast<int>(std::floor(angle / delta)));
        double lo = knotStart + k * delta;
        double hi = lo + delta;
        const double pieceStart = start + k * delta;
        const double target = angle - k * delta;
        // Inside a piece the parameter is not proportional to the angle: a quarter of the way
        // along a 90 degree piece the point stands at about 21.6 degrees, not 22.5. Sixty halvings
        // narrow the bracket to the limit of a double.
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            Qx3DPoint p;
            if (!curve.getPosition3D(mid, p))
                break;
            // Angle of the point past the piece's start, within (−π, π].
            const double a = std::remainder(std::atan2(p.y, p.x) - pieceStart, 2.0 * std::numbers::pi);
            // The remainder carries the angle over the jump of atan2: from a piece start of 3.0, a
            // point at -3.1 differs by -6.1, which becomes about 0.18. The comparison relies on
            // the angle growing with the parameter.
            if (a < target)
                lo = mid;
            else
                hi = mid;
        }
        return 0.5 * (lo + hi);
    }
};

// Which end of a full turn a point on the seam belongs to.
enum class QxIgesSeamSide { undecided, start, end };

// From the first control point clearly inside the first or the last quarter
// of the turn (angles relative to the start).
QxIgesSeamSide igesSeamSide(const std::vector<std::unique_ptr<QxBSplineCurve>>& curves,
                            double shift) {
    for (const auto& c : curves) {
        if (!c)
            continue;
        for (const Qx3DVector& p : c->getControlPoints()) {
            if (p.z == 0.0)
                continue;
            const double a = p.y / p.z + shift;
            // Only the outer quarters decide, and the 1e-5 margin leaves out points on the seam
            // itself, which could belong to either end. The first deciding point settles the side
            // for all curves.
            if (a > 1e-5 && a < 1.5707863267948965)
                return QxIgesSeamSide::start;
            if (a > 4.712398980384689 && a < 6.28317530717959)
                return QxIgesSeamSide::end;
        }
    }
    return QxIgesSeamSide::undecided;
}

} // namespace

void mapRevolutionTrimCurves(std::vector<std::unique_ptr<QxBSplineCurve>>& curves,
                             const std::optional<QxIgesArcAngles>& generatrixArc,
                             double startAngle, double endAngle) {
    // Control points are homogeneous: x / z is the position along the generatrix, y / z the angle
    // of revolution. Both are replaced in place, x going through a search only when the generatrix
    // is an arc.
    constexpr double turn = 2.0 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    // An end angle below the start means passing through zero: from 350 to 10 degrees, -340 + 360
    // = 20.
    if (sweep < 0.0)
        sweep += turn;
    sweep = std::min(sweep, turn);
    // Written as a negation so that a NaN sweep is turned away too.
    if (!(sweep > 0.0))
        return;
    const bool fullTurn = std::fabs(sweep - turn) < 1e-9;
    QxIgesUnitArc circle;
    // The knots begin at startAngle, so the mapped values run from startAngle to startAngle +
    // sweep.
    if (!circle.build(startAngle, startAngle, sweep, igesQuarterSegments(sweep, 5e-5)))
        return;
    // The generatrix arc as arcToNurbsCurve made it: knots from 0.
    std::optional<QxIgesUnitArc> profile;
    if (generatrixArc && generatrixArc->sweep > 0.0 && std::isfinite(generatrixArc->sweep)) {
        const double s = std::min(generatrixArc->sweep, turn);
        constexpr double quarter = std::numbers::pi / 2.0;
        int n = static_cast<int>(std::floor(s / quarter));
        if (std::fmod(s, quarter) >= 1e-9)
            ++n;
        profile.emplace();
        if (!profile->build(generatrixArc->start, 0.0, s, std::max(n, 1)))
            profile.reset();
    }

    // Whole turns bring the angles into range, from their minimum.
    double minX = HUGE_VAL, minY = HUGE_VAL;
    // One minimum over all curves gives them all the same shift, so curves that meet still meet
    // afterwards. With no usable point the minima stay infinite and nothing is changed.
    for (const auto& c : curves)
        if (c)
            for (const Qx3DVector& p : c->getControlPoints())
                if (p.z != 0.0) {
                    minX = std::min(minX, p.x / p.z);
                    minY = std::min(minY, p.y / p.z);
                }
    if (!std::isfinite(minY) || !std::isfinite(minX))
        return;
    // A minimum of -90 degrees with start 0 gives floor(-0.25) = -1 and a shift of one turn, to
    // 270. The 1e-5 keeps a minimum just under the start from being moved a whole turn.
    const double shiftY = -turn * std::floor((minY - startAngle + 1e-5) / turn);
    double shiftX = 0.0;
    // Only an arc generatrix has an angle in x that repeats after a turn; any other parameter must
    // not be shifted.
    if (generatrixArc && (minX > 6.28308530717959 || minX < -0.0001))
        shiftX = -turn * std::floor((minX + 0.0001) / turn);
    const QxIgesSeamSide side =
        fullTurn ? igesSeamSide(curves, shiftY - startAngle) : QxIgesSeamSide::undecided;

    for (auto& c : curves) {
        if (!c)
            continue;
        std::vector<Qx3DVector> points = c->getControlPoints();
        for (Qx3DVector& p : points) {
            if (p.z == 0.0)
                continue;
            const double angle = p.y / p.z + shiftY - startAngle;
            double t = circle.parameterAt(angle);
            // Moves a seam point to the end where the rest of the curves lie. If they run near the
            // end of the turn, a point at angle 0 gets startAngle + sweep, since startAngle would
            // pull the curve across the whole surface.
            if (side == QxIgesSeamSide::start && std::fabs(angle - turn) < 1e-5)
                t = startAngle;
            else if (side == QxIgesSeamSide::end && std::fabs(angle) < 1e-5)
                t = startAngle + sweep;
            // Multiplied by the weight again, as the control points stay homogeneous.
            p.y = t * p.z;
            if (profile) {
                const double along = p.x / p.z + shiftX - profile->start;
                p.x = profile->parameterAt(along) * p.z;
            } else {
                p.x += shiftX * p.z;
            }
        }
        auto rebuilt = std::make_unique<QxBSplineCurve>();
        // Degree, knots and the closed flag carry over and only the control points move. The
        // points were changed in a copy, so a failed init leaves the curve as it was.
        if (rebuilt->init(c->getDegree(), std::move(points), c->getKnotVector(), c->isClosed()))
            c = std::move(rebuilt);
    }
}
