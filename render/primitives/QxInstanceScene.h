#pragma once
// What a part primitive asks of its part definition's scene: the nearest hit
// of the definition's member primitives along a ray in the definition's
// coordinates. The render instance (render/engine/QxRenderInstance.h), which
// builds that scene, implements it.

#include <memory>

class Qx3DPoint;
class QxHitContext;
class QxMaterial;
class QxRayPrimitive;
class QxSurfaceSample;

class QxInstanceScene {
public:
    // The hit member, or null; the outputs as the render scene's nearest hit.
    virtual const QxRayPrimitive* findNearestHit(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                                 int rayLevel, Qx3DPoint& hitPoint,
                                                 Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                                 QxSurfaceSample& sample, QxMaterial*& material,
                                                 std::unique_ptr<QxHitContext>& context) const = 0;

protected:
    ~QxInstanceScene() = default;
};
