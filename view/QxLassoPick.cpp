/*
 * Decides which figures lie wholly inside a lasso drawn in pixels. Each candidate's vertices are
 * projected with the world-to-screen matrix, their pixel box is compared with the lasso's, and
 * only then is each projected point taken round the lasso's edges. One point outside drops the
 * figure. Edges of figures are not tested, so one may cross a notch in the lasso and its figure is
 * still picked.
 */
#include "view/QxLassoPick.h"

#include "figures/core/QxModelFigure.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// How far an edge's crossing may lie from the point and still count as on it.
constexpr double crossingTolerance = 0.005;

int sideOfLine(double y, double py) {
    const double d = y - py;
    if (d > geometricTolerance)
        return 1;
    if (d < -geometricTolerance)
        return -1;
    return 0;
}
} // namespace

QxLassoPolygon::QxLassoPolygon(std::vector<QxLassoVertex> points) : vertices(std::move(points)) {
    if (vertices.empty())
        return;
    minX = maxX = vertices.front().x;
    minY = maxY = vertices.front().y;
    for (const QxLassoVertex& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
}

bool QxLassoPolygon::boxOverlaps(double boxMinX, double boxMinY, double boxMaxX,
                                 double boxMaxY) const {
    // An empty polygon keeps its box at zero, which would otherwise overlap any box round the
    // origin.
    if (vertices.empty())
        return false;
    return boxMinX <= maxX && boxMaxX >= minX && boxMinY <= maxY && boxMaxY >= minY;
}

bool QxLassoPolygon::contains(double px, double py, int& location) const {
    const std::size_t n = vertices.size();
    if (n < 2)
        return false;
    // Crossings right and left of the point, signed by the edge's direction:
    // an edge going from above to below counts +2 on the right and -2 on the
    // left, the other way round the opposite; an end on the line weighs half.
    int rightSum = 0;
    int leftSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QxLassoVertex& a = vertices[i];
        const QxLassoVertex& b = vertices[i + 1 == n ? 0 : i + 1];
        const int sa = sideOfLine(a.y, py);
        const int sb = sideOfLine(b.y, py);
        if (sa * sb == -1) {
            // The ends lie on opposite sides of the line, so b.y - a.y is not zero. From (0, 0) to
            // (10, 20) with py = 5 the crossing is at 0 + 5 * 10 / 20 = 2.5.
            const double xc = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
            const double dx = xc - px;
            if (std::fabs(dx) <= crossingTolerance) {
                location = 1;
                return true;
            }
            // The weight is sa - sb, as for the half crossings below, so the weights cancel round
            // the closed polygon. Inside a square both sums reach 2 (or -2, drawn the other way
            // round); for a point left of it both edges count on the right and 2 - 2 leaves 0.
            const int weight = sa > sb ? 2 : -2;
            if (dx > geometricTolerance)
                rightSum += weight;
            else
                leftSum -= weight;
            continue;
        }
        if (sa != 0 && sb != 0)
            continue; // both on one side
        if ((sa == 0 && std::fabs(a.x - px) <= geometricTolerance) ||
            (sb == 0 && std::fabs(b.x - px) <= geometricTolerance)) {
            location = 2;
            return true;
        }
        // An edge along the line holds the point only when its ends lie on either side: 2 and 8
        // round px = 5 give -3 * 3 < 0. Otherwise it adds nothing, and its neighbours bring the
        // half crossings.
        if (sa == 0 && sb == 0) {
            if ((a.x - px) * (b.x - px) < 0.0) {
                location = 1;
                return true;
            }
            continue;
        }
        // Exactly one end on the line: half a crossing on the side of that end.
        const double onLineX = sa == 0 ? a.x : b.x;
        // Two edges passing through a shared vertex add up to a full crossing (1 + 1), while a tip
        // that only touches the line cancels (-1 + 1).
        const int weight = sa > sb ? 1 : -1;
        if (onLineX - px > geometricTolerance)
            rightSum += weight;
        else
            leftSum -= weight;
    }
    // A part the lasso winds round twice gives 4 and is inside; loops of opposite direction cancel
    // to 0 and leave it outside. On a false result location is not written.
    if (rightSum != 0 && rightSum == leftSum) {
        location = 0;
        return true;
    }
    return false;
}

bool areProjectedVerticesInPolygon(const QxLassoPolygon& polygon,
                                   const std::vector<Qx3DPoint>& vertices,
                                   const Qx3DTMatrix& worldToScreen,
                                   std::vector<QxLassoVertex>& scratch) {
    scratch.clear();
    const double* m = worldToScreen.data();
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (const Qx3DPoint& p : vertices) {
        // The matrix is read row by row; the depth row m[8] to m[11] is not needed for a pixel
        // position.
        const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
        if (std::fabs(w) < geometricTolerance)
            continue;
        const double x = (m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]) / w;
        const double y = (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]) / w;
        if (scratch.empty()) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        scratch.push_back({x, y});
    }
    if (scratch.empty() || !polygon.boxOverlaps(minX, minY, maxX, maxY))
        return false;
    // Required by contains but not used here: points on the lasso's edges and vertices count as
    // inside.
    int location = 0;
    for (const QxLassoVertex& v : scratch) {
        if (!polygon.contains(v.x, v.y, location))
            return false;
    }
    return true;
}

std::vector<int> pickFiguresInLasso(const QxLassoPolygon& polygon,
                                    const std::vector<QxModelFigure*>& figures,
                                    const std::vector<int>& candidates,
                                    const Qx3DTMatrix& worldToScreen) {
    std::vector<int> picked;
    std::vector<Qx3DPoint> vertices;
    std::vector<QxLassoVertex> scratch;
    // An index listed twice among the candidates is tested and returned twice.
    for (int index : candidates) {
        if (index < 0 || static_cast<std::size_t>(index) >= figures.size() || !figures[index])
            continue;
        vertices.clear();
        figures[index]->getVertices(vertices);
        if (areProjectedVerticesInPolygon(polygon, vertices, worldToScreen, scratch))
            picked.push_back(index);
    }
    return picked;
}
