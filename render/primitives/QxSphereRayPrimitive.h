#pragma once
// The ray primitive of a point figure with a radius: a solid sphere around the
// point. The centre and the radius are read from the figure at every call; the
// squared radius used by the crossing test is fixed when the primitive is made.
// A hole a functional material makes on the near side lets the ray on to the
// far side.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxPointFigure;

class QxSphereRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    QxSphereRayPrimitive(QxPointFigure& figure, float radiusSquared)
        : figure(&figure), radiusSquared(radiusSquared) {}

    // Moves the figure's point.
    bool transform(const Qx3DTMatrix& m) override;
    // Centre +- radius on every axis.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    // An opaque material (the sphere has no texture).
    bool stopsLightAtEveryCrossing() const override;
    // The sphere of the crossing test (the figure's centre, the square root
    // of the fixed squared radius): its hits lie on it.
    QxRayShape getRayShape() const override;

    QxPointFigure& getFigure() const { return *figure; }
    float getRadiusSquared() const { return radiusSquared; }

protected:
    QxRecordHeadSource recordHead() const override;

private:
    // The two parameters of the line's crossings (near <= far); false when
    // the line passes the sphere. A tangent line gives near = far.
    bool crossSphere(const Qx3DPoint& origin, const Qx3DPoint& direction, double& near,
                     double& far) const;
    // The outward normal at origin + t direction, (P - C) / R with 1/R in
    // single precision.
    Qx3DPoint normalAt(const Qx3DPoint& origin, const Qx3DPoint& direction, double t) const;

    QxPointFigure* figure;
    float radiusSquared;
};
