// Chains, planes, axes and curve samples of the DXF writer.

#include "exchange/dxf/QxDxfWriteGeometry.h"

#include "geometry/QxPlaneFitting.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDxfWriteSame = 1e-7;
constexpr double kDxfWritePlanarLimit = 5e-05;

// The tolerance applies to each axis separately, not to the distance.
bool dxfWriteSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < kDxfWriteSame && std::fabs(a.y - b.y) < kDxfWriteSame &&
           std::fabs(a.z - b.z) < kDxfWriteSame;
}

using DxfWriteSegment = QxPointListSegment;

// Compares vertex addresses, not coordinates: two vertices at the same place do not count as
// shared.
bool touches(const DxfWriteSegment& s, const QxPointListVertex* v) {
    return s.startVertex == v || s.endVertex == v;
}

} // namespace

std::vector<QxDxfWriteChain> collectDxfWriteChains(const QxPointList& list) {
    std::vector<std::vector<QxPointList::SegmentRef>> chains;
    list.collectChains(chains);
    std::vector<QxDxfWriteChain> runs;
    runs.reserve(chains.size());
    for (const auto& chain : chains) {
        if (chain.empty())
            continue;
        const DxfWriteSegment& first = *chain.front().getElement();
        // The run starts at the end of the first segment that the second
        // does not share.
        const QxPointListVertex* current = first.startVertex;
        // For the segments B-A and B-C the second does not touch A, so the run starts at A and
        // yields A, B, C. Starting at B would go to A and then lose the thread. A single segment
        // starts at its start vertex.
        if (chain.size() >= 2 && !touches(*chain[1].getElement(), first.endVertex))
            current = first.endVertex;
        QxDxfWriteChain run;
        run.points.reserve(chain.size() + 1);
        run.points.push_back(*current);
        for (const auto& ref : chain) {
            const DxfWriteSegment& s = *ref.getElement();
            // Steps to the other end of the segment, whichever way round it is stored.
            current = s.startVertex == current ? s.endVertex : s.startVertex;
            run.points.push_back(*current);
        }
        // A square of four segments gives five points; the repeated fifth is removed and `closed`
        // keeps the information.
        if (run.points.size() >= 2 && dxfWriteSamePoint(run.points.front(), run.points.back())) {
            run.points.pop_back();
            run.closed = true;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

bool isDxfWritePlanar(const std::vector<Qx3DPoint>& points, Qx3DPoint& normal) {
    Qx3DPoint centre, second, third;
    double l1 = 0.0, l2 = 0.0, l3 = 0.0;
    // If no plane can be fitted, the points count as not planar.
    if (!fitPlaneToPoints(points, centre, normal, second, third, l1, l2, l3))
        return false;
    double largest = 0.0;
    for (const Qx3DPoint& p : points)
        largest = std::max(largest, std::fabs(Qx3DPoint::dot(p - centre, normal)));
    // `normal` has been overwritten by the fit even when this is false, so it should be used only
    // after a true result.
    return largest < kDxfWritePlanarLimit;
}

void sampleDxfWriteCurve(const QxNurbsCurve& curve, int division, std::vector<Qx3DPoint>& points) {
    points.clear();
    const std::vector<double>& k = curve.getKnotVector();
    // Signed arithmetic, so that a knot vector too short for the degree gives a negative span
    // number instead of wrapping round. The points are already cleared and then stay empty.
    const long long d = curve.getDegree();
    const long long m = static_cast<long long>(k.size());
    const long long lastSpan = m - 2 * d - 2;
    if (d < 0 || lastSpan < 0)
        return;
    const int s = std::max(division, 1);
    points.reserve(static_cast<std::size_t>((lastSpan + 1) * s + 1));
    for (long long i = 0; i <= lastSpan; ++i) {
        const double a = k[static_cast<std::size_t>(d + i)];
        const double b = k[static_cast<std::size_t>(d + i + 1)];
        // A span leaves out its end, which is the first point of the next one; only the last span
        // adds it. A cubic with 9 knots has lastSpan = 9 - 6 - 2 = 1, so a division of 10 gives 10
        // + 11 = 21 points.
        const int steps = i == lastSpan ? s + 1 : s;
        for (int j = 0; j < steps; ++j) {
            Qx3DPoint p;
            // A failed evaluation still adds a point, which keeps the number of points predictable
            // from the knots and the division.
            if (!curve.getPosition3D(a + j * (b - a) / s, p))
                p = Qx3DPoint(0.0, 0.0, 0.0);
            points.push_back(p);
        }
    }
}
