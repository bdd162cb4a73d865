/*
 * Turns pixel positions and drags into world movements, rotation angles and picked points, from a
 * camera and the settings held in a QxMouseMapping. Most movements project the base point to the
 * screen, shift it by the drag and meet the new pick ray with a plane or a line through that
 * point; the others scale pixels to view units. Rotations either measure the angle between two
 * picked points around a pivot or turn pixels straight into degrees. Steps are applied to the
 * components along the axes of the restriction, before the result goes back to world coordinates
 * or to three angles.
 */
#include "view/QxViewMapping.h"

#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double degreesPerRadian = 57.29577951308232;
constexpr double radiansPerDegree = 0.017453292519943295;
// Coordinates at or beyond this are taken as "no point" (a nearly parallel ray).
constexpr double farCoordinate = 9999999999.0;

// An index other than 0 or 1 reads z, so callers must keep to 0..2.
double component(const Qx3DPoint& p, int index) {
    return index == 0 ? p.x : (index == 1 ? p.y : p.z);
}

Qx3DPoint unitAxis(int index) {
    return {index == 0 ? 1.0 : 0.0, index == 1 ? 1.0 : 0.0, index == 2 ? 1.0 : 0.0};
}

// The image of a view direction under the camera's view matrix.
Qx3DPoint viewDirectionInWorld(const QxCamera& camera, const Qx3DPoint& v) {
    // Only the 3x3 part is applied: v is a direction, and the translation of the matrix must not
    // shift it.
    Qx3DTMatrix m;
    camera.getViewMatrix(m);
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace

double truncateToStep(double value, double step) {
    // A step of (nearly) zero, as a settings file or a dialog may give, moves
    // nothing instead of dividing by zero.
    if (std::fabs(step) < geometricTolerance)
        return 0.0;
    // Floor for positive and ceil for the rest both cut towards zero, so opposite drags give
    // mirrored results: with step 10, 27 gives 20 and -27 gives -20.
    return value > 0.0 ? std::floor(value / step) * step : std::ceil(value / step) * step;
}

// A tiny negative value and a negative zero both end as plain 0, so rounding residue does not
// reach the results.
void cleanSmallCoordinates(Qx3DPoint& p) {
    if (std::fabs(p.x) < geometricTolerance)
        p.x = 0.0;
    if (std::fabs(p.y) < geometricTolerance)
        p.y = 0.0;
    if (std::fabs(p.z) < geometricTolerance)
        p.z = 0.0;
}

bool cursorSnapPoint(const double centre[3], const double angles[3], double sizeZ, int mode,
                     Qx3DPoint& point, Qx3DPoint& normal) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angles[0], angles[1], angles[2]);
    // The third column of the rotation matrix is the image of the unit Z vector, that is, the
    // cursor's own Z axis in world coordinates.
    const Qx3DPoint zAxis(m(0, 2), m(1, 2), m(2, 2));
    normal = zAxis.normalized();
    Qx3DPoint p = Qx3DPoint::fromArray(centre);
    switch (mode) {
    case 0:
        p += zAxis * (sizeZ / 2.0);
        break;
    case 1:
        break;
    case 2:
        p -= zAxis * (sizeZ / 2.0);
        break;
    // An unknown mode leaves point as it was, but normal has already been written by now.
    default:
        return false;
    }
    cleanSmallCoordinates(p);
    point = p;
    return true;
}

// Works on the signed distances of the two ends from the plane. In mode 1, distances 5 and -3 mean
// the start is hidden: the product -15 shows a crossing, and the start moves there while the end
// stays.
bool clipPickRay(Qx3DSegment& ray, const Qx3DTriangle& plane, int clipMode) {
    if (clipMode != 1 && clipMode != 2)
        return true;
    const double front = pointToTrianglePlaneDistance(plane, ray.getStart());
    const double back = pointToTrianglePlaneDistance(plane, ray.getEnd());
    const bool frontHidden = clipMode == 1 ? front > 0.0 : front < 0.0;
    const bool backHidden = clipMode == 1 ? back > 0.0 : back < 0.0;
    if (frontHidden && backHidden)
        return false;
    // Both ends on one side, with the hidden side already refused above, or an end exactly on the
    // plane: the ray stays whole.
    if (front * back >= 0.0)
        return true;
    Qx3DPoint crossing;
    if (!segmentTrianglePlaneIntersectionStrict(ray, crossing, plane)) {
        // The crossing lies within the tolerance of an end: the strict test
        // excludes it, yet the hidden end must still go.
        double t = 0.0;
        if (!getSegmentTrianglePlaneParameter(plane, ray, t))
            return true;
        // Rounding can put the parameter just outside the segment; the clamp keeps the cut end on
        // the ray.
        t = std::clamp(t, 0.0, 1.0);
        crossing = ray.getStart() + ray.getDirection() * t;
    }
    // The signs differ here, so exactly one end is hidden and a single cut is enough.
    if (frontHidden)
        ray.setStart(crossing);
    else
        ray.setEnd(crossing);
    return true;
}

// Asks the grid drawer itself, so that drags and drawn grid lines share the same directions.
void planeGridDirections(const Qx3DTriangle& plane, Qx3DPoint& u, Qx3DPoint& w) {
    const QxDrawingPlaneGridDrawer grid(&plane);
    grid.gridAxes(u, w);
}

// Meets the plane with the infinite line of the ray, so the hit need not lie between the ends of
// the segment. Both outputs are written after the last test that can fail; a false result leaves
// them untouched.
bool pickPointOnPlane(const Qx3DSegment& ray, const Qx3DTriangle& plane, bool gridSnap,
                      double gridSpacing, Qx3DPoint& point, Qx3DPoint& normal) {
    Qx3DPoint p;
    if (!lineTrianglePlaneIntersection(ray, p, plane))
        return false;
    if (std::fabs(p.x) >= farCoordinate || std::fabs(p.y) >= farCoordinate ||
        std::fabs(p.z) >= farCoordinate)
        return false;
    cleanSmallCoordinates(p);
    if (gridSnap) {
        // Without a node (tiny spacing, degenerate plane, a point that rounding
        // took off the plane) the plane point itself is kept.
        const QxDrawingPlaneGridDrawer grid(&plane, gridSpacing);
        int i = 0;
        int j = 0;
        if (grid.nearestNode(p, i, j))
            grid.gridPoint(p, i, j);
    }
    normal = plane.getNormal();
    // A normal running along the ray points away from the viewer. For a ray direction of (0,0,-1)
    // and a normal of (0,0,-2) the dot product is 2, so the normal becomes (0,0,2).
    if (Qx3DPoint::dot(normal, ray.getDirection()) > 0.0)
        normal = -normal;
    // The grid node replaced the point cleaned above and may bring new rounding residue.
    cleanSmallCoordinates(p);
    point = p;
    return true;
}

// ---- QxMouseMapping ----

Qx3DPoint QxMouseMapping::ucsAxisInWorld(int index) const {
    Qx3DPoint axis = unitAxis(index);
    QxUcs::ucsToWorldVector(ucs, axis);
    return axis;
}

// Converts a direction, not a position: the origin of the user system plays no part.
Qx3DPoint QxMouseMapping::toUcsVector(const Qx3DPoint& world) const {
    Qx3DPoint v = world;
    QxUcs::worldToUcsVector(ucs, v);
    return v;
}

// The centre ray stands for the view as a whole, which matters in perspective, where rays through
// other pixels have other directions.
Qx3DPoint QxMouseMapping::centralRayDirectionInUcs() const {
    const Qx3DSegment ray = camera.getScreenLine(clientWidth / 2.0, clientHeight / 2.0);
    return toUcsVector(ray.getDirection());
}

int QxMouseMapping::facingAxisIndex(const Qx3DPoint& d) const {
    // The offset of 0.001 settles near ties, so the choice does not flicker with rounding in views
    // seen equally along two axes. For (0.577, 0.577, 0.577) both X and Y drop to 0.576 and Z is
    // chosen; with all three signs negative X grows to 0.578 and wins.
    const double ax = std::fabs(d.x - 0.001);
    if (ax > std::fabs(d.y) && ax > std::fabs(d.z))
        return 0;
    if (std::fabs(d.y - 0.001) > std::fabs(d.z))
        return 1;
    return 2;
}

// Modes 3 to 5 are the user axes, 11 to 13 the cursor axes; 14, the free rotation, has no fixed
// axis and is handled by the callers. On false the output axis keeps its old value.
bool QxMouseMapping::rotationAxisInWorld(int restriction, Qx3DPoint& axis) const {
    Qx3DPoint a;
    switch (restriction) {
    case 3:
    case 4:
    case 5:
        a = ucsAxisInWorld(restriction - 3);
        break;
    case 6:
        a = viewDirectionInWorld(camera, {0, 0, 1});
        break;
    case 8:
        a = specifiedRotationAxis;
        break;
    case 9:
        a = workingPlane.getNormal();
        break;
    case 11:
    case 12:
    case 13:
        a = cursorRotationAxes[restriction - 11];
        break;
    case 15: {
        const Qx3DPoint d = centralRayDirectionInUcs();
        const int k = facingAxisIndex(d);
        // The sign makes the axis run along the central ray, away from the viewer, whichever way
        // the user axis itself points.
        a = ucsAxisInWorld(k) * (component(d, k) > 0.0 ? 1.0 : -1.0);
        break;
    }
    default:
        return false;
    }
    // A zero vector, as from an unset direction or a degenerate plane, cannot be normalised into
    // an axis.
    if (a.length() < 1e-12)
        return false;
    axis = a.normalized();
    return true;
}

// Goes through radians in a local array: axis and angle become three world angles, which are then
// re-expressed in the user system. On failure angles is not written, so the callers zero it
// beforehand.
void QxMouseMapping::axisRotationToAngles(const Qx3DPoint& worldAxis, double degrees,
                                          double angles[3]) const {
    double a[3] = {0.0, 0.0, 0.0};
    if (!axisAngleToRotationAngles(worldAxis, degrees * radiansPerDegree, a[0], a[1], a[2]))
        return;
    QxUcs::worldToUcsRotation(ucs, a);
    for (int i = 0; i < 3; ++i)
        angles[i] = a[i] * degreesPerRadian;
}

// Slides the base point in the plane through it that is perpendicular to one user axis. The point
// is projected, shifted by the drag in pixels and picked again on that plane, so it stays under
// the mouse in perspective too. False when the ray gives no hit on the plane, for example when it
// is seen edge-on.
bool QxMouseMapping::movementInPlane(Qx3DPoint& vector, int dx, int dy, const Qx3DPoint& baseWorld,
                                     int normalAxis) const {
    double px = 0.0;
    double py = 0.0;
    camera.worldToScreen(baseWorld, px, py);
    const Qx3DSegment ray = camera.getScreenLine(px + dx, py + dy);
    Qx3DPoint hit;
    if (!intersectSegmentWithPlane(ray, hit, baseWorld, ucsAxisInWorld(normalAxis)))
        return false;
    Qx3DPoint v = hit - baseWorld;
    if (moveStepActive) {
        // Steps count along the user axes, so the vector is taken there and back. With step 10 and
        // normal axis 2, (27, -14, 0) becomes (20, -10, 0); the normal component is set to 0 so
        // that rounding cannot lift the point off the plane.
        const Qx3DPoint u = toUcsVector(v);
        double c[3] = {u.x, u.y, u.z};
        for (int k = 0; k < 3; ++k)
            c[k] = k == normalAxis ? 0.0 : truncateToStep(c[k], moveStep);
        v = Qx3DPoint::fromArray(c);
        QxUcs::ucsToWorldVector(ucs, v);
    }
    vector = v;
    return true;
}

bool QxMouseMapping::movementParallelToDrawingPlane(Qx3DPoint& vector, int dx, int dy,
                                                    const Qx3DPoint& baseWorld) const {
    Qx3DPoint u, w;
    planeGridDirections(workingPlane, u, w);
    // The plane of movement passes through the base point, not through the working plane itself;
    // the two only share their directions.
    const Qx3DPoint n = Qx3DPoint::cross(u, w);
    double px = 0.0;
    double py = 0.0;
    camera.worldToScreen(baseWorld, px, py);
    const Qx3DSegment ray = camera.getScreenLine(px + dx, py + dy);
    Qx3DPoint hit;
    if (!intersectSegmentWithPlane(ray, hit, baseWorld, n))
        return false;
    const Qx3DPoint d = hit - baseWorld;
    // d = a u + b w, solved in the coordinate plane where u and w stand
    // farthest from parallel.
    const double detXY = u.x * w.y - u.y * w.x;
    // The three determinants are the components of u x w, and the largest one gives the best
    // conditioned pair of equations.
    const double detYZ = u.y * w.z - u.z * w.y;
    const double detZX = u.z * w.x - u.x * w.z;
    // The pairs run cyclically, (0,1), (1,2), (2,0), so that det below equals the determinant that
    // was chosen, sign included.
    int i = 0;
    int j = 1;
    if (std::fabs(detYZ) > std::fabs(detXY) && std::fabs(detYZ) > std::fabs(detZX)) {
        i = 1;
        j = 2;
    } else if (std::fabs(detZX) > std::fabs(detXY)) {
        i = 2;
        j = 0;
    }
    const double det = component(u, i) * component(w, j) - component(u, j) * component(w, i);
    // Even the largest determinant vanishes when u and w are parallel or zero, as on a degenerate
    // plane.
    if (std::fabs(det) < 1e-12)
        return false;
    // Cramer's rule. With u = (1,0,0), w = (0,1,0) and d = (27,-14,0) the XY pair gives det 1, a =
    // 27 and b = -14; a step of 10 then makes them 20 and -10, counted along the grid directions.
    double a = (component(d, i) * component(w, j) - component(d, j) * component(w, i)) / det;
    double b = (component(u, i) * component(d, j) - component(u, j) * component(d, i)) / det;
    if (moveStepActive) {
        a = truncateToStep(a, moveStep);
        b = truncateToStep(b, moveStep);
    }
    vector = u * a + w * b;
    return true;
}

// Finds the image of the direction on the screen, keeps the part of the drag that runs along it
// and picks the line with the ray through the resulting pixel. Movement of the mouse across the
// image has no effect.
bool QxMouseMapping::movementAlongDirection(Qx3DPoint& vector, const Qx3DPoint& direction, int dx,
                                            int dy, const Qx3DPoint& basePointWorld) const {
    const Qx3DPoint r = direction.normalized();
    double p0x = 0.0, p0y = 0.0, p1x = 0.0, p1y = 0.0;
    camera.worldToScreen(basePointWorld, p0x, p0y);
    camera.worldToScreen(basePointWorld + r, p1x, p1y);
    double ex = p1x - p0x;
    double ey = p1y - p0y;
    double length = std::hypot(ex, ey);
    if (length >= geometricTolerance) {
        ex /= length;
        ey /= length;
        length = 1.0;
    }
    // A direction pointing straight at the viewer has no image to drag along.
    if (length < 1e-7)
        return false;
    // Projects the drag on the unit image vector. For an image of (0.6, 0.8) and a drag of (10,
    // 5), m is 6 + 4 = 10, and the ray goes through the pixel 6 right and 8 below the projected
    // base.
    const double m = dx * ex + dy * ey;
    const Qx3DSegment ray = camera.getScreenLine(p0x + m * ex, p0y + m * ey);
    double tRay = 0.0;
    double t = 0.0;
    // r is a unit vector, so the parameter on the line is the distance along r.
    if (!closestParametersOfLines(ray, Qx3DSegment(basePointWorld, basePointWorld + r), tRay, t))
        return false;
    if (moveStepActive) {
        // A step this small is refused, so that the caller keeps its vector, rather than answered
        // with a zero movement.
        if (moveStep < geometricTolerance)
            return false;
        t = truncateToStep(t, moveStep);
    }
    vector = r * t;
    return true;
}

// Picks the method for the restriction. mx and my, the drag in view units, serve modes 3, 4, 9 and
// 10; the other modes start again from the pixels and apply the step themselves.
void QxMouseMapping::vectorByMouseMove(Qx3DPoint& vector, int dx, int dy,
                                       const Qx3DPoint& basePoint) const {
    Qx3DPoint base = basePoint;
    QxUcs::ucsToWorld(ucs, base);
    if (!hasClientArea())
        return;
    // The drag as a share of the visible area: 40 pixels of 800 across a width of 200 give 10. The
    // vertical part is negated because pixels count downward and the view's Y upward.
    double mx = dx / static_cast<double>(clientWidth) * (camera.right - camera.left);
    double my = -(dy / static_cast<double>(clientHeight) * (camera.top - camera.bottom));
    camera.scaleToPointDepth(mx, my, base);
    if (moveStepActive) {
        // Unlike a restriction that gives nothing, an unusable step overwrites the vector with
        // zero.
        if (moveStep < geometricTolerance) {
            vector = Qx3DPoint(0, 0, 0);
            return;
        }
        // Each part is cut before modes 4, 9 and 10 add them: with step 10, parts of 7 and 6 give
        // 0, not 10.
        mx = truncateToStep(mx, moveStep);
        my = truncateToStep(my, moveStep);
    }

    Qx3DPoint v;
    bool written = false;
    switch (moveRestriction) {
    case 0:
    case 1:
    case 2:
        // The normal axis counts backwards: mode 0 holds Z and moves in XY, mode 1 holds Y, mode 2
        // holds X.
        written = movementInPlane(v, dx, dy, base, 2 - moveRestriction);
        break;
    case 16:
        written = movementInPlane(v, dx, dy, base, facingAxisIndex(centralRayDirectionInUcs()));
        break;
    case 3:
        v = viewDirectionInWorld(camera, {mx, my, 0.0});
        written = true;
        break;
    case 4:
        // In perspective the line of sight differs from point to point, so the ray through the
        // base itself is used; a parallel view has one depth direction for all points.
        if (camera.perspective) {
            double px = 0.0;
            double py = 0.0;
            camera.worldToScreen(base, px, py);
            v = camera.getScreenLine(px, py).getDirection().normalized() * (mx + my);
        } else {
            v = viewDirectionInWorld(camera, {0.0, 0.0, -(mx + my)});
        }
        written = true;
        break;
    case 5:
    case 6:
    case 7:
        written = movementAlongDirection(v, ucsAxisInWorld(moveRestriction - 5), dx, dy, base);
        break;
    case 8:
        written = movementAlongDirection(v, specifiedDirection, dx, dy, base);
        break;
    case 12: {
        Qx3DPoint u, w;
        planeGridDirections(workingPlane, u, w);
        written = movementAlongDirection(v, Qx3DPoint::cross(u, w), dx, dy, base);
        break;
    }
    case 13:
    case 14:
    case 15:
        written = movementAlongDirection(v, cursorAxes[moveRestriction - 13], dx, dy, base);
        break;
    case 9: {
        Qx3DPoint foot;
        // v stays unset when there is no foot on the axis, and written stays false, so the
        // caller's vector survives.
        if (!projectPointOntoSegment(base, foot, specifiedAxis))
            break;
        v = base - foot;
        // A point on the axis has no outward direction. Its offset is shorter than the tolerance,
        // so the cleaning at the end turns it into a zero movement. Mode 10 does the same around a
        // point.
        if (v.length() >= geometricTolerance)
            v.setLength(mx + my);
        written = true;
        break;
    }
    case 10:
        v = base - specifiedPoint;
        if (v.length() >= geometricTolerance)
            v.setLength(mx + my);
        written = true;
        break;
    case 11:
        written = movementParallelToDrawingPlane(v, dx, dy, base);
        break;
    default:
        break;
    }
    if (!written)
        return;
    cleanSmallCoordinates(v);
    vector = v;
}

// For the axis modes the result is the whole turn since the start of the drag; for mode 14 it is
// just the part since the previous position, because a free turn changes its axis all the time.
// Callers must apply the two differently.
void QxMouseMapping::rotationByMouseDrag(double angles[3], int startX, int startY, int x, int y,
                                         int previousX, int previousY,
                                         const Qx3DPoint& pivot) const {
    angles[0] = angles[1] = angles[2] = 0.0;
    if (rotationStepActive && std::fabs(rotationStep) < geometricTolerance)
        return;
    const int r = rotationRestriction;
    if (r == 14) {
        const int ix = x - previousX;
        const int iy = y - previousY;
        if ((ix == 0 && iy == 0) || !hasClientArea())
            return;
        // A sideways drag turns about the view's vertical axis and a vertical drag about its
        // horizontal one; a slanted drag mixes both in proportion to its pixels.
        const Qx3DPoint axis = viewDirectionInWorld(camera, {0, 1, 0}) * ix +
                               viewDirectionInWorld(camera, {1, 0, 0}) * iy;
        // A full window width or height is a full turn. In an 800 by 600 area, a move of (20, -15)
        // gives 9 + 9 = 18 degrees. The step is not applied to this angle.
        const double degrees = std::abs(ix) / static_cast<double>(clientWidth) * 360.0 +
                               std::abs(iy) / static_cast<double>(clientHeight) * 360.0;
        axisRotationToAngles(axis, degrees, angles);
        return;
    }
    if (r < 3 || r > 15 || r == 7 || r == 10)
        return;
    Qx3DPoint axis;
    if (!rotationAxisInWorld(r, axis))
        return;
    // Modes about a user axis write that axis's angle directly, its sign
    // taken from the positive axis whichever way the chosen axis points.
    int direct = -1;
    if (r >= 3 && r <= 5)
        direct = r - 3;
    else if (r == 15)
        direct = facingAxisIndex(centralRayDirectionInUcs());

    Qx3DPoint pivotWorld = pivot;
    QxUcs::ucsToWorld(ucs, pivotWorld);
    Qx3DPoint hit0, hit1;
    // Both mouse positions are picked on the plane through the pivot square to the axis, so the
    // angle between the hits is the turn about that axis.
    if (!intersectSegmentWithPlane(camera.getScreenLine(startX, startY), hit0, pivotWorld, axis) ||
        !intersectSegmentWithPlane(camera.getScreenLine(x, y), hit1, pivotWorld, axis))
        return;
    // The hits come back in world coordinates, while pivot is given in user coordinates; they must
    // be converted before the subtraction.
    QxUcs::worldToUcs(ucs, hit0);
    QxUcs::worldToUcs(ucs, hit1);
    const Qx3DPoint p0 = hit0 - pivot;
    const Qx3DPoint p1 = hit1 - pivot;
    double angle = 0.0;
    if (!angleBetween(p0, p1, angle))
        return;
    double degrees = angle * degreesPerRadian;
    // The cross product supplies the sense of the turn. From (1,0,0) to (0,1,0) it is (0,0,1),
    // which is positive about Z; the reverse drag gives (0,0,-1) and a negative angle.
    const Qx3DPoint turn = Qx3DPoint::cross(p0, p1);
    const double orientation =
        direct >= 0 ? component(turn, direct) : Qx3DPoint::dot(turn, toUcsVector(axis));
    if (orientation < 0.0)
        degrees = -degrees;
    // The step cuts the total since the start, so slow drags still add up: with step 30, 100
    // degrees give 90.
    if (rotationStepActive)
        degrees = truncateToStep(degrees, rotationStep);
    if (direct >= 0)
        angles[direct] = degrees;
    else
        axisRotationToAngles(axis, degrees, angles);
}

// Needs no pivot and no picking, since the angles depend on the displacement alone. Restrictions
// without a case leave all three angles at zero.
void QxMouseMapping::rotationByMouseMove(double angles[3], int dx, int dy, int freeDx,
                                         int freeDy) const {
    angles[0] = angles[1] = angles[2] = 0.0;
    if (!hasClientArea())
        return;
    const double w = clientWidth;
    const double h = clientHeight;
    // Dividing by doubles keeps the fraction. In an 800 by 600 area 100 pixels right give 45
    // degrees and 75 pixels up also give 45; the minus sign makes upward positive.
    double horizontal = dx / w * 360.0;
    double vertical = dy / h * -360.0;
    if (rotationStepActive) {
        if (std::fabs(rotationStep) < geometricTolerance)
            return;
        // The parts are cut separately, before the axis modes add them: with step 30, 45 and 45
        // become 30 and 30, a turn of 60 rather than 90.
        horizontal = truncateToStep(horizontal, rotationStep);
        vertical = truncateToStep(vertical, rotationStep);
    }
    switch (rotationRestriction) {
    case 0:
        angles[2] = horizontal;
        angles[1] = vertical;
        break;
    case 1:
        angles[2] = horizontal;
        angles[0] = vertical;
        break;
    case 2:
        angles[1] = horizontal;
        angles[0] = vertical;
        break;
    case 3:
    case 4:
    case 5:
        angles[rotationRestriction - 3] = horizontal + vertical;
        break;
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15: {
        Qx3DPoint axis;
        if (rotationAxisInWorld(rotationRestriction, axis))
            axisRotationToAngles(axis, horizontal + vertical, angles);
        break;
    }
    case 14: {
        if (freeDx == 0 && freeDy == 0)
            break;
        const Qx3DPoint axis = viewDirectionInWorld(camera, {1, 0, 0}) * freeDy +
                               viewDirectionInWorld(camera, {0, 1, 0}) * freeDx;
        // The magnitude is positive because the direction of the turn is already in the axis. The
        // cut values above are not used, so the free rotation runs without steps.
        const double degrees = std::fabs(freeDx / w * 360.0) + std::fabs(freeDy / h * 360.0);
        axisRotationToAngles(axis, degrees, angles);
        break;
    }
    default:
        break;
    }
}
