#pragma once
// The ray primitive of a point figure with a radius: a solid sphere around the
// point. The centre and the radius are read from the figure at every call; the
// squared radius used by the crossing test is fixed when the primitive is made.
// A hole a functional material makes on the near side lets the ray on to the
// far side.

#include "render/primitives/QxRayPrimitive.h"

class QxPointFigure;

class QxSphereRayPrimitive : public QxRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    QxSphereRayPrimitive(QxPointFigure& figure, float radiusSquared)
        : figure(&figure), radiusSquared(radiusSquared) {}

    // Moves the figure's point.
    bool transform(const Qx3DTMatrix& m) override;
    // Centre +- radius on every axis.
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

    QxPointFigure& getFigure() const { return *figure; }
    float getRadiusSquared() const { return radiusSquared; }

private:
    // The two parameters of the line's crossings (near <= far); false when
    // the line passes the sphere. A tangent line gives near = far.
    bool crossSphere(const Qx3DPoint& origin, const Qx3DPoint& direction, double& near,
                     double& far) const;
    // The outward normal at origin + t direction, (P - C) / R with 1/R in
    // single precision.
    Qx3DPoint normalAt(const Qx3DPoint& origin, const Qx3DPoint& direction, double t) const;

    QxPointFigure* figure;
    float radiusSquared;
};
