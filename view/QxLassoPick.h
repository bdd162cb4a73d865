#pragma once
// Lasso selection without Qt: the point-in-polygon test the views, the axis
// manipulator and the drag handles share, and the projection of figure
// vertices into pixels tested against a lasso.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstddef>
#include <vector>

class QxModelFigure;

struct QxLassoVertex {
    double x = 0.0;
    double y = 0.0;
};

// A closed polygon of pixel points: each point is joined to the next and the
// last back to the first.
class QxLassoPolygon {
public:
    QxLassoPolygon() = default;
    explicit QxLassoPolygon(std::vector<QxLassoVertex> points);

    // False for fewer than two points (no edges). location: 2 on a vertex,
    // 1 on an edge, 0 decided by counting crossings.
    bool contains(double x, double y, int& location) const;
    // Whether the box [minX, maxX] x [minY, maxY] overlaps the polygon's box.
    bool boxOverlaps(double minX, double minY, double maxX, double maxY) const;
    const std::vector<QxLassoVertex>& points() const noexcept { return vertices; }

private:
    std::vector<QxLassoVertex> vertices;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

// Projects the vertices with the world-to-pixel matrix (homogeneous, divided
// by w; |w| below 5e-5 skipped) and tells whether every projected vertex lies
// in the polygon. False when no vertex could be projected or their pixel box
// misses the polygon's box. `scratch` keeps its capacity between calls.
bool areProjectedVerticesInPolygon(const QxLassoPolygon& polygon,
                                   const std::vector<Qx3DPoint>& vertices,
                                   const Qx3DTMatrix& worldToScreen,
                                   std::vector<QxLassoVertex>& scratch);

// The candidates (indexes into figures; invalid ones skipped) all of whose
// vertices project into the polygon, in the candidates' order.
std::vector<int> pickFiguresInLasso(const QxLassoPolygon& polygon,
                                    const std::vector<QxModelFigure*>& figures,
                                    const std::vector<int>& candidates,
                                    const Qx3DTMatrix& worldToScreen);
