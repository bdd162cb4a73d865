#include "figures/basic/QxDrawingPlaneGridDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"

#include <GL/gl.h>

#include <cmath>

namespace {
// A normal shorter than this is taken as zero: the plane is degenerate.
constexpr double zeroNormal = 1e-14;
// The grid is pushed behind the plane by this fraction of the lift length.
constexpr double liftFraction = 1.0 / 2000.0;
constexpr float thinWidth = 2.0f;
constexpr float thickWidth = 4.0f;

double coordinate(const Qx3DPoint& p, int k) {
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

// Nearest integer; an exact half goes to the lower one.
int roundHalfDown(double v) {
    return static_cast<int>(std::ceil(v - 0.5));
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}
} // namespace

QxDrawingPlaneGridDrawer::QxDrawingPlaneGridDrawer(const Qx3DTriangle* triangle, double gridSpacing,
                                                   unsigned count)
    : plane(triangle), spacing(gridSpacing), lineCount(count) {}

void QxDrawingPlaneGridDrawer::setSpacing(double value) noexcept {
    if (value >= 0.0)
        spacing = value;
}

void QxDrawingPlaneGridDrawer::gridAxes(Qx3DPoint& e1, Qx3DPoint& e2) const {
    if (plane == nullptr)
        return;
    const Qx3DPoint n = plane->getNormal();
    e1 = (plane->getVertex1() - plane->getVertex0()).normalized();
    e2 = Qx3DPoint::cross(n, e1).normalized();
}

void QxDrawingPlaneGridDrawer::gridPoint(Qx3DPoint& out, double i, double j) const {
    if (plane == nullptr)
        return;
    Qx3DPoint e1, e2;
    gridAxes(e1, e2);
    out = plane->getVertex0() + (e1 * i + e2 * j) * spacing;
}

bool QxDrawingPlaneGridDrawer::nearestNode(const Qx3DPoint& p, int& i, int& j) const {
    if (plane == nullptr || spacing < geometricTolerance)
        return false;
    if (plane->getNormal().length() < zeroNormal)
        return false;
    if (std::fabs(pointToTrianglePlaneDistance(*plane, p)) > geometricTolerance)
        return false;
    Qx3DPoint e1, e2;
    gridAxes(e1, e2);
    const Qx3DPoint d = p - plane->getVertex0();
    // Two of the three coordinate equations of d = a e1 + b e2, the first
    // pair whose determinant is clearly non-zero.
    static constexpr int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& pair : pairs) {
        const int u = pair[0];
        const int v = pair[1];
        const double det =
            coordinate(e1, u) * coordinate(e2, v) - coordinate(e1, v) * coordinate(e2, u);
        if (std::fabs(det) <= geometricTolerance)
            continue;
        const double a =
            (coordinate(d, u) * coordinate(e2, v) - coordinate(d, v) * coordinate(e2, u)) / det;
        const double b =
            (coordinate(e1, u) * coordinate(d, v) - coordinate(e1, v) * coordinate(d, u)) / det;
        i = roundHalfDown(a / spacing);
        j = roundHalfDown(b / spacing);
        return true;
    }
    return false;
}

void QxDrawingPlaneGridDrawer::getBoundingBox(double&, double&, double&, double&, double&,
                                              double&) const {}

void QxDrawingPlaneGridDrawer::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                         double& minX, double& minY, double& minZ,
                                                         const Qx3DTMatrix&) const {
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
}

void QxDrawingPlaneGridDrawer::drawPart(int&, int, bool, bool, bool secondPass,
                                        QxGLEngine& engine) {
    if (secondPass || plane == nullptr)
        return;
    const Qx3DPoint n = plane->getNormal();
    if (n.length() < zeroNormal)
        return;
    Qx3DPoint e1, e2;
    gridAxes(e1, e2);

    // The point of the plane in the middle of the view.
    double bounds[6];
    engine.getViewBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    Qx3DPoint centre((bounds[0] + bounds[3]) / 2, (bounds[1] + bounds[4]) / 2,
                     (bounds[2] + bounds[5]) / 2);
    double zoom = 1.0;
    if (const QxCamera* camera = engine.getCamera()) {
        double radius = 0.0;
        camera->getViewRangeBySphere(centre, radius, true);
        Qx3DTMatrix view;
        camera->getViewMatrix(view);
        centre += Qx3DPoint(view(0, 0) * camera->panX + view(0, 1) * camera->panY,
                            view(1, 0) * camera->panX + view(1, 1) * camera->panY,
                            view(2, 0) * camera->panX + view(2, 1) * camera->panY);
        zoom = camera->expandRatio;
    }
    Qx3DPoint onPlane = centre;
    lineTrianglePlaneIntersection(Qx3DSegment(centre, centre + n), onPlane, *plane);
    int ci = 0;
    int cj = 0;
    nearestNode(onPlane, ci, cj);

    // Behind the plane as seen from its normal's side, so that figures lying
    // on the plane stay in front of the grid.
    const double lift = 5.0 * (bounds[0] - bounds[3]) / zoom * liftFraction;
    const Qx3DPoint unitNormal = Qx3DPoint::cross(e1, e2).normalized();
    const int half = static_cast<int>(lineCount / 2);
    Qx3DPoint corner;
    gridPoint(corner, ci - half, cj - half);
    corner -= unitNormal * lift;
    const double length = lineCount * spacing;
    const Qx3DPoint alongE1 = e1 * length;
    const Qx3DPoint alongE2 = e2 * length;

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    GLfloat savedWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &savedWidth);
    engine.setColor(getApplicationOptions().drawingPlaneColor);

    // Thin lines first, then the thick ones; an index's thickness depends
    // only on its place on the plane, so the thick lines stay put while the
    // view moves.
    for (const bool thick : {false, true}) {
        glLineWidth(thick ? thickWidth : thinWidth);
        glBegin(GL_LINES);
        for (unsigned k = 0; k <= lineCount; ++k) {
            if (((ci - half + static_cast<int>(k)) % thickLineEvery == 0) != thick)
                continue;
            const Qx3DPoint from = corner + e1 * (k * spacing);
            vertex(from);
            vertex(from + alongE2);
        }
        for (unsigned k = 0; k <= lineCount; ++k) {
            if (((cj - half + static_cast<int>(k)) % thickLineEvery == 0) != thick)
                continue;
            const Qx3DPoint from = corner + e2 * (k * spacing);
            vertex(from);
            vertex(from + alongE1);
        }
        glEnd();
    }
    glLineWidth(savedWidth);
    glEnable(GL_LIGHTING);
}
