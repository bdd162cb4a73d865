// Shading at a hit: direct lights with the plain ambient, final gathering,
// the photon estimate, the irradiance cache and emission.

#include "render/engine/QxPhotonMap.h"
#include "render/primitives/QxRenderLight.h"
#include "tests/render/lighting_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <memory_resource>
#include <vector>

namespace {

// A floor at z = 0 seen from above; shading happens at the origin.
struct ShadeHitScene {
    // Figures own what the lights point at, and the scene points at the lights and at the
    // background member, so the struct must stay in place once built. Members are destroyed in
    // reverse order, which takes the scene down before the lights and figures.
    std::vector<std::unique_ptr<LightingTestShape>> shapes;
    std::vector<std::unique_ptr<QxLightFigure>> figures;
    std::vector<std::unique_ptr<QxRenderLight>> lights;
    QxRenderScene scene;
    LightingTestBackground background;

    ShadeHitScene() {
        lightingTestSquare(shapes, -5, -5, 5, 5, 0.0);
        // A far triangle spanning z -10 to 10, where the floor alone is flat. The gather rays shot
        // from the origin in the tests below still all escape.
        shapes.push_back(std::make_unique<LightingTestTriangle>(
            Qx3DPoint(100, 100, -10), Qx3DPoint(101, 100, 10), Qx3DPoint(100, 101, 0)));
        // Runs after the last shape is added, so every shape gets these values. Half diffuse and
        // half ambient make the expected colours easy to work out by hand.
        for (auto& s : shapes) {
            s->sample.diffuse[0] = s->sample.diffuse[1] = s->sample.diffuse[2] = 0.5f;
            s->sample.ambient[0] = s->sample.ambient[1] = s->sample.ambient[2] = 0.5f;
        }
        // Gives the 4 x 4 = 16 background calls that the gathering test counts.
        scene.gatheringDivisions = 4;
        scene.ambientColor[0] = scene.ambientColor[1] = scene.ambientColor[2] = 0.2f;
        scene.background = &background;
        scene.celestialLightType = 1;
    }
    void addPointLight(const Qx3DPoint& position) {
        figures.push_back(lightingTestFigure(kLightPoint, position));
    }
    // Call once, after every addPointLight: only figures present now become lights, and a second
    // call would add them all again. Scene settings such as the cache size are also made before
    // it.
    void build() {
        lightingTestBuild(scene, shapes);
        for (auto& f : figures) {
            lights.push_back(std::make_unique<QxRenderLight>(f.get()));
            scene.lights.push_back(lights.back().get());
        }
    }
    LightingTestShape& floor() { return *shapes[0]; }
    // Shades the origin from an eye at z = 5 looking straight down. The colour starts at 9 so that
    // a channel left unwritten shows up. What the floor was handed is read back from its shaded
    // fields.
    std::vector<double> shade(double weight, const QxSurfaceSample* sample = nullptr) {
        double color[3] = {9.0, 9.0, 9.0};
        scene.shadeHit(color, floor(), {0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, -1},
                       sample != nullptr ? *sample : floor().sample, nullptr, weight);
        return {color[0], color[1], color[2]};
    }
};

QxIrradianceRecord shadeHitRecord(const Qx3DPoint& p, const Qx3DPoint& n, float value) {
    QxIrradianceRecord r;
    r.radius = 1.0f;
    r.position[0] = static_cast<float>(p.x);
    r.position[1] = static_cast<float>(p.y);
    r.position[2] = static_cast<float>(p.z);
    r.normal[0] = static_cast<float>(n.x);
    r.normal[1] = static_cast<float>(n.y);
    r.normal[2] = static_cast<float>(n.z);
    r.irradiance[0] = value;
    r.irradiance[1] = value / 2;
    r.irradiance[2] = value / 4;
    return r;
}

TEST(ShadeHit, WithoutGlobalIlluminationDirectLightsAndThePlainAmbient) {
    ShadeHitScene s;
    s.addPointLight({0, 0, 5});
    s.build();
    const std::vector<double> c = s.shade(1.0);
    ASSERT_EQ(s.floor().shadedVectors.size(), 1u);
    // The vector to the light is handed over at full length, not normalized.
    EXPECT_EQ(s.floor().shadedVectors[0], Qx3DPoint(0, 0, 5));
    EXPECT_FLOAT_EQ(s.floor().shadedAmbient[0], 0.2f);
    // Diffuse 0.5 from the light plus ambient 0.5 * 0.2 gives 0.6.
    EXPECT_NEAR(c[0], 0.5 + 0.5 * 0.2, 1e-7);
    EXPECT_EQ(s.background.calls.load(), 0);
}

TEST(ShadeHit, FinalGatheringOnlyAboveItsWeightLimit) {
    ShadeHitScene s;
    s.scene.oneLevelDistribution = true;
    s.build();
    // At this low weight nothing is gathered, so the count below starts from zero and its 16 calls
    // belong to the second shading alone.
    s.shade(0.2);
    EXPECT_EQ(s.background.calls.load(), 0);
    EXPECT_FLOAT_EQ(s.floor().shadedAmbient[2], 0.2f);

    // Every gather ray escapes to the sky: the sky's colour, at power 1.
    s.shade(0.5);
    EXPECT_EQ(s.background.calls.load(), 16);
    EXPECT_NEAR(s.floor().shadedAmbient[0], 0.25, 1e-6);
    EXPECT_NEAR(s.floor().shadedAmbient[2], 0.75, 1e-6);
    s.scene.addAmbientLight = true;
    s.shade(0.5);
    // The plain ambient comes on top of the gathered light: 0.25 + 0.2 = 0.45.
    EXPECT_NEAR(s.floor().shadedAmbient[0], 0.45, 1e-6);

    // Without celestial light escaping rays add nothing.
    s.scene.addAmbientLight = false;
    s.scene.celestialLight = false;
    s.shade(0.5);
    EXPECT_EQ(s.floor().shadedAmbient[1], 0.0f);
}

TEST(ShadeHit, AnEmissiveSurfaceShinesWithoutLight) {
    ShadeHitScene s;
    s.build();
    QxSurfaceSample sample;
    sample.setEmissionColor(1.0f, 0.5f, 0.0f);
    sample.setEmissionPower(2.0);
    // The power scales the colour: 1.0 * 2, 0.5 * 2 and 0 * 2. The exact results also need the
    // fresh sample to take nothing from the scene's 0.2 ambient.
    const std::vector<double> c = s.shade(1.0, &sample);
    EXPECT_DOUBLE_EQ(c[0], 2.0);
    EXPECT_DOUBLE_EQ(c[1], 1.0);
    EXPECT_DOUBLE_EQ(c[2], 0.0);
}

TEST(ShadeHit, ACacheRecordAtThePointIsTakenUnchanged) {
    ShadeHitScene s;
    s.scene.photonGlobalIllumination = true;
    s.scene.irradianceCacheSize = 100;
    s.build();
    ASSERT_TRUE(s.scene.irradianceCache.isOn());
    const Qx3DPoint up(0, 0, 1);
    s.scene.irradianceCache.add(shadeHitRecord({0.2, 0, 0}, up, 0.9f), 0.5);
    // The matching record is added second and differs from its neighbours, so neither taking the
    // first record nor averaging would give 0.4.
    s.scene.irradianceCache.add(shadeHitRecord({0, 0, 0}, up, 0.4f), 0.5);
    for (int i = 0; i < 3; ++i) {
        s.scene.irradianceCache.add(shadeHitRecord({0, 0.1 * (i + 1), 0}, up, 0.8f), 0.5);
    }
    s.shade(0.5);
    EXPECT_FLOAT_EQ(s.floor().shadedAmbient[0], 0.4f);
    EXPECT_FLOAT_EQ(s.floor().shadedAmbient[1], 0.2f);
    // Still the five records added above: the hit neither gathers nor stores a new one.
    EXPECT_EQ(s.scene.irradianceCache.size(), 5);
    EXPECT_EQ(s.background.calls.load(), 0);
}

TEST(ShadeHit, TooFewUsableRecordsGatherAndCacheANewOne) {
    ShadeHitScene s;
    s.scene.photonGlobalIllumination = true;
    s.scene.irradianceCacheSize = 100;
    s.build();
    // Five records, two of which face away.
    for (int i = 0; i < 5; ++i) {
        // The first two normals point down, leaving three usable records, at x = 0.15, 0.2 and
        // 0.25.
        const Qx3DPoint n(0, 0, i < 2 ? -1 : 1);
        s.scene.irradianceCache.add(shadeHitRecord({0.05 * (i + 1), 0, 0}, n, 0.8f), 0.5);
    }
    s.shade(0.5);
    // Must hold before going on, because the new record is read below at index 5.
    ASSERT_EQ(s.scene.irradianceCache.size(), 6);
    // Every gather ray escaped: the radius is the scene's half diagonal and
    // the ambient the sky's colour.
    const QxIrradianceRecord& r = s.scene.irradianceCache.getRecord(5);
    EXPECT_FLOAT_EQ(r.radius, static_cast<float>(s.scene.sceneHalfDiagonal));
    EXPECT_NEAR(s.floor().shadedAmbient[1], 0.5, 1e-6);
    EXPECT_NEAR(r.irradiance[1], 0.5, 1e-6);
    // Its box is +- R / acceptance weight around the point.
    const double half = r.radius / s.scene.irradianceAcceptanceWeight;
    std::vector<int> found;
    s.scene.irradianceCache.find({0.99 * half, 0, 0}, found);
    EXPECT_NE(std::find(found.begin(), found.end(), 5), found.end());
    // The list still holds 5 from the search before, so the check below also relies on find
    // replacing its contents.
    s.scene.irradianceCache.find({1.01 * half, 0, 0}, found);
    EXPECT_EQ(std::find(found.begin(), found.end(), 5), found.end());
}

TEST(ShadeHit, LightRaysUseThePhotonEstimateAlongTheNormal) {
    ShadeHitScene s;
    s.addPointLight({0, 0, 5});
    s.scene.photonGlobalIllumination = true;
    s.build();
    s.scene.globalPhotonMap = std::make_unique<QxPhotonMap>(64);
    // Declared before the list that allocates from it, so that it outlives the list.
    std::pmr::unsynchronized_pool_resource pool;
    QxPhotonList photons(&pool);
    // Forty photons in rows of seven, travelling straight down. They lie within x 0 to 0.12 and y
    // 0 to 0.1, well inside the maximum radius of 1.
    for (int i = 0; i < 40; ++i) {
        QxPhoton p;
        p.position[0] = static_cast<float>(0.02 * (i % 7));
        p.position[1] = static_cast<float>(0.02 * (i / 7));
        p.power[0] = p.power[1] = p.power[2] = 1.0f;
        p.direction[2] = -1.0f;
        photons.push_back(p);
    }
    s.scene.globalPhotonMap->addPhotons(photons);
    s.scene.globalPhotonMap->setMaximumRadius(1.0f);
    // Balancing comes after the last photon is added and before the first estimate, since the
    // lookup works on the balanced tree.
    s.scene.globalPhotonMap->balance();
    float expected[3];
    s.scene.globalPhotonMap->estimateIrradiance(s.scene.photonsPerEstimate, {0, 0, 0}, {0, 0, 1},
                                                expected);
    // Without this, two estimates of zero would compare equal and prove nothing.
    ASSERT_GT(expected[0], 0.0f);
    s.shade(0.05);
    ASSERT_EQ(s.floor().shadedVectors.size(), 1u);
    // The one vector is the normal, not (0, 0, 5): the estimate stands in for the point light,
    // which is not shaded as well.
    EXPECT_EQ(s.floor().shadedVectors[0], Qx3DPoint(0, 0, 1));
    EXPECT_FLOAT_EQ(s.floor().shadedColors[0][0], expected[0]);
    // The ambient is zero here, so indirect light is not counted a second time on top of the
    // estimate.
    EXPECT_EQ(s.floor().shadedAmbient[0], 0.0f);
}

} // namespace
