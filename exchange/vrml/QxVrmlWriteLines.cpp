// The VRML 1.0 writer's line figures: segments, polylines, arcs and NURBS
// curves, each an IndexedLineSet of its own.

#include "exchange/vrml/QxVrmlWriteDocument.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

// Coordinate3 of the points, then an IndexedLineSet of one line per pair.
void writeVrmlLineSet(QxModelFigure& figure, QxVrmlWriteContext& context,
                      const std::vector<Qx3DPoint>& points,
                      const std::vector<std::pair<int, int>>& lines) {
    // The Separator keeps this material and these points from reaching later figures, and both
    // must stand before the line set that uses them. The pairs in lines index into points,
    // unchecked.
    context.write("Separator {\n");
    writeVrmlMaterial(context, figure.getMaterial());
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    for (const Qx3DPoint& p : points)
        context.point(p);
    context.write("]\n");
    context.write("}\n");
    context.write("IndexedLineSet {\n");
    context.write("coordIndex [\n");
    // Each pair is a polyline of its own, ended by -1, so lines need not be connected or in order.
    for (const auto& [from, to] : lines)
        context.write(std::to_string(from) + " " + std::to_string(to) + " -1,\n");
    context.write("]\n");
    context.write("}\n");
    context.write("}\n");
}

// Lines k-1 → k along the points, and count-1 → 0 when closed.
std::vector<std::pair<int, int>> vrmlChainLines(std::size_t count, bool closed) {
    std::vector<std::pair<int, int>> lines;
    // Starting at 1 gives no lines for zero or one point, without an unsigned underflow. Four
    // closed points give 0-1, 1-2, 2-3 and 3-0.
    for (std::size_t k = 1; k < count; ++k)
        lines.emplace_back(static_cast<int>(k - 1), static_cast<int>(k));
    if (closed && count > 1)
        lines.emplace_back(static_cast<int>(count - 1), 0);
    return lines;
}

} // namespace

void writeVrmlSegment(QxModelFigure& figure, QxVrmlWriteContext& context) {
    const Qx3DSegment& segment = static_cast<QxLineSegmentFigure&>(figure).getSegment();
    writeVrmlLineSet(figure, context, {segment.getStart(), segment.getEnd()}, {{0, 1}});
}

void writeVrmlPolyline(QxModelFigure& figure, QxVrmlWriteContext& context) {
    const QxPointList* list = static_cast<QxPolylineFigure&>(figure).getPointList();
    if (list == nullptr)
        return;
    std::vector<Qx3DPoint> points;
    std::unordered_map<const QxPointListVertex*, int> number;
    for (const auto& v : list->getVertexRecords()) {
        // The number is taken before the point is added, so it equals the index the point is about
        // to get.
        number.emplace(v.get(), static_cast<int>(points.size()));
        points.emplace_back(v->x, v->y, v->z);
    }
    std::vector<std::pair<int, int>> lines;
    // Lines come from the segment records and not from the vertex order, so gaps and closed shapes
    // come out as the list holds them. A segment with an end outside the vertex records is
    // dropped, as it has no point to refer to.
    for (const auto& s : list->getSegmentRecords()) {
        const auto from = number.find(s->startVertex);
        const auto to = number.find(s->endVertex);
        if (from != number.end() && to != number.end())
            lines.emplace_back(from->second, to->second);
    }
    writeVrmlLineSet(figure, context, points, lines);
}

void writeVrmlArc(QxModelFigure& figure, QxVrmlWriteContext& context) {
    const QxArc* arc = static_cast<QxArcFigure&>(figure).getArc();
    if (arc == nullptr)
        return;
    const double sweep = arc->getAngle();
    // Steps of at most ten degrees, given in radians. A sweep of 1.0 gives 5.73, rounded up to 6
    // steps of about 0.167, so the last point falls on the arc's end.
    int n = static_cast<int>(std::ceil(sweep / 0.17453292519943295));
    if (n < 1)
        n = 1;
    const double step = sweep / n;
    const Qx3DPoint& start = arc->getStartVector();
    const double radius = arc->getRadius();
    const Qx3DPoint axis = arc->getNormal();
    const double axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // Scales the start vector by the radius to get the arc's first direction. A zero radius or
    // axis gives a zero vector instead of a division by zero.
    const Qx3DPoint s = radius > 0.0 ? start * (1.0 / radius) : Qx3DPoint(0, 0, 0);
    const Qx3DPoint a = axisLength > 0.0 ? axis * (1.0 / axisLength) : Qx3DPoint(0, 0, 0);
    // Cross product of axis and start direction: the in-plane direction a quarter turn further on,
    // which sets the sense in which the arc runs.
    const Qx3DPoint side(a.y * s.z - a.z * s.y, a.z * s.x - a.x * s.z, a.x * s.y - a.y * s.x);
    // For a full circle the last point would repeat the first, so the loop leaves it out and
    // vrmlChainLines closes the ring with a line back to point 0. The tolerance absorbs rounding
    // in the sweep.
    const bool full = std::fabs(sweep - 2.0 * std::numbers::pi) < 1e-6;
    std::vector<Qx3DPoint> points;
    for (int e = 0; e <= n; ++e) {
        if (full && e == n)
            break;
        const double theta = e * step;
        points.push_back(arc->getCentre() + radius * (std::cos(theta) * s + std::sin(theta) * side));
    }
    writeVrmlLineSet(figure, context, points, vrmlChainLines(points.size(), full));
}

void writeVrmlCurve(QxModelFigure& figure, QxVrmlWriteContext& context) {
    auto& curveFigure = static_cast<QxNurbsCurveFigure&>(figure);
    const QxNurbsCurve* curve = curveFigure.getCurve();
    if (curve == nullptr)
        return;
    const std::vector<double>& k = curve->getKnotVector();
    const int p = curve->getDegree();
    const int m = static_cast<int>(k.size());
    // At least one sample per span, or the loop below would add no points for the spans.
    const int d = std::max(1, static_cast<int>(curveFigure.drawPrecision));
    std::vector<Qx3DPoint> points;
    const auto at = [&](double t) {
        Qx3DPoint q(0, 0, 0);
        // If evaluation fails, the origin is written in place of the point.
        if (!curve->getPosition3D(t, q))
            q = Qx3DPoint(0, 0, 0);
        points.push_back(q);
    };
    // Covers the valid domain, knot[p] to knot[m - p - 1]. For knots 0 0 0 1 2 2 2, degree 2 and d
    // = 2 the loop gives 0, 0.5, 1 and 1.5, and the step after it adds 2.
    for (int i = p; i <= m - p - 2; ++i) {
        const double span = k[static_cast<std::size_t>(i) + 1] - k[static_cast<std::size_t>(i)];
        // Skips repeated knots, which would only add the same point again.
        if (span < 1e-9)
            continue;
        for (int j = 0; j < d; ++j)
            at(k[static_cast<std::size_t>(i)] + j * span / d);
    }
    // Spans leave out their end, so an open curve needs its last point added. A closed curve gets
    // a line back to point 0 instead. The bounds test protects the lookup when there are too few
    // knots for the degree.
    if (!curve->isClosed() && m - p - 1 >= 0 && m - p - 1 < m)
        at(k[static_cast<std::size_t>(m - p - 1)]);
    writeVrmlLineSet(figure, context, points, vrmlChainLines(points.size(), curve->isClosed()));
}
