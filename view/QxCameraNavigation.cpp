/*
 * Turns mouse movements and wheel steps into new view angles, world shifts, zoom factors and
 * boxes, without changing the camera it reads. No state is kept between calls: the caller passes
 * the start or current values and stores what comes back. The turntable and roll functions add to
 * the angles directly, while the trackball and own-axis turns build a rotation matrix and read the
 * angles back from it. The functions that return bool leave their output untouched on false, so a
 * caller can simply drop that step.
 */
#include "view/QxCameraNavigation.h"

#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QxNavigation {

namespace {
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// The sides are used as divisors, so an empty client area must not give 0.
int atLeastOne(int side) { return std::max(1, side); }

Qx3DPoint transformPoint(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    const double* e = m.data();
    return {e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3],
            e[4] * p.x + e[5] * p.y + e[6] * p.z + e[7],
            e[8] * p.x + e[9] * p.y + e[10] * p.z + e[11]};
}

// Leaves out the translation column, because a direction has no position to move.
Qx3DPoint transformDirection(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    const double* e = m.data();
    return {e[0] * v.x + e[1] * v.y + e[2] * v.z, e[4] * v.x + e[5] * v.y + e[6] * v.z,
            e[8] * v.x + e[9] * v.y + e[10] * v.z};
}
} // namespace

double wrapDegrees(double a) {
    // 270 becomes fmod(450, 360) - 180 = -90. The test is strict, so exactly 180 is not turned
    // into -180.
    if (a > 180.0)
        return std::fmod(a + 180.0, 360.0) - 180.0;
    if (a < -180.0)
        return std::fmod(a - 180.0, -360.0) + 180.0;
    return a;
}

ViewAngles turntableTurn(const ViewAngles& start, int dx, int dy, int width, int height,
                         bool keepUpsideDown) {
    // A drag of 200 pixels in a width of 800 gives 90 degrees.
    double h = static_cast<double>(dx) / atLeastOne(width) * 360.0;
    if (!keepUpsideDown && (start.second < -90.0 || start.second > 90.0))
        h = -h;
    const double v = static_cast<double>(dy) / atLeastOne(height) * 360.0;
    // The first angle is set to 0, so a turntable drag drops any tilt left by a trackball turn or
    // a roll.
    return {0.0, wrapDegrees(start.second - v), wrapDegrees(start.third - h)};
}

ViewAngles turntableRoll(const ViewAngles& start, int dx, int width) {
    double d = static_cast<double>(dx) / atLeastOne(width) * 360.0;
    if (start.second < -90.0 || start.second > 90.0)
        d = -d;
    return {0.0, start.second, wrapDegrees(start.third - d)};
}

bool rollAboutCentre(const ViewAngles& start, int startX, int startY, int x, int y, int width,
                     int height, ViewAngles& result) {
    const double cx = atLeastOne(width) / 2.0;
    const double cy = atLeastOne(height) / 2.0;
    const Qx3DPoint s(startX - cx, startY - cy, 0.0);
    const Qx3DPoint k(x - cx, y - cy, 0.0);
    // A point on the centre has no direction, so no swept angle can be measured from it.
    if (s.length() < 1e-12 || k.length() < 1e-12)
        return false;
    // Rounding can push the dot product slightly past 1, and acos would then give NaN.
    const double cosine = std::clamp(Qx3DPoint::dot(s.normalized(), k.normalized()), -1.0, 1.0);
    const double angle = std::acos(cosine) * degreesPerRadian;
    // acos gives no sign, so the cross product supplies it. With y downward, a sweep from (10, 0)
    // to (0, 10) has z = 100 and counts as +90 degrees.
    const double turn = Qx3DPoint::cross(s, k).z > 0.0 ? angle : -angle;
    result = {wrapDegrees(start.first + turn), start.second, start.third};
    return true;
}

bool trackballStep(const QxCamera& camera, const ViewAngles& current, int dx, int dy, int width,
                   int height, const AxisConversion& toViewAxes, ViewAngles& result) {
    Qx3DTMatrix m;
    camera.getViewMatrix(m);
    const Qx3DPoint origin = transformPoint(m, Qx3DPoint(0, 0, 0));
    // Subtracting the image of the origin removes the translation and leaves the pure axis
    // directions.
    const Qx3DPoint xAxis = transformPoint(m, Qx3DPoint(1, 0, 0)) - origin;
    const Qx3DPoint yAxis = transformPoint(m, Qx3DPoint(0, 1, 0)) - origin;
    const Qx3DPoint zAxis = transformPoint(m, Qx3DPoint(0, 0, 1)) - origin;
    const Qx3DPoint drag = -static_cast<double>(dx) * xAxis + static_cast<double>(dy) * yAxis;
    Qx3DPoint axis = Qx3DPoint::cross(drag, zAxis).normalized();
    if (axis.length() < 1e-12)
        return false;
    if (toViewAxes)
        axis = toViewAxes(axis);
    // With unit axes the drag length is in pixels: 300 pixels in a client area of 800 x 600 give a
    // quarter turn.
    const double angle =
        -std::numbers::pi * drag.length() / std::min(atLeastOne(width), atLeastOne(height));
    Qx3DTMatrix turn;
    if (!makeAxisRotationMatrix(turn, angle, axis))
        return false;
    Qx3DTMatrix orientation;
    makeRotationMatrix(orientation, current.first / degreesPerRadian,
                       current.second / degreesPerRadian, current.third / degreesPerRadian);
    // The turn stands on the left, so it acts after the current orientation and about an axis
    // fixed outside it.
    const Qx3DTMatrix product = turn * orientation;
    double ax = 0.0, ay = 0.0, az = 0.0;
    // The images of the X and Z axes are enough to fix the whole frame, from which the three
    // angles are read.
    if (!getFrameRotationAngles(transformDirection(product, Qx3DPoint(1, 0, 0)),
                                transformDirection(product, Qx3DPoint(0, 0, 1)), ax, ay, az))
        return false;
    result = {ax * degreesPerRadian, ay * degreesPerRadian, az * degreesPerRadian};
    return true;
}

bool turnAboutOwnAxis(const ViewAngles& current, int axis, double degrees, ViewAngles& result) {
    if (axis < 0 || axis > 2)
        return false;
    Qx3DTMatrix inverse;
    // Works on the matrix of the negated angles and negates again at the end. The XYZ builder and
    // the XYZ reader must stay paired, or the angles would not come back in the same order.
    makeRotationMatrixXYZ(inverse, -current.first / degreesPerRadian,
                          -current.second / degreesPerRadian, -current.third / degreesPerRadian);
    // Column `axis` of the matrix is the image of that coordinate axis and serves as the axis of
    // the turn.
    const Qx3DPoint direction(inverse(0, axis), inverse(1, axis), inverse(2, axis));
    Qx3DTMatrix turn;
    if (!makeAxisRotationMatrix(turn, degrees / degreesPerRadian, direction))
        return false;
    const Qx3DTMatrix turned = turn * inverse;
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (!getFrameRotationAnglesXYZ(Qx3DPoint(turned(0, 0), turned(1, 0), turned(2, 0)),
                                   Qx3DPoint(turned(0, 2), turned(1, 2), turned(2, 2)), ax, ay, az))
        return false;
    result = {-ax * degreesPerRadian, -ay * degreesPerRadian, -az * degreesPerRadian};
    return true;
}

bool panStep(const QxCamera& camera, int startX, int startY, int x, int y, int width, int height,
             double perspectiveFactor, Qx3DPoint& shift) {
    const double dx = x - startX;
    const double dy = y - startY;
    if (!camera.perspective) {
        // Start minus cursor, so the range moves against the drag and the scene appears to follow
        // the cursor.
        shift = camera.screenToWorld(startX, startY) - camera.screenToWorld(x, y);
        return true;
    }
    Qx3DPoint eye, direction, up;
    if (!camera.getEyePointAndDirection(eye, direction, up))
        return false;
    direction = direction.normalized();
    up = up.normalized();
    const Qx3DPoint side = Qx3DPoint::cross(direction, up);
    // Dragging 80 of 800 pixels across a view window 2 wide with factor -20 gives 0.1 x 2 x -20 =
    // -4 along side.
    shift = side * (dx / atLeastOne(width) * (camera.right - camera.left) * perspectiveFactor) +
            up * (dy / atLeastOne(height) * (camera.bottom - camera.top) * perspectiveFactor);
    return true;
}

void shiftBox(double box[6], const Qx3DPoint& d) {
    box[0] += d.x;
    box[1] += d.y;
    box[2] += d.z;
    box[3] += d.x;
    box[4] += d.y;
    box[5] += d.z;
}

double wheelZoom(const QxCamera& camera, double box[6], int delta, int x, int y, int width,
                 int height) {
    const double w = atLeastOne(width);
    const double h = atLeastOne(height);
    const double e = camera.expandRatio;
    Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    Qx3DPoint p = centre;
    if (camera.perspective) {
        const Qx3DSegment central = camera.getScreenLine(w / 2.0, h / 2.0);
        const Qx3DSegment ray = camera.getScreenLine(x, y);
        const Qx3DPoint normal = central.getEnd() - central.getStart();
        // Without an intersection p falls back to the centre, the offset becomes zero and the zoom
        // leaves the box in place.
        if (!intersectSegmentWithPlane(ray, p, centre, normal))
            p = centre;
    } else {
        p = camera.screenToWorld(x, y);
        centre = camera.screenToWorld(w / 2.0, h / 2.0);
    }
    const Qx3DPoint offset = (p - centre) * e;
    const double step = delta * 1.25 / 1000.0;
    // At e = 1 a delta of 120 gives step 0.15 and f = 1 / 1.15, about 0.87, and -120 gives 1.15,
    // so opposite steps cancel out.
    double f = delta < 0 ? (1.0 - step) * e : e / (1.0 + step);
    // Clamped before the shift is computed: at a limit f equals e, the shift is zero and further
    // wheel steps do not make the view creep.
    f = std::clamp(f, 0.001, 100000.0);
    shiftBox(box, offset * ((f - e) / (e * f)));
    return f;
}

bool sphereRadiusAt(const QxCamera& camera, const Qx3DPoint& centre, int x, int y,
                    double& radius) {
    const Qx3DSegment ray = camera.getScreenLine(x, y);
    Qx3DPoint foot;
    if (!projectPointOntoSegment(centre, foot, ray))
        return false;
    radius = (centre - foot).length();
    return true;
}

void sphereFitBox(const Qx3DPoint& centre, double radius, double box[6]) {
    // A cube corner lies sqrt(3) half edges from the centre, so radius 10 gives a half edge of
    // about 5.77.
    const double h = radius / std::sqrt(3.0);
    box[0] = centre.x + h;
    box[1] = centre.y + h;
    box[2] = centre.z + h;
    box[3] = centre.x - h;
    box[4] = centre.y - h;
    box[5] = centre.z - h;
}

} // namespace QxNavigation
