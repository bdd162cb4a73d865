#pragma once
// The ray primitive of one triangle of a NURBS surface's display tessellation
// (the rendering used when the surface is not traced directly). Corners,
// corner normals and texture parameters are read from the figure's
// tessellation at every call; a triangle the tessellation no longer has is
// not hit.

#include "render/primitives/QxRayPrimitive.h"

class QxNurbsSurfaceFigure;
struct QxElementTextures;

class QxNurbsSurfaceRayPrimitive : public QxRayPrimitive {
public:
    // The figure is not owned.
    QxNurbsSurfaceRayPrimitive(QxNurbsSurfaceFigure& figure, int triangle)
        : figure(&figure), triangle(triangle) {}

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
    bool getPlane(double vertices[9], double plane[4]) const override;
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                         const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                         const Qx3DPoint& p5, int tracerValue) const override;
    void getVolumeShadow(double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                         const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                         bool flag) const override;

    QxNurbsSurfaceFigure& getFigure() const { return *figure; }
    int getTriangleIndex() const { return triangle; }
    // The triangle's entries of the seven texture placements (corner values).
    void getTextures(QxElementTextures& textures) const;

private:
    QxNurbsSurfaceFigure* figure;
    int triangle;
};
