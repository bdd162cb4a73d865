/*
 * Builds affine matrices for column vectors, so the rightmost factor of a product acts first. The
 * stretch derives its turn from a cross product with the X axis; the two direction frames take
 * their angles from one shared helper, so both describe the same turn.
 */
#include "geometry/QxOperationMatrices.h"

#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <numbers>

Qx3DPoint transformPoint(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    // The fourth column is the translation; the bottom row is not read, so nothing is divided by
    // w.
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

Qx3DTMatrix stretchAlongMatrix(const Qx3DPoint& v, const Qx3DPoint& centre, double halfDiagonal) {
    const double length = v.length();
    const Qx3DPoint u = length < 1e-12 ? v : v * (1.0 / length);
    const Qx3DPoint xAxis(1, 0, 0);
    const Qx3DPoint normal = Qx3DPoint::cross(u, xAxis);
    Qx3DPoint axis = normal.normalized();
    double angle = 0.0;
    // With u along X or -X the cross product gives no usable axis, so Z stands in. A zero v also
    // lands here, with angle π, but its scale is 1 and the two turns cancel.
    if (std::abs(normal.x) <= 1e-7 && std::abs(normal.y) <= 1e-7 && std::abs(normal.z) <= 1e-7) {
        axis = Qx3DPoint(0, 0, 1);
        angle = Qx3DPoint::dot(u, xAxis) > 0 ? 0.0 : std::numbers::pi;
    } else {
        angleBetween(u, xAxis, angle);
    }
    Qx3DTMatrix toX;
    Qx3DTMatrix fromX;
    setIdentityMatrix(toX);
    setIdentityMatrix(fromX);
    makeAxisRotationMatrix(toX, angle, axis);
    makeAxisRotationMatrix(fromX, -angle, axis);
    Qx3DTMatrix scale;
    // For halfDiagonal 10 and |v| 5 the factor is 1.5; halfDiagonal must not be zero.
    makeScaleMatrix(scale, (halfDiagonal + length) / halfDiagonal, 1, 1);
    return translationMatrix(centre) * fromX * scale * toX * translationMatrix(-1.0 * centre);
}

namespace {

void directionAngles(const Qx3DPoint& direction, double& ay, double& az) {
    ay = 0.0;
    az = 0.0;
    // A failed conversion counts as no turn, whatever the call left in the angles.
    if (direction.length() >= 5e-5 && !directionToRotationAngles(direction, ay, az)) {
        ay = 0.0;
        az = 0.0;
    }
}

} // namespace

Qx3DTMatrix directionFrameMatrix(const Qx3DPoint& direction) {
    double ay = 0.0;
    double az = 0.0;
    directionAngles(direction, ay, az);
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0.0, ay, az);
    return m;
}

Qx3DTMatrix inverseDirectionFrameMatrix(const Qx3DPoint& direction) {
    double ay = 0.0;
    double az = 0.0;
    directionAngles(direction, ay, az);
    Qx3DTMatrix m;
    makeInverseRotationMatrix(m, 0.0, ay, az);
    return m;
}
