/*
 * Builds curves from the outermost rows and columns of a surface's control grid, for each
 * direction that is not closed; a closed direction has no border of its own.
 */
#include "nurbs/QxBoundaryCurves.h"

#include <cstddef>

std::vector<QxNurbsCurve> surfaceBorderCurves(const QxNurbsSurface& surface) {
    std::vector<QxNurbsCurve> curves;
    const int nu = surface.getControlPointCount(1);
    const int nv = surface.getControlPointCount(2);
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    // The lookup below indexes without a bounds check, so the grid has to match both counts
    // exactly.
    if (nu <= 0 || nv <= 0 || grid.size() != static_cast<std::size_t>(nu) * nv)
        return curves;
    auto point = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * nu + i]; };
    if (!surface.isClosed(1)) {
        // Holding u fixed leaves a curve that runs in v, hence the knots, degree and closedness of
        // direction 2.
        for (const int i : {0, nu - 1}) {
            std::vector<Qx4DPoint> column;
            for (int j = 0; j < nv; ++j)
                column.push_back(point(i, j));
            curves.emplace_back(surface.getKnotVector(2), surface.getDegree(2), std::move(column),
                                surface.isClosed(2), true, 0.1);
        }
    }
    if (!surface.isClosed(2)) {
        for (const int j : {0, nv - 1}) {
            std::vector<Qx4DPoint> row;
            for (int i = 0; i < nu; ++i)
                row.push_back(point(i, j));
            curves.emplace_back(surface.getKnotVector(1), surface.getDegree(1), std::move(row),
                                surface.isClosed(1), true, 0.1);
        }
    }
    return curves;
}
