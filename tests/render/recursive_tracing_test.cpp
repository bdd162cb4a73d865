// Recursive tracing: image, secondary and gather rays, glossy sampling,
// volumes and fog, and the depth limit.

#include "geometry/Qx3DSegment.h"
#include "tests/render/lighting_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Big squares across the view of the plain camera (rays along +z).
struct TracingScene {
    std::vector<std::unique_ptr<LightingTestShape>> shapes;
    QxRenderScene scene;
    LightingTestBackground background;

    // A square at height z; its two triangles take the sample.
    void pane(double z, const QxSurfaceSample& sample, const LightingTestVolume& volume = {}) {
        lightingTestSquare(shapes, -100, -100, 200, 200, z);
        // The square has just appended its two triangles, so they are the last two entries;
        // earlier panes keep their own samples.
        for (std::size_t i = shapes.size() - 2; i < shapes.size(); ++i) {
            shapes[i]->sample = sample;
            shapes[i]->volume = volume;
        }
    }
    // Call this after adding the shapes, since it hands the list to the scene. The ambient light
    // of 1 makes a surface's own colour equal its ambient value, which the expected colours below
    // rely on.
    void build(int maxRayLevel = 5) {
        // Far out of view, it gives the scene box depth around the squares.
        shapes.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(1000, 1000, -30), Qx3DPoint(1001, 1000, 30), Qx3DPoint(1000, 1001, 0)));
        lightingTestBuild(scene, shapes);
        scene.maxRayLevel = maxRayLevel;
        scene.ambientColor[0] = scene.ambientColor[1] = scene.ambientColor[2] = 1.0f;
        scene.backgroundColor[0] = 0.1f;
        scene.backgroundColor[1] = 0.2f;
        scene.backgroundColor[2] = 0.3f;
    }
    // Sums over all shapes and all rays traced so far; nothing resets it between traces.
    int shadeCalls() const {
        int n = 0;
        for (const auto& s : shapes) {
            n += s->shadeCalls;
        }
        return n;
    }
};

// The negative alpha and depth are values no trace here returns, so an output left unwritten
// stands out. Results of tracingRay keep depth at -1, because traceRay has no depth output.
struct TracingResult {
    bool hit = false;
    double color[3] = {0.0, 0.0, 0.0};
    double alpha = -1.0;
    double depth = -1.0;
};

TracingResult tracingImage(const QxRenderScene& scene, double x = 32.5, double y = 24.5) {
    TracingResult r;
    Qx3DPoint normal, point;
    QxMaterial* material = nullptr;
    r.hit = scene.traceImageRay(x, y, r.color, r.alpha, r.depth, normal, point, material);
    return r;
}

// Enters the recursion directly, with no media entered yet. A level above 0 stands for a ray
// already that deep, and a weight below 1 for one whose contribution has already been reduced.
TracingResult tracingRay(const QxRenderScene& scene, const Qx3DPoint& origin,
                         const Qx3DPoint& direction, int level = 0, double weight = 1.0) {
    TracingResult r;
    Qx3DPoint normal, point;
    QxMaterial* material = nullptr;
    QxMediaList media;
    r.hit = scene.traceRay(origin, direction.normalized(), level, weight, false, media, r.color,
                           r.alpha, normal, point, material);
    return r;
}

// Leaves the diffuse colour at its default; tests of transmitted light set it themselves, because
// it tints what passes through.
QxSurfaceSample tracingSample(double ambient, double opacity = 1.0, double reflectance = 0.0,
                              double index = 1.0) {
    QxSurfaceSample s;
    s.ambient[0] = s.ambient[1] = s.ambient[2] = static_cast<float>(ambient);
    s.opacity = opacity;
    s.reflectance = reflectance;
    s.refractiveIndex = index;
    return s;
}

TEST(RecursiveTracing, AMissTakesTheBackgroundWithAlphaZero) {
    TracingScene t;
    lightingTestSquare(t.shapes, 1000, 1000, 1100, 1100, 5);
    t.build();
    TracingResult r = tracingImage(t.scene);
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.alpha, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(r.color[2]), 0.3f);
    // A background object takes precedence over the plain backgroundColor. Its fixed colour is
    // (0.25, 0.5, 0.75), which many expected values below are built from.
    t.scene.background = &t.background;
    r = tracingImage(t.scene);
    EXPECT_EQ(r.color[1], 0.5);
    EXPECT_EQ(t.background.lastLevel, 0);
    // The background is told the level of the ray that missed, here 3, not a count restarted at 0.
    r = tracingRay(t.scene, {0, 0, 0}, {0, 0, 1}, 3);
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.alpha, 0.0);
    EXPECT_EQ(t.background.lastLevel, 3);
}

TEST(RecursiveTracing, WithoutSecondaryRaysMirrorsAndGlassAreOpaque) {
    // With a maximum level of 0 even opacity 0.2 must give the pane's plain 0.5 and alpha 1. The
    // single shade call shows that the brighter pane at z = 8 is never reached.
    for (const double opacity : {1.0, 0.2}) {
        TracingScene t;
        t.pane(5, tracingSample(0.5, opacity, 1.0, 1.5));
        t.pane(8, tracingSample(1.0));
        t.build(0);
        t.scene.background = &t.background;
        const TracingResult r = tracingImage(t.scene);
        EXPECT_TRUE(r.hit);
        EXPECT_DOUBLE_EQ(r.color[0], 0.5) << opacity;
        EXPECT_EQ(r.alpha, 1.0);
        EXPECT_DOUBLE_EQ(r.depth, 15.0);
        EXPECT_EQ(t.background.calls.load(), 0);
        EXPECT_EQ(t.shadeCalls(), 1);
    }
    // With secondary rays the mirror shows the background too.
    TracingScene t;
    t.pane(5, tracingSample(0.5, 1.0, 1.0));
    t.build(5);
    t.scene.background = &t.background;
    // The mirror's own 0.5 plus the full reflection of the background's 0.25.
    EXPECT_DOUBLE_EQ(tracingImage(t.scene).color[0], 0.75);
}

TEST(RecursiveTracing, ARayAtTheMaxLevelSendsNothingFurther) {
    // (Below opacity 0.5 the last level's nearest-hit query passes it by.)
    TracingScene t;
    t.pane(5, tracingSample(0.5, 0.6, 1.0));
    t.build(3);
    t.scene.background = &t.background;
    // The ray starts at level 3, which is also the maximum, so neither the reflection nor the
    // light through the 0.6 opaque pane is followed and the colour stays at the surface's 0.5.
    const TracingResult r = tracingRay(t.scene, {10, 20, 0}, {0, 0, 1}, 3);
    EXPECT_TRUE(r.hit);
    EXPECT_DOUBLE_EQ(r.color[0], 0.5);
    EXPECT_EQ(t.background.calls.load(), 0);
}

TEST(RecursiveTracing, ReflectionsBelowTheWeightCutOffAreNotTraced) {
    struct Case {
        double reflectance;
        double weight;
        int traced;
    };
    // The product of reflectance and incoming weight decides, and 0.005 itself is still traced:
    // 0.49 x 0.01 = 0.0049 is dropped, while 0.5 x 0.01 = 0.005 goes on.
    for (const Case& c : {Case{0.0049, 1.0, 0}, Case{0.005, 1.0, 1}, Case{0.49, 0.01, 0},
                          Case{0.5, 0.01, 1}}) {
        TracingScene t;
        t.pane(5, tracingSample(0.0, 1.0, c.reflectance));
        t.build();
        t.scene.background = &t.background;
        tracingRay(t.scene, {10, 20, 0}, {0, 0, 1}, 0, c.weight);
        EXPECT_EQ(t.background.calls.load(), c.traced) << c.reflectance << " x " << c.weight;
    }
}

TEST(RecursiveTracing, GlassOfIndexOnePassesStraightAndShowsTheAlphaBehind) {
    struct Case {
        double index;
        double alpha;
        bool straight;
    };
    // An index within a small margin of 1, such as 1.00005, counts as 1: the ray goes straight on
    // and alpha is the glass's own 0.3 over the empty background. At 1.5 the ray bends and alpha
    // becomes 1. The pane has to be tilted, since a ray meeting it head-on would not change
    // direction at any index.
    for (const Case& c : {Case{1.0, 0.3, true}, Case{1.00005, 0.3, true}, Case{1.5, 1.0, false}}) {
        TracingScene t;
        // Tilted: z = 5 + 0.5 y.
        t.shapes.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(-100, -100, -45), Qx3DPoint(200, -100, -45), Qx3DPoint(200, 200, 105)));
        t.shapes.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(-100, -100, -45), Qx3DPoint(200, 200, 105), Qx3DPoint(-100, 200, 105)));
        QxSurfaceSample glass = tracingSample(0.0, 0.3, 0.0, c.index);
        glass.diffuse[0] = 1.0f;
        glass.diffuse[1] = 0.5f;
        for (auto& s : t.shapes) {
            s->sample = glass;
        }
        t.build();
        t.scene.background = &t.background;
        const TracingResult r = tracingImage(t.scene);
        EXPECT_TRUE(r.hit);
        EXPECT_NEAR(r.alpha, c.alpha, 1e-12) << c.index;
        EXPECT_EQ(t.background.lastDirection == Qx3DPoint(0, 0, 1), c.straight) << c.index;
        // The sharp transmitted light is tinted by the diffuse colour.
        EXPECT_NEAR(r.color[0], 0.7 * 0.25 * 1.0, 1e-12);
        // Green is 0.7 let through x background 0.5 x diffuse 0.5 = 0.175. The background colour
        // does not depend on direction, so the bent ray gives the same result as the straight one.
        EXPECT_NEAR(r.color[1], 0.7 * 0.5 * 0.5, 1e-12);
        EXPECT_NEAR(r.color[2], 0.0, 1e-12);
    }
}

TEST(RecursiveTracing, TotalInternalReflectionKeepsOnlyTheMirroredRay) {
    TracingScene t;
    QxSurfaceSample glass = tracingSample(0.5, 0.5, 0.0, 1.5);
    glass.diffuse[0] = glass.diffuse[1] = glass.diffuse[2] = 1.0f;
    t.pane(5, glass);
    t.build();
    t.scene.background = &t.background;
    // Leaving the glass 60 degrees off its normal: beyond the critical angle.
    const double s = std::sqrt(3.0) / 2;
    // With index 1.5 the critical angle is about 41.8 degrees, so at 60 no refracted ray exists.
    // The mirrored ray then carries the whole result: the colour is exactly the background's,
    // without the pane's ambient 0.5, although its reflectance is 0.
    const TracingResult r = tracingRay(t.scene, {10, 20, 0}, {s, 0, 0.5});
    EXPECT_TRUE(r.hit);
    EXPECT_DOUBLE_EQ(r.color[0], 0.25);
    EXPECT_DOUBLE_EQ(r.color[1], 0.5);
    EXPECT_DOUBLE_EQ(r.color[2], 0.75);
    EXPECT_NEAR(t.background.lastDirection.x, s, 1e-12);
    EXPECT_NEAR(t.background.lastDirection.z, -0.5, 1e-12);
}

TEST(RecursiveTracing, AReflectionBelowTheSurfaceIsLaidJustAboveIt) {
    TracingScene t;
    t.pane(0, tracingSample(0.0, 1.0, 1.0));
    t.build();
    t.scene.background = &t.background;
    // The ray drops 0.01 over 10 units and meets the pane at x = 0. Its plain mirror direction
    // would rise by only 0.001 per unit, less than the lift, so the reflection is raised to (1, 0,
    // lift) and normalized.
    tracingRay(t.scene, {-10, 20, 0.01}, {1, 0, -0.001});
    ASSERT_EQ(t.background.calls.load(), 1);
    const double lift = 0.0087265;
    EXPECT_NEAR(t.background.lastDirection.z, lift / std::sqrt(1 + lift * lift), 1e-12);
    EXPECT_NEAR(t.background.lastDirection.y, 0.0, 1e-12);
}

TEST(RecursiveTracing, GlossyReflectionAveragesItsCornerRays) {
    struct Case {
        int precision;
        int rays;
    };
    // Precision 0: the four corners. 5 and a document's 9: five levels of
    // five new rays per quad, never fewer as the colour keeps changing.
    for (const Case& c : {Case{0, 4}, Case{5, 4 + 5 * 341}, Case{9, 4 + 5 * 341}}) {
        TracingScene t;
        QxSurfaceSample mirror = tracingSample(0.0, 1.0, 1.0);
        mirror.roughness = 0.5;
        t.pane(5, mirror);
        t.build();
        // The background now returns the ray direction times the scale. Neighbouring rays
        // therefore differ strongly in colour, which keeps the refinement from stopping early.
        t.background.fixed = false;
        t.background.scale = 1000.0;
        t.scene.background = &t.background;
        t.scene.reflectionBlurPrecision = c.precision;
        const TracingResult r = tracingImage(t.scene);
        EXPECT_EQ(t.background.calls.load(), c.rays) << c.precision;
        if (c.precision == 0) {
            // Corners (+-0.0375, +-0.0375, -1) around the mirrored ray.
            EXPECT_NEAR(r.color[2], -1000.0 / std::sqrt(1 + 2 * 0.0375 * 0.0375), 1e-9);
            // The sideways parts of the four corner rays cancel in the average, while their z
            // parts are equal and survive as about -998.6.
            EXPECT_NEAR(r.color[0], 0.0, 1e-9);
        }
    }
}

TEST(RecursiveTracing, AnOpaqueVolumeHidesTheSurface) {
    TracingScene t;
    LightingTestVolume volume;
    volume.effect = true;
    volume.color[0] = 0.01;
    volume.color[1] = 0.02;
    volume.color[2] = 0.03;
    volume.opacity[0] = volume.opacity[1] = volume.opacity[2] = 1.0;
    t.pane(5, tracingSample(0.5), volume);
    t.build();
    TracingResult r = tracingImage(t.scene);
    // The volume adds its colour over the 15 units to the pane: 0.01 x 15 = 0.15 in red and 0.03 x
    // 15 = 0.45 in blue.
    EXPECT_NEAR(r.color[0], 0.15, 1e-12);
    EXPECT_NEAR(r.color[2], 0.45, 1e-12);
    // Full opacity in all three channels skips shading altogether instead of multiplying its
    // result by zero.
    EXPECT_EQ(t.shadeCalls(), 0);
    // Half opaque: the surface shows through, half.
    for (auto& s : t.shapes) {
        s->volume.opacity[0] = s->volume.opacity[1] = s->volume.opacity[2] = 0.5;
    }
    // No rebuild is needed, as the scene reads the volume from the shapes while tracing. The
    // volume's own 0.15 is not scaled by its opacity; only the surface's 0.5 is halved, giving
    // 0.4.
    r = tracingImage(t.scene);
    EXPECT_NEAR(r.color[0], 0.5 * 0.5 + 0.15, 1e-12);
}

TEST(RecursiveTracing, FogBlendsTowardsTheBackgroundColour) {
    TracingScene t;
    t.pane(5, tracingSample(0.5));
    t.build();
    t.scene.fog = true;
    t.scene.fogDensity = 0.05;
    const TracingResult r = tracingImage(t.scene);
    // The fog share grows with the distance of 15: 1 - exp(-0.75) is about 0.528, which takes red
    // from 0.5 down to about 0.289.
    const double f = 1.0 - std::exp(-15.0 * 0.05);
    EXPECT_NEAR(r.color[0], 0.5 + f * (0.1f - 0.5), 1e-7);
    EXPECT_NEAR(r.color[2], 0.5 + f * (0.3f - 0.5), 1e-7);
}

TEST(RecursiveTracing, FacingMirrorsStopAtTheDepthLimit) {
    TracingScene t;
    t.pane(1, tracingSample(0.001, 1.0, 1.0));
    t.pane(-1, tracingSample(0.001, 1.0, 1.0));
    // The requested level is far beyond maxTraceLevel, which must end the recursion by itself:
    // perfect mirrors never reduce the weight, so the weight cut-off cannot stop it.
    t.build(1000000);
    const TracingResult r = tracingRay(t.scene, {10, 20, 0}, {0, 0, 1});
    EXPECT_TRUE(r.hit);
    // Levels 0 to maxTraceLevel are all shaded, hence the + 1, and each adds its 0.001
    // undiminished.
    EXPECT_EQ(t.shadeCalls(), QxRenderScene::maxTraceLevel + 1);
    EXPECT_NEAR(r.color[0], 0.001 * (QxRenderScene::maxTraceLevel + 1), 1e-6);
}

TEST(RecursiveTracing, GatherRaysMissIntoTheAmbientOrTheSky) {
    TracingScene t;
    t.pane(5, tracingSample(0.5));
    t.build();
    t.scene.background = &t.background;
    t.scene.ambientColor[0] = 0.125f;
    double color[3];
    Qx3DPoint normal, point;
    // With type 0 a miss returns the scene's ambient colour, and the background must not be asked
    // although one is set. Type 1 sends the same miss to the background.
    t.scene.celestialLightType = 0;
    EXPECT_FALSE(t.scene.traceGatherRay({10, 20, 0}, {0, 0, -1}, 1, 1.0, color, normal, point));
    EXPECT_DOUBLE_EQ(color[0], 0.125);
    EXPECT_EQ(t.background.calls.load(), 0);
    t.scene.celestialLightType = 1;
    EXPECT_FALSE(t.scene.traceGatherRay({10, 20, 0}, {0, 0, -1}, 1, 1.0, color, normal, point));
    EXPECT_DOUBLE_EQ(color[0], 0.25);
    EXPECT_EQ(t.background.lastLevel, 1);
    // A hit is shaded with the direct lights and the plain ambient.
    EXPECT_TRUE(t.scene.traceGatherRay({10, 20, 0}, {0, 0, 1}, 1, 1.0, color, normal, point));
    // The pane's ambient 0.5 times the scene's 0.125, so 0.0625.
    EXPECT_DOUBLE_EQ(color[0], 0.5 * 0.125);
    EXPECT_NEAR(point.z, 5.0, 1e-12);
}

TEST(RecursiveTracing, ASegmentRayIsARayAtLevelZero) {
    TracingScene t;
    t.pane(5, tracingSample(0.5, 1.0, 0.5));
    t.build();
    t.scene.background = &t.background;
    double color[3], alpha = 0.0;
    Qx3DPoint normal, point;
    QxMaterial* material = nullptr;
    // The segment ends at z = 2, short of the pane at z = 5, and still hits: it only supplies the
    // origin and direction, not a limit on the distance.
    ASSERT_TRUE(t.scene.traceSegmentRay(Qx3DSegment({10, 20, 0}, {10, 20, 2}), color, alpha,
                                        normal, point, material));
    const TracingResult r = tracingRay(t.scene, {10, 20, 0}, {0, 0, 1});
    EXPECT_DOUBLE_EQ(color[0], r.color[0]);
    EXPECT_DOUBLE_EQ(color[0], 0.5 + 0.5 * 0.25);
    EXPECT_EQ(point, Qx3DPoint(10, 20, 5));
}

} // namespace
