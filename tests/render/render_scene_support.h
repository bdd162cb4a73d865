#pragma once
// Shared pieces of the render-scene tests: a flat triangle primitive of the
// tests' own (or one that claims a box of its choosing), camera values for a
// plain view along +z with world x, y as pixels, and the nearest-hit calls
// with their outputs collected.

#include "geometry/QxRayTriangle.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"

#include <array>
#include <memory>
#include <optional>

class RenderSceneTestTriangle : public QxRayPrimitive {
public:
    RenderSceneTestTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                            double opacity = 1.0)
        : a_(a), b_(b), c_(c), opacity_(opacity) {}

    // Filed by this box instead of by its plane; the whole plane is hit.
    void claimBox(const std::array<double, 6>& box) { claimedBox_ = box; }

    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery&, QxLightCrossing&) const override {
        return false;
    }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
        const auto& [origin, direction] = ray;
        double u = 0.0, v = 0.0;
        if (!intersectRayTriangle(a_, b_, c_, direction, origin, t, u, v) || t < 5e-5) {
            return false;
        }
        if (!claimedBox_ && (u < 0.0 || v < 0.0 || u + v > 1.0)) {
            return false;
        }
        geometricNormal = Qx3DPoint::cross(b_ - a_, c_ - a_).normalized();
        shadingNormal = geometricNormal;
        sample = QxSurfaceSample();
        sample.opacity = opacity_;
        material = nullptr;
        return true;
    }
    void shade(double[3], const Qx3DPoint&, const Qx3DPoint&, const QxShadeLights&,
               const Qx3DPoint&, const Qx3DPoint&, const QxSurfaceSample&, const float[3],
               const QxHitContext*) const override {}
    QxMaterial* getMaterial() const override { return nullptr; }
    bool isTriangle() const override { return !claimedBox_; }
    bool getPlane(double vertices[9], double plane[4]) const override {
        if (claimedBox_) {
            return false;
        }
        const Qx3DPoint* p[3] = {&a_, &b_, &c_};
        for (int i = 0; i < 3; ++i) {
            vertices[i * 3] = p[i]->x;
            vertices[i * 3 + 1] = p[i]->y;
            vertices[i * 3 + 2] = p[i]->z;
        }
        const Qx3DPoint n = Qx3DPoint::cross(b_ - a_, c_ - a_);
        plane[0] = n.x;
        plane[1] = n.y;
        plane[2] = n.z;
        plane[3] = -Qx3DPoint::dot(n, a_);
        return true;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        if (claimedBox_) {
            const auto& b = *claimedBox_;
            maxX = b[0], maxY = b[1], maxZ = b[2], minX = b[3], minY = b[4], minZ = b[5];
            return;
        }
        minMax3(a_.x, b_.x, c_.x, maxX, minX);
        minMax3(a_.y, b_.y, c_.y, maxY, minY);
        minMax3(a_.z, b_.z, c_.z, maxZ, minZ);
    }

private:
    Qx3DPoint a_, b_, c_;
    double opacity_;
    std::optional<std::array<double, 6>> claimedBox_;
};

// Looking along +z from z = -10 to z = 10; pixel (x, y) is world (x, y).
inline QxRenderCameraValues renderSceneTestPlainCamera(double width = 64, double height = 48) {
    QxRenderCameraValues c;
    c.width = width;
    c.height = height;
    c.window = {0.0, width, 0.0, height};
    c.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double corners[4][2] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
    for (int i = 0; i < 4; ++i) {
        c.cornerRays[static_cast<std::size_t>(i)] =
            Qx3DSegment({corners[i][0], corners[i][1], -10}, {corners[i][0], corners[i][1], 10});
    }
    c.cornerDepth = {1, 1, 1, 1};
    c.nearValue = 10.0;
    return c;
}

struct RenderSceneTestHit {
    const QxRayPrimitive* primitive = nullptr;
    Qx3DPoint point;
    Qx3DPoint origin;
    Qx3DPoint direction;
    double opacity = 0.0;
};

inline RenderSceneTestHit renderSceneTestPrimary(const QxRenderScene& scene, double x, double y) {
    RenderSceneTestHit hit;
    Qx3DPoint shading, geometric;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
    std::unique_ptr<QxHitContext> context;
    hit.primitive = scene.findPrimaryHit(x, y, hit.origin, hit.direction, hit.point, shading,
                                         geometric, sample, material, context);
    hit.opacity = sample.opacity;
    return hit;
}

inline RenderSceneTestHit renderSceneTestNearest(const QxRenderScene& scene,
                                                 const Qx3DPoint& origin,
                                                 const Qx3DPoint& direction, int level = 0) {
    RenderSceneTestHit hit;
    Qx3DPoint shading, geometric;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
    std::unique_ptr<QxHitContext> context;
    hit.origin = origin;
    hit.direction = direction;
    hit.primitive = scene.findNearestHit(origin, direction, level, hit.point, shading, geometric,
                                         sample, material, context);
    hit.opacity = sample.opacity;
    return hit;
}
