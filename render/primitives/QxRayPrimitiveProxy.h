/*
 * Pairs a ray primitive with the member figure it came from, so that whoever holds the hit proxy
 * can get back to that figure. The overrides here pass their arguments to the target unchanged and
 * return its answer, so points, normals and distances stay in the target's own space. The figure
 * takes no part in tracing.
 */
#pragma once
// A primitive of a part definition's member, wrapped with the member figure
// it was made from. The proxy owns its target and forwards every operation to
// it; the part primitive reads the member figure back from the hit proxy.

#include "render/primitives/QxPrimitiveAllocation.h"

class QxModelFigure;

class QxRayPrimitiveProxy : public QxRayPrimitive {
public:
    // The target must not be null, since the forwarding calls dereference it unchecked. The figure
    // is kept by address and must outlive the proxy. Inside the initialiser the parameter hides
    // the member of the same name and is empty once moved from.
    QxRayPrimitiveProxy(QxRayPrimitivePtr target, QxModelFigure& figure)
        : target(std::move(target)), figure(&figure) {}

    // Moves the target alone and leaves the member figure as it is; a target that refuses has its
    // false passed on.
    bool transform(const Qx3DTMatrix& m) override { return target->transform(m); }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        target->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    }
    bool hasMultipleHits() const override { return target->hasMultipleHits(); }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override {
        return target->intersectLightRay(query, crossing);
    }
    // A context the target puts into the hit stays there unwrapped, and shade hands it back to the
    // same target, so the proxy needs no context of its own.
    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        return target->intersect(ray, hit);
    }
    void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
               const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
               const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
               const float ambientLight[3], const QxHitContext* context) const override {
        target->shade(color, point, shadingNormal, lights, rayOrigin, rayDirection, sample,
                      ambientLight, context);
    }
    QxMaterial* getMaterial() const override { return target->getMaterial(); }
    bool castsShadow() const override { return target->castsShadow(); }
    // The base class would answer false here, hiding that an opaque target lets a shadow segment
    // end at any crossing.
    bool stopsLightAtEveryCrossing() const override {
        return target->stopsLightAtEveryCrossing();
    }
    bool isTriangle() const override { return target->isTriangle(); }
    bool getPlane(double vertices[9], double plane[4]) const override {
        return target->getPlane(vertices, plane);
    }
    QxRayShape getRayShape() const override { return target->getRayShape(); }
    void addRayPieces(std::vector<QxRayPiece>& pieces) const override {
        target->addRayPieces(pieces);
    }
    bool hasVolumeEffect() const override { return target->hasVolumeEffect(); }
    bool hasVolumeShadow() const override { return target->hasVolumeShadow(); }
    // farPrimitive reaches the target exactly as the caller gave it; nothing is unwrapped on the
    // way.
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                         const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                         const Qx3DPoint& p5, int tracerValue) const override {
        target->getVolumeEffect(color, opacity, stayInside, farPrimitive, p1, p2, p3, p4, p5,
                                tracerValue);
    }
    void getVolumeShadow(double transmission[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& p1, const Qx3DPoint& p2, const Qx3DPoint& p3,
                         const float color[3], const Qx3DPoint& p4, const Qx3DPoint& p5,
                         bool flag) const override {
        target->getVolumeShadow(transmission, stayInside, crossed, p1, p2, p3, color, p4, p5, flag);
    }

    const QxRayPrimitive& getTarget() const { return *target; }
    // A const proxy still gives out a modifiable figure, because constness stops at the stored
    // pointer.
    QxModelFigure& getFigure() const { return *figure; }

private:
    // The pointer's deleter knows whether the target lives in an arena. If it does, the arena must
    // still exist when the proxy is destroyed, as the target's destructor runs in that memory.
    QxRayPrimitivePtr target;
    QxModelFigure* figure;
};
