/*
 * Forwards shading and volume work to the shared material plug-in calls. Each of these calls
 * passes the figure's record head and the material from shadingMaterial(), so a derived kind
 * changes the behaviour by overriding those two hooks and not these methods. The two queries test
 * the same material for the matching entry.
 */
#include "render/primitives/QxFigureRayPrimitive.h"

#include "figures/materials/QxFunctionalMaterial.h"

// The hit context is ignored here; a kind that needs it has to override this method.
void QxFigureRayPrimitive::shade(double color[3], const Qx3DPoint& point,
                                 const Qx3DPoint& shadingNormal, const QxShadeLights& lights,
                                 const Qx3DPoint& rayOrigin, const Qx3DPoint& rayDirection,
                                 const QxSurfaceSample& sample, const float ambientLight[3],
                                 const QxHitContext*) const {
    shadeWithMaterials(recordHead(), shadingMaterial(), color, point, shadingNormal, lights,
                       rayOrigin, rayDirection, sample, ambientLight);
}

// The trailing tracer value is not passed on, so plug-ins reached this way do not see it.
void QxFigureRayPrimitive::getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                                           const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                                           const Qx3DPoint& p2, const Qx3DPoint& p3,
                                           const Qx3DPoint& p4, const Qx3DPoint& p5, int) const {
    applyVolumeEffects(recordHead(), shadingMaterial(), color, opacity, stayInside, farPrimitive,
                       p1, p2, p3, p4, p5);
}

void QxFigureRayPrimitive::getVolumeShadow(double transmission[3], bool& stayInside,
                                           const QxRayPrimitive* crossed, const Qx3DPoint& p1,
                                           const Qx3DPoint& p2, const Qx3DPoint& p3,
                                           const float color[3], const Qx3DPoint& p4,
                                           const Qx3DPoint& p5, bool flag) const {
    applyVolumeShadows(recordHead(), shadingMaterial(), transmission, stayInside, crossed, p1, p2,
                       p3, color, p4, p5, flag);
}

bool QxFigureRayPrimitive::hasVolumeEffect() const {
    return hasMaterialEntry(shadingMaterial(), &QxFunctionalMaterial::getVolumeEffect);
}

// Asks about the shadow entry separately from the effect entry, since a material may bind one
// without the other.
bool QxFigureRayPrimitive::hasVolumeShadow() const {
    return hasMaterialEntry(shadingMaterial(), &QxFunctionalMaterial::getVolumeShadow);
}
