#pragma once
// The ray primitive of a part figure: rays are carried into the part
// definition's coordinates, answered by the definition's shared render
// instance and carried back. A view-ray hit hands out a QxPartHitContext
// naming the innermost member proxy that was hit, so that shade can use that
// member's material.

#include "render/primitives/QxInstanceScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxRecycledHitContext.h"

class QxPartFigure;
class QxRayPrimitiveProxy;

class QxPartHitContext final : public QxRecycledHitContext<QxPartHitContext> {
public:
    explicit QxPartHitContext(const QxRayPrimitiveProxy* hit) : proxy(hit) {}
    // The innermost member proxy that was hit (not owned).
    const QxRayPrimitiveProxy* proxy;
};

class QxPartRayPrimitive : public QxRayPrimitive {
public:
    // The placement's world-to-definition rows (three of four) and the
    // normal matrix (definition to world, three rows of three). False when
    // the placement has no inverse (an expansion of 0): such a part renders
    // as nothing.
    static bool computePlacement(const QxPartFigure& figure, double worldToLocal[12],
                                 double normalMatrix[9]);
    // The instance and the figure are not owned.
    QxPartRayPrimitive(const QxInstanceScene& instance, QxPartFigure& figure,
                       const double worldToLocal[12], const double normalMatrix[9]);

    bool transform(const Qx3DTMatrix&) override { return false; }
    // The part figure's box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
               const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
               const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
               const float ambientLight[3], const QxHitContext* context) const override;
    QxMaterial* getMaterial() const override { return noSingleMaterial(); }
    bool castsShadow() const override { return true; }
    bool hasVolumeEffect() const override { return false; }
    bool hasVolumeShadow() const override { return false; }

    QxPartFigure& getFigure() const { return *figure; }
    const QxInstanceScene& getInstance() const { return *instance; }

private:
    Qx3DPoint toLocalPoint(const Qx3DPoint& p) const;
    Qx3DPoint toLocalVector(const Qx3DPoint& v) const;
    Qx3DPoint toWorldNormal(const Qx3DPoint& n) const;

    QxPartFigure* figure;
    const QxInstanceScene* instance;
    double worldToLocal[12];
    double normalMatrix[9];
};
