#pragma once
// Shared pieces of the ray-primitive tests: a triangle figure with its own
// material and render sample, a one-texel texture mapped onto it, and the
// check that a settled primitive hits as the one reading its figure does.

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "mesh/QxTriangleFigure.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleRayPrimitive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// The triangle (0,0,0), (1,0,0), (0,1,0) (normal +z) as a figure with a grey
// material whose render sample is set, and its ray primitive.
struct RenderTriangleScene {
    explicit RenderTriangleScene(std::uint32_t diffuse = 0x00808080u,
                                 const Qx3DTriangle& shape = Qx3DTriangle({0, 0, 0}, {1, 0, 0},
                                                                          {0, 1, 0}))
        : figure(std::make_unique<QxTriangleFigure>(shape, &material)), primitive(*figure) {
        material.setDiffuse(diffuse);
        material.setAmbient(diffuse);
        refreshSample();
    }
    ~RenderTriangleScene() { material.setRenderSample(nullptr); }
    RenderTriangleScene(const RenderTriangleScene&) = delete;
    RenderTriangleScene& operator=(const RenderTriangleScene&) = delete;

    // Remakes the render sample after the material changed.
    void refreshSample() {
        sample = makeSurfaceSample(material);
        material.setRenderSample(&sample);
    }

    // Maps a 1 x 1 texture of the given texel (and alpha plane value, none
    // when negative) onto the whole triangle.
    void mapTexel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int alpha = -1) {
        texture = std::make_unique<QxTexture>();
        texture->interpolation = false;
        texture->getImage().create(1, 1);
        texture->getImage().setPixel(0, 0, red, green, blue);
        if (alpha >= 0) {
            QxGrayImage plane(1, 1);
            plane.pixels()[0] = static_cast<std::uint8_t>(alpha);
            texture->setImage(plane);
        }
        auto mapping = std::make_unique<QxTriangleTexCoords>();
        for (int k = 0; k < 3; ++k) {
            mapping->u[k] = 0.5f;
            mapping->v[k] = 0.5f;
        }
        mapping->texture = texture.get();
        figure->setTextureMapping(std::move(mapping));
    }

    QxMaterial material;
    QxSurfaceSample sample;
    std::unique_ptr<QxTexture> texture;
    std::unique_ptr<QxTriangleFigure> figure;
    QxTriangleRayPrimitive primitive;
};

// The outputs of one view-ray test.
struct RenderViewHit {
    bool hit = false;
    double t = -1.0;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
    QxSurfaceSample sample;
    QxMaterial* material = nullptr;
};

inline RenderViewHit castViewRay(const QxRayPrimitive& primitive, const Qx3DPoint& origin,
                                 const Qx3DPoint& direction) {
    RenderViewHit out;
    QxRayHit hit(out.sample);
    hit.t = out.t;
    out.hit = primitive.intersect({origin, direction}, hit);
    out.t = hit.t;
    out.shadingNormal = hit.shadingNormal;
    out.geometricNormal = hit.geometricNormal;
    out.material = hit.material;
    return out;
}

// The view ray's hit of `settled` is that of `read` to the bit, on
// `material`; read's hit, or none when either misses.
inline RenderViewHit expectSameViewHit(const QxRayPrimitive& read, const QxRayPrimitive& settled,
                                       const Qx3DPoint& origin, const Qx3DPoint& direction,
                                       const QxMaterial* material, std::size_t ray) {
    const RenderViewHit a = castViewRay(read, origin, direction);
    const RenderViewHit b = castViewRay(settled, origin, direction);
    EXPECT_EQ(a.hit, b.hit) << ray;
    if (!a.hit || !b.hit)
        return {};
    EXPECT_EQ(a.t, b.t) << ray;
    EXPECT_EQ(a.geometricNormal, b.geometricNormal) << ray;
    EXPECT_EQ(a.shadingNormal, b.shadingNormal) << ray;
    EXPECT_EQ(b.material, material) << ray;
    return a;
}

// The outputs of one shadow segment test starting with full transmission;
// from is the fraction beyond which a further crossing is sought.
struct RenderShadowHit {
    bool hit = false;
    double t = 0.0;
    double transmission[3] = {1.0, 1.0, 1.0};
    double refractiveIndex = 0.0;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
};

inline RenderShadowHit castShadowRay(const QxRayPrimitive& primitive, const Qx3DPoint& origin,
                                     const Qx3DPoint& segment, double from = 0.0) {
    RenderShadowHit out;
    out.t = from;
    const float light[3] = {1.0f, 1.0f, 1.0f};
    const double strength = 1.0;
    QxLightCrossing crossing;
    crossing.t = out.t;
    crossing.refractiveIndex = out.refractiveIndex;
    out.hit = primitive.intersectLightRay(
        {origin, segment, segment.normalized(), light, 0, 0, &strength}, crossing);
    std::copy(crossing.transmission, crossing.transmission + 3, out.transmission);
    out.t = crossing.t;
    out.refractiveIndex = crossing.refractiveIndex;
    out.shadingNormal = crossing.shadingNormal;
    out.geometricNormal = crossing.geometricNormal;
    return out;
}
