#pragma once
// Small 4x4 builders shared by the joint transforms, posing and the bone
// transform.

#include "figures/core/QxMemberEntry.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"

#include <cmath>

inline Qx3DTMatrix identityMatrix() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

inline Qx3DTMatrix translationMatrix(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    return m;
}

// Rotation by angle about a direction through the origin; the identity when
// the direction is zero within 1e-7 in every component.
inline Qx3DTMatrix axisRotationMatrix(double angle, const Qx3DPoint& direction) {
    Qx3DTMatrix m = identityMatrix();
    if (direction == Qx3DPoint(0, 0, 0)) {
        return m;
    }
    const Qx3DPoint u = direction.normalized();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    m(0, 0) = t * u.x * u.x + c;
    m(0, 1) = t * u.x * u.y - s * u.z;
    m(0, 2) = t * u.x * u.z + s * u.y;
    m(1, 0) = t * u.x * u.y + s * u.z;
    m(1, 1) = t * u.y * u.y + c;
    m(1, 2) = t * u.y * u.z - s * u.x;
    m(2, 0) = t * u.x * u.z - s * u.y;
    m(2, 1) = t * u.y * u.z + s * u.x;
    m(2, 2) = t * u.z * u.z + c;
    return m;
}

// The 3x4 top of a 4x4 transform and back.
inline QxJointMatrix toJointMatrix(const Qx3DTMatrix& m) {
    QxJointMatrix r;
    for (int i = 0; i < 12; ++i) {
        r[i] = m.data()[i];
    }
    return r;
}

inline Qx3DTMatrix fromJointMatrix(const QxJointMatrix& e) {
    Qx3DTMatrix m = identityMatrix();
    for (int i = 0; i < 12; ++i) {
        m.data()[i] = e[i];
    }
    return m;
}

// The linear part of m applied to a direction.
inline Qx3DPoint rotateDirection(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}
