/*
 * Captures a camera's state into plain values and puts it back later. The view volume is stored as
 * a box instead of a centre and radius: setFromCamera builds a cube from the view sphere, and
 * applyToCamera recovers the sphere through getViewRange. Copying goes through assign, which the
 * copy constructor completes.
 */
#include "document/QxViewpoint.h"

#include "figures/core/QxObjectLifetime.h"
#include "geometry/QxCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QxViewpoint::QxViewpoint(std::u16string name) : name(std::move(name)) {}

QxViewpoint::~QxViewpoint() { notifyObjectDeleted(this); }

QxViewpoint::QxViewpoint(const QxViewpoint& other) {
    assign(other);
    // assign leaves this index alone, so a new copy has to take it separately.
    coordinateSystem = other.coordinateSystem;
}

void QxViewpoint::assign(const QxViewpoint& source) {
    if (this == &source)
        return;
    name = source.name;
    perspective = source.perspective;
    perspectiveAngle = source.perspectiveAngle;
    viewAngle1 = source.viewAngle1;
    viewAngle2 = source.viewAngle2;
    viewAngle3 = source.viewAngle3;
    expandRatio = source.expandRatio;
    panX = source.panX;
    panY = source.panY;
    std::copy(std::begin(source.box), std::end(source.box), box);
    openWithDocument = source.openWithDocument;
    extraData = copyExtraData(source.extraData.get());
}

void QxViewpoint::setFromCamera(const QxCamera& camera) {
    perspective = camera.perspective;
    // Radians become degrees here: π/9 is stored as 20.
    perspectiveAngle = camera.perspective ? camera.perspectiveAngle * 180.0 / std::numbers::pi : 0.0;
    viewAngle1 = camera.viewAngle1;
    viewAngle2 = camera.viewAngle2;
    viewAngle3 = camera.viewAngle3;
    expandRatio = camera.expandRatio;
    panX = 0.0;
    panY = 0.0;
    const Qx3DPoint g = camera.gazeCentre.transformed(camera.orientation);
    const double r = camera.viewRadius;
    // The cube whose circumscribed sphere is the view sphere.
    const double h = r < 0 ? r : std::sqrt(r * r / 3.0);
    // Each pair is maximum then minimum, the order both getViewRange overloads rely on. A radius
    // of 3 gives h ≈ 1.732, so edges of about 3.464 and a half diagonal of 3 again.
    const double values[6] = {g.x + h, g.x - h, g.y + h, g.y - h, g.z + h, g.z - h};
    std::copy(std::begin(values), std::end(values), box);
}

void QxViewpoint::getViewRange(Qx3DPoint& centre, double& radius) const {
    centre = Qx3DPoint((box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2);
    const double dx = box[0] - box[1];
    const double dy = box[2] - box[3];
    const double dz = box[4] - box[5];
    // Squaring drops the sign of each edge, so the radius is never negative. The default box, with
    // edges of 20, gives √1200 / 2 ≈ 17.32.
    radius = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
}

void QxViewpoint::getViewRange(double& maxX, double& minX, double& maxY, double& minY,
                               double& maxZ, double& minZ) const {
    maxX = box[0];
    minX = box[1];
    maxY = box[2];
    minY = box[3];
    maxZ = box[4];
    minZ = box[5];
}

std::array<double, 6> QxViewpoint::getViewBox() const {
    std::array<double, 6> out{};
    // The interleaved indices do the regrouping: maxima land in 0 to 2, minima in 3 to 5.
    getViewRange(out[0], out[3], out[1], out[4], out[2], out[5]);
    return out;
}

void QxViewpoint::applyToCamera(QxCamera& camera) const {
    camera.perspective = perspective;
    // A viewpoint taken from a parallel camera holds an angle of 0, which must not replace the
    // camera's own.
    if (perspective)
        camera.setPerspectiveAngle(perspectiveAngle);
    camera.viewAngle1 = viewAngle1;
    camera.viewAngle2 = viewAngle2;
    camera.viewAngle3 = viewAngle3;
    camera.setZoomAndPan(expandRatio, 0.0, 0.0);
    Qx3DPoint centre;
    double radius = 0;
    getViewRange(centre, radius);
    camera.setViewRangeBySphere(centre, radius, true);
}
