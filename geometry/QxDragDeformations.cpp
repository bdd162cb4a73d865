/*
 * Moves points for bend, shrink or stretch, twist, shear, taper and squeeze. A make function turns
 * the given directions into a rotation, measures the points' box along the rotated axes and
 * returns the matrices and sizes. The vertex functions then take one point into such a frame,
 * change its coordinates there and map it back. Nothing is kept between calls: the frame carries
 * what was measured, so one frame serves all the points it was built from.
 */
#include "geometry/QxDragDeformations.h"

#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxOperationMatrices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double dragDegreesToRadians = 0.0174532925199433;

// Extremes of the points in a frame: maximum then minimum of each axis.
struct DeformBox {
    double max[3] = {0, 0, 0};
    double min[3] = {0, 0, 0};
    double mid(int axis) const { return (max[axis] + min[axis]) / 2; }
    double extent(int axis) const { return max[axis] - min[axis]; }
};

DeformBox deformBoxIn(const std::vector<Qx3DPoint>& points, const Qx3DTMatrix& toFrame) {
    DeformBox box;
    if (points.empty())
        return box;
    // The starting extremes are inverted so that the first point replaces both; an empty set has
    // already returned the all-zero box.
    for (int k = 0; k < 3; ++k) {
        box.max[k] = -9999999999.0;
        box.min[k] = 9999999999.0;
    }
    for (const Qx3DPoint& p : points) {
        const Qx3DPoint q = transformPoint(toFrame, p);
        const double c[3] = {q.x, q.y, q.z};
        for (int k = 0; k < 3; ++k) {
            box.max[k] = std::max(box.max[k], c[k]);
            box.min[k] = std::min(box.min[k], c[k]);
        }
    }
    return box;
}

// The rotation Rz·Ry·Rx of the angles and its inverse.
void deformRotation(double ax, double ay, double az, Qx3DTMatrix& rotation, Qx3DTMatrix& inverse) {
    makeRotationMatrix(rotation, ax, ay, az);
    // The inverse needs the opposite order of factors as well as negated angles, hence the other
    // matrix builder.
    makeRotationMatrixXYZ(inverse, -ax, -ay, -az);
}

// The frame whose axes are the rotation's and whose origin is `origin`
// (in rotated coordinates).
QxDeformFrame deformFrameAt(const Qx3DTMatrix& rotation, const Qx3DTMatrix& inverse,
                            const Qx3DPoint& origin) {
    QxDeformFrame frame;
    // The rotation is undone first and the shift follows, which is why the origin is given in
    // rotated coordinates; fromFrame reverses the two steps.
    frame.toFrame = translationMatrix(origin * -1.0) * inverse;
    frame.fromFrame = rotation * translationMatrix(origin);
    return frame;
}

// Subtracting the image of the origin cancels any translation in the matrix, so only the turn acts
// on v.
Qx3DPoint rotateDirection(const Qx3DTMatrix& rotation, const Qx3DPoint& v) {
    return transformPoint(rotation, v) - transformPoint(rotation, Qx3DPoint(0, 0, 0));
}

// Linear, quadratic and spline profiles of the shear, shrink and twist.
double threeProfile(double t, int profile) {
    // Each profile runs from 0 at t = 0 to 1 at t = 1. At t = 0.25 they give 0.0625 (case 1),
    // about 0.146 (case 2) and 0.25 (default).
    switch (profile) {
    case 1:
        return t * t;
    case 2:
        return 1.0 - (std::cos(std::numbers::pi * t) + 1.0) / 2.0;
    default:
        return t;
    }
}

} // namespace

// ---- Bend -------------------------------------------------------------------------

QxBendFrame makeBendFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& first,
                          const Qx3DPoint& second) {
    double ax = 0, ay = 0, az = 0;
    // Without usable angles the frame falls back to the axes the points are given in.
    if (!getFrameRotationAngles(first, second, ax, ay, az))
        ax = ay = az = 0;
    Qx3DTMatrix rotation, inverse;
    deformRotation(ax, ay, az, rotation, inverse);
    const DeformBox box = deformBoxIn(points, inverse);
    QxBendFrame bend;
    bend.xMin = box.min[0];
    bend.xMax = box.max[0];
    bend.thickness = box.extent(2);
    // The origin is the centre of the box's low-x face, so x in the frame is the distance along
    // the bent length and is not negative for the measured points.
    bend.base = deformFrameAt(rotation, inverse, Qx3DPoint(box.min[0], box.mid(1), box.mid(2)));
    bend.axisEnd = transformPoint(rotation, Qx3DPoint(box.max[0], box.mid(1), box.mid(2)));
    bend.yAxis = rotateDirection(rotation, Qx3DPoint(0, 1, 0));
    bend.zAxis = rotateDirection(rotation, Qx3DPoint(0, 0, 1));
    return bend;
}

// Turns the bending plane about the frame's x axis. The origin lies on that axis, so distances
// along the length stay the same, and the opposite turns keep the two matrices inverse to each
// other.
QxDeformFrame turnBendFrame(const QxDeformFrame& base, double directionDegrees) {
    const double phi = directionDegrees * dragDegreesToRadians;
    Qx3DTMatrix back, forth;
    makeRotationMatrix(back, -phi, 0, 0);
    makeRotationMatrix(forth, phi, 0, 0);
    return {back * base.toFrame, base.fromFrame * forth};
}

// Bends the first length * range of the x axis into an arc in the frame's xy plane and carries the
// rest along straight. With a bent length of 10 and 90 degrees, the axis point x = 5 turns by 45
// degrees on a radius of about 6.37 and lands near (4.50, 1.86).
Qx3DPoint bendVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double length,
                     double angleDegrees, double range) {
    const double eps = deformTolerance;
    const double effectiveRange = std::max(eps, range);
    const Qx3DPoint q = transformPoint(frame.toFrame, p);
    const double rangeLength = std::max(eps, length * effectiveRange);
    const double t = q.x / rangeLength;
    // Points at the base or behind it stay put; past this test q.x is positive and can divide
    // below.
    if (t < eps)
        return p;
    double a = angleDegrees * dragDegreesToRadians;
    const bool curled = t < 1.00005;
    // Within the arc the angle grows in proportion to the distance, so the curvature k is the same
    // for all its points.
    if (curled)
        a *= t;
    if (std::fabs(a) < eps)
        return p;
    const double k = curled ? a / q.x : a / rangeLength;
    // A nearly straight bend has no usable radius, so the point is left alone before 1 / k is
    // taken.
    if (std::fabs(k) < eps)
        return p;
    const double rho = 1.0 / k;
    const double s = std::sin(a);
    const double c = std::cos(a);
    double x = 0, y = 0;
    if (t < 1.0) {
        // This is a rotation about the centre of curvature (0, rho); q.y - rho is the signed
        // offset from it, so points off the axis keep their distance to the centre.
        x = -s * (q.y - rho);
        y = rho + c * (q.y - rho);
    } else {
        // Past the arc the point takes the full turn and then moves the leftover distance d along
        // the end tangent (c, s).
        const double d = q.x - rangeLength;
        x = c * d - s * (q.y - rho);
        y = rho + c * (q.y - rho) + s * d;
    }
    return transformPoint(frame.fromFrame, Qx3DPoint(x, y, q.z));
}

// ---- Shrink/stretch and twist ----------------------------------------------------

QxDirectionFrame makeDirectionFrame(const std::vector<Qx3DPoint>& points,
                                    const Qx3DPoint& direction) {
    double ax = 0, ay = 0;
    if (!directionToRotationAnglesXY(direction, ax, ay))
        ax = ay = 0;
    Qx3DTMatrix rotation, inverse;
    deformRotation(ax, ay, 0, rotation, inverse);
    const DeformBox box = deformBoxIn(points, inverse);
    QxDirectionFrame result;
    // The floor keeps the later divisions by the extent away from zero for a flat set.
    result.extent = std::max(deformTolerance, box.extent(2));
    result.frame = deformFrameAt(rotation, inverse, Qx3DPoint(box.mid(0), box.mid(1), box.min[2]));
    return result;
}

// Moves points along the frame's z, with z = 0 fixed; a negative amount stretches. With extent 10,
// range 0.5 and amount 0.2, z = 2.5 becomes 2.0 by default and 2.25 with profile 1, while z = 8
// becomes 7.
Qx3DPoint shrinkVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double extent,
                       double amount, double range, int profile) {
    const double effectiveRange = std::max(deformTolerance, range);
    Qx3DPoint q = transformPoint(frame.toFrame, p);
    const double length = extent * effectiveRange;
    const double f = q.z / length;
    const double g = std::min(f, 1.0);
    if (f > 1.0) {
        // At f = 1 each profile has moved the point by length * amount, so this constant shift
        // joins on without a step.
        q.z -= length * amount;
    } else {
        switch (profile) {
        case 1:
            q.z *= 1.0 - g * amount;
            break;
        case 2:
            q.z -= (1.0 - (std::cos(g * std::numbers::pi) + 1.0) / 2.0) * amount * length;
            break;
        default:
            q.z *= 1.0 - amount;
            break;
        }
    }
    return transformPoint(frame.fromFrame, q);
}

Qx3DPoint twistVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double extent,
                      double angleDegrees, double range, int profile) {
    const double effectiveRange = std::max(deformTolerance, range);
    const Qx3DPoint q = transformPoint(frame.toFrame, p);
    // Beyond the range the fraction stays at 1, so the remaining part turns rigidly by the full
    // angle.
    const double d = std::min(q.z / (extent * effectiveRange), 1.0);
    const double a = threeProfile(d, profile) * angleDegrees * dragDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return transformPoint(frame.fromFrame, Qx3DPoint(q.x * c - q.y * s, q.x * s + q.y * c, q.z));
}

// ---- Shear ---------------------------------------------------------------------------

QxShearFrame makeShearFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& cross,
                            const Qx3DPoint& axis) {
    double ax = 0, ay = 0, az = 0;
    if (!getFrameRotationAngles(axis, cross, ax, ay, az))
        ax = ay = az = 0;
    QxShearFrame shear;
    // This frame is a pure rotation with no shift of origin, so shearVertex has to subtract
    // axialMin itself.
    deformRotation(ax, ay, az, shear.frame.fromFrame, shear.frame.toFrame);
    const DeformBox box = deformBoxIn(points, shear.frame.toFrame);
    shear.axialMin = box.min[0];
    shear.axialMax = box.max[0];
    shear.width = box.extent(1);
    shear.height = box.extent(2);
    shear.handle = transformPoint(shear.frame.fromFrame, Qx3DPoint(box.max[0], box.mid(1), box.mid(2)));
    shear.yAxis = rotateDirection(shear.frame.fromFrame, Qx3DPoint(0, 1, 0));
    shear.zAxis = rotateDirection(shear.frame.fromFrame, Qx3DPoint(0, 0, 1));
    return shear;
}

Qx3DPoint shearVertex(const Qx3DPoint& p, const QxShearFrame& shear, double horizontal,
                      double vertical, double range, int profile) {
    const double effectiveRange = std::max(deformTolerance, range);
    Qx3DPoint q = transformPoint(shear.frame.toFrame, p);
    const double axial = shear.axialMax - shear.axialMin;
    // A set with no length along the axis has no fraction to compute, so the point is returned
    // unchanged.
    if (std::fabs(axial) < deformTolerance)
        return p;
    const double t = std::min((q.x - shear.axialMin) / (axial * effectiveRange), 1.0);
    const double f = threeProfile(t, profile);
    // The offsets are fractions of the box: width 4, horizontal 0.5 and f = 0.5 move y by 1.
    q.y += f * horizontal * shear.width;
    q.z += f * vertical * shear.height;
    return transformPoint(shear.frame.fromFrame, q);
}

// ---- Taper and squeeze -----------------------------------------------------------

Qx3DPoint QxTaperFrame::axisPoint(double height) const {
    return transformPoint(frame.fromFrame, Qx3DPoint(0, 0, height));
}

QxTaperFrame makeTaperFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& reference,
                            const Qx3DPoint& crossDirection) {
    const Qx3DPoint axis = Qx3DPoint::cross(reference, crossDirection);
    double ax = 0, ay = 0, az = 0;
    if (!getFrameRotationAngles(reference, axis, ax, ay, az))
        ax = ay = az = 0;
    Qx3DTMatrix rotation, inverse;
    deformRotation(ax, ay, az, rotation, inverse);
    const DeformBox box = deformBoxIn(points, inverse);
    QxTaperFrame taper;
    // The origin is the centre of the lowest z face, so scaling x and y in this frame narrows
    // towards the box's central line.
    taper.frame = deformFrameAt(rotation, inverse, Qx3DPoint(box.mid(0), box.mid(1), box.min[2]));
    taper.length = std::max(deformTolerance, box.extent(2));
    taper.halfWidth = std::max(deformTolerance, box.extent(0) / 2);
    taper.halfDepth = std::max(deformTolerance, box.extent(1) / 2);
    taper.xAxis = rotateDirection(rotation, Qx3DPoint(1, 0, 0));
    taper.yAxis = rotateDirection(rotation, Qx3DPoint(0, 1, 0));
    return taper;
}

// Maps 0 to 0 and 1 to 1. At t = 0.5 case 1 gives 0.25 and case 2 gives 0.75, a slow and a fast
// start; case 3 and the default both give 0.5.
double taperProfile(double t, int profile) {
    switch (profile) {
    case 1:
        return t * t;
    case 2:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case 3:
        return 1.0 - (std::cos(std::numbers::pi * t) + 1.0) / 2.0;
    default:
        return t;
    }
}

namespace {

Qx3DPoint narrowVertex(Qx3DPoint q, const QxTaperFrame& taper, double f, double horizontal,
                       double vertical) {
    // A product f * horizontal of 1 puts the point on the central line in x, and a negative one
    // widens; z is untouched.
    q.x *= 1.0 - f * horizontal;
    q.y *= 1.0 - f * vertical;
    return transformPoint(taper.frame.fromFrame, q);
}

} // namespace

Qx3DPoint taperVertex(const Qx3DPoint& p, const QxTaperFrame& taper, double horizontal,
                      double vertical, double range, int profile) {
    const double effectiveRange = std::max(deformTolerance, range);
    const Qx3DPoint q = transformPoint(taper.frame.toFrame, p);
    // Narrowing grows from none at z = 0 to full at length * range and holds from there. With
    // length 10, range 0.5 and horizontal 0.4, x is scaled by 0.8 at z = 2.5 and by 0.6 from z = 5
    // up by default.
    const double t = std::min(q.z / (taper.length * effectiveRange), 1.0);
    return narrowVertex(q, taper, taperProfile(t, profile), horizontal, vertical);
}

Qx3DPoint squeezeVertex(const Qx3DPoint& p, const QxTaperFrame& taper, double horizontal,
                        double vertical, double range, int profile) {
    const double effectiveRange = std::max(deformTolerance, range);
    const Qx3DPoint q = transformPoint(taper.frame.toFrame, p);
    // The height fraction is folded into the distance to the nearer end: 0 at both ends, 0.5 in
    // the middle. Anything above the top counts as an end and is not narrowed.
    double e = q.z / taper.length;
    if (e > 1.0)
        e = 0.0;
    else if (e > 0.5)
        e = 1.0 - e;
    // Doubling makes the middle reach 1 at range 1; a smaller range widens the fully narrowed
    // band. With range 0.5, a height fraction of 0.8 folds to 0.2 and gives g = 0.8, and the
    // middle half is at 1.
    const double g = std::min(2.0 * e / effectiveRange, 1.0);
    return narrowVertex(q, taper, taperProfile(g, profile), horizontal, vertical);
}
