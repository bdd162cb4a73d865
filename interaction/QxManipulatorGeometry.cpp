/*
 * Does the screen arithmetic behind the manipulators. project finds the origin's pixel and the tip
 * of each axis, the two hit tests work purely on pixel coordinates, and unprojectPixel goes back
 * from a pixel to a point that GL can draw. Only unprojectPixel touches GL, and it needs a current
 * context with the view's matrices loaded; the rest works from the camera and plain numbers.
 */
#include "interaction/QxManipulatorGeometry.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxDocumentLookups.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace QxManipulatorGeometry {

namespace {
// Window depth of everything the manipulators draw: in front of the scene.
constexpr double overlayDepth = 0.001;
} // namespace

// The result is also null when the view manager has no document; project then takes the origin as
// world coordinates.
const QxUserCoordinates* userCoordinatesOf(const QxInteractionView* view) {
    if (view == nullptr || view->viewManager == nullptr) {
        return nullptr;
    }
    return view->viewManager->document();
}

double pixelSize(int viewportWidth, int viewportHeight) {
    // A 1000 x 600 viewport gives 600 / 12.5 = 48 pixels; a 100 x 100 one would give 8 and is
    // raised to 12.
    return std::max(std::min(viewportWidth, viewportHeight) / 12.5, 12.0);
}

Qx3DPoint toViewDirection(const QxCamera& camera, const Qx3DPoint& userDirection) {
    // The camera's world-to-view rotation without its orientation and gaze
    // centre is the turn by the three view angles alone.
    QxCamera turn = camera;
    // A translation by zero serves as the identity. Only the copy of the camera is changed, not
    // the caller's.
    Qx3DTMatrix identity;
    makeTranslationMatrix(identity, 0.0, 0.0, 0.0);
    turn.setOrientation(identity);
    turn.gazeCentre = Qx3DPoint(0, 0, 0);
    Qx3DTMatrix m;
    turn.getWorldToGazeMatrix(m);
    // Only the 3 x 3 part is applied, as a direction must not pick up a translation.
    return {m(0, 0) * userDirection.x + m(0, 1) * userDirection.y + m(0, 2) * userDirection.z,
            m(1, 0) * userDirection.x + m(1, 1) * userDirection.y + m(1, 2) * userDirection.z,
            m(2, 0) * userDirection.x + m(2, 1) * userDirection.y + m(2, 2) * userDirection.z};
}

Projection project(const QxCamera& camera, const QxUserCoordinates* coordinates,
                   const Qx3DPoint& origin, const Qx3DPoint* axes, int axisCount) {
    Projection result;
    result.size = pixelSize(camera.viewportWidth, camera.viewportHeight);
    // Only the origin goes through the user coordinate conversion; the axes stay in user
    // coordinates, as toViewDirection expects.
    const Qx3DPoint world = coordinates != nullptr ? coordinates->ucsToWorld(origin) : origin;
    camera.worldToScreen(world, result.originX, result.originY);
    for (int i = 0; i < axisCount; ++i) {
        const Qx3DPoint v = toViewDirection(camera, axes[i]);
        Axis axis;
        axis.sx = v.x;
        axis.sy = v.y;
        axis.depth = v.z;
        // Tips are foreshortened because depth is left out: with size 50, an axis seen as (0.6, 0,
        // 0.8) ends 30 pixels right of the origin. The y term is subtracted since pixels count
        // downwards.
        axis.tipX = result.originX + result.size * v.x;
        axis.tipY = result.originY - result.size * v.y;
        result.axes.push_back(axis);
    }
    return result;
}

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    // A segment of zero length keeps t = 0, which gives the distance to a. For the segment (0, 0)
    // to (10, 0) and the point (13, 4), t is 1.3 clamped to 1 and the distance is 5.
    if (lengthSquared > 0.0) {
        t = std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0, 1.0);
    }
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool insideTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                    double cy) {
    const auto side = [&](double x0, double y0, double x1, double y1) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    // A triangle without area holds no pixel.
    if (std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) < 1e-12) {
        return false;
    }
    // Each value tells by its sign on which side of an edge the point lies, with 0 on the edge's
    // line. Mixed signs mean outside, so either winding of the corners works. For (0, 0), (4, 0),
    // (0, 4) the point (1, 1) gives 4, 8, 4 and is inside; (5, 1) gives 4, -8, 20 and is outside.
    const double s0 = side(ax, ay, bx, by);
    const double s1 = side(bx, by, cx, cy);
    const double s2 = side(cx, cy, ax, ay);
    const bool anyNegative = s0 < 0 || s1 < 0 || s2 < 0;
    const bool anyPositive = s0 > 0 || s1 > 0 || s2 > 0;
    return !(anyNegative && anyPositive);
}

Qx3DPoint unprojectPixel(double x, double y) {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Client pixels have y down, GL windows y up.
    const double windowY = viewport[1] + viewport[3] - y;
    double p[3] = {0.0, 0.0, 0.0};
    gluUnProject(viewport[0] + x, windowY, overlayDepth, modelview, projection, viewport, &p[0], &p[1], &p[2]);
    return {p[0], p[1], p[2]};
}

} // namespace QxManipulatorGeometry
