#include "geometry/QxArc.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// Per-axis half-extent of a full circle on the axis where the normal's
// component is largest: radius * sqrt(1 - n^2), 0 when |n| exceeds 1.
double circleReach(double radius, double component) {
    const double magnitude = std::fabs(component);
    if (magnitude > 1.0) {
        return 0.0;
    }
    return radius * std::sqrt(1.0 - component * component);
}

Qx3DPoint rotated(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace

bool QxArc::transform(const Qx3DTMatrix& m) {
    const Qx3DPoint centre = centre_.transformed(m);
    const Qx3DPoint start = (centre_ + startVector_).transformed(m);
    const Qx3DPoint axis = (centre_ + normal_).transformed(m);
    centre_ = centre;
    startVector_ = start - centre;
    normal_ = (axis - centre).normalized();
    startVector_ -= normal_ * Qx3DPoint::dot(normal_, startVector_);
    return true;
}

void QxArc::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ, const Qx3DTMatrix& m) const {
    QxArc copy(*this);
    copy.transform(m);
    copy.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

void QxArc::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                           double& minZ) const {
    const double radius = getRadius();
    const double sweep = std::fabs(angle_);
    if (sweep > arcFullTurn - 1e-5) {
        double reach[3] = {radius, radius, radius};
        const double nx = std::fabs(normal_.x);
        const double ny = std::fabs(normal_.y);
        const double nz = std::fabs(normal_.z);
        if (nz > nx && nz > ny) {
            reach[2] = circleReach(radius, normal_.z);
        } else if (nx > ny) {
            reach[0] = circleReach(radius, normal_.x);
        } else {
            reach[1] = circleReach(radius, normal_.y);
        }
        maxX = centre_.x + reach[0];
        maxY = centre_.y + reach[1];
        maxZ = centre_.z + reach[2];
        minX = centre_.x - reach[0];
        minY = centre_.y - reach[1];
        minZ = centre_.z - reach[2];
        return;
    }

    Qx3DTMatrix rotation;
    if (!makeAxisRotationMatrix(rotation, angle_, normal_)) {
        centre_.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    const Qx3DPoint endVector = rotated(rotation, startVector_);
    const Qx3DPoint s = centre_ + startVector_;
    const Qx3DPoint e = centre_ + endVector;
    Qx3DPoint chord = e - s;
    Qx3DPoint corners[4];
    if (sweep > 3.14158265358979) {
        // More than a half turn: a rectangle from the chord's midpoint over
        // the whole width of the circle to the far side of the arc. The arc
        // bulges to the side of chord x normal for a positive sweep and to the
        // other side for a negative one.
        chord.setSquaredLength(radius * radius);
        const Qx3DPoint middle = (s + e) * 0.5;
        const double side = angle_ < 0.0 ? -1.0 : 1.0;
        const Qx3DPoint offset =
            Qx3DPoint::cross(chord, normal_) * (side * (1.0 - std::cos(sweep / 2.0)));
        corners[0] = middle - chord;
        corners[1] = middle + chord;
        corners[2] = corners[0] + offset;
        corners[3] = corners[1] + offset;
    } else {
        // Up to a half turn: the chord and the chord moved by the sagitta.
        const Qx3DPoint offset = Qx3DPoint::cross(chord, normal_) * (std::tan(angle_ / 4.0) * 0.5);
        corners[0] = s;
        corners[1] = e;
        corners[2] = s + offset;
        corners[3] = e + offset;
    }
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
    for (const Qx3DPoint& p : corners) {
        growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
    }
}

void QxArc::setAngle(double angle) {
    angle_ = std::clamp(angle, -arcFullTurn, arcFullTurn);
}

bool QxArc::isFullCircle() const {
    return std::fabs(std::fabs(angle_) - arcFullTurn) < 1e-5;
}
