/*
 * Intersects view rays and shadow rays with a sphere and fills in the hit's normal, material and
 * sample. Both kinds of ray go through crossSphere for the two line parameters and then pick the
 * side that counts. They read centre, inverse radius and material through small accessors that
 * switch from the figure to local copies once settle has run. The bounding box, getMaterial and
 * stopsLightAtEveryCrossing still ask the figure, so a material or radius changed on the figure
 * after settling reaches those but not the hits.
 */
#include "render/primitives/QxSphereRayPrimitive.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "geometry/QxMaxMinBox.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"

#include <cmath>

namespace {

QxRecordHeadSource sphereHead(const QxPointFigure& figure) {
    return {figure, QxRecordBox::pointCentre};
}

void copyPoint(const Qx3DPoint& p, double out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

} // namespace

// The alignment rounds the size up to a multiple of 64, so one field too many would double it to
// 128; the build stops here instead.
static_assert(sizeof(QxSphereRayPrimitive) == 64, "one cache line");

inline Qx3DPoint QxSphereRayPrimitive::centre() const {
    if (settled)
        return {settledCentre[0], settledCentre[1], settledCentre[2]};
    return figure->getPoint();
}

inline float QxSphereRayPrimitive::inverseRadius() const {
    return settled ? settledInverseRadius : 1.0f / figure->getRadius();
}

inline QxMaterial* QxSphereRayPrimitive::hitMaterial() const {
    return settled ? settledMaterial : figure->getMaterial();
}

// Only the centre follows the matrix: radiusSquared and the settled inverse radius stay as they
// are, even if the matrix scales. Copying before settle does no harm, since settle copies the
// point again.
bool QxSphereRayPrimitive::transform(const Qx3DTMatrix& m) {
    const bool moved = figure->getPoint().transform(m);
    copyPoint(figure->getPoint(), settledCentre);
    return moved;
}

void QxSphereRayPrimitive::settle() {
    copyPoint(figure->getPoint(), settledCentre);
    settledInverseRadius = 1.0f / figure->getRadius();
    settledMaterial = figure->getMaterial();
    // A plain flag that switches all three accessors at once, so the copies must be complete first
    // and no other thread may be testing the sphere meanwhile.
    settled = true;
}

void QxSphereRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    centredBox(figure->getPoint(), figure->getRadius(), maxX, maxY, maxZ, minX, minY, minZ);
}

QxRayShape QxSphereRayPrimitive::getRayShape() const {
    QxRayShape shape;
    shape.kind = QxRayShape::Kind::sphere;
    shape.points[0] = centre();
    shape.radius = std::sqrt(static_cast<double>(radiusSquared));
    shape.firstRead = settled ? nullptr : &figure->getPoint();
    return shape;
}

QxMaterial* QxSphereRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

// Works for a direction of any length, with the results in units of that direction. Origin 0,
// direction (2,0,0), centre (6,0,0) and radius 2 give dd = 4, tc = 3 and h = 1, so near = 2 and
// far = 4, the points x = 4 and x = 8.
inline bool QxSphereRayPrimitive::crossSphere(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                       double& near, double& far) const {
    const Qx3DPoint centre = this->centre();
    const double dd = Qx3DPoint::dot(direction, direction);
    const double tc = Qx3DPoint::dot(centre - origin, direction) / dd;
    const Qx3DPoint closest = origin + direction * tc - centre;
    const double d2 = Qx3DPoint::dot(closest, closest);
    const double r2 = radiusSquared;
    // Written as a negation so that NaN also counts as a miss: a zero direction makes dd 0 and tc
    // NaN, and the line is rejected here.
    if (!(r2 >= d2)) {
        return false;
    }
    const double h = std::sqrt((r2 - d2) / dd);
    near = tc - h;
    far = tc + h;
    return true;
}

// The result has unit length only while radiusSquared is the square of the figure's radius,
// because t comes from the one and the scale from the other.
inline Qx3DPoint QxSphereRayPrimitive::normalAt(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         double t) const {
    return (origin + direction * t - centre()) * static_cast<double>(inverseRadius());
}

bool QxSphereRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    // The names bind to the struct's fields by position, so reordering QxRayHit would silently
    // change their meaning. They are references: t and the other fields may already be overwritten
    // when a hole makes the function return false.
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    double near = 0.0;
    double far = 0.0;
    if (!crossSphere(origin, direction, near, far) || far < rayHitTolerance) {
        return false;
    }
    // False when the origin is inside the sphere or on its surface; the far side is then the first
    // candidate and the only one.
    bool onNearSide = near > rayHitTolerance;
    t = onNearSide ? near : far;
    material = hitMaterial();
    // Without a cross-material binding applyCrossMaterials leaves the hit
    // as it is: asked once, not at each side.
    const bool crossMaterials = hasMaterialEntry(material, &QxFunctionalMaterial::getCrossMaterial);
    // Runs at most twice, near side then far side. Normal and sample are made afresh each time, so
    // changes a functional material made at the near hole don't carry over to the far side.
    for (;;) {
        geometricNormal = normalAt(origin, direction, t);
        shadingNormal = geometricNormal;
        copyRenderSample(material, sample);
        if (!crossMaterials) {
            return true;
        }
        const Qx3DPoint hitPoint = origin + direction * t;
        if (applyCrossMaterials(sphereHead(*figure), material, hitPoint, origin, direction, sample,
                                shadingNormal)) {
            return true;
        }
        if (!onNearSide) {
            return false; // a hole with no far side left
        }
        onNearSide = false;
        t = far;
    }
}

bool QxSphereRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                             QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    double near = 0.0;
    double far = 0.0;
    // On entry t holds the smallest parameter that counts; it is saved because t is a reference
    // into crossing and is overwritten below.
    const double bound = t;
    if (!crossSphere(origin, segment, near, far) || far < bound) {
        return false;
    }
    // With near = 0.2, far = 0.7 and a bound of 0.4 the far side is taken; a bound of 0.2 still
    // takes the near one.
    t = near >= bound ? near : far;
    geometricNormal = normalAt(origin, segment, t);
    shadingNormal = geometricNormal;
    QxMaterial* material = hitMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    crossLightAt(sphereHead(*figure), material, sample, state, query, crossing,
                 origin + segment * t);
    return true;
}

bool QxSphereRayPrimitive::stopsLightAtEveryCrossing() const {
    return materialStopsCrossingLight(figure->getMaterial());
}

QxRecordHeadSource QxSphereRayPrimitive::recordHead() const {
    return sphereHead(*figure);
}
