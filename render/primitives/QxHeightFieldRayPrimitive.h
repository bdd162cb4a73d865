#pragma once
// The ray primitive of a height map: rays are carried into grid space,
// clipped to the grid's box and walked cell by cell; each cell is two
// triangles. The grid's box and its world-to-grid matrix are fixed when the
// primitive is made. On top of the geometry come the figure's seven texture
// kinds and its material's plug-ins. hitTest, the geometric test, is what the
// editing views pick height maps with.

#include "render/primitives/QxRayPrimitive.h"

class QxHeightFieldFigure;

class QxHeightFieldRayPrimitive : public QxRayPrimitive {
public:
    // Whether the figure's grid can be traced: at least two points along
    // each axis (smaller grids have no cell to walk).
    static bool canTrace(const QxHeightFieldFigure& figure);

    // The figure is not owned.
    explicit QxHeightFieldRayPrimitive(QxHeightFieldFigure& figure);

    bool transform(const Qx3DTMatrix&) override { return false; }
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

    // The first crossing of origin + t direction at or beyond t (in/out):
    // u and v the hit's grid coordinates scaled to 0..1, the unit world
    // normal of the hit triangle and the shading normal (blended from the
    // grid points' normals when the figure draws smoothly). False for a grid
    // that cannot be traced.
    bool hitTest(const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                 double& v, Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal) const;

    QxHeightFieldFigure& getFigure() const { return *figure; }

private:
    QxHeightFieldFigure* figure;
    // Max x, min x, max y, min y, max z, min z.
    float box[6];
    // Three rows of four: world to grid.
    double worldToGrid[12];
};
