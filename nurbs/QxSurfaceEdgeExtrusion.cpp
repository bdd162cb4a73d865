/*
 * Adds one new span of control points beyond each flagged edge and rebuilds the surface from the
 * larger grid. An edge is turned into Cartesian positions with weights, extrusionSteps moves it
 * outwards in as many equal steps as the degree, and extendedKnots makes room for the same number
 * of knots. The u edges come first and lengthen each row; the v edges then add whole rows copied
 * from the widened first and last ones. Point counts and knot vectors have to grow together,
 * degree by degree, for the final constructor call.
 */
#include "nurbs/QxSurfaceEdgeExtrusion.h"

#include "geometry/QxEdgeCentreAndNormal.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

struct ExtrusionEdgePoint {
    Qx3DPoint position;
    double weight;
};

ExtrusionEdgePoint extrusionEdgePoint(const Qx4DPoint& p) {
    // A weight this close to zero cannot be divided by, so the stored coordinates serve as the
    // position.
    if (std::fabs(p.w) < geometricTolerance)
        return {{p.x, p.y, p.z}, p.w};
    return {p.to3DPoint(), p.w};
}

// new[s - 1][k] = E_k(s) for s = 1 ... r: the edge points moved by s / r of
// their displacement, with their own weights.
std::vector<std::vector<Qx4DPoint>> extrusionSteps(const std::vector<ExtrusionEdgePoint>& edge,
                                                   int r, bool flipNormal, double inward,
                                                   double upward) {
    std::vector<Qx3DPoint> points;
    points.reserve(edge.size());
    for (const ExtrusionEdgePoint& e : edge)
        points.push_back(e.position);
    Qx3DPoint centre;
    Qx3DPoint normal;
    edgeCentreAndNormal(points, centre, normal);
    if (flipNormal)
        normal = normal * -1.0;
    std::vector<std::vector<Qx4DPoint>> steps(static_cast<std::size_t>(r),
                                              std::vector<Qx4DPoint>(edge.size()));
    for (std::size_t k = 0; k < edge.size(); ++k) {
        // Each point heads for the centre by the same distance `inward`, however far away it is,
        // while the upward part is common to the whole edge.
        const Qx3DPoint d = (centre - points[k]).normalized() * inward + normal * upward;
        const double w = edge[k].weight;
        for (int s = 1; s <= r; ++s) {
            // The last step, s = r, is the fully moved edge. With degree 3 and a displacement of
            // length 6, the steps lie at 2, 4 and 6.
            const Qx3DPoint e = points[k] + d * (static_cast<double>(s) / r);
            // Positions were divided by the weight, so they are multiplied by it again to return
            // to homogeneous form.
            steps[static_cast<std::size_t>(s - 1)][k] = Qx4DPoint(w * e.x, w * e.y, w * e.z, w);
        }
    }
    return steps;
}

// The knots with a new span of the end span's length at the start or end.
std::vector<double> extendedKnots(const std::vector<double>& k, int r, bool atStart) {
    const std::size_t m = k.size();
    const std::size_t ur = static_cast<std::size_t>(r);
    std::vector<double> out;
    // Shorter vectors have no complete end span to measure and come back unchanged.
    if (m < 2 * ur + 2)
        return k;
    out.reserve(m + ur);
    if (atStart) {
        const double delta = k[ur + 1] - k[ur];
        out.insert(out.end(), k.begin(), k.begin() + static_cast<std::ptrdiff_t>(ur + 1));
        // The old start becomes an interior knot of multiplicity r and everything after it shifts
        // by delta, keeping the old span lengths. For r = 2, knots 0 0 0 1 3 3 3 become 0 0 0 1 1
        // 2 4 4 4.
        out.insert(out.end(), ur, k[ur] + delta);
        for (std::size_t i = ur + 1; i < m; ++i)
            out.push_back(k[i] + delta);
    } else {
        const double delta = k[m - ur - 1] - k[m - ur - 2];
        out.insert(out.end(), k.begin(), k.begin() + static_cast<std::ptrdiff_t>(m - ur - 1));
        // This value equals the old range end. For r = 2, knots 0 0 0 1 3 3 3 have an end span of
        // 2 and become 0 0 0 1 3 3 5 5 5.
        out.insert(out.end(), ur, k[m - ur - 2] + delta);
        for (std::size_t i = m - ur - 1; i < m; ++i)
            out.push_back(k[i] + delta);
    }
    return out;
}

} // namespace

QxNurbsSurface extrudeSurfaceEdges(const QxNurbsSurface& surface, int edgeFlags, double inward,
                                   double upward) {
    if (surface.isEmpty())
        return surface;
    const int p = surface.getDegree(1);
    const int q = surface.getDegree(2);
    std::vector<double> knotsU = surface.getKnotVector(1);
    std::vector<double> knotsV = surface.getKnotVector(2);
    std::size_t nu = static_cast<std::size_t>(surface.getControlPointCount(1));
    std::size_t nv = static_cast<std::size_t>(surface.getControlPointCount(2));
    const std::vector<Qx4DPoint>& original = surface.getControlPoints();
    if (original.size() != nu * nv)
        return surface;
    // Rows of the working grid (j outer), u running along each row.
    std::vector<std::vector<Qx4DPoint>> rows(nv);
    for (std::size_t j = 0; j < nv; ++j)
        rows[j].assign(original.begin() + static_cast<std::ptrdiff_t>(j * nu),
                       original.begin() + static_cast<std::ptrdiff_t>((j + 1) * nu));
    // The u edges index the untouched `original` with this width, so growing the start does not
    // disturb reading the end.
    const std::size_t nuBefore = nu;

    for (const bool atStart : {true, false}) {
        if ((edgeFlags & (atStart ? extrudeUStart : extrudeUEnd)) == 0)
            continue;
        std::vector<ExtrusionEdgePoint> edge;
        const std::size_t column = atStart ? 0 : nuBefore - 1;
        for (std::size_t j = 0; j < nv; ++j)
            edge.push_back(extrusionEdgePoint(original[j * nuBefore + column]));
        const auto steps = extrusionSteps(edge, p, !atStart, inward, upward);
        for (std::size_t j = 0; j < nv; ++j) {
            std::vector<Qx4DPoint> added;
            if (atStart) {
                // Added from the farthest step to the nearest, so that the moved edge becomes
                // column 0 and step 1 sits next to the old edge.
                for (int s = p; s >= 1; --s)
                    added.push_back(steps[static_cast<std::size_t>(s - 1)][j]);
                rows[j].insert(rows[j].begin(), added.begin(), added.end());
            } else {
                for (int s = 1; s <= p; ++s)
                    rows[j].push_back(steps[static_cast<std::size_t>(s - 1)][j]);
            }
        }
        nu += static_cast<std::size_t>(p);
        knotsU = extendedKnots(knotsU, p, atStart);
    }
    for (const bool atStart : {true, false}) {
        if ((edgeFlags & (atStart ? extrudeVStart : extrudeVEnd)) == 0)
            continue;
        // Read after the u edges have grown, so the new rows also cover the added columns. The
        // points are copied into `edge` before `rows` changes, because inserting would invalidate
        // this reference.
        const std::vector<Qx4DPoint>& line = atStart ? rows.front() : rows.back();
        std::vector<ExtrusionEdgePoint> edge;
        for (const Qx4DPoint& point : line)
            edge.push_back(extrusionEdgePoint(point));
        auto steps = extrusionSteps(edge, q, atStart, inward, upward);
        if (atStart) {
            // Each insertion goes in front of the previous one, so ascending steps end with the
            // farthest row first.
            for (int s = 1; s <= q; ++s)
                rows.insert(rows.begin(), std::move(steps[static_cast<std::size_t>(s - 1)]));
        } else {
            for (int s = 1; s <= q; ++s)
                rows.push_back(std::move(steps[static_cast<std::size_t>(s - 1)]));
        }
        nv += static_cast<std::size_t>(q);
        knotsV = extendedKnots(knotsV, q, atStart);
    }

    // Joined row by row, with u running fastest, the same layout the rows were cut from.
    std::vector<Qx4DPoint> grid;
    grid.reserve(nu * nv);
    for (const std::vector<Qx4DPoint>& row : rows)
        grid.insert(grid.end(), row.begin(), row.end());
    return QxNurbsSurface(std::move(knotsU), std::move(knotsV), static_cast<int>(nu),
                          static_cast<int>(nv), std::move(grid), p, q, surface.isClosed(1),
                          surface.isClosed(2), true, 0.1);
}
