#pragma once
// The ray primitive of one triangle of a triangle-mesh figure. Corners,
// shading normals, the triangle's material and its textures are read from the
// figure at every call (the corners may be handed in instead). The triangle's material is its
// per-triangle material when it has one, else the figure's; every plug-in call uses it.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxTriangleMeshFigure;
struct QxElementTextures;

class QxTriangleMeshRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned; triangle must name one of its triangles.
    QxTriangleMeshRayPrimitive(QxTriangleMeshFigure& figure, int triangle)
        : figure(&figure), triangle(triangle) {}

    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    // The figure's material (the per-triangle one only decides the hits).
    QxMaterial* getMaterial() const override;
    // No texture entry (a transparency texture lowers the opacity) and an
    // opaque triangle material.
    bool stopsLightAtEveryCrossing() const override;
    bool isTriangle() const override { return true; }
    bool getPlane(double vertices[9], double plane[4]) const override;

    QxTriangleMeshFigure& getFigure() const { return *figure; }
    int getTriangleIndex() const { return triangle; }
    // The per-triangle material when there is one, else the figure's.
    QxMaterial* getTriangleMaterial() const;
    // V1, V2, V3 in the mesh's corner order.
    void getCorners(Qx3DPoint corners[3]) const;
    // The triangle's entries of the seven texture kinds.
    void getTextures(QxElementTextures& textures) const;
    // intersect given the triangle's corners as getCorners reads them (the
    // scene's triangle hierarchy keeps a flat copy).
    bool intersectCorners(const Qx3DPoint corners[3], double& t, Qx3DPoint& shadingNormal,
                          Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
                          QxMaterial*& material, const Qx3DPoint& origin,
                          const Qx3DPoint& direction) const;
    // The triangle's nine shading-normal floats, or null when its figure
    // shades flat or has none for it (the geometric normal is used).
    const float* getShadingNormals() const;
    // intersectCorners for a triangle known to have no texture entry and a
    // material without a cross-material entry (the scene's triangle
    // hierarchy checks both once per build): the same hit, without looking
    // for textures and plug-ins, from the triangle's getShadingNormals and
    // getTriangleMaterial alone.
    static bool intersectPlainCorners(const Qx3DPoint corners[3], const float* shadingNormals,
                                      QxMaterial* triangleMaterial, double& t,
                                      Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                      QxSurfaceSample& sample, QxMaterial*& material,
                                      const Qx3DPoint& origin, const Qx3DPoint& direction);
    // The rest of intersectPlainCorners once its test has hit with the
    // weights w and the unit normal geometricNormal.
    static void completePlainHit(const float* shadingNormals, QxMaterial* triangleMaterial,
                                 const double w[3], const Qx3DPoint& geometricNormal,
                                 Qx3DPoint& shadingNormal, QxSurfaceSample& sample,
                                 QxMaterial*& material);

protected:
    QxRecordHeadSource recordHead() const override;
    QxMaterial* shadingMaterial() const override { return getTriangleMaterial(); }

private:
    // The ray/triangle test with the texture holes: t, the weights of V1, V2,
    // V3 and the unit geometric normal (in corner order).
    bool intersectTriangle(const Qx3DPoint corners[3], const Qx3DPoint& origin,
                           const Qx3DPoint& direction, double& t, double w[3], Qx3DPoint& normal,
                           const QxElementTextures& textures) const;
    Qx3DPoint shadingNormalAt(const double w[3], const Qx3DPoint& geometric) const {
        return blendNormals(getShadingNormals(), w, geometric);
    }
    // The corners' normals n blended by the weights w, or geometric when n
    // is null.
    static Qx3DPoint blendNormals(const float* n, const double w[3], const Qx3DPoint& geometric);

    QxTriangleMeshFigure* figure;
    int triangle;
};

// The ray/triangle test of the triangle kinds (V1, V2, V3; weights of each;
// unit normal along (V2 - V1) x (V3 - V1)). Both faces are hit; t >= 0; each
// weight of V1 and V2 within [-tolerance, 1 + tolerance] and the third at
// least -tolerance. Holes are not tested here.
bool intersectRayTriangleWeights(const Qx3DPoint corners[3], const Qx3DPoint& origin,
                                 const Qx3DPoint& direction, double tolerance, double& t,
                                 double w[3], Qx3DPoint& normal);
