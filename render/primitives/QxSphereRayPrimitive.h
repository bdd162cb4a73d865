#pragma once
// The ray primitive of a point figure with a radius: a solid sphere around the
// point. The squared radius used by the crossing test is fixed when the
// primitive is made. The centre, the radius of the normal and the material
// are read from the figure at every call until the scene build settles the
// primitive: it then keeps copies of them (the point kept equal to the
// figure's by transform, the one way the figure moves while the scene
// lives), so that a walk's candidate is tested and its hit made on the
// primitive's own cache line (the class is line-aligned) without waiting on
// the figure. A hole a functional material makes on the near side lets the
// ray on to the far side.

#include "render/primitives/QxFigureRayPrimitive.h"

class QxPointFigure;

class alignas(64) QxSphereRayPrimitive : public QxFigureRayPrimitive {
public:
    // The figure is not owned and must outlive the primitive.
    QxSphereRayPrimitive(QxPointFigure& figure, float radiusSquared)
        : figure(&figure), radiusSquared(radiusSquared) {}

    // Moves the figure's point (and the settled copy with it).
    bool transform(const Qx3DTMatrix& m) override;
    // Copies the figure's point, 1 / radius and material: the tests read
    // the copies from now on.
    void settle() override;
    // Centre +- radius on every axis.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;
    // An opaque material (the sphere has no texture).
    bool stopsLightAtEveryCrossing() const override;
    // The sphere of the crossing test (the centre, the square root of the
    // fixed squared radius): its hits lie on it. Once settled the test reads
    // nothing outside the primitive (no first read).
    QxRayShape getRayShape() const override;

    QxPointFigure& getFigure() const { return *figure; }
    float getRadiusSquared() const { return radiusSquared; }

protected:
    QxRecordHeadSource recordHead() const override;

private:
    // The two parameters of the line's crossings (near <= far); false when
    // the line passes the sphere. A tangent line gives near = far.
    inline bool crossSphere(const Qx3DPoint& origin, const Qx3DPoint& direction, double& near,
                            double& far) const;
    // The outward normal at origin + t direction, (P - C) / R with 1/R in
    // single precision.
    inline Qx3DPoint normalAt(const Qx3DPoint& origin, const Qx3DPoint& direction,
                              double t) const;

    // What the tests read: the settled copies, or the figure's values.
    // (Defined inline beside the tests, which alone use them, so that a
    // position-independent build still inlines them into the hit.)
    inline Qx3DPoint centre() const;
    inline float inverseRadius() const;
    inline QxMaterial* hitMaterial() const;

    // x, y, z (not a Qx3DPoint, whose vtable pointer would push the flag
    // below onto a second line).
    double settledCentre[3] = {};
    QxPointFigure* figure;
    QxMaterial* settledMaterial = nullptr;
    float radiusSquared;
    float settledInverseRadius = 0.0f;
    bool settled = false;
};
