#pragma once
// The ray primitive of one triangle of a subdivision surface's subdivided
// mesh. It only reads the figure's subdivided mesh, which the scene build
// makes sure exists before any primitive does: when the mesh is missing or
// emptied meanwhile the triangle is simply not hit (it is never rebuilt from
// a render thread).

#include "render/primitives/QxRayPrimitive.h"

#include <cstdint>

class QxSDivSurfaceFigure;
struct QxElementTextures;
struct QxSDivSubdividedTriangle;

class QxSDivSurfaceRayPrimitive : public QxRayPrimitive {
public:
    // The figure is not owned.
    QxSDivSurfaceRayPrimitive(QxSDivSurfaceFigure& figure, std::int64_t triangle)
        : figure(&figure), triangle(triangle) {}

    // The corners' box (an empty box at the origin without the triangle).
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

    QxSDivSurfaceFigure& getFigure() const { return *figure; }
    std::int64_t getTriangleIndex() const { return triangle; }
    // The triangle from the figure's subdivided mesh; false without it.
    bool readTriangle(QxSDivSubdividedTriangle& out) const;
    // The texture entries at the corners and, for a hit at weights w, at the
    // hit (w may be null).
    void getTextures(const QxSDivSubdividedTriangle& cell, const double* w,
                     QxElementTextures& textures) const;

private:
    QxSDivSurfaceFigure* figure;
    std::int64_t triangle;
};
