#pragma once
// A primitive of one figure whose material's plug-ins shade it and fill its
// volume: shade and the volume calls go to the material plug-in calls with
// the figure's record head and the hit's material, the same for every such
// kind. A kind gives only its record head and, where a hit's material is not
// the figure's, that material.

#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxRayPrimitive.h"

class QxFigureRayPrimitive : public QxRayPrimitive {
public:
    void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
               const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
               const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
               const float ambientLight[3], const QxHitContext* context) const override;
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                         const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                         const Qx3DPoint& p5, int tracerValue) const override;
    void getVolumeShadow(double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                         const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                         bool flag) const override;
    bool hasVolumeEffect() const override;
    bool hasVolumeShadow() const override;

protected:
    QxFigureRayPrimitive() = default;

    // The figure and box the plug-in records are filled from.
    virtual QxRecordHeadSource recordHead() const = 0;
    // The material whose plug-ins shade a hit; the primitive's by default.
    virtual QxMaterial* shadingMaterial() const { return getMaterial(); }
};
