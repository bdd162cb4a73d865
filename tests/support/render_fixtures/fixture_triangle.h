#pragma once
// A flat triangle primitive of the render tests' and benchmarks' own: a view
// ray hits it inside its corners, from t = 5e-5 on, with its plane's unit
// normal (corners counter-clockwise seen from the front) and its look as the
// sample. It has no material, stops no light and shades nothing; the kinds
// that do more override those calls.

#include "geometry/QxRayTriangle.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"

// The corners of a, b, c and their plane n . p + d = 0, n the unnormalised
// cross product of the edges (the getPlane answer of a triangle primitive).
bool fixtureTrianglePlane(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          double vertices[9], double plane[4]);

class FixtureTriangle : public QxRayPrimitive {
public:
    FixtureTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                    const QxSurfaceSample& look = {})
        : a_(a), b_(b), c_(c), look_(look) {}

    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery&, QxLightCrossing&) const override {
        return false;
    }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    void shade(double[3], const Qx3DPoint&, const Qx3DPoint&, const QxShadeLights&,
               const Qx3DPoint&, const Qx3DPoint&, const QxSurfaceSample&, const float[3],
               const QxHitContext*) const override {}
    QxMaterial* getMaterial() const override { return nullptr; }
    bool isTriangle() const override { return true; }
    // The corners and the plane n . p + d = 0 with n the unnormalised cross
    // product of the edges.
    bool getPlane(double vertices[9], double plane[4]) const override;
    // Its corners while it is a triangle (hits only inside them).
    QxRayShape getRayShape() const override {
        if (!isTriangle())
            return {};
        QxRayShape shape;
        shape.kind = QxRayShape::Kind::triangle;
        shape.points[0] = a_;
        shape.points[1] = b_;
        shape.points[2] = c_;
        return shape;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // The unit normal of the triangle's plane.
    Qx3DPoint unitNormal() const;
    const QxSurfaceSample& getLook() const { return look_; }

    Qx3DPoint a_, b_, c_;

protected:
    // Whether origin + t direction crosses the triangle's plane at t with
    // weights u, v of the second and third corners; inside the triangle when
    // u, v and u + v lie in [0, 1]. Inline, so that a benchmark's triangle
    // costs no more calls than the tracer's own.
    bool crossesPlane(const Qx3DPoint& origin, const Qx3DPoint& direction, double& t, double& u,
                      double& v) const {
        return intersectRayTriangle(a_, b_, c_, direction, origin, t, u, v);
    }
    // As crossesPlane, inside the triangle and from t = 5e-5 on.
    bool hitsInside(const Qx3DPoint& origin, const Qx3DPoint& direction, double& t) const {
        double u = 0.0, v = 0.0;
        return crossesPlane(origin, direction, t, u, v) && !(t < 5e-5) && !(u < 0.0) &&
               !(v < 0.0) && !(u + v > 1.0);
    }

private:
    QxSurfaceSample look_;
};
