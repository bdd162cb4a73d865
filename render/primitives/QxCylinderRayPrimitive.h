#pragma once
// The ray primitive of a line-segment figure with a radius: a solid circular
// cylinder around the segment, closed by two flat caps. The end points are
// read from the figure at every call; the squared radius is fixed when the
// primitive is made. Reported normals are the outward normals of the closed
// body; a hole a functional material makes on the entering wall lets the ray
// on to the leaving wall.

#include "render/primitives/QxRayPrimitive.h"

class QxLineSegmentFigure;

class QxCylinderRayPrimitive : public QxRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    QxCylinderRayPrimitive(QxLineSegmentFigure& figure, float radiusSquared)
        : figure(&figure), radiusSquared(radiusSquared) {}

    // Transforms the figure's segment.
    bool transform(const Qx3DTMatrix& m) override;
    // The figure's box: the end points' box grown by the radius.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(double transmission[3], double& t, Qx3DPoint& shadingNormal,
                           Qx3DPoint& geometricNormal, double& refractiveIndex,
                           const Qx3DPoint& origin, const Qx3DPoint& segment,
                           const Qx3DPoint& lightDirection, const float lightColor[3],
                           std::uint8_t atInfinity, std::uint8_t quasiCaustics,
                           const double* quasiCausticsStrength) const override;
    bool intersect(double& t, Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                   QxSurfaceSample& sample, std::unique_ptr<QxHitContext>& context,
                   QxMaterial*& material, const Qx3DPoint& origin,
                   const Qx3DPoint& direction) const override;
    void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
               const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
               const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
               const float ambientLight[3], const QxHitContext* context) const override;
    QxMaterial* getMaterial() const override;
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                         const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                         const Qx3DPoint& p5, int tracerValue) const override;
    void getVolumeShadow(double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                         const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                         bool flag) const override;

    QxLineSegmentFigure& getFigure() const { return *figure; }
    float getRadiusSquared() const { return radiusSquared; }

private:
    QxLineSegmentFigure* figure;
    float radiusSquared;
};
