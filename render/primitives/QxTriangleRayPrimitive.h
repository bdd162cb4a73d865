#pragma once
// The ray primitive of a triangle figure: one flat, two-sided triangle with
// the figure's texture. The texel's colour replaces the ambient and diffuse
// colours, its alpha scales the opacity, and texels of alpha 0 are cut out.
// Geometry, texture and material are read from the figure at every call.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxTriangleFigure;

class QxTriangleRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    explicit QxTriangleRayPrimitive(QxTriangleFigure& figure) : figure(&figure) {}

    bool transform(const Qx3DTMatrix& m) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    // An opaque material: the texture only scales a transmission that the
    // opacity then sets to 0.
    bool stopsLightAtEveryCrossing() const override;
    bool isTriangle() const override { return true; }
    // P1, P2, P3 and the plane (a, b, c) = (P2 - P1) x (P3 - P1), d = -(a, b, c) . P1.
    bool getPlane(double vertices[9], double plane[4]) const override;
    // Its corners in the order its crossing tests them (P3, P1, P2); each
    // weight's tolerance is 5e-5.
    QxRayShape getRayShape() const override;

    // False when the figure's texture has an alpha channel and the texel at
    // the barycentric weights u (of P1) and v (of P2) has alpha 0.
    bool isTextureOpaqueAt(double u, double v) const;

    QxTriangleFigure& getFigure() const { return *figure; }

protected:
    QxRecordHeadSource recordHead() const override;

private:
    // The ray/triangle test with the inside rule and the alpha cut-out.
    bool findCrossing(const Qx3DPoint& origin, const Qx3DPoint& direction, double& t, double& u,
                      double& v) const;

    QxTriangleFigure* figure;
};
