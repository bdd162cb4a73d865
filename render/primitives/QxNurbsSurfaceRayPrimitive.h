#pragma once
// The ray primitive of one triangle of a NURBS surface's display tessellation
// (the rendering used when the surface is not traced directly). Corners,
// corner normals and texture parameters are read from the figure's
// tessellation at every call; a triangle the tessellation no longer has is
// not hit.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxNurbsSurfaceFigure;
struct QxElementTextures;

class QxNurbsSurfaceRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned.
    QxNurbsSurfaceRayPrimitive(QxNurbsSurfaceFigure& figure, int triangle)
        : figure(&figure), triangle(triangle) {}

    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    bool isTriangle() const override { return true; }
    bool getPlane(double vertices[9], double plane[4]) const override;

    QxNurbsSurfaceFigure& getFigure() const { return *figure; }
    int getTriangleIndex() const { return triangle; }
    // The triangle's entries of the seven texture placements (corner values).
    void getTextures(QxElementTextures& textures) const;

protected:
    QxRecordHeadSource recordHead() const override;

private:
    QxNurbsSurfaceFigure* figure;
    int triangle;
};
