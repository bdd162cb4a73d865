// Shadow rays and the gathering of lights at a point.

#include "render/engine/QxLightList.h"
#include "render/primitives/QxAbstractRenderLight.h"
#include "render/primitives/QxRenderLight.h"
#include "tests/render/lighting_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// A scene with a floor square at z = 0 and whatever the test adds.
struct GatheringScene {
    // Shapes, figures and lights sit behind unique_ptr so that their addresses hold while the
    // vectors grow: the scene and the tests keep plain pointers and references to them. The scene
    // is declared last and therefore destroyed first.
    std::vector<std::unique_ptr<LightingTestShape>> shapes;
    std::vector<std::unique_ptr<QxLightFigure>> figures;
    std::vector<std::unique_ptr<QxRenderLight>> lights;
    QxRenderScene scene;

    // Puts three shapes at the front, two floor triangles and the far one, so shapes a test adds
    // start at index 3.
    GatheringScene() {
        lightingTestSquare(shapes, -5, -5, 5, 5, 0.0);
        // Far to the side, it gives the scene box height above the floor.
        shapes.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(100, 100, -10), Qx3DPoint(101, 100, 10), Qx3DPoint(100, 101, 0)));
    }
    LightingTestShape& add(std::unique_ptr<LightingTestShape> shape) {
        shapes.push_back(std::move(shape));
        return *shapes.back();
    }
    // Has to be called before build(), which is where the scene gets its lights. The lowest byte
    // of colour is red: 0x00804020 has red 0x20 and blue 0x80.
    QxLight& addLight(int kind, const Qx3DPoint& position, double power = 1.0,
                      std::uint32_t colour = 0x00ffffffu) {
        figures.push_back(lightingTestFigure(kind, position, power, colour));
        return figures.back()->getLight();
    }
    // To be called once, after the last shape and light: each call appends another render light
    // for every figure.
    void build() {
        lightingTestBuild(scene, shapes);
        for (auto& f : figures) {
            lights.push_back(std::make_unique<QxRenderLight>(f.get()));
            scene.lights.push_back(lights.back().get());
        }
    }
    // Transmission of a shadow ray from point to a point light at light.
    bool shadowRay(const Qx3DPoint& point, const Qx3DPoint& light, double transmission[3]) {
        const Qx3DPoint v = light - point;
        const float white[3] = {1.0f, 1.0f, 1.0f};
        // The ray starts 0.0005 of the way along and spans the other 0.9995, so it still ends at
        // the light but skips the surface it leaves: for a light 4 above the floor it starts at z
        // = 0.002.
        return scene.traceShadowRay(v * 0.9995, transmission, point + v * 0.0005, v.normalized(),
                                    white, false);
    }
};

// A cut-out sphere whose volume absorbs light (density 0.1), added to g,
// which is then built.
LightingTestShape& addShadowVolumeSphere(GatheringScene& g,
                                         std::unique_ptr<LightingTestShape> shape) {
    auto& sphere = g.add(std::move(shape));
    // A cut-out surface passes all light, so what a shadow ray loses here is lost in the volume
    // alone.
    sphere.cutOut = true;
    sphere.volume.shadow = true;
    sphere.volume.density = 0.1;
    g.build();
    return sphere;
}

// A glass-like triangle pair (the square [-1, 1]^2 at height).
void gatheringPane(GatheringScene& g, double height, double opacity, double index) {
    std::vector<std::unique_ptr<LightingTestShape>> pane;
    lightingTestSquare(pane, -1, -1, 1, 1, height);
    for (auto& p : pane) {
        p->sample.opacity = opacity;
        p->sample.refractiveIndex = index;
        // With white diffuse the light let through is 1 - opacity in all three channels.
        for (float& d : p->sample.diffuse) {
            d = 1.0f;
        }
        g.add(std::move(p));
    }
}

// A light that counts how often its illumination is asked.
class GatheringCountingLight : public QxAbstractRenderLight {
public:
    mutable std::atomic<int> asked{0};
    bool getIllumination(float color[3], double& intensity, const Qx3DPoint&, const Qx3DPoint&,
                         int) const override {
        ++asked;
        color[0] = color[1] = color[2] = 1.0f;
        // The answer is full white wherever it is asked, so any disagreement that makes a cell
        // split starts from the corner colours the test passes in.
        intensity = 1.0;
        return true;
    }
    bool getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                        const Qx3DPoint& point) const override {
        atInfinity = false;
        toLight = Qx3DPoint(0, 0, 5) - point;
        return true;
    }
    bool isShadowing() const override { return false; }
};

TEST(LightGathering, ALightWithoutColourAddsNoEntry) {
    GatheringScene g;
    g.addLight(kLightPoint, {0, 0, 5}, 1.0, 0x00000000u);
    // One step of green, 1/255, is enough to count as coloured; only the all-zero light is
    // dropped.
    g.addLight(kLightPoint, {0, 0, 5}, 1.0, 0x00000100u);
    g.build();
    QxLightList list;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list.colors[0][1], 1.0f / 255.0f);
    // The list is reused without clearing; still one entry means the gathering replaces its
    // contents rather than appending.
    g.scene.gatherDirectLights({0, 0, 0}, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST(LightGathering, OnlyTheFullGatheringHonoursTheShadowingSetting) {
    GatheringScene g;
    auto& blocker = g.add(std::make_unique<LightingTestTriangle>(
        Qx3DPoint(-1, -1, 2), Qx3DPoint(1, -1, 2), Qx3DPoint(0, 1, 2)));
    g.addLight(kLightPoint, {0, 0, 5});
    g.build();
    g.scene.shadowing = false;
    g.scene.photonGlobalIllumination = false;
    QxLightList list;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    // No call on the blocker shows that with shadowing off no shadow ray is tested against it,
    // instead of a result being ignored.
    EXPECT_EQ(blocker.lightRayCalls.load(), 0);
    ASSERT_EQ(list.size(), 1u);
    // vectors keeps the full distance to the light, 5 here, while directions holds unit length.
    EXPECT_EQ(list.vectors[0], Qx3DPoint(0, 0, 5));
    EXPECT_EQ(list.directions[0], Qx3DPoint(0, 0, 1));
    EXPECT_EQ(list.atInfinity[0], 0);

    // gatherDirectLights traces shadow rays although shadowing is still off, so the blocked light
    // yields no entry.
    g.scene.gatherDirectLights({0, 0, 0}, list);
    EXPECT_GT(blocker.lightRayCalls.load(), 0);
    EXPECT_EQ(list.size(), 0u);

    g.scene.shadowing = true;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    EXPECT_EQ(list.size(), 0u);
    // A light that casts no shadows shines through.
    g.figures[0]->getLight().shadowing = false;
    // The flag was changed on the figure's light after build(), so the gathering must see its
    // present value, not one copied at build time.
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST(LightGathering, TwoTrianglesMetAtTheirSharedEdgeAttenuateOnce) {
    GatheringScene g;
    gatheringPane(g, 2.0, 0.5, 1.0);
    g.build();
    g.scene.transShadow = true;
    double transmission[3];
    // Straight up through the pane's diagonal, which both triangles share.
    ASSERT_TRUE(g.shadowRay({0, 0, 0}, {0, 0, 4}, transmission));
    // Counting both triangles would give 0.5 x 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(transmission[0], 0.5);
    ASSERT_TRUE(g.shadowRay({0.5, 0.5, 0}, {0.5, 0.5, 4}, transmission));
    EXPECT_DOUBLE_EQ(transmission[1], 0.5);
}

// A crossing found between the two triangles of a shared edge must not make
// the second triangle's crossing count again: whatever the order in which the
// walk offers them, the edge attenuates once.
TEST(LightGathering, SharedEdgeAttenuatesOnceWhateverComesBetween) {
    // Which of the pane's two triangles comes first, the other pane last.
    for (const int first : {0, 1}) {
        SCOPED_TRACE(first);
        GatheringScene g;
        std::vector<std::unique_ptr<LightingTestShape>> pane;
        lightingTestSquare(pane, -1, -1, 1, 1, 2.0);
        pane.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(-1, -1, 2.1), Qx3DPoint(1, -1, 2.1), Qx3DPoint(0, 1, 2.1)));
        // Index 2 is the single triangle at 2.1. It is added between the square's two: 0, 2, 1 or
        // 1, 2, 0.
        const int order[3] = {first, 2, 1 - first};
        for (const int i : order) {
            pane[static_cast<std::size_t>(i)]->sample.opacity = 0.5;
            for (float& d : pane[static_cast<std::size_t>(i)]->sample.diffuse) {
                d = 1.0f;
            }
            g.add(std::move(pane[static_cast<std::size_t>(i)]));
        }
        g.build();
        g.scene.transShadow = true;
        double transmission[3];
        // Through the pane's diagonal (shared) and through one triangle only.
        for (const Qx3DPoint& at : {Qx3DPoint(0, 0, 0), Qx3DPoint(0.5, -0.5, 0)}) {
            ASSERT_TRUE(g.shadowRay(at, at + Qx3DPoint(0, 0, 4), transmission));
            // One factor 0.5 for the square and one for the triangle behind it; counting the
            // shared edge twice would give 0.125.
            EXPECT_DOUBLE_EQ(transmission[0], 0.25) << at.x;
        }
    }
}

TEST(LightGathering, WhichCrossingsMayLetLightThrough) {
    // through is the expected return value of the shadow ray. transmission is compared only when
    // it is true, so the 0.0 in blocked rows is a filler.
    struct Case {
        const char* name;
        double opacity;
        double index;
        bool cutOut;
        bool transShadow;
        bool causticsMode;
        bool through;
        double transmission;
    };
    // Glass needs transShadow and then passes 1 - 0.1 = 0.9, while a cut-out passes everything
    // without it. In caustics mode the index decides instead: 1.5 blocks even fully clear glass
    // with transShadow on, 1.0 passes without it. Opacity 0.999 leaves 0.001, which counts as
    // blocked.
    const Case cases[] = {
        {"glass, trans-shadow off", 0.1, 1.5, false, false, false, false, 0.0},
        {"glass, trans-shadow on", 0.1, 1.5, false, true, false, true, 0.9},
        {"cut-out, trans-shadow off", 1.0, 1.0, true, false, false, true, 1.0},
        {"clear glass of index 1.5, caustics", 0.0, 1.5, false, true, true, false, 0.0},
        {"clear film of index 1, caustics", 0.0, 1.0, false, false, true, true, 1.0},
        {"dense film, trans-shadow on", 0.999, 1.0, false, true, false, false, 0.0},
    };
    for (const Case& c : cases) {
        GatheringScene g;
        gatheringPane(g, 2.0, c.opacity, c.index);
        for (std::size_t i = 3; i < g.shapes.size(); ++i) {
            g.shapes[i]->cutOut = c.cutOut;
        }
        g.build();
        g.scene.transShadow = c.transShadow;
        g.scene.photonGlobalIllumination = c.causticsMode;
        g.scene.caustics = c.causticsMode;
        double transmission[3];
        // The ray at (0.2, 0.1) stays off the pane's diagonals and meets one triangle.
        EXPECT_EQ(g.shadowRay({0.2, 0.1, 0}, {0.2, 0.1, 4}, transmission), c.through) << c.name;
        if (c.through) {
            EXPECT_NEAR(transmission[2], c.transmission, 1e-12) << c.name;
        }
    }
}

TEST(LightGathering, ASphereAttenuatesAtBothCrossings) {
    GatheringScene g;
    // Centre 2 and radius 1 put the crossings at z = 1 and z = 3, each passing half: 0.5 x 0.5 =
    // 0.25. A ray ending at 2.5 meets the first alone.
    auto& sphere = g.add(std::make_unique<LightingTestSphere>(Qx3DPoint(0, 0, 2), 1.0));
    sphere.sample.opacity = 0.5;
    for (float& d : sphere.sample.diffuse) {
        d = 1.0f;
    }
    g.build();
    g.scene.transShadow = true;
    double transmission[3];
    ASSERT_TRUE(g.shadowRay({0, 0, 0}, {0, 0, 4}, transmission));
    EXPECT_DOUBLE_EQ(transmission[0], 0.25);
    // Ending inside the sphere, only the entry counts.
    ASSERT_TRUE(g.shadowRay({0, 0, 0}, {0, 0, 2.5}, transmission));
    EXPECT_DOUBLE_EQ(transmission[0], 0.5);
}

TEST(LightGathering, VolumeShadowAbsorbsOnlyInside) {
    GatheringScene g;
    auto& sphere =
        addShadowVolumeSphere(g, std::make_unique<LightingTestSphere>(Qx3DPoint(0, 0, 2), 1.0));
    g.scene.transShadow = true;
    double transmission[3];
    ASSERT_TRUE(g.shadowRay({0, 0, 0}, {0, 0, 6}, transmission));
    // The chord from z = 1 to z = 3 is 2 long and absorption is linear: 1 - 0.1 x 2 = 0.8, where
    // an exponential law would give about 0.819.
    EXPECT_NEAR(transmission[0], 0.8, 1e-9);
    EXPECT_GT(sphere.volumeShadowCalls.load(), 0);
    // Ending inside: the stretch from the entry to the light's end.
    ASSERT_TRUE(g.shadowRay({0, 0, 0}, {0, 0, 2}, transmission));
    EXPECT_NEAR(transmission[0], 0.9, 1e-9);
    // Dense enough to leave 0.001 or less: blocked.
    sphere.volume.density = 0.6;
    // 0.6 x 2 = 1.2 would absorb more than all the light, so the ray reports a block instead of a
    // negative transmission.
    EXPECT_FALSE(g.shadowRay({0, 0, 0}, {0, 0, 6}, transmission));
}

// A volume that records what its shadow entries are handed besides the
// stretch: the light's colour, the light's direction and whether the light is
// at infinity, as the caller of traceShadowRay gave them.
class RecordingVolumeSphere : public LightingTestSphere {
public:
    using LightingTestSphere::LightingTestSphere;
    // Each call appends one element to all three vectors, so index i stands for the same call in
    // each.
    void getVolumeShadow(double absorption[3], bool& stayInside, const QxRayPrimitive* crossed,
                         const Qx3DPoint& end, const Qx3DPoint& shadingNormal,
                         const Qx3DPoint& geometricNormal, const float lightColor[3],
                         const Qx3DPoint& start, const Qx3DPoint& direction,
                         bool atInfinity) const override {
        colours.push_back({lightColor[0], lightColor[1], lightColor[2]});
        directions.push_back(direction);
        infinite.push_back(atInfinity);
        LightingTestSphere::getVolumeShadow(absorption, stayInside, crossed, end, shadingNormal,
                                            geometricNormal, lightColor, start, direction,
                                            atInfinity);
    }
    mutable std::vector<std::array<float, 3>> colours;
    mutable std::vector<Qx3DPoint> directions;
    mutable std::vector<bool> infinite;
};

TEST(LightGathering, VolumeShadowsAreHandedTheLightAsTheShadowRayWasAsked) {
    struct Case {
        const char* name;
        bool atInfinity;
    };
    for (const Case& c : {Case{"point light", false}, Case{"light at infinity", true}}) {
        SCOPED_TRACE(c.name);
        GatheringScene g;
        auto& sphere = addShadowVolumeSphere(
            g, std::make_unique<RecordingVolumeSphere>(Qx3DPoint(0, 0, 2), 1.0));
        g.scene.transShadow = true;
        // If a shadow could end at any crossing, the volume might not be asked, and nothing would
        // be recorded.
        ASSERT_FALSE(g.scene.shadowsEndAtAnyCrossing());
        const auto& recording = static_cast<const RecordingVolumeSphere&>(sphere);
        // A direction of its own, not the segment's: the entries must get it.
        const Qx3DPoint direction = Qx3DPoint(0.1, 0.2, 1.0).normalized();
        // Three different values reveal swapped channels, and all are exact in binary, so they can
        // be compared with EXPECT_EQ.
        const float colour[3] = {0.25f, 0.5f, 0.75f};
        double transmission[3];
        ASSERT_TRUE(g.scene.traceShadowRay({0, 0, 6}, transmission, {0, 0, 0.001}, direction,
                                           colour, c.atInfinity));
        EXPECT_LT(transmission[0], 1.0);
        ASSERT_FALSE(recording.directions.empty());
        for (std::size_t i = 0; i < recording.directions.size(); ++i) {
            EXPECT_EQ(recording.colours[i][0], 0.25f);
            EXPECT_EQ(recording.colours[i][1], 0.5f);
            EXPECT_EQ(recording.colours[i][2], 0.75f);
            // Exact equality: the direction has to arrive untouched, not normalized again or
            // derived from the segment.
            EXPECT_EQ(recording.directions[i].x, direction.x);
            EXPECT_EQ(recording.directions[i].y, direction.y);
            EXPECT_EQ(recording.directions[i].z, direction.z);
            EXPECT_EQ(recording.infinite[i], c.atInfinity);
        }
    }
}

TEST(LightGathering, AnUnshadowedAreaLightGivesOneEntryPerCell) {
    GatheringScene g;
    QxLight& area = g.addLight(kLightArea, {0, 0, 4}, 2.0, 0x00804020u);
    area.direction = {0, 0, -1};
    area.size = 1.0;
    // Three points a side enclose 2 x 2 cells, hence the four entries.
    area.areaLightPrecision = 3;
    area.shadowing = false;
    g.build();
    QxLightList list;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    ASSERT_EQ(list.size(), 4u);
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            sum[k] += list.colors[i][k];
        }
        EXPECT_NEAR(list.directions[i].length(), 1.0, 1e-12);
        EXPECT_NEAR(list.vectors[i].z, 4.0, 1e-12);
    }
    // The cells share out the light's whole power: red sums to 2 x 32 / 255 = 0.251, and blue to
    // 1.004, which is not clamped to 1.
    EXPECT_NEAR(sum[0], 2.0 * 0x20 / 255.0, 1e-5);
    EXPECT_NEAR(sum[1], 2.0 * 0x40 / 255.0, 1e-5);
    EXPECT_NEAR(sum[2], 2.0 * 0x80 / 255.0, 1e-5);
}

TEST(LightGathering, AHalfBlockedAreaLightGivesASoftShadow) {
    GatheringScene g;
    // A wall over half the light.
    g.add(std::make_unique<LightingTestTriangle>(Qx3DPoint(0, -20, 3), Qx3DPoint(20, -20, 3),
                                                 Qx3DPoint(0, 20, 3)));
    QxLight& area = g.addLight(kLightArea, {0, 0, 4}, 1.0);
    area.direction = {0, 0, -1};
    area.size = 2.0;
    area.areaLightPrecision = 3;
    g.build();
    // Not the light's own precision set above: that one fixes the grid of cells, this one how
    // often a cell with disagreeing corners may be split further.
    g.scene.areaLightPrecision = 4;
    QxLightList list;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    double sum = 0.0;
    for (const QxLightColor& c : list.colors) {
        sum += c[0];
    }
    // Unblocked, the entries would sum to 1, and about half is hidden. The band is wide because
    // the middle column of light points lies right on the wall's edge at x = 0.
    EXPECT_GT(sum, 0.3);
    EXPECT_LT(sum, 0.7);
}

TEST(LightGathering, CellsAreSubdividedOnlyWhileTheirCornersDisagree) {
    GatheringScene g;
    g.build();
    GatheringCountingLight light;
    const Qx3DPoint corners[4] = {{-1, -1, 5}, {1, -1, 5}, {-1, 1, 5}, {1, 1, 5}};
    struct Case {
        double spread;
        int precision;
        int asked;
    };
    // Corners within 0.003, or a precision of 0: no new position is asked.
    // Precision 1 asks the five new positions of depth 1 and stops there.
    for (const Case& c : {Case{0.0029, 6, 0}, Case{0.5, 0, 0}, Case{0.5, 1, 5}}) {
        g.scene.areaLightPrecision = c.precision;
        light.asked = 0;
        const double colors[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1 - c.spread, 1, 1}};
        double out[3];
        g.scene.sampleAreaLightQuad(out, colors, corners, light, false, 9, {0, 0, 0}, 1, nullptr);
        EXPECT_EQ(light.asked.load(), c.asked) << c.spread << " " << c.precision;
        if (c.asked == 0) {
            // Without a split the result is the corners' mean: (3 + 1 - 0.5) / 4 = 0.875 for a
            // spread of 0.5.
            EXPECT_DOUBLE_EQ(out[0], 1.0 - c.spread / 4);
        }
    }
    // A precision from a document far beyond the sheet acts as 6.
    g.scene.areaLightPrecision = 1000000;
    light.asked = 0;
    // The black corners never agree with the white that the light answers, so the cells around
    // them would go on splitting without a limit.
    const double split[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    double out[3];
    g.scene.sampleAreaLightQuad(out, split, corners, light, false, 9, {0, 0, 0}, 1, nullptr);
    // Each split asks five positions and makes four cells; six depths allow 1 + 4 + 16 + 64 + 256
    // + 1024 = 1365 splits, or 6825 questions.
    EXPECT_LE(light.asked.load(), 5 * (1 + 4 + 16 + 64 + 256 + 1024));
    EXPECT_GT(light.asked.load(), 0);
}

TEST(LightGathering, ASegmentOnTheCutSideIsNeverBlocked) {
    GatheringScene g;
    g.add(std::make_unique<LightingTestTriangle>(Qx3DPoint(-1, -1, 3), Qx3DPoint(1, -1, 3),
                                                 Qx3DPoint(0, 1, 3)));
    g.build();
    double transmission[3];
    EXPECT_FALSE(g.shadowRay({0, 0, 2}, {0, 0, 5}, transmission));
    g.scene.sectionPlaneOn = true;
    const double cut[4] = {0.0, 0.0, 1.0, -1.0}; // z > 1 is cut away
    std::copy(cut, cut + 4, g.scene.sectionPlane);
    EXPECT_TRUE(g.shadowRay({0, 0, 2}, {0, 0, 5}, transmission));
    EXPECT_DOUBLE_EQ(transmission[0], 1.0);
    // From below the plane the blocker beyond it is cut away too.
    EXPECT_TRUE(g.shadowRay({0, 0, 0.5}, {0, 0, 5}, transmission));
}

TEST(LightGathering, AParallelLightsShadowRayCrossesTheWholeScene) {
    GatheringScene g;
    g.add(std::make_unique<LightingTestTriangle>(Qx3DPoint(-1, -1, 3), Qx3DPoint(1, -1, 3),
                                                 Qx3DPoint(0, 1, 3)));
    QxLight& sun = g.addLight(kLightParallel, {0, 0, 0});
    // A length of 0.001 must not shorten the shadow ray: the blocker 3 above the floor still has
    // to be found.
    sun.direction = {0, 0, -0.001};
    g.build();
    QxLightList list;
    g.scene.computeLightsAtPoint({0, 0, 0}, list);
    EXPECT_EQ(list.size(), 0u);
    g.scene.computeLightsAtPoint({3, 3, 0}, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.atInfinity[0], 1);
    // vectors holds the reversed direction at its own length, without normalizing.
    EXPECT_EQ(list.vectors[0], Qx3DPoint(0, 0, 0.001));
}

} // namespace
