/*
 * Keeps a frame as two matrices, system to world and its inverse, and converts points, vectors and
 * angles between the two spaces. Construction and setCoordinateSystem both go through setMatrix,
 * so the pair stays matched, and assign copies both halves together. The free functions pick one
 * matrix or the other and pass it to shared helpers, which work in place and clean tiny results. A
 * null system returns before any helper runs, so even tiny values come back uncleaned.
 */
#include "document/QxUserCoordinateSystem.h"

#include "figures/core/QxObjectLifetime.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <cmath>

namespace {

// Columns 0 to 2 are the axes and column 3 the origin; the bottom row is left out.
Qx3DPoint column(const Qx3DTMatrix& m, int c) { return Qx3DPoint(m(0, c), m(1, c), m(2, c)); }

} // namespace

QxUserCoordinateSystem::QxUserCoordinateSystem(std::u16string systemName,
                                               const Qx3DTMatrix& systemToWorld)
    : name(std::move(systemName)) {
    setMatrix(systemToWorld);
    // Read from the stored matrix, not the argument: after a failed inversion the plane is then
    // (0,0,0), (1,0,0), (0,1,0), in agreement with the identity fallback.
    const Qx3DPoint origin = column(systemToWorld_, 3);
    drawingPlane = {origin, origin + column(systemToWorld_, 0), origin + column(systemToWorld_, 1)};
}

QxUserCoordinateSystem::QxUserCoordinateSystem(const QxUserCoordinateSystem& other) { assign(other); }

QxUserCoordinateSystem::~QxUserCoordinateSystem() { notifyObjectDeleted(this); }

void QxUserCoordinateSystem::setMatrix(const Qx3DTMatrix& systemToWorld) {
    systemToWorld_ = systemToWorld;
    // A failed inversion resets both matrices, since keeping the given one beside an identity
    // would break round trips between the spaces.
    if (!invertMatrix(systemToWorld_, worldToSystem_)) {
        setIdentityMatrix(systemToWorld_);
        setIdentityMatrix(worldToSystem_);
    }
}

void QxUserCoordinateSystem::assign(const QxUserCoordinateSystem& other) {
    // Copying onto itself would replace extraData with a copy of itself for nothing.
    if (this == &other)
        return;
    name = other.name;
    worldToSystem_ = other.worldToSystem_;
    systemToWorld_ = other.systemToWorld_;
    savedView.assign(other.savedView);
    savedViewValid = other.savedViewValid;
    drawingPlane = other.drawingPlane;
    extraData = copyExtraData(other.extraData.get());
}

QxViewpoint& QxUserCoordinateSystem::applyViewState(const QxCamera& mainCamera) {
    // Only the first call reads the camera; later calls return the stored view whatever the camera
    // shows by then.
    if (!savedViewValid) {
        savedView.setFromCamera(mainCamera);
        savedViewValid = true;
    }
    return savedView;
}

void QxUserCoordinateSystem::getCoordinateSystem(Qx3DPoint& origin, Qx3DPoint& x, Qx3DPoint& y,
                                                 Qx3DPoint& z) const {
    origin = Qx3DPoint(0, 0, 0).transformed(systemToWorld_);
    x = Qx3DPoint(1, 0, 0).transformed(systemToWorld_);
    y = Qx3DPoint(0, 1, 0).transformed(systemToWorld_);
    z = Qx3DPoint(0, 0, 1).transformed(systemToWorld_);
}

bool QxUserCoordinateSystem::setCoordinateSystem(const Qx3DPoint& xDirection, const Qx3DPoint& origin,
                                                 const Qx3DPoint& yDirection) {
    // A zero direction would pass the perpendicularity test and leave a
    // singular frame, so it is refused first.
    if (xDirection.length() < 1e-12 || yDirection.length() < 1e-12)
        return false;
    const Qx3DPoint xAxis = xDirection.normalized();
    Qx3DPoint yAxis = yDirection.normalized();
    if (std::fabs(Qx3DPoint::dot(xAxis, yAxis)) > 1e-9)
        return false;
    // Re-orthogonalised against rounding.
    const Qx3DPoint zAxis = Qx3DPoint::cross(xAxis, yAxis).normalized();
    // Needs no normalizing, because zAxis and xAxis are already perpendicular unit vectors.
    yAxis = Qx3DPoint::cross(zAxis, xAxis);
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    const Qx3DPoint columns[4] = {xAxis, yAxis, zAxis, origin};
    // Fills the top three rows only; the bottom row keeps the identity's 0, 0, 0, 1. With x
    // (2,0,0), y (0,3,0) and origin (5,0,0), the lengths drop out and the drawing plane becomes
    // (5,0,0), (6,0,0), (5,1,0).
    for (int c = 0; c < 4; ++c) {
        m(0, c) = columns[c].x;
        m(1, c) = columns[c].y;
        m(2, c) = columns[c].z;
    }
    setMatrix(m);
    drawingPlane = {origin, origin + xAxis, origin + yAxis};
    return true;
}

void QxUserCoordinateSystem::setDrawingPlane(const Qx3DPoint& a, const Qx3DPoint& b,
                                             const Qx3DPoint& c) {
    drawingPlane = {a, b, c};
}

namespace QxUcs {

// The limit is exclusive: 4e-7 and -4e-7 become 0, while 1e-6 stays.
double cleanSmallValue(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

namespace {

void clean(Qx3DPoint& p) {
    p.x = cleanSmallValue(p.x);
    p.y = cleanSmallValue(p.y);
    p.z = cleanSmallValue(p.z);
}

void applyPoint(const Qx3DTMatrix& m, Qx3DPoint& p) {
    p = p.transformed(m);
    clean(p);
}

// Leaves out the translation column. For a system with world axes and origin (10,0,0), the world
// point (12,0,0) becomes (2,0,0), but the vector (12,0,0) stays as it is.
void applyVector(const Qx3DTMatrix& m, Qx3DPoint& v) {
    // All three components are computed before v is overwritten, as each needs the old x, y and z.
    const Qx3DPoint r(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                      m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                      m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
    v = r;
    clean(v);
}

// The angles of the rotation that takes +X to M's image of the x axis and +Z
// to that of the z axis.
void anglesOf(const Qx3DTMatrix& m, double angles[3]) {
    // Subtracting the image of the origin removes the translation, so callers may pass full frame
    // matrices.
    const Qx3DPoint o = Qx3DPoint(0, 0, 0).transformed(m);
    const Qx3DPoint a = Qx3DPoint(1, 0, 0).transformed(m) - o;
    const Qx3DPoint c = Qx3DPoint(0, 0, 1).transformed(m) - o;
    double ax = 0, ay = 0, az = 0;
    getFrameRotationAngles(a, c, ax, ay, az);
    angles[0] = cleanSmallValue(ax);
    angles[1] = cleanSmallValue(ay);
    angles[2] = cleanSmallValue(az);
}

Qx3DTMatrix rotationOf(const double angles[3]) {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles[0], angles[1], angles[2]);
    return r;
}

} // namespace

void worldToUcs(const QxUserCoordinateSystem* ucs, Qx3DPoint& p) {
    if (ucs)
        applyPoint(ucs->worldToSystem(), p);
}

void ucsToWorld(const QxUserCoordinateSystem* ucs, Qx3DPoint& p) {
    if (ucs)
        applyPoint(ucs->systemToWorld(), p);
}

void worldToUcsVector(const QxUserCoordinateSystem* ucs, Qx3DPoint& v) {
    if (ucs)
        applyVector(ucs->worldToSystem(), v);
}

void ucsToWorldVector(const QxUserCoordinateSystem* ucs, Qx3DPoint& v) {
    if (ucs)
        applyVector(ucs->systemToWorld(), v);
}

void worldToUcsAngles(const QxUserCoordinateSystem* ucs, double angles[3]) {
    // The same array is input and output; rotationOf has read it before anglesOf writes.
    if (ucs)
        anglesOf(ucs->worldToSystem() * rotationOf(angles), angles);
}

void ucsToWorldAngles(const QxUserCoordinateSystem* ucs, double angles[3]) {
    if (ucs)
        anglesOf(ucs->systemToWorld() * rotationOf(angles), angles);
}

void worldToUcsRotation(const QxUserCoordinateSystem* ucs, double angles[3]) {
    // Reading from the right: into world, turn there, back into the system. If the system's x axis
    // is world y, a turn about world y becomes one about the system's x.
    if (ucs)
        anglesOf(ucs->worldToSystem() * rotationOf(angles) * ucs->systemToWorld(), angles);
}

void ucsToWorldRotation(const QxUserCoordinateSystem* ucs, double angles[3]) {
    if (ucs)
        anglesOf(ucs->systemToWorld() * rotationOf(angles) * ucs->worldToSystem(), angles);
}

void getUcsAngles(const QxUserCoordinateSystem* ucs, double angles[3]) {
    angles[0] = angles[1] = angles[2] = 0.0;
    if (!ucs)
        return;
    // The system's x and z axes in world are the first and third rows of W.
    const Qx3DTMatrix& w = ucs->worldToSystem();
    // Rows of the inverse equal the axes only while the axes are perpendicular unit vectors, as
    // setCoordinateSystem makes them.
    const Qx3DPoint a(w(0, 0), w(0, 1), w(0, 2));
    const Qx3DPoint c(w(2, 0), w(2, 1), w(2, 2));
    double ax = 0, ay = 0, az = 0;
    getFrameRotationAngles(a, c, ax, ay, az);
    angles[0] = cleanSmallValue(ax);
    angles[1] = cleanSmallValue(ay);
    angles[2] = cleanSmallValue(az);
}

} // namespace QxUcs
