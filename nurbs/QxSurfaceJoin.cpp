#include "nurbs/QxSurfaceJoin.h"

#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxCompatibleKnots.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kU = 1;
constexpr int kV = 2;

void raiseSurfaceTo(QxNurbsSurface& surface, int degree, int direction) {
    const int current = surface.getDegree(direction);
    if (current < degree)
        elevateSurfaceDegree(surface, degree - current, direction);
}

Qx3DPoint joinCartesian(const Qx4DPoint& p) {
    if (std::fabs(p.w) < geometricTolerance)
        return {p.x, p.y, p.z};
    return p.to3DPoint();
}

// p moved by the Cartesian vector t, keeping p's weight.
Qx4DPoint movedByTangent(const Qx4DPoint& p, const Qx3DPoint& t) {
    return {p.x + p.w * t.x, p.y + p.w * t.y, p.z + p.w * t.z, p.w};
}

} // namespace

void turnEdgeToUEnd(QxNurbsSurface& surface, QxSurfaceEdge edge) {
    switch (edge) {
    case QxSurfaceEdge::uStart:
        surface.reverseDirection(kU);
        break;
    case QxSurfaceEdge::uEnd:
        break;
    case QxSurfaceEdge::vStart:
        surface.swapDirections();
        surface.reverseDirection(kU);
        break;
    case QxSurfaceEdge::vEnd:
        surface.swapDirections();
        break;
    }
}

void turnEdgeToUStart(QxNurbsSurface& surface, QxSurfaceEdge edge) {
    switch (edge) {
    case QxSurfaceEdge::uStart:
        break;
    case QxSurfaceEdge::uEnd:
        surface.reverseDirection(kU);
        break;
    case QxSurfaceEdge::vStart:
        surface.swapDirections();
        break;
    case QxSurfaceEdge::vEnd:
        surface.swapDirections();
        surface.reverseDirection(kU);
        break;
    }
}

QxNurbsSurface joinSurfaces(const QxNurbsSurface& first, QxSurfaceEdge firstEdge,
                            const QxNurbsSurface& second, QxSurfaceEdge secondEdge) {
    if (first.isEmpty() || second.isEmpty())
        return QxNurbsSurface();
    QxNurbsSurface s1(first);
    QxNurbsSurface s2(second);
    turnEdgeToUEnd(s1, firstEdge);
    turnEdgeToUStart(s2, secondEdge);

    const int du = std::max({3, s1.getDegree(kU), s2.getDegree(kU)});
    const int dv = std::max(s1.getDegree(kV), s2.getDegree(kV));
    raiseSurfaceTo(s1, du, kU);
    raiseSurfaceTo(s2, du, kU);
    raiseSurfaceTo(s1, dv, kV);
    raiseSurfaceTo(s2, dv, kV);

    std::vector<double> missing1;
    std::vector<double> missing2;
    unifyKnotVectors(missing1, missing2, s1.getKnotVector(kV), s2.getKnotVector(kV), dv);
    refineSurfaceKnots(s1, missing1, kV);
    refineSurfaceKnots(s2, missing2, kV);

    const std::size_t nu1 = static_cast<std::size_t>(s1.getControlPointCount(kU));
    const std::size_t nu2 = static_cast<std::size_t>(s2.getControlPointCount(kU));
    const std::size_t nv = static_cast<std::size_t>(s1.getControlPointCount(kV));
    const std::vector<Qx4DPoint>& grid1 = s1.getControlPoints();
    const std::vector<Qx4DPoint>& grid2 = s2.getControlPoints();
    const std::vector<double>& knots1 = s1.getKnotVector(kU);
    const std::vector<double>& knots2 = s2.getKnotVector(kU);
    const std::size_t udu = static_cast<std::size_t>(du);
    if (s1.isEmpty() || s2.isEmpty() || nu1 < 2 || nu2 < 2 || nv == 0 ||
        static_cast<std::size_t>(s2.getControlPointCount(kV)) != nv ||
        grid1.size() != nu1 * nv || grid2.size() != nu2 * nv || knots1.size() < 2 ||
        knots2.size() <= udu + 1)
        return QxNurbsSurface();

    bool coincide = true;
    for (std::size_t j = 0; j < nv && coincide; ++j)
        coincide = grid1[j * nu1 + nu1 - 1] == grid2[j * nu2];

    std::vector<double> knotsU(knots1.begin(), knots1.end() - 1);
    const double last = knotsU.back();
    std::vector<Qx4DPoint> grid;
    std::size_t countU = 0;
    if (coincide) {
        countU = nu1 + nu2 - 1;
        const double shift = last - knots2[udu];
        for (std::size_t k = udu + 1; k < knots2.size(); ++k)
            knotsU.push_back(knots2[k] + shift);
        grid.reserve(countU * nv);
        for (std::size_t j = 0; j < nv; ++j) {
            grid.insert(grid.end(), grid1.begin() + static_cast<std::ptrdiff_t>(j * nu1),
                        grid1.begin() + static_cast<std::ptrdiff_t>((j + 1) * nu1));
            grid.insert(grid.end(), grid2.begin() + static_cast<std::ptrdiff_t>(j * nu2 + 1),
                        grid2.begin() + static_cast<std::ptrdiff_t>((j + 1) * nu2));
        }
    } else {
        countU = nu1 + nu2 + udu - 1;
        const double shift = last + 1.0 - knots2[1];
        for (std::size_t k = 1; k < knots2.size(); ++k)
            knotsU.push_back(knots2[k] + shift);
        grid.reserve(countU * nv);
        for (std::size_t j = 0; j < nv; ++j) {
            const Qx4DPoint& a1 = grid1[j * nu1 + nu1 - 1];
            const Qx4DPoint& a0 = grid1[j * nu1 + nu1 - 2];
            const Qx4DPoint& b0 = grid2[j * nu2];
            const Qx4DPoint& b1 = grid2[j * nu2 + 1];
            const Qx3DPoint p1 = joinCartesian(a1);
            const Qx3DPoint q0 = joinCartesian(b0);
            const double reach = 0.5 * (p1 - q0).length();
            Qx3DPoint t1 = p1 - joinCartesian(a0);
            Qx3DPoint t2 = q0 - joinCartesian(b1);
            t1.setLength(reach);
            t2.setLength(reach);
            const Qx4DPoint c1 = movedByTangent(a1, t1);
            const Qx4DPoint c2 = movedByTangent(b0, t2);
            grid.insert(grid.end(), grid1.begin() + static_cast<std::ptrdiff_t>(j * nu1),
                        grid1.begin() + static_cast<std::ptrdiff_t>((j + 1) * nu1));
            grid.push_back(c1);
            for (int s = 1; s <= du - 3; ++s)
                grid.push_back(c1 + (c2 - c1) * (static_cast<double>(s) / (du - 2)));
            grid.push_back(c2);
            grid.insert(grid.end(), grid2.begin() + static_cast<std::ptrdiff_t>(j * nu2),
                        grid2.begin() + static_cast<std::ptrdiff_t>((j + 1) * nu2));
        }
    }
    return QxNurbsSurface(std::move(knotsU), s1.getKnotVector(kV), static_cast<int>(countU),
                          static_cast<int>(nv), std::move(grid), du, dv, false, s1.isClosed(kV),
                          true, 0.1);
}
