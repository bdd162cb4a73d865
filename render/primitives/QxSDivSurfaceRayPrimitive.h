#pragma once
// The ray primitive of one triangle of a subdivision surface's subdivided
// mesh. It only reads the figure's subdivided mesh, which the scene build
// makes sure exists before any primitive does: when the mesh is missing or
// emptied meanwhile the triangle is simply not hit (it is never rebuilt from
// a render thread).

#include "render/primitives/QxFigureRayPrimitive.h"

#include <cstdint>

class QxSDivSurfaceFigure;
struct QxElementTextures;
struct QxSDivSubdividedTriangle;

class QxSDivSurfaceRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned.
    QxSDivSurfaceRayPrimitive(QxSDivSurfaceFigure& figure, std::int64_t triangle)
        : figure(&figure), triangle(triangle) {}

    // The corners' box (an empty box at the origin without the triangle).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    bool isTriangle() const override { return true; }
    bool getPlane(double vertices[9], double plane[4]) const override;

    QxSDivSurfaceFigure& getFigure() const { return *figure; }
    std::int64_t getTriangleIndex() const { return triangle; }
    // The triangle from the figure's subdivided mesh; false without it.
    bool readTriangle(QxSDivSubdividedTriangle& out) const;
    // The texture entries at the corners and, for a hit at weights w, at the
    // hit (w may be null).
    void getTextures(const QxSDivSubdividedTriangle& cell, const double* w,
                     QxElementTextures& textures) const;

protected:
    QxRecordHeadSource recordHead() const override;

private:
    QxSDivSurfaceFigure* figure;
    std::int64_t triangle;
};
