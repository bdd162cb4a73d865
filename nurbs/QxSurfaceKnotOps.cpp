#include "nurbs/QxSurfaceKnotOps.h"

#include "nurbs/QxKnotRemoval.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cstddef>
#include <utility>
#include <vector>

void removeSurfaceKnot(QxNurbsSurface& surface, double u, int& count, int direction) {
    if (surface.isEmpty()) {
        return;
    }
    const int d = direction == 1 ? 1 : 2;
    const int cu = surface.getControlPointCount(1);
    const int cv = surface.getControlPointCount(2);
    const int length = d == 1 ? cu : cv;
    const int lines = d == 1 ? cv : cu;
    const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
    auto gridIndex = [&](int along, int line) {
        return d == 1 ? static_cast<std::size_t>(along) + static_cast<std::size_t>(cu) * line
                      : static_cast<std::size_t>(line) + static_cast<std::size_t>(cu) * along;
    };

    std::vector<double> newKnots;
    int newLength = 0;
    std::vector<std::vector<Qx4DPoint>> kept(static_cast<std::size_t>(lines));
    for (int a = 0; a < lines; ++a) {
        std::vector<Qx4DPoint> points(static_cast<std::size_t>(length));
        for (int k = 0; k < length; ++k) {
            points[static_cast<std::size_t>(k)] = grid[gridIndex(k, a)];
        }
        QxNurbsCurve line(surface.getKnotVector(d), surface.getDegree(d), std::move(points),
                          surface.isClosed(d));
        removeKnot(line, u, count);
        if (a == 0) {
            newKnots = line.getKnotVector();
            newLength = static_cast<int>(line.getControlPointCount());
        } else if (static_cast<int>(line.getControlPointCount()) != newLength) {
            return; // the lines no longer share one layout: keep the surface
        }
        kept[static_cast<std::size_t>(a)] = line.getControlPoints();
    }
    if (newLength == 0) {
        return;
    }

    const int newCu = d == 1 ? newLength : cu;
    const int newCv = d == 1 ? cv : newLength;
    std::vector<Qx4DPoint> newGrid(static_cast<std::size_t>(newCu) * newCv);
    for (int a = 0; a < lines; ++a) {
        for (int k = 0; k < newLength; ++k) {
            const std::size_t index =
                d == 1 ? static_cast<std::size_t>(k) + static_cast<std::size_t>(newCu) * a
                       : static_cast<std::size_t>(a) + static_cast<std::size_t>(newCu) * k;
            newGrid[index] = kept[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)];
        }
    }
    std::vector<double> knotsU = d == 1 ? std::move(newKnots) : surface.getKnotVector(1);
    std::vector<double> knotsV = d == 1 ? surface.getKnotVector(2) : std::move(newKnots);
    surface.init(std::move(knotsU), std::move(knotsV), newCu, newCv, std::move(newGrid),
                 surface.getDegree(1), surface.getDegree(2), surface.isClosed(1),
                 surface.isClosed(2), false, 0.1, true);
}

bool QxNurbsSurface::swapDirections() {
    if (isEmpty()) {
        return false; // an empty surface has no directions to exchange
    }
    std::vector<double> knotsU = knotsU_;
    std::vector<double> knotsV = knotsV_;
    std::vector<Qx4DPoint> grid;
    grid.reserve(grid_.size());
    for (int i = 0; i < countU_; ++i) {
        for (int j = 0; j < countV_; ++j) {
            const std::size_t index =
                static_cast<std::size_t>(i) + static_cast<std::size_t>(countU_) * j;
            grid.push_back(grid_[index]);
        }
    }
    init(std::move(knotsV), std::move(knotsU), countV_, countU_, std::move(grid), degreeV_,
         degreeU_, closedV_, closedU_, false, 0.1, true);
    return true;
}
