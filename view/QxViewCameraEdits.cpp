/*
 * Converts between the camera's view sphere and an axis-aligned box, and handles perspective
 * angles in degrees while the camera stores radians.
 */
#include "view/QxViewCameraEdits.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/QxCamera.h"

#include <cmath>
#include <numbers>

namespace QxViewCameraEdits {

void viewBox(const QxCamera& camera, double box[6]) {
    Qx3DPoint centre;
    double radius = 0.0;
    camera.getViewRangeBySphere(centre, radius, true);
    // Half the edge of the cube inscribed in the sphere. A radius of 3 gives about 1.732, and
    // setRangeByBox turns that cube back into radius 3. A negative radius passes through undivided
    // and yields an inverted box, which setRangeByBox refuses.
    const double half = radius >= 0.0 ? radius / std::sqrt(3.0) : radius;
    box[0] = centre.x + half;
    box[1] = centre.y + half;
    box[2] = centre.z + half;
    box[3] = centre.x - half;
    box[4] = centre.y - half;
    box[5] = centre.z - half;
}

bool setRangeByBox(QxCamera& camera, const double box[6]) {
    // Equal sides pass, so a flat box is accepted.
    if (box[0] < box[3] || box[1] < box[4] || box[2] < box[5])
        return false;
    const double dx = box[0] - box[3];
    const double dy = box[1] - box[4];
    const double dz = box[2] - box[5];
    camera.setViewRangeBySphere(
        Qx3DPoint((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2),
        std::sqrt(dx * dx + dy * dy + dz * dz) / 2, true);
    return true;
}

void switchToPerspective(QxCamera& camera, double degrees) {
    camera.perspective = true;
    camera.setPerspectiveAngle(degrees);
    camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
}

double perspectiveDegrees(const QxCamera& camera) {
    return camera.perspectiveAngle * 180.0 / std::numbers::pi;
}

} // namespace QxViewCameraEdits
