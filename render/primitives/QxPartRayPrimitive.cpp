/*
 * Renders a placed part by moving each ray into the definition's coordinates, searching the shared
 * instance there and moving the hit back to world space. The placement matrices are computed once,
 * before construction, and only read afterwards. A view-ray hit keeps the innermost member's proxy
 * in its context, and shading later reads that context to choose the member's material. Shadow
 * rays need no context and attenuate the light at once from the sample found.
 */
#include "render/primitives/QxPartRayPrimitive.h"

#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxRayPrimitiveProxy.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "subdivision/QxSDivSurfaceCache.h"

#include <algorithm>

bool QxPartRayPrimitive::computePlacement(const QxPartFigure& figure, double toLocal[12],
                                          double normals[9]) {
    const QxPartReference* reference = figure.getReference();
    Qx3DTMatrix inverse;
    // On false neither output array has been written, so the caller must not build a primitive
    // from them.
    if (reference == nullptr || !reference->getInversePlacementMatrix(inverse)) {
        return false;
    }
    std::copy(inverse.data(), inverse.data() + 12, toLocal);
    // The inverse transpose of the placement's linear part R S: R S^-1, whose
    // column c is the placement's column c over the square of expansion c.
    const Qx3DTMatrix& placement = reference->getPlacementMatrix();
    const Qx3DPoint& expansion = reference->getExpansion();
    const double scale[3] = {expansion.x, expansion.y, expansion.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // For an unrotated placement with expansion x = 2 the entry is 2 / 4 = 0.5, the
            // inverse scale that keeps normals perpendicular to a stretched surface. The inverse
            // found above is what rules out a division by 0.
            normals[3 * r + c] = placement(r, c) / (scale[c] * scale[c]);
        }
    }
    return true;
}

// Both matrices are copied, so the caller's arrays may go, but the instance and the figure must
// outlive the primitive.
QxPartRayPrimitive::QxPartRayPrimitive(const QxInstanceScene& instance_, QxPartFigure& figure_,
                                       const double toLocal[12], const double normals[9])
    : figure(&figure_), instance(&instance_) {
    std::copy(toLocal, toLocal + 12, worldToLocal);
    std::copy(normals, normals + 9, normalMatrix);
}

// Rows of four, with the translation in the fourth column.
Qx3DPoint QxPartRayPrimitive::toLocalPoint(const Qx3DPoint& p) const {
    const double* m = worldToLocal;
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// Leaves out the translation, which a direction must not take. The length is kept as the placement
// scales it, because the ray parameter is computed from it.
Qx3DPoint QxPartRayPrimitive::toLocalVector(const Qx3DPoint& v) const {
    const double* m = worldToLocal;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

// The matrix carries the inverse scale, so the length has to be restored.
Qx3DPoint QxPartRayPrimitive::toWorldNormal(const Qx3DPoint& n) const {
    const double* m = normalMatrix;
    return Qx3DPoint(m[0] * n.x + m[1] * n.y + m[2] * n.z, m[3] * n.x + m[4] * n.y + m[5] * n.z,
                     m[6] * n.x + m[7] * n.y + m[8] * n.z)
        .normalized();
}

void QxPartRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxPartRayPrimitive::intersect(const QxRay& ray, QxRayHit& viewHit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = viewHit;
    const auto& [origin, direction] = ray;
    const Qx3DPoint localOrigin = toLocalPoint(origin);
    const Qx3DPoint localDirection = toLocalVector(direction);
    Qx3DPoint localPoint;
    Qx3DPoint localShading;
    Qx3DPoint localGeometric;
    std::unique_ptr<QxHitContext> innerContext;
    // The search gets a unit direction and writes the sample and material straight into the hit.
    const QxRayPrimitive* hit = instance->findNearestHit(
        localOrigin, localDirection.normalized(), 0, localPoint, localShading, localGeometric,
        sample, material, innerContext);
    if (hit == nullptr) {
        return false;
    }
    // The cast is unchecked and relies on the instance holding its members as proxies.
    const auto* proxy = static_cast<const QxRayPrimitiveProxy*>(hit);
    // For a part within a part, the nested intersect has already put its own innermost proxy into
    // the inner context, so one step is enough at any depth.
    if (proxy->getFigure().getType() == kFigurePart) {
        if (const auto* inner = dynamic_cast<const QxPartHitContext*>(innerContext.get())) {
            proxy = inner->proxy;
        }
    }
    // Projecting on the unnormalised local direction gives t in units of the world ray. At
    // expansion 2 the world direction (1, 0, 0) becomes (0.5, 0, 0); a hit 3 local units away
    // gives 1.5 / 0.25 = 6, the world distance.
    t = Qx3DPoint::dot(localPoint - localOrigin, localDirection) /
        Qx3DPoint::dot(localDirection, localDirection);
    shadingNormal = toWorldNormal(localShading);
    geometricNormal = toWorldNormal(localGeometric);
    context = std::make_unique<QxPartHitContext>(proxy);
    return true;
}

bool QxPartRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                           QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    // On entry t says how far along the segment the search starts, so the caller must set it. This
    // lets a later call go on behind an earlier crossing.
    const Qx3DPoint localOrigin = toLocalPoint(origin + segment * t);
    const Qx3DPoint localDirection = toLocalVector(segment);
    Qx3DPoint localPoint;
    Qx3DPoint localShading;
    Qx3DPoint localGeometric;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
    std::unique_ptr<QxHitContext> innerContext;
    if (instance->findNearestHit(localOrigin, localDirection.normalized(), 0, localPoint,
                                 localShading, localGeometric, sample, material,
                                 innerContext) == nullptr) {
        return false;
    }
    innerContext.reset();
    // Adds to the starting value: a start at 0.4 and a hit 0.25 of the segment further on give
    // 0.65. Above 1 the hit lies beyond the segment's end and does not count.
    t += Qx3DPoint::dot(localPoint - localOrigin, localDirection) /
         Qx3DPoint::dot(localDirection, localDirection);
    if (t > 1.0) {
        return false;
    }
    // Set before the opacity test so that the early return for opaque surfaces delivers them too.
    shadingNormal = toWorldNormal(localShading);
    geometricNormal = toWorldNormal(localGeometric);
    refractiveIndex = sample.refractiveIndex;
    if (sample.opacity > 0.9999) {
        transmission[0] = transmission[1] = transmission[2] = 0.0;
        return true;
    }
    // A null pointer counts as strength 0.
    const double strength = quasiCausticsStrength != nullptr ? *quasiCausticsStrength : 0.0;
    // The world-space normal is passed because lightDirection is not in the part's coordinates.
    attenuateShadowLight(sample.diffuse, geometricNormal, transmission, sample.opacity,
                         lightDirection, sample.refractiveIndex, quasiCaustics != 0, strength);
    return true;
}

void QxPartRayPrimitive::shade(double color[3], const Qx3DPoint& point,
                               const Qx3DPoint& shadingNormal, const QxShadeLights& lights,
                               const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                               const QxSurfaceSample& sample, const float ambientLight[3],
                               const QxHitContext* context) const {
    // The cast also gives null for a null context, so both cases end in the plain shading below,
    // without any member's material.
    const auto* part = dynamic_cast<const QxPartHitContext*>(context);
    if (part == nullptr || part->proxy == nullptr) {
        currentShadingFunction(color, shadingNormal, lights.vectors, lights.directions,
                               lights.colors, rayDirection, sample, ambientLight);
        return;
    }
    QxModelFigure& member = part->proxy->getFigure();
    QxMaterial* material = member.getMaterial();
    // A mesh can carry a material per triangle, which takes the place of the member's.
    if (member.getType() == kFigureTriangleMesh) {
        if (const auto* triangle =
                dynamic_cast<const QxTriangleMeshRayPrimitive*>(&part->proxy->getTarget())) {
            material = triangle->getTriangleMaterial();
        }
    } else if (member.getType() == kFigureSDivSurface) {
        // The face's own material, read from the subdivided mesh the build
        // made (never rebuilt here).
        QxSDivSubdividedTriangle cell;
        // If the cell cannot be read or has no material, the member's own material stays.
        if (const auto* triangle =
                dynamic_cast<const QxSDivSurfaceRayPrimitive*>(&part->proxy->getTarget());
            triangle != nullptr && triangle->readTriangle(cell) && cell.material != nullptr) {
            material = cell.material;
        }
    }
    // The head names the member rather than the part, so plugins see the figure that owns the
    // material.
    shadeWithMaterials(QxRecordHeadSource(member, QxRecordBox::ownBox), material, color, point,
                       shadingNormal, lights, rayOrigin, rayDirection, sample, ambientLight);
}
