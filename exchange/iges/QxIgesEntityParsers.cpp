// The parameter parsers of the IGES entities: tokens into points, segments,
// arcs, polygons, NURBS curves and surfaces and trim pairs. Counts from the
// file are checked in 64 bits against the tokens present before anything is
// allocated.

#include "exchange/common/QxSplineDegreeLimit.h"
#include "exchange/iges/QxIgesPlanePatch.h"
#include "exchange/iges/QxIgesReader.h"
#include "exchange/iges/QxIgesRuledSurface.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Degrees above this give no shape (the exchange readers' common bound).
constexpr std::int64_t kIgesMaximumDegree = kMaximumReadSplineDegree;

// True when the file's count is non-negative and at most `limit` (the tokens
// present), so that products of two such counts fit in 64 bits.
bool igesCountWithin(std::int64_t count, std::size_t limit) {
    // Rejects a negative count before the cast, which would otherwise turn it into a huge positive
    // one.
    return count >= 0 && static_cast<std::uint64_t>(count) <= limit;
}

// `needed` is a number of tokens, not an index. The parsers read from token 1, so one that reads
// up to t[k] asks for k + 1.
void igesRequireTokens(const QxIgesTokens& t, std::int64_t needed) {
    if (needed < 0 || static_cast<std::uint64_t>(needed) > t.size())
        throwIgesDamaged();
}

// Takes three consecutive tokens as x, y and z. Callers check the token count first, so that k + 2
// is present.
Qx3DPoint igesPointAt(const QxIgesTokens& t, std::size_t k) {
    return {igesRealAt(t, k), igesRealAt(t, k + 1), igesRealAt(t, k + 2)};
}

// Later code divides homogeneous points by their weight, so zero is refused along with negative,
// infinite and NaN values.
bool igesWeightUsable(double w) {
    return std::isfinite(w) && w > 0.0;
}

// Right-handed: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1). The sense of rotation in the surface of
// revolution depends on this order.
Qx3DPoint igesCross(const Qx3DPoint& a, const Qx3DPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

// Gives a value or reports damage, with no empty result; callers dereference it directly.
std::optional<Qx3DPoint> QxIgesReader::parsePoint(const QxIgesTokens& t) {
    igesRequireTokens(t, 4);
    return igesPointAt(t, 1);
}

std::optional<std::pair<Qx3DPoint, Qx3DPoint>> QxIgesReader::parseLine(const QxIgesTokens& t) {
    igesRequireTokens(t, 7);
    return std::make_pair(igesPointAt(t, 1), igesPointAt(t, 4));
}

// Works out centre, radius and angles from z, centre, start and end. Start and end are taken
// relative to the centre. The radius comes from the start point; the end point supplies a
// direction alone.
std::optional<QxIgesReader::ArcValues> QxIgesReader::parseCircularArc(const QxIgesTokens& t) {
    igesRequireTokens(t, 8);
    const double z = igesReal(t[1]);
    const double x1 = igesReal(t[2]), y1 = igesReal(t[3]);
    const double sx = igesReal(t[4]) - x1, sy = igesReal(t[5]) - y1;
    const double ex = igesReal(t[6]) - x1, ey = igesReal(t[7]) - y1;
    const double r1 = std::hypot(sx, sy), r2 = std::hypot(ex, ey);
    // Written as a negated comparison so that a NaN radius is rejected as well as one below the
    // resolution. It also keeps the divisions below away from zero.
    if (!(r1 >= resolution_) || !(r2 >= resolution_))
        return std::nullopt;
    constexpr double turn = 2.0 * std::numbers::pi;
    // acos covers just 0 to π, so a negative y mirrors the angle into the lower half: the offset
    // (0, -1) gives π/2, then 3π/2. The clamp stops a quotient rounded slightly beyond 1 from
    // yielding NaN.
    double a1 = std::acos(std::clamp(sx / r1, -1.0, 1.0));
    if (sy < 0.0)
        a1 = turn - a1;
    double a2 = std::acos(std::clamp(ex / r2, -1.0, 1.0));
    if (ey < 0.0)
        a2 = turn - a2;
    // Arcs run counter-clockwise, so the end must lie past the start. From 3π/2 to π/2 the end
    // becomes 5π/2, a sweep of π. Coinciding ends, a1 = a2 = 0, become a full circle from 0 to 2π.
    if (a2 <= a1 + 1e-6)
        a2 += turn;
    return ArcValues{Qx3DPoint(x1, y1, z), r1, a1, a2};
}

// Reads the points of a copious data entity; token 2 is their number. An unknown form or a count
// that does not fit the tokens gives no value, and a returned list has at least one point.
std::optional<std::vector<Qx3DPoint>> QxIgesReader::parseCopiousData(const QxIgesTokens& t,
                                                                     int form) {
    const std::int64_t n = igesIntegerAt(t, 2);
    std::vector<Qx3DPoint> points;
    if (form == 1 || form == 11 || form == 63) {
        // The count is bounded before it is multiplied, so 2 * n + 4 cannot overflow. Three points
        // need ten tokens: the common z in token 3 and the x, y pairs in tokens 4 to 9.
        if (n <= 0 || !igesCountWithin(n, t.size()) ||
            static_cast<std::uint64_t>(2 * n + 4) > t.size())
            return std::nullopt;
        const double z = igesReal(t[3]);
        points.reserve(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(4 + 2 * i);
            points.emplace_back(igesReal(t[k]), igesReal(t[k + 1]), z);
        }
        return points;
    }
    int stride = 0;
    // Forms 2 and 12 hold plain triples. Form 13 holds six values per point, of which the first
    // three are used, so its second point starts at token 9.
    if (form == 2 || form == 12)
        stride = 3;
    else if (form == 13)
        stride = 6;
    if (stride == 0 || n < 1 || !igesCountWithin(n, t.size()) ||
        static_cast<std::uint64_t>(stride * n + 3) > t.size())
        return std::nullopt;
    points.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        points.push_back(igesPointAt(t, static_cast<std::size_t>(3 + stride * i)));
    return points;
}

// Rewrites a piecewise cubic polynomial as one cubic NURBS curve. Each segment becomes four Bézier
// points, neighbouring segments share one, and the breakpoints become the knots, so the curve
// keeps the file's parameter.
std::unique_ptr<QxNurbsCurve> QxIgesReader::parseParametricSplineCurve(const QxIgesTokens& t) {
    if (t.size() <= 16)
        throwIgesDamaged();
    const std::int64_t n = igesInteger(t[4]);
    if (n < 1 || !igesCountWithin(n, t.size()))
        throwIgesDamaged();
    // n + 1 breakpoints from token 5, then 12 coefficients per segment.
    const std::int64_t coefficients = 5 + (n + 1);
    // With two segments the coefficients start at token 8 and 32 tokens are needed. The count was
    // bounded above, so the product fits in 64 bits and the allocations below stay in proportion
    // to the input.
    igesRequireTokens(t, coefficients + 12 * n);
    std::vector<double> breaks(static_cast<std::size_t>(n + 1));
    for (std::int64_t i = 0; i <= n; ++i)
        breaks[static_cast<std::size_t>(i)] = igesReal(t[static_cast<std::size_t>(5 + i)]);
    std::vector<Qx4DPoint> control;
    control.reserve(static_cast<std::size_t>(3 * n + 1));
    for (std::int64_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::size_t>(coefficients + 12 * i);
        // Segment i runs over [0, h] of its own parameter.
        const double h =
            breaks[static_cast<std::size_t>(i + 1)] - breaks[static_cast<std::size_t>(i)];
        double p[4][3];
        // The coefficients lie axis by axis, four for x, then y, then z. Scaling them by powers of
        // h moves the segment to the unit interval, where the Bézier points follow directly. For x
        // = s² and h = 3 the scaled square term is 9 and the points are 0, 0, 3, 9.
        for (int axis = 0; axis < 3; ++axis) {
            const double a = igesReal(t[c + 4 * axis]);
            const double b = igesReal(t[c + 4 * axis + 1]) * h;
            const double cc = igesReal(t[c + 4 * axis + 2]) * h * h;
            const double d = igesReal(t[c + 4 * axis + 3]) * h * h * h;
            p[0][axis] = a;
            p[1][axis] = a + b / 3.0;
            p[2][axis] = a + 2.0 * b / 3.0 + cc / 3.0;
            p[3][axis] = a + b + cc + d;
        }
        // The first point of a later segment is left out because the previous segment's last point
        // stands for it. Two segments thus give seven points, not eight; the knot vector is built
        // for 3n + 1.
        for (int k = i == 0 ? 0 : 1; k < 4; ++k)
            control.emplace_back(p[k][0], p[k][1], p[k][2], 1.0);
    }
    std::vector<double> knots;
    knots.reserve(static_cast<std::size_t>(3 * n + 5));
    // The end knots are repeated four times, so the curve starts and ends on its outer points.
    // Three-fold inner knots keep each segment a Bézier piece of its own. That makes 3n + 5 knots,
    // the point count plus degree plus 1: eleven for two segments.
    knots.insert(knots.end(), 4, breaks.front());
    for (std::int64_t i = 1; i < n; ++i)
        knots.insert(knots.end(), 3, breaks[static_cast<std::size_t>(i)]);
    knots.insert(knots.end(), 4, breaks.back());
    auto curve = std::make_unique<QxNurbsCurve>();
    if (!curve->init(3, std::move(knots), std::move(control), false, false))
        return nullptr;
    curve->updateBoundingBox();
    return curve;
}

// Reads a rational B-spline curve. Token 1 is the highest point index, so there are k + 1 points,
// and token 2 is the degree. Missing data counts as damage, while a degree or weight that cannot
// be used gives null and lets the read go on.
std::unique_ptr<QxNurbsCurve> QxIgesReader::parseBSplineCurve(const QxIgesTokens& t) {
    igesRequireTokens(t, 7);
    const std::int64_t k = igesInteger(t[1]);
    const std::int64_t m = igesInteger(t[2]);
    if (k < 1 || m < 1 || !igesCountWithin(k, t.size()) || !igesCountWithin(m, t.size()))
        throwIgesDamaged();
    // For k = 3 and m = 3 this asks for 33 tokens: knots in 7 to 14, weights in 15 to 18, points
    // in 19 to 30 and two more after them. Both counts were bounded first, which keeps the sum
    // within range.
    igesRequireTokens(t, 5 * k + m + 15);
    if (m > kIgesMaximumDegree)
        return nullptr;
    const auto knotCount = static_cast<std::size_t>(k + m + 2);
    const auto pointCount = static_cast<std::size_t>(k + 1);
    std::vector<double> knots(knotCount);
    for (std::size_t i = 0; i < knotCount; ++i)
        knots[i] = igesReal(t[7 + i]);
    const std::size_t weights = 7 + knotCount;
    const std::size_t points = weights + pointCount;
    std::vector<Qx4DPoint> control;
    control.reserve(pointCount);
    for (std::size_t i = 0; i < pointCount; ++i) {
        const double w = igesReal(t[weights + i]);
        if (!igesWeightUsable(w))
            return nullptr;
        const Qx3DPoint p = igesPointAt(t, points + 3 * i);
        // The file stores plain points and weights apart, but the curve takes homogeneous points:
        // (2, 0, 0) with weight 0.5 becomes (1, 0, 0, 0.5).
        control.emplace_back(p.x * w, p.y * w, p.z * w, w);
    }
    auto curve = std::make_unique<QxNurbsCurve>();
    if (!curve->init(static_cast<int>(m), std::move(knots), std::move(control), false, false))
        return nullptr;
    curve->updateBoundingBox();
    return curve;
}

// Moves every piece in the list, so the list must hold the pieces of this entity alone. parseCurve
// does not call it for the entity it is given; that is up to its callers.
void QxIgesReader::applyOwnMatrix(const QxIgesDirectoryEntry& e, QxIgesCurveList& list) const {
    if (const Qx3DTMatrix* m = matrixFor(e.matrixPointer()))
        for (QxIgesCurvePiece& piece : list)
            piece.transform(*m);
}

// Appends the pieces of a curve entity, one for a simple curve and possibly several for a
// composite. Unsupported types and curves without a shape add nothing and raise no error, so
// callers look at what arrived.
void QxIgesReader::parseCurve(const QxIgesDirectoryEntry& e, const QxIgesTokens& t,
                              QxIgesCurveList& out) {
    QxIgesCurvePiece piece;
    switch (e.type()) {
    case 100: {
        const auto arc = parseCircularArc(t);
        if (!arc)
            return;
        piece.curve = arcToNurbsCurve(arc->centre, arc->radius, arc->a1, arc->a2);
        // The arc's angles are kept beside its NURBS form because a surface of revolution needs
        // them to map trim curves; the curve's own parameter starts at 0, not at a1.
        piece.fromArc = true;
        piece.arc = {arc->a1, arc->a2 - arc->a1};
        break;
    }
    case 102:
        parseCompositeCurve(t, out);
        return;
    case 106: {
        auto points = parseCopiousData(t, e.form());
        if (!points)
            return;
        piece.kind = QxIgesCurvePiece::pointList;
        piece.points = std::move(*points);
        break;
    }
    case 110: {
        const auto line = parseLine(t);
        piece.kind = QxIgesCurvePiece::segment;
        piece.start = line->first;
        piece.end = line->second;
        break;
    }
    case 112:
        piece.curve = parseParametricSplineCurve(t);
        break;
    case 126:
        piece.curve = parseBSplineCurve(t);
        break;
    default:
        return;
    }
    // A piece marked as NURBS must carry a curve. This one test covers the arc and both spline
    // parsers; polygons and segments pass, as they hold points instead.
    if (piece.kind == QxIgesCurvePiece::nurbs && !piece.curve)
        return;
    out.push_back(std::move(piece));
}

// Appends the pieces of the members in file order, each already moved by its member's matrix. The
// composite's own matrix is left to the caller, which applies it to the whole list afterwards.
void QxIgesReader::parseCompositeCurve(const QxIgesTokens& t, QxIgesCurveList& out) {
    igesRequireTokens(t, 3);
    const std::int64_t n = igesInteger(t[1]);
    if (n < 1 || !igesCountWithin(n, t.size()))
        throwIgesDamaged();
    igesRequireTokens(t, n + 2);
    QxIgesDirectoryEntry member;
    QxIgesTokens tokens;
    for (std::int64_t i = 0; i < n; ++i) {
        readEntity(igesInteger(t[static_cast<std::size_t>(2 + i)]), member, tokens);
        const int type = member.type();
        // Leaving out 102 here ends the mutual recursion with parseCurve after one level.
        if (type != 100 && type != 106 && type != 110 && type != 112 && type != 126)
            continue;
        reserveMemberUse(tokens, 0);
        // A fresh list per member, so that applyOwnMatrix does not move the pieces of earlier
        // members again.
        QxIgesCurveList pieces;
        parseCurve(member, tokens, pieces);
        applyOwnMatrix(member, pieces);
        for (QxIgesCurvePiece& p : pieces)
            out.push_back(std::move(p));
    }
}

// Reads a rational B-spline surface, with highest indices in tokens 1 and 2 and degrees in 3 and
// 4. As for curves, missing tokens are damage and an unusable degree or weight gives null.
std::unique_ptr<QxNurbsSurface> QxIgesReader::parseBSplineSurface(const QxIgesTokens& t) {
    igesRequireTokens(t, 10);
    const std::int64_t k1 = igesInteger(t[1]), k2 = igesInteger(t[2]);
    const std::int64_t m1 = igesInteger(t[3]), m2 = igesInteger(t[4]);
    for (const std::int64_t v : {k1, k2, m1, m2})
        if (v < 1 || !igesCountWithin(v, t.size()))
            throwIgesDamaged();
    // Both factors are bounded by the token count before they are multiplied. A 4 × 4 cubic patch
    // has grid = 16 and needs 90 tokens: knots in 10 to 25, weights in 26 to 41 and points in 42
    // to 89.
    const std::int64_t grid = (k1 + 1) * (k2 + 1);
    igesRequireTokens(t, k1 + m1 + k2 + m2 + 4 * grid + 14);
    if (m1 > kIgesMaximumDegree || m2 > kIgesMaximumDegree)
        return nullptr;
    const bool closedU = igesInteger(t[8]) == 1;
    const bool closedV = igesInteger(t[9]) == 1;
    std::size_t k = 10;
    // Each call moves k past the knots it read, so the U knots must be read before the V knots,
    // and k then stands on the first weight.
    const auto readKnots = [&](std::int64_t count) {
        std::vector<double> knots(static_cast<std::size_t>(count));
        for (double& v : knots)
            v = igesReal(t[k++]);
        return knots;
    };
    std::vector<double> knotsU = readKnots(k1 + m1 + 2);
    std::vector<double> knotsV = readKnots(k2 + m2 + 2);
    const std::size_t weights = k;
    const std::size_t points = weights + static_cast<std::size_t>(grid);
    std::vector<Qx4DPoint> control;
    control.reserve(static_cast<std::size_t>(grid));
    for (std::size_t i = 0; i < static_cast<std::size_t>(grid); ++i) {
        const double w = igesReal(t[weights + i]);
        if (!igesWeightUsable(w))
            return nullptr;
        const Qx3DPoint p = igesPointAt(t, points + 3 * i);
        control.emplace_back(p.x * w, p.y * w, p.z * w, w);
    }
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(std::move(knotsU), std::move(knotsV), static_cast<int>(k1 + 1),
                       static_cast<int>(k2 + 1), std::move(control), static_cast<int>(m1),
                       static_cast<int>(m2), closedU, closedV, false, 0.0, false))
        return nullptr;
    return surface;
}

// Reads a curve that has to be a single NURBS curve, in its entity's own frame. A composite that
// yields several curves gives null, as does an entity that yields none. `arc` is written only when
// the curve came from a circular arc and is otherwise left as it was.
std::unique_ptr<QxNurbsCurve> QxIgesReader::readSingleCurve(std::int64_t pointer,
                                                           std::optional<QxIgesArcAngles>* arc) {
    QxIgesDirectoryEntry e;
    QxIgesTokens t;
    readEntity(pointer, e, t);
    QxIgesCurveList list;
    parseCurve(e, t, list);
    applyOwnMatrix(e, list);
    auto curves = curveListToNurbsCurves(list);
    if (curves.size() != 1)
        return nullptr;
    if (arc != nullptr && !list.empty() && list.front().fromArc)
        *arc = list.front().arc;
    return std::move(curves.front());
}

std::unique_ptr<QxNurbsSurface> QxIgesReader::parseRuledSurface(const QxIgesTokens& t) {
    igesRequireTokens(t, 5);
    auto first = readSingleCurve(igesInteger(t[1]));
    auto second = readSingleCurve(igesInteger(t[2]));
    if (!first || !second)
        return nullptr;
    return makeIgesRuledSurface(*first, *second, igesInteger(t[3]) == 1);
}

// Sweeps the generatrix (token 2) about the axis line (token 1) from SA to TA. The first surface
// direction keeps the generatrix's parameter and the second is the angle itself. A result without
// a surface means failure; the angles are set together with the surface.
QxIgesRevolution QxIgesReader::parseSurfaceOfRevolution(const QxIgesTokens& t) {
    QxIgesRevolution result;
    igesRequireTokens(t, 5);
    const double sa = igesReal(t[3]);
    double ta = igesReal(t[4]);
    constexpr double turn = 2.0 * std::numbers::pi;
    // The negated test also turns away NaN, reversed angles and sweeps too small to form a
    // surface.
    if (!(ta - sa >= 5e-5))
        return result;
    // IGES sweeps at most one turn.
    ta = std::min(ta, sa + turn);
    QxIgesDirectoryEntry axisEntry;
    QxIgesTokens axisTokens;
    readEntity(igesInteger(t[1]), axisEntry, axisTokens);
    if (axisEntry.type() != 110)
        return result;
    const auto line = parseLine(axisTokens);
    Qx3DPoint a0 = line->first, a1 = line->second;
    // The axis end points go through the line's matrix with w = 1, so translation counts too.
    // readSingleCurve does the same for the generatrix, which puts both into one frame before the
    // rotation.
    if (const Qx3DTMatrix* m = matrixFor(axisEntry.matrixPointer())) {
        double p[4] = {a0.x, a0.y, a0.z, 1.0}, q[4] = {a1.x, a1.y, a1.z, 1.0};
        transformPointArray(*m, p, p);
        transformPointArray(*m, q, q);
        a0 = {p[0], p[1], p[2]};
        a1 = {q[0], q[1], q[2]};
    }
    Qx3DPoint axis = a1 - a0;
    const double axisLength = axis.length();
    if (!(axisLength > 0.0))
        return result;
    axis = axis * (1.0 / axisLength);
    std::optional<QxIgesArcAngles> arc;
    auto generatrix = readSingleCurve(igesInteger(t[2]), &arc);
    if (!generatrix)
        return result;
    const double sweep = ta - sa;
    const bool fullTurn = std::fabs(sweep - turn) < 1e-5;
    // At most about a quarter turn per segment: a sweep of 3π/4 gives two segments of 3π/8, a full
    // turn four of π/2.
    const int segments = igesQuarterSegments(sweep, 5e-5);
    const double delta = sweep / segments;
    std::vector<Qx3DVector> unit;
    igesCircleControlPoints(sa, sweep, segments, unit);
    // A full turn has 13 circle points, and 12 remain after this. The periodic knot vector below
    // is sized for the shorter row, so the two must change together.
    if (fullTurn)
        unit.pop_back(); // the closed direction does not repeat its first point
    std::vector<double> knotsV;
    if (fullTurn) {
        // Periodic: one knot of the turn before, every quarter three times,
        // and the first quarter of the next turn, so that the range runs
        // over the whole turn (count + 2 · degree + 1 knots).
        knotsV.push_back(sa - delta);
        for (int k = 0; k <= segments + 1; ++k)
            knotsV.insert(knotsV.end(), 3, sa + k * delta);
    } else {
        // An open sweep has clamped ends: with two segments there are seven points and 4 + 3 + 4 =
        // 11 knots.
        knotsV.insert(knotsV.end(), 4, sa);
        for (int k = 1; k < segments; ++k)
            knotsV.insert(knotsV.end(), 3, sa + k * delta);
        knotsV.insert(knotsV.end(), 4, ta);
    }
    const auto& profile = generatrix->getControlPoints();
    const std::size_t nu = profile.size();
    std::vector<Qx4DPoint> grid;
    grid.reserve(nu * unit.size());
    // The circle is the outer loop and the profile the inner one, so the first surface index runs
    // fastest. init is told the sizes in the same order.
    for (const Qx3DVector& c : unit) {
        for (const Qx4DPoint& h : profile) {
            const Qx3DPoint x(h.x / h.w, h.y / h.w, h.z / h.w);
            // Splits the profile point into its foot on the axis and the radius vector r; s is r
            // turned by a quarter about the axis. For the Z axis and the point (2, 0, 5), the
            // circle point (0, 1, 1) gives (0, 2, 5). A point on the axis has r = 0 and stays
            // there, which forms a pole.
            const Qx3DPoint rel = x - a0;
            const double along = rel.x * axis.x + rel.y * axis.y + rel.z * axis.z;
            const Qx3DPoint foot = a0 + axis * along;
            const Qx3DPoint r = x - foot;
            const Qx3DPoint s = igesCross(axis, r);
            // (foot·w' + r·cx + s·cy, w') scaled by the profile's weight.
            const Qx3DPoint p = foot * c.z + r * c.x + s * c.y;
            grid.emplace_back(p.x * h.w, p.y * h.w, p.z * h.w, c.z * h.w);
        }
    }
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(generatrix->getKnotVector(), std::move(knotsV), static_cast<int>(nu),
                       static_cast<int>(unit.size()), std::move(grid), generatrix->getDegree(), 3,
                       generatrix->isClosed(), fullTurn, false, 0.0, false))
        return result;
    result.surface = std::move(surface);
    result.startAngle = sa;
    result.endAngle = ta;
    result.generatrixArc = arc;
    return result;
}

// Shifts the directrix along a straight line to get a surface of degree 1 in the second direction.
// The file gives the end point of the line, which starts at the directrix's first point; their
// difference is the shift for the whole curve.
std::unique_ptr<QxNurbsSurface> QxIgesReader::parseTabulatedCylinder(const QxIgesTokens& t) {
    igesRequireTokens(t, 5);
    auto directrix = readSingleCurve(igesInteger(t[1]));
    if (!directrix || directrix->getControlPointCount() == 0)
        return nullptr;
    const auto& points = directrix->getControlPoints();
    const Qx4DPoint& f = points.front();
    const Qx3DPoint end = igesPointAt(t, 2);
    const Qx3DPoint move = end - Qx3DPoint(f.x / f.w, f.y / f.w, f.z / f.w);
    // The first row is a copy of the control points and the shifted row is appended to it. The
    // copy also lets the loop below read `points` while the grid grows.
    std::vector<Qx4DPoint> grid(points.begin(), points.end());
    for (const Qx4DPoint& p : points) {
        const double w = std::max(p.w, 1e-6);
        // Homogeneous points are shifted by the move times their weight: with w = 0.5 and a move
        // of 10 in z, 5 is added, which is 10 again after division.
        grid.emplace_back(p.x + move.x * w, p.y + move.y * w, p.z + move.z * w, p.w);
    }
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(directrix->getKnotVector(), {0.0, 0.0, 1.0, 1.0},
                       static_cast<int>(points.size()), 2, std::move(grid), directrix->getDegree(),
                       1, directrix->isClosed(), false, false, 0.0, false))
        return nullptr;
    return surface;
}

// The pointer must lead to a point entity; anything else is damage, so callers dereference the
// result without a test.
std::optional<Qx3DPoint> QxIgesReader::readPointEntity(std::int64_t pointer) {
    QxIgesDirectoryEntry e;
    QxIgesTokens t;
    readEntity(pointer, e, t);
    if (e.type() != 116 || t.size() <= 3)
        throwIgesDamaged();
    return igesPointAt(t, 1);
}

// Returns the direction as stored, without normalising it. Callers check its length, since a zero
// vector gets through here.
std::optional<Qx3DPoint> QxIgesReader::readDirectionEntity(std::int64_t pointer,
                                                           std::size_t minTokens) {
    QxIgesDirectoryEntry e;
    QxIgesTokens t;
    readEntity(pointer, e, t);
    if (e.type() != 123 || t.size() < minTokens)
        throwIgesDamaged();
    return igesPointAt(t, 1);
}

// Builds a unit square from a location, a normal and a reference direction. Form 1 names the
// reference in token 3; for other forms one perpendicular to the normal is derived.
std::unique_ptr<QxNurbsSurface> QxIgesReader::parsePlaneSurface(const QxIgesTokens& t, int form) {
    igesRequireTokens(t, form == 1 ? 4 : 3);
    const Qx3DPoint location = *readPointEntity(igesInteger(t[1]));
    Qx3DPoint normal = *readDirectionEntity(igesInteger(t[2]), 4);
    if (!(normal.length() > 0.0))
        return nullptr;
    normal = normal * (1.0 / normal.length());
    Qx3DPoint reference;
    if (form == 1) {
        reference = *readDirectionEntity(igesInteger(t[3]), 4);
    } else {
        // Z × normal vanishes when the normal lies along Z, and X takes over then: normal (1, 0,
        // 0) gives (0, 1, 0) the first way, normal (0, 0, 1) gives (0, -1, 0) the second way. No
        // normal is parallel to both.
        reference = igesCross(Qx3DPoint(0, 0, 1), normal);
        if (reference.isZero())
            reference = igesCross(Qx3DPoint(1, 0, 0), normal);
    }
    if (!(reference.length() > 0.0))
        return nullptr;
    reference = reference * (1.0 / reference.length());
    return igesPlaneUnitSquare(location, reference, normal);
}

// Reads a boundary's curve groups into trim pairs. A group has a variable length: the model curve,
// one more token, a count and that many parameter curve pointers. A group whose model curve is not
// a usable B-spline adds no pair.
void QxIgesReader::parseBoundary(const QxIgesTokens& t, QxIgesTrimPairs& out) {
    if (t.size() <= 4)
        throwIgesDamaged();
    const std::int64_t n = igesInteger(t[4]);
    if (n <= 0)
        return;
    if (!igesCountWithin(n, t.size()))
        throwIgesDamaged();
    igesRequireTokens(t, 3 * n + 6);
    std::size_t k = 5;
    QxIgesDirectoryEntry e;
    QxIgesTokens tokens;
    for (std::int64_t i = 0; i < n; ++i) {
        igesRequireTokens(t, static_cast<std::int64_t>(k) + 3);
        const std::int64_t modelPointer = igesInteger(t[k]);
        const std::int64_t count = igesInteger(t[k + 2]);
        if (!igesCountWithin(count, t.size()))
            throwIgesDamaged();
        igesRequireTokens(t, static_cast<std::int64_t>(k) + 3 + count);
        // A parameter curve is taken only when the group lists exactly one. With none or several,
        // the pair keeps its model curve alone.
        const std::int64_t parameterPointer = count == 1 ? igesInteger(t[k + 3]) : 0;
        // k moves on before any `continue` can be reached, so a skipped group does not throw the
        // next one out of step. From k = 5 with one parameter curve the next group starts at 9.
        k += 3 + static_cast<std::size_t>(count);
        readEntity(modelPointer, e, tokens);
        if (e.type() != 126)
            continue;
        QxIgesTrimPair pair;
        pair.curve = parseBSplineCurve(tokens);
        if (!pair.curve)
            continue;
        // This must come before the parameter curve is read, because that read reuses `e` and
        // would replace the matrix pointer. The boundary's own matrix follows later, in
        // finishTrimPairs.
        if (const Qx3DTMatrix* m = matrixFor(e.matrixPointer())) {
            pair.curve->transform(*m);
            pair.curve->updateBoundingBox();
        }
        if (parameterPointer != 0) {
            readEntity(parameterPointer, e, tokens);
            if (e.type() == 126)
                if (auto c = parseBSplineCurve(tokens))
                    pair.parameterCurve = toIgesParameterCurve(*c);
        }
        out.push_back(std::move(pair));
    }
}

// Turns a curve on a surface into trim pairs. Both curves may be composites, so each is expanded
// to a list of NURBS curves and the lists are matched by position.
void QxIgesReader::parseCurveOnSurface(const QxIgesTokens& t, QxIgesTrimPairs& out) {
    igesRequireTokens(t, 6);
    const auto curvesOf = [&](std::int64_t pointer) {
        QxIgesDirectoryEntry e;
        QxIgesTokens tokens;
        readEntity(pointer, e, tokens);
        QxIgesCurveList list;
        parseCurve(e, tokens, list);
        applyOwnMatrix(e, list);
        return curveListToNurbsCurves(list);
    };
    // Either curve may be absent (pointer 0); a model-space curve alone
    // trims as a boundary read without its parameter curve does.
    const std::int64_t parameterPointer = igesInteger(t[3]);
    const std::int64_t modelPointer = igesInteger(t[4]);
    std::vector<std::unique_ptr<QxNurbsCurve>> modelCurves;
    if (modelPointer != 0)
        modelCurves = curvesOf(modelPointer);
    if (parameterPointer == 0) {
        for (auto& curve : modelCurves) {
            QxIgesTrimPair pair;
            pair.curve = std::move(curve);
            out.push_back(std::move(pair));
        }
        return;
    }
    auto parameterCurves = curvesOf(parameterPointer);
    // Matching by position makes sense only for lists of equal length. One model curve against
    // four parameter curves gives four pairs with a parameter curve alone, rather than a wrong
    // partner for the first.
    if (modelCurves.size() != parameterCurves.size())
        modelCurves.clear();
    for (std::size_t i = 0; i < parameterCurves.size(); ++i) {
        QxIgesTrimPair pair;
        pair.parameterCurve = toIgesParameterCurve(*parameterCurves[i]);
        if (i < modelCurves.size())
            pair.curve = std::move(modelCurves[i]);
        out.push_back(std::move(pair));
    }
}

// Reads a torus and normalises its axis and reference direction. Form 1 has the reference in token
// 5, hence the extra token; other forms derive it. A negative major radius or a direction of zero
// length gives no value.
std::optional<QxIgesTorus> QxIgesReader::parseToroidalSurface(const QxIgesTokens& t, int form) {
    if (form == 1)
        igesRequireTokens(t, 6);
    else
        igesRequireTokens(t, 5);
    // The IGES order: centre, axis, major radius, minor radius, reference.
    QxIgesTorus torus;
    torus.majorRadius = igesReal(t[3]);
    torus.minorRadius = igesReal(t[4]);
    if (torus.majorRadius < 0.0)
        return std::nullopt;
    torus.centre = *readPointEntity(igesInteger(t[1]));
    torus.axis = *readDirectionEntity(igesInteger(t[2]), 4);
    if (!(torus.axis.length() > 0.0))
        return std::nullopt;
    torus.axis = torus.axis * (1.0 / torus.axis.length());
    if (form == 1) {
        torus.reference = *readDirectionEntity(igesInteger(t[5]), 4);
    } else {
        // The same choice as in parsePlaneSurface: Z × axis, or X × axis when the axis lies along
        // Z.
        torus.reference = igesCross(Qx3DPoint(0, 0, 1), torus.axis);
        if (torus.reference.isZero())
            torus.reference = igesCross(Qx3DPoint(1, 0, 0), torus.axis);
    }
    if (!(torus.reference.length() > 0.0))
        return std::nullopt;
    torus.reference = torus.reference * (1.0 / torus.reference.length());
    return torus;
}
