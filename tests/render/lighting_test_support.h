#pragma once
// Pieces shared by the lighting, shading and tracing tests: a flat
// triangle and a sphere whose surface sample the test sets, which let light
// through by their filter (diffuse x (1 - opacity)), shade with the current
// built-in shader and can carry a test volume; and a scene builder that
// files them with the plain camera of render_scene_support.h.

#include "figures/basic/QxLightFigure.h"
#include "render/primitives/QxRenderBackground.h"
#include "geometry/QxRayTriangle.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxShading.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/render/render_scene_support.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

// What a test volume does: absorbs density per unit length inside (volume
// shadow) and adds colour density x length and opacity (volume effect).
struct LightingTestVolume {
    bool effect = false;
    bool shadow = false;
    double density = 0.0;
    double color[3] = {0.0, 0.0, 0.0};
    double opacity[3] = {0.0, 0.0, 0.0};
};

class LightingTestShape : public QxRayPrimitive {
public:
    QxSurfaceSample sample;
    bool shadowCaster = true;
    // A cut-out: shadow rays pass with transmission and index untouched.
    bool cutOut = false;
    LightingTestVolume volume;
    QxMaterial* material = nullptr;
    mutable std::atomic<int> lightRayCalls{0};
    mutable std::atomic<int> volumeShadowCalls{0};
    mutable std::atomic<int> shadeCalls{0};
    // The lights the last shade call received (single-threaded tests only).
    mutable std::vector<Qx3DPoint> shadedVectors;
    mutable std::vector<QxLightColor> shadedColors;
    mutable float shadedAmbient[3] = {0.0f, 0.0f, 0.0f};

    LightingTestShape() { sample.opacity = 1.0; }

    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override {
        auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
        const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                     quasiCausticsStrength] = query;
        ++lightRayCalls;
        if (!cross(origin, segment, t, t, geometricNormal)) {
            return false;
        }
        shadingNormal = geometricNormal;
        if (cutOut) {
            refractiveIndex = 1.0;
            return true;
        }
        refractiveIndex = sample.refractiveIndex;
        const double clear = sample.opacity > 0.9999 ? 0.0 : 1.0 - sample.opacity;
        for (int k = 0; k < 3; ++k) {
            transmission[k] *= sample.diffuse[k] * clear;
        }
        return true;
    }
    bool intersect(const QxRay& ray, QxRayHit& hit) const override {
        auto& [t, shadingNormal, geometricNormal, out, context, m] = hit;
        const auto& [origin, direction] = ray;
        if (!cross(origin, direction, 5e-5, t, geometricNormal)) {
            return false;
        }
        shadingNormal = geometricNormal;
        out = sample;
        m = material;
        return true;
    }
    void shade(double color[3], const Qx3DPoint&, const Qx3DPoint& normal,
               const QxShadeLights& lights, const Qx3DPoint&, const Qx3DPoint& rayDirection,
               const QxSurfaceSample& s, const float ambientLight[3],
               const QxHitContext*) const override {
        ++shadeCalls;
        shadedVectors.assign(lights.vectors.begin(), lights.vectors.end());
        shadedColors.assign(lights.colors.begin(), lights.colors.end());
        for (int k = 0; k < 3; ++k) {
            shadedAmbient[k] = ambientLight[k];
        }
        currentShadingFunction(color, normal, lights.vectors, lights.directions, lights.colors,
                               rayDirection, s, ambientLight);
    }
    QxMaterial* getMaterial() const override { return material; }
    bool castsShadow() const override { return shadowCaster; }
    bool hasVolumeEffect() const override { return volume.effect; }
    bool hasVolumeShadow() const override { return volume.shadow; }
    // Entering where the outward normal faces the ray: the ray goes on inside.
    void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                         const QxRayPrimitive*, const Qx3DPoint& end, const Qx3DPoint&,
                         const Qx3DPoint& geometricNormal, const Qx3DPoint& start,
                         const Qx3DPoint& direction, int) const override {
        const double length = (end - start).length();
        for (int k = 0; k < 3; ++k) {
            color[k] += volume.color[k] * length;
            opacity[k] += volume.opacity[k];
        }
        stayInside = stayInside || Qx3DPoint::dot(geometricNormal, direction) < 0.0;
    }
    void getVolumeShadow(double absorption[3], bool& stayInside, const QxRayPrimitive*,
                         const Qx3DPoint& end, const Qx3DPoint&, const Qx3DPoint& geometricNormal,
                         const float[3], const Qx3DPoint& start, const Qx3DPoint& direction,
                         bool) const override {
        ++volumeShadowCalls;
        const double length = (end - start).length();
        for (int k = 0; k < 3; ++k) {
            absorption[k] += volume.density * length;
        }
        stayInside = stayInside || Qx3DPoint::dot(geometricNormal, direction) < 0.0;
    }

protected:
    // The first crossing of origin + t * d with t >= from; the outward normal.
    virtual bool cross(const Qx3DPoint& origin, const Qx3DPoint& d, double from, double& t,
                       Qx3DPoint& normal) const = 0;
};

class LightingTestTriangle : public LightingTestShape {
public:
    LightingTestTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c)
        : a_(a), b_(b), c_(c) {}
    bool hasMultipleHits() const override { return false; }
    bool isTriangle() const override { return true; }
    bool getPlane(double vertices[9], double plane[4]) const override {
        return fixtureTrianglePlane(a_, b_, c_, vertices, plane);
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        minMax3(a_.x, b_.x, c_.x, maxX, minX);
        minMax3(a_.y, b_.y, c_.y, maxY, minY);
        minMax3(a_.z, b_.z, c_.z, maxZ, minZ);
    }

protected:
    bool cross(const Qx3DPoint& origin, const Qx3DPoint& d, double from, double& t,
               Qx3DPoint& normal) const override {
        double u = 0.0, v = 0.0;
        if (!intersectRayTriangle(a_, b_, c_, d, origin, t, u, v) || t < from) {
            return false;
        }
        if (u < -1e-9 || v < -1e-9 || u + v > 1.0 + 1e-9) {
            return false;
        }
        normal = Qx3DPoint::cross(b_ - a_, c_ - a_).normalized();
        return true;
    }

private:
    Qx3DPoint a_, b_, c_;
};

class LightingTestSphere : public LightingTestShape {
public:
    LightingTestSphere(const Qx3DPoint& centre, double radius) : centre_(centre), radius_(radius) {}
    bool hasMultipleHits() const override { return true; }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = centre_.x + radius_, maxY = centre_.y + radius_, maxZ = centre_.z + radius_;
        minX = centre_.x - radius_, minY = centre_.y - radius_, minZ = centre_.z - radius_;
    }

protected:
    bool cross(const Qx3DPoint& origin, const Qx3DPoint& d, double from, double& t,
               Qx3DPoint& normal) const override {
        const Qx3DPoint o = origin - centre_;
        const double a = Qx3DPoint::dot(d, d);
        const double b = 2.0 * Qx3DPoint::dot(o, d);
        const double c = Qx3DPoint::dot(o, o) - radius_ * radius_;
        const double disc = b * b - 4.0 * a * c;
        if (disc < 0.0 || a <= 0.0) {
            return false;
        }
        const double root = std::sqrt(disc);
        for (const double candidate : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
            if (candidate >= from) {
                t = candidate;
                normal = (origin + d * t - centre_).normalized();
                return true;
            }
        }
        return false;
    }

private:
    Qx3DPoint centre_;
    double radius_;
};

// A square of two triangles in the plane z = height, [x0, x1] x [y0, y1],
// normal +z.
inline void lightingTestSquare(std::vector<std::unique_ptr<LightingTestShape>>& shapes,
                               double x0, double y0, double x1, double y1, double height) {
    shapes.push_back(std::make_unique<LightingTestTriangle>(
        Qx3DPoint(x0, y0, height), Qx3DPoint(x1, y0, height), Qx3DPoint(x1, y1, height)));
    shapes.push_back(std::make_unique<LightingTestTriangle>(
        Qx3DPoint(x0, y0, height), Qx3DPoint(x1, y1, height), Qx3DPoint(x0, y1, height)));
}

// Files the shapes into the scene (plain camera, screen grid made).
inline void lightingTestBuild(QxRenderScene& scene,
                              const std::vector<std::unique_ptr<LightingTestShape>>& shapes) {
    std::vector<QxRayPrimitive*> list;
    for (const auto& s : shapes) {
        list.push_back(s.get());
    }
    scene.computeBounds(list);
    scene.build(renderSceneTestPlainCamera(), true);
}

// A light figure of the kind at position, white unless given.
inline std::unique_ptr<QxLightFigure> lightingTestFigure(int kind, const Qx3DPoint& position,
                                                         double power = 1.0,
                                                         std::uint32_t colour = 0x00ffffffu) {
    return std::make_unique<QxLightFigure>(position, colour, power, kind);
}

// A render background that answers a colour made from the ray's direction
// (or a fixed one) and counts and remembers what it was asked.
class LightingTestBackground : public QxRenderBackground {
public:
    mutable std::atomic<int> calls{0};
    mutable Qx3DPoint lastDirection;
    mutable int lastLevel = -1;
    bool fixed = true;
    double color[3] = {0.25, 0.5, 0.75};
    // With fixed off: red = scale * x, green = scale * y, blue = scale * z.
    double scale = 1.0;

    void getColor(double& red, double& green, double& blue, const Qx3DPoint&,
                  const Qx3DPoint& direction, int level) const override {
        ++calls;
        lastDirection = direction;
        lastLevel = level;
        if (fixed) {
            red = color[0], green = color[1], blue = color[2];
        } else {
            red = scale * direction.x, green = scale * direction.y, blue = scale * direction.z;
        }
    }
};
