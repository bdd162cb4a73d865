#pragma once
// The ray primitive of a text figure: the placement rectangle of the text,
// seen only where the glyph mask covers it. The text shows the flat diffuse
// colour of its material as emission: lights, shadows and plug-ins do not
// touch it, and it stops no light. The editing views pick text with the same
// rectangle and mask tests.

#include "render/primitives/QxRayPrimitive.h"

class QxTextFigure;

class QxTextRayPrimitive : public QxRayPrimitive {
public:
    // Reads the text's size, alignment and placement once. The figure is
    // not owned.
    explicit QxTextRayPrimitive(QxTextFigure& figure);

    // The figure's shape's box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    // Text never stops light.
    bool intersectLightRay(const QxLightRayQuery&, QxLightCrossing&) const override {
        return false;
    }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    // Nothing: the colour comes from the sample's emission.
    void shade(double[3], const Qx3DPoint&, const Qx3DPoint&, const QxShadeLights&,
               const Qx3DPoint&, const Qx3DPoint&, const QxSurfaceSample&, const float[3],
               const QxHitContext*) const override {}
    QxMaterial* getMaterial() const override;
    bool hasVolumeEffect() const override { return false; }
    bool hasVolumeShadow() const override { return false; }

    // The line origin + t direction meets the rectangle's plane at
    // corner + s edgeU + w edgeV (Cramer's rule); false when the ray runs
    // parallel to it (|determinant| < 5e-7) or the plane lies behind (t < 0).
    bool intersectPlane(const Qx3DPoint& origin, const Qx3DPoint& direction, double& t, double& s,
                        double& w) const;
    // Whether the glyph mask covers rectangle point (s, w): coverage above 128
    // at (scale x s, scale y w).
    bool hitBox(double s, double w) const;

    const Qx3DPoint& getCorner() const { return corner; }
    const Qx3DPoint& getEdgeU() const { return edgeU; }
    const Qx3DPoint& getEdgeV() const { return edgeV; }
    QxTextFigure& getFigure() const { return *figure; }

private:
    QxTextFigure* figure;
    Qx3DPoint corner;
    Qx3DPoint edgeU;
    Qx3DPoint edgeV;
};
