#pragma once
// Shared pieces of the shadow-walk tests: a scene's primitives, a shadow
// segment, random segments in a cube, the three shadow rules, and one
// segment to a point light asked of two scenes.

#include "geometry/Qx3DPoint.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRayPrimitive.h"

#include <cstring>
#include <memory>
#include <random>
#include <vector>

// The primitives of a test scene, in the order the scene is given them.
struct ShadowTestPrimitives {
    std::vector<std::unique_ptr<QxRayPrimitive>> owned;
    std::vector<QxRayPrimitive*> list;

    void add(std::unique_ptr<QxRayPrimitive> p) {
        list.push_back(p.get());
        owned.push_back(std::move(p));
    }
};

// A segment of a test: from origin along segment.
struct ShadowSegment {
    Qx3DPoint origin;
    Qx3DPoint segment;
};

// count segments between random points of [-reach, reach]^3.
inline void addRandomShadowSegments(std::mt19937& random, int count, double reach,
                                    std::vector<ShadowSegment>& out) {
    std::uniform_real_distribution<double> inside(-reach, reach);
    const auto somewhere = [&] { return Qx3DPoint(inside(random), inside(random), inside(random)); };
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint from = somewhere();
        out.push_back({from, somewhere() - from});
    }
}

// Rule 0: transparent shadows off; 1: on; 2: the photon caustics' rule.
inline void setShadowRule(QxRenderScene& scene, int rule) {
    scene.transShadow = rule == 1;
    scene.photonGlobalIllumination = scene.caustics = rule == 2;
}

// What two scenes answer for one segment to a point light.
struct ShadowAnswers {
    bool lit[2] = {false, false};
    double transmission[2][3] = {{-1.0, -1.0, -1.0}, {-2.0, -2.0, -2.0}};
    bool sameLight() const {
        return std::memcmp(transmission[0], transmission[1], sizeof transmission[0]) == 0;
    }
};

inline ShadowAnswers askBothScenes(const QxRenderScene& first, const QxRenderScene& second,
                                   const ShadowSegment& s, const float color[3]) {
    ShadowAnswers out;
    const Qx3DPoint direction = s.segment.normalized();
    out.lit[0] = first.traceShadowRay(s.segment, out.transmission[0], s.origin, direction, color,
                                      false);
    out.lit[1] = second.traceShadowRay(s.segment, out.transmission[1], s.origin, direction, color,
                                       false);
    return out;
}
