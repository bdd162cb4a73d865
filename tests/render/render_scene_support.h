#pragma once
// Shared pieces of the render-scene tests: a flat triangle primitive of the
// tests' own (or one that claims a box of its choosing), camera values for a
// plain view along +z with world x, y as pixels, and the nearest-hit calls
// with their outputs collected.

#include "geometry/QxRayTriangle.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/support/render_fixtures/fixture_triangle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class RenderSceneTestTriangle : public FixtureTriangle {
public:
    RenderSceneTestTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                            double opacity = 1.0)
        : FixtureTriangle(a, b, c, lookOfOpacity(opacity)) {}

    // Filed by this box instead of by its plane; the whole plane is hit.
    void claimBox(const std::array<double, 6>& box) { claimedBox_ = box; }

    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        if (!claimedBox_) {
            return FixtureTriangle::intersect(ray, hit);
        }
        double u = 0.0, v = 0.0;
        if (!crossesPlane(ray.origin, ray.direction, hit.t, u, v) || hit.t < 5e-5) {
            return false;
        }
        hit.geometricNormal = unitNormal();
        hit.shadingNormal = hit.geometricNormal;
        hit.sample = getLook();
        hit.material = nullptr;
        return true;
    }
    bool isTriangle() const override { return !claimedBox_; }
    bool getPlane(double vertices[9], double plane[4]) const override {
        return !claimedBox_ && FixtureTriangle::getPlane(vertices, plane);
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        if (claimedBox_) {
            const auto& b = *claimedBox_;
            maxX = b[0], maxY = b[1], maxZ = b[2], minX = b[3], minY = b[4], minZ = b[5];
            return;
        }
        FixtureTriangle::getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    }

private:
    static QxSurfaceSample lookOfOpacity(double opacity) {
        QxSurfaceSample look;
        look.opacity = opacity;
        return look;
    }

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

// The corner indices of an n x n vertex grid (row after row) as two
// triangles a cell, both counter-clockwise seen from above.
inline void renderSceneTestGridTriangles(int n, std::vector<std::int32_t>& c0,
                                         std::vector<std::int32_t>& c1,
                                         std::vector<std::int32_t>& c2) {
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const std::int32_t a = j * n + i;
            c0.insert(c0.end(), {a, a});
            c1.insert(c1.end(), {a + 1, a + n + 1});
            c2.insert(c2.end(), {a + n + 1, a + n});
        }
}

// The nearest of every primitive's own intersect along (origin, direction),
// on ray level 1 (the last) only hits of opacity 0.5 or more; each
// primitive's t in ts (-1 where it is not hit).
inline double renderSceneTestEveryNearest(const std::vector<QxRayPrimitive*>& list,
                                          const Qx3DPoint& origin, const Qx3DPoint& direction,
                                          int level, std::vector<double>& ts) {
    double best = 9999999999.0;
    ts.assign(list.size(), -1.0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        QxSurfaceSample own;
        QxRayHit hit(own);
        if (list[i]->intersect({origin, direction}, hit) && (level == 0 || own.opacity >= 0.5)) {
            ts[i] = hit.t;
            best = std::min(best, hit.t);
        }
    }
    return best;
}

// A nearest hit with every output.
struct RenderSceneTestFullHit {
    const QxRayPrimitive* primitive = nullptr;
    Qx3DPoint point, shading, geometric;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
};

inline RenderSceneTestFullHit renderSceneTestFullNearest(const QxRenderScene& scene,
                                                         const Qx3DPoint& origin,
                                                         const Qx3DPoint& direction, int level) {
    RenderSceneTestFullHit hit;
    std::unique_ptr<QxHitContext> context;
    hit.primitive = scene.findNearestHit(origin, direction, level, hit.point, hit.shading,
                                         hit.geometric, hit.sample, hit.material, context);
    return hit;
}
