#pragma once
// The ray primitive of a triangle figure: one flat, two-sided triangle with
// the figure's texture. The texel's colour replaces the ambient and diffuse
// colours, its alpha scales the opacity, and texels of alpha 0 are cut out.
// Geometry, texture and material are read from the figure at every call.

#include "render/primitives/QxRayPrimitive.h"

class QxTriangleFigure;

class QxTriangleRayPrimitive : public QxRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    explicit QxTriangleRayPrimitive(QxTriangleFigure& figure) : figure(&figure) {}

    bool transform(const Qx3DTMatrix& m) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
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
    bool isTriangle() const override { return true; }
    // P1, P2, P3 and the plane (a, b, c) = (P2 - P1) x (P3 - P1), d = -(a, b, c) . P1.
    bool getPlane(double vertices[9], double plane[4]) const override;
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                         const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                         const Qx3DPoint& p5, int tracerValue) const override;
    void getVolumeShadow(double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                         const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                         bool flag) const override;

    // False when the figure's texture has an alpha channel and the texel at
    // the barycentric weights u (of P1) and v (of P2) has alpha 0.
    bool isTextureOpaqueAt(double u, double v) const;

    QxTriangleFigure& getFigure() const { return *figure; }

private:
    // The ray/triangle test with the inside rule and the alpha cut-out.
    bool findCrossing(const Qx3DPoint& origin, const Qx3DPoint& direction, double& t, double& u,
                      double& v) const;

    QxTriangleFigure* figure;
};
