#pragma once
// The ray primitive of a line-segment figure with a radius: a solid circular
// cylinder around the segment, closed by two flat caps. The end points are
// read from the figure at every call; the squared radius is fixed when the
// primitive is made. Reported normals are the outward normals of the closed
// body; a hole a functional material makes on the entering wall lets the ray
// on to the leaving wall.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxLineSegmentFigure;

class QxCylinderRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    QxCylinderRayPrimitive(QxLineSegmentFigure& figure, float radiusSquared)
        : figure(&figure), radiusSquared(radiusSquared) {}

    // Transforms the figure's segment.
    bool transform(const Qx3DTMatrix& m) override;
    // The figure's box: the end points' box grown by the radius.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    // An opaque material (the cylinder has no texture).
    bool stopsLightAtEveryCrossing() const override;
    // The segment's capsule of the radius: the walls and the caps lie in it.
    QxRayShape getRayShape() const override;

    QxLineSegmentFigure& getFigure() const { return *figure; }
    float getRadiusSquared() const { return radiusSquared; }

protected:
    QxRecordHeadSource recordHead() const override;

private:
    QxLineSegmentFigure* figure;
    float radiusSquared;
};
