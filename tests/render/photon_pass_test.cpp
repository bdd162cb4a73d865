// The photon passes: light shares, the two tracers' deposits, the gathering
// ray's misses, the pre-pass driver with its stop and memory failures, the
// 64-bit photon counts and the irradiance cache.

#include "render/engine/QxPhotonPrePass.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderState.h"
#include "render/primitives/QxAbstractRenderLight.h"
#include "render_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// A light that sends every photon from one point along one direction.
class PhotonPassTestLight : public QxAbstractRenderLight {
public:
    // The direction is normalised here, so a test may pass a slanted vector such as {0.3, 0.1, -1}
    // without scaling it first.
    PhotonPassTestLight(const Qx3DPoint& from, const Qx3DPoint& direction, double weight)
        : from_(from), direction_(direction.normalized()), weight_(weight) {}
    bool getIllumination(float[3], double&, const Qx3DPoint&, const Qx3DPoint&,
                         int) const override {
        return false;
    }
    bool getDirectionTo(bool& atInfinity, Qx3DPoint& toLight,
                        const Qx3DPoint& point) const override {
        atInfinity = false;
        toLight = from_ - point;
        return true;
    }
    // Ignores the box and only counts the call, so a test can check that one setup prepares each
    // light once.
    void preparePhotonEmission(const double (&)[6]) override { ++prepared; }
    // Decides the light's share of the photons relative to the other lights; zero earns no photon
    // at all.
    double getPhotonWeight() const override { return weight_; }
    // Emits power one per channel. The division by the number of photons is left to the scene's
    // scale for this light, so a deposit from one of four photons carries 0.25.
    void emitPhoton(Qx3DPoint& position, Qx3DPoint& direction, float power[3]) const override {
        position = from_;
        direction = direction_;
        power[0] = power[1] = power[2] = 1.0f;
    }
    double getPhotonDistanceFactor(const Qx3DPoint&, const Qx3DPoint&) const override {
        return 1.0;
    }

    int prepared = 0;

private:
    Qx3DPoint from_;
    Qx3DPoint direction_;
    double weight_;
};

// A flat surface with a surface sample of the test's choosing.
class PhotonPassTestSurface : public FixtureTriangle {
public:
    // The triangle is level at height z and covers every point with x and y above -100 and x + y
    // below 200, so photons sent down near the origin land well inside it.
    PhotonPassTestSurface(double z, const QxSurfaceSample& look)
        : FixtureTriangle({-100, -100, z}, {300, -100, z}, {-100, 300, z}, look) {}
};

QxSurfaceSample photonPassTestDiffuse() {
    QxSurfaceSample s;
    s.diffuse[0] = s.diffuse[1] = s.diffuse[2] = 1.0f;
    return s;
}

// Black: every photon that lands is absorbed there.
QxSurfaceSample photonPassTestAbsorbing() {
    return QxSurfaceSample();
}

// With opacity zero the diffuse colour catches no photon: it travels on through the surface and
// from then on counts as a caustic photon.
QxSurfaceSample photonPassTestGlass() {
    QxSurfaceSample s;
    s.diffuse[0] = s.diffuse[1] = s.diffuse[2] = 1.0f;
    s.opacity = 0.0;
    s.refractiveIndex = 1.5;
    s.castsShadow = 0;
    return s;
}

// The render window's state as the workers see it; stops on request or
// at a chosen pause-gate pass.
class PhotonPassTestState : public QxRenderState {
public:
    bool isStopRequested() const override {
        std::lock_guard<std::mutex> hold(mutex_);
        return stop_;
    }
    void requestStop() override {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
        ++stopRequests;
    }
    // Counts first and compares afterwards, so a value of 2 stops at the second pass. The stop
    // flag is set directly instead of through requestStop(), which keeps stopRequests a count of
    // the stops asked for by the code under test.
    void passPauseGate() override {
        std::lock_guard<std::mutex> hold(mutex_);
        ++gatePasses;
        if (gatePasses == stopAtGatePass) {
            stop_ = true;
        }
    }
    // Keeps the changes in order, so a test can tell one clean on-and-off pair from a missing or
    // repeated switch.
    void setPrePass(bool running) override {
        std::lock_guard<std::mutex> hold(mutex_);
        prePassChanges.push_back(running);
    }
    void setProgressText(const std::u16string& value) override {
        std::lock_guard<std::mutex> hold(mutex_);
        text = value;
    }

    // The default of -1 never matches, because gatePasses is at least 1 when the two are compared.
    int stopAtGatePass = -1;
    // The tests read this and the fields below without the lock, and do so only once
    // runPhotonPrePass() has returned.
    int gatePasses = 0;
    int stopRequests = 0;
    std::vector<bool> prePassChanges;
    std::u16string text;

private:
    // Mutable because isStopRequested() is const but must still lock against the workers that
    // write the flag.
    mutable std::mutex mutex_;
    bool stop_ = false;
};

// A memory resource that always fails.
class PhotonPassTestNoMemory : public std::pmr::memory_resource {
    void* do_allocate(std::size_t, std::size_t) override { throw std::bad_alloc(); }
    // Nothing to release, since do_allocate() never hands out a block.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// Surfaces, lights and the built scene with photon global illumination on.
struct PhotonPassTestWorld {
    // Surfaces and lights are declared before the scene, so they are destroyed after it and the
    // raw pointers given to the scene stay valid for its whole life. Keep this order.
    std::vector<std::unique_ptr<PhotonPassTestSurface>> surfaces;
    std::vector<std::unique_ptr<PhotonPassTestLight>> ownedLights;
    QxRenderScene scene;

    // A multiplier of 1 means no extra caustic photons, as the caustic pass emits N (E - 1) of
    // them. Tests that want that pass raise the multiplier.
    PhotonPassTestWorld() {
        scene.photonGlobalIllumination = true;
        scene.causticMultiplier = 1;
    }
    void addSurface(double z, const QxSurfaceSample& look) {
        surfaces.push_back(std::make_unique<PhotonPassTestSurface>(z, look));
    }
    // The returned reference survives later calls: the vector may move its unique_ptrs as it
    // grows, but not the lights they own.
    PhotonPassTestLight& addLight(const Qx3DPoint& from, const Qx3DPoint& direction,
                                  double weight = 1.0) {
        ownedLights.push_back(std::make_unique<PhotonPassTestLight>(from, direction, weight));
        scene.lights.push_back(ownedLights.back().get());
        return *ownedLights.back();
    }
    // Call this after the last addSurface(), because the primitive list is taken from the surfaces
    // present now. Settings that shape the build, such as the irradiance cache size, must also be
    // in place. The bounds come first, since the cache's octree is laid out around the scene box.
    void build() {
        std::vector<QxRayPrimitive*> list;
        for (const auto& s : surfaces) {
            list.push_back(s.get());
        }
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
    }
    // Returns -1 when there is no map, which keeps a missing map apart from one that exists but
    // holds no photon.
    std::int64_t globalCount() const {
        return scene.globalPhotonMap ? scene.globalPhotonMap->getCount() : -1;
    }
    std::int64_t causticCount() const {
        return scene.causticPhotonMap ? scene.causticPhotonMap->getCount() : -1;
    }
};

} // namespace

TEST(QxPhotonPass, TwoEqualLightsShareOneHundredAndOnePhotonsFiftyOneToFifty) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    PhotonPassTestLight& a = world.addLight({0, 0, 5}, {0, 0, -1});
    PhotonPassTestLight& b = world.addLight({1, 0, 5}, {0, 0, -1});
    world.scene.photonCount = 101;
    world.build();
    EXPECT_EQ(world.scene.setupPhotonPass(), 101);
    EXPECT_EQ(a.prepared, 1);
    EXPECT_EQ(b.prepared, 1);
    // Each boundary is the running end of a light's range: 101 / 2 = 50.5 becomes 51, so the first
    // light owns photons 0 to 50 and the second 51 to 100.
    EXPECT_EQ(world.scene.photonBoundaries, (std::vector<std::int64_t>{51, 101}));
    // The scale is one over the light's own share, not over the total, so both lights send out the
    // same total power although one has a photon more.
    EXPECT_FLOAT_EQ(world.scene.photonScales[0], 1.0f / 51);
    EXPECT_FLOAT_EQ(world.scene.photonScales[1], 1.0f / 50);
    EXPECT_DOUBLE_EQ(world.scene.photonSearchRadius, 0.05 * world.scene.sceneHalfDiagonal);
    QxPhotonList global;
    QxPhotonList caustic;
    // Photon indices start at zero: 100 is the last of 101, and 101 lies past the last boundary,
    // so nothing is emitted.
    EXPECT_TRUE(world.scene.emitGlobalPhoton(100, global, caustic));
    EXPECT_FALSE(world.scene.emitGlobalPhoton(101, global, caustic));
}

TEST(QxPhotonPass, LightWithoutAShareGetsScaleZeroAndNoPhoton) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0, 0, 5}, {0, 0, -1}, 1.0);
    world.addLight({1, 0, 5}, {0, 0, -1}, 0.0);
    world.addLight({2, 0, 5}, {0, 0, -1}, 1.0);
    world.scene.photonCount = 10;
    world.build();
    ASSERT_EQ(world.scene.setupPhotonPass(), 10);
    // The middle light ends where it begins, at 5, so its range is empty and photon 5 already
    // belongs to the third light.
    EXPECT_EQ(world.scene.photonBoundaries, (std::vector<std::int64_t>{5, 5, 10}));
    // An empty share must give zero here, as one over the share would divide by zero.
    EXPECT_EQ(world.scene.photonScales[1], 0.0f);
}

TEST(QxPhotonPass, CausticPassOfElevenTimesTenAndEarlierCausticPhotonsDividedByEleven) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0, 0, 5}, {0, 0, -1});
    world.addLight({1, 0, 5}, {0, 0, -1});
    world.scene.photonCount = 400000;
    world.scene.causticMultiplier = 11;
    world.scene.caustics = true;
    world.build();
    // This has to run before setupCausticPass(), which derives its own boundaries and scales from
    // the ones set here.
    ASSERT_EQ(world.scene.setupPhotonPass(), 400000);
    world.scene.createCausticMap();
    QxPhotonList earlier;
    QxPhoton p;
    // A power of 11 equals the multiplier, so the division in the caustic setup must leave exactly
    // 1.
    p.power[0] = p.power[1] = p.power[2] = 11.0f;
    earlier.push_back(p);
    world.scene.causticPhotonMap->addPhotons(earlier);
    // Ten more caustic photons follow for each photon of the first pass: 400000 * (11 - 1) =
    // 4000000, and each light's boundary grows from 200000 to 2000000 in the same way.
    EXPECT_EQ(world.scene.setupCausticPass(), 4000000);
    EXPECT_EQ(world.scene.causticBoundaries, (std::vector<std::int64_t>{2000000, 4000000}));
    // Both passes fill the same caustic map. A light sends 200000 photons in the first and 2000000
    // in the second, 2200000 together, which is 200000 * 11; hence the extra division by 11, for
    // the photons already stored as well.
    EXPECT_FLOAT_EQ(world.scene.causticScales[0], 1.0f / 200000 / 11);
    // Photons in a map are numbered from 1.
    EXPECT_FLOAT_EQ(world.scene.causticPhotonMap->getPhoton(1).power[0], 1.0f);
}

TEST(QxPhotonPass, HundredMillionPhotonsAtMultiplierHundredAndOneCountInSixtyFourBits) {
    // The scene has no lights and is never built. The caustic setup needs only the count, the
    // multiplier and the boundaries and scales of the first pass, filled in by hand here.
    QxRenderScene scene;
    scene.photonCount = 100000000;
    scene.causticMultiplier = 101;
    scene.photonBoundaries = {50000000, 100000000};
    scene.photonScales = {2e-8f, 2e-8f};
    // 100000000 * 100 is far above 4294967295, the largest 32-bit value, so any narrower step in
    // the calculation would show up here.
    EXPECT_EQ(scene.setupCausticPass(), 10000000000LL);
    EXPECT_EQ(scene.causticBoundaries, (std::vector<std::int64_t>{5000000000LL, 10000000000LL}));
    std::int64_t first = 0;
    std::int64_t end = 0;
    // The range runs from first up to but not including end. Worker 1 of 3 gets 10000000000 / 3
    // and twice that, both rounded down, so neighbouring ranges meet without gap or overlap.
    photonWorkerRange(10000000000LL, 3, 1, first, end);
    EXPECT_EQ(first, 3333333333LL);
    EXPECT_EQ(end, 6666666666LL);
    // The last worker ends exactly at the total, so the photon lost to rounding in the shares
    // before it is still emitted.
    photonWorkerRange(10000000000LL, 3, 2, first, end);
    EXPECT_EQ(end, 10000000000LL);
    photonWorkerRange(7, 0, 0, first, end); // fewer than one worker counts as one
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 7);
}

TEST(QxPhotonPass, PhotonsLandInTheMapTheirPathChooses) {
    struct Case {
        const char* what;
        bool slab;
        bool caustics;
        std::int64_t global;  // -1: no map
        std::int64_t caustic; // -1: no map
    };
    const Case cases[] = {
        {"through glass, caustics on", true, true, 0, 1},
        {"through glass, caustics off", true, false, 0, -1},
        {"straight onto the floor, caustics off", false, false, 1, -1},
        // The empty caustic map is deleted by the balancing.
        {"straight onto the floor, caustics on", false, true, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhotonPassTestWorld world;
        // The floor absorbs the photon, so there is one deposit at most and the result does not
        // hang on the random seed.
        world.addSurface(0, photonPassTestAbsorbing());
        // Two surfaces make a slab: the photon enters at height 2 and leaves at height 1 before it
        // meets the floor.
        if (c.slab) {
            world.addSurface(1, photonPassTestGlass());
            world.addSurface(2, photonPassTestGlass());
        }
        world.addLight({0.5, 0.5, 5}, {0, 0, -1});
        world.scene.photonCount = 1;
        world.scene.caustics = c.caustics;
        world.build();
        PhotonPassTestState state;
        runPhotonPrePass(world.scene, state, 1, 7);
        // With caustics off, a photon that came through the glass is dropped: it does not fall
        // back into the global map, whose count stays at 0.
        EXPECT_EQ(world.globalCount(), c.global);
        EXPECT_EQ(world.causticCount(), c.caustic);
        EXPECT_EQ(state.stopRequests, 0);
        EXPECT_EQ(state.text, u"前処理計算中...");
        EXPECT_EQ(state.prePassChanges, (std::vector<bool>{true, false}));
        EXPECT_EQ(state.prePassTotal.load(), 1);
        EXPECT_EQ(state.prePassDone.load(), 1);
    }
}

TEST(QxPhotonPass, DepositedPhotonRecordsTheLandingPointPowerAndIncomingDirection) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0.5, 0.25, 5}, {0, 0, -1});
    world.scene.photonCount = 4;
    world.build();
    ASSERT_EQ(world.scene.setupPhotonPass(), 4);
    QxPhotonList global;
    QxPhotonList caustic;
    seedRenderRandom(3);
    // The white floor may send the photon up again, but nothing lies above to catch it, so one
    // deposit is all there can be.
    ASSERT_TRUE(world.scene.emitGlobalPhoton(0, global, caustic));
    ASSERT_EQ(global.size(), 1u);
    EXPECT_TRUE(caustic.empty());
    const QxPhoton& p = global.front();
    EXPECT_FLOAT_EQ(p.position[0], 0.5f);
    EXPECT_FLOAT_EQ(p.position[1], 0.25f);
    EXPECT_NEAR(p.position[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.power[0], 0.25f); // one of four photons
    // The stored direction is the way the photon was travelling, downwards, and not the way back
    // to the light.
    EXPECT_EQ(p.direction[2], -1.0f);
}

TEST(QxPhotonPass, CausticPassDepositsOnlyAfterASpecularEvent) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0.5, 0.5, 5}, {0, 0, -1});
    world.scene.photonCount = 1;
    world.build();
    QxPhotonList caustic;
    // The path is built by hand to reach the caustic tracer directly, without a light or an
    // emission step.
    QxPhotonPath straight;
    straight.origin = {0.5, 0.5, 5};
    straight.direction = {0, 0, -1};
    straight.power[0] = straight.power[1] = straight.power[2] = 1.0;
    world.scene.traceCausticPhoton(straight, caustic);
    EXPECT_TRUE(caustic.empty());
    QxPhotonPath specular = straight;
    // Setting the flag has the same effect as an earlier specular event, so the same flight to the
    // same floor now leaves a photon.
    specular.causticPath = true;
    world.scene.traceCausticPhoton(specular, caustic);
    EXPECT_EQ(caustic.size(), 1u);
    // With no bounces allowed, even a caustic path ends before its first deposit, so the list
    // stays at the one photon from before.
    world.scene.maximumPhotonBounces = 0;
    QxPhotonPath none = specular;
    world.scene.traceCausticPhoton(none, caustic);
    EXPECT_EQ(caustic.size(), 1u);
}

TEST(QxPhotonPass, GatherRayLeavingTheSceneTakesTheAmbientOrTheSkyColour) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        PhotonPassTestWorld world;
        world.addSurface(0, photonPassTestDiffuse());
        world.scene.ambientColor[0] = 0.25f;
        world.scene.backgroundColor[0] = 0.75f;
        world.scene.celestialLightType = type;
        world.build();
        // Starts from 9 so that a channel the miss leaves unwritten would be noticed; green must
        // come back as 0.
        double rgb[3] = {9, 9, 9};
        Qx3DPoint hit;
        EXPECT_FALSE(world.scene.gatherPhotonRay({0.5, 0.5, 1}, {0, 0, 1}, 0, 1.0, rgb, hit));
        EXPECT_EQ(rgb[0], type == 0 ? 0.25 : 0.75);
        EXPECT_EQ(rgb[1], 0.0);
    }
}

TEST(QxPhotonPass, GatherRayHittingTheFloorTakesItsPhotonEstimate) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0.5, 0.5, 5}, {0, 0, -1});
    // Twenty photons at 1/20 each land on one spot, so their power adds up to 1 in the estimate
    // below.
    world.scene.photonCount = 20;
    world.build();
    PhotonPassTestState state;
    runPhotonPrePass(world.scene, state, 2, 1);
    ASSERT_EQ(world.globalCount(), 20);
    ASSERT_TRUE(world.scene.globalPhotonMap->isBalanced());
    double rgb[3];
    Qx3DPoint hit;
    // Beside the twenty photons of power 1/20 that landed at (0.5, 0.5).
    ASSERT_TRUE(world.scene.gatherPhotonRay({0.625, 0.5, 3}, {0, 0, -1}, 0, 1.0, rgb, hit));
    EXPECT_NEAR(hit.z, 0.0, 1e-9);
    // The photons all lie 0.125 from the hit, so the estimate spreads power 1 over a disc of that
    // radius: 1 / (pi * 0.015625), about 20.37.
    const float d = 0.625f - 0.5f;
    EXPECT_NEAR(rgb[0], 1.0 / 3.141592653589793 / (d * d), 1e-3);
    EXPECT_EQ(rgb[0], rgb[2]);
}

TEST(QxPhotonPass, LightsWithoutPowerGiveNoPhotonsAndPhotonLightingOnlyWithCelestialLight) {
    for (const bool celestial : {false, true}) {
        SCOPED_TRACE(celestial);
        PhotonPassTestWorld world;
        world.addSurface(0, photonPassTestDiffuse());
        world.addLight({0.5, 0.5, 5}, {0, 0, -1}, 0.0);
        world.scene.celestialLight = celestial;
        world.build();
        PhotonPassTestState state;
        runPhotonPrePass(world.scene, state, 2, 1);
        // The map is made but empty: 0, not -1.
        EXPECT_EQ(world.globalCount(), 0);
        // Without photons the driver switches photon lighting off, unless celestial light is on,
        // which gather rays can still pick up when they leave the scene.
        EXPECT_EQ(world.scene.photonGlobalIllumination, celestial);
        EXPECT_EQ(state.prePassTotal.load(), 0);
    }
}

TEST(QxPhotonPass, StopDuringThePrePassLeavesTheMapsUnbalanced) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0.5, 0.5, 5}, {0, 0, -1});
    // Large enough that photons are left after the stop at 10000, so the run cannot end on its own
    // first.
    world.scene.photonCount = 20001;
    world.build();
    PhotonPassTestState state;
    // The first pass through the gate is at photon 0.
    state.stopAtGatePass = 2; // at photon 10000
    runPhotonPrePass(world.scene, state, 1, 1);
    // Photon 10000 is still emitted after the gate; the next one is not.
    EXPECT_EQ(world.globalCount(), 10001);
    EXPECT_FALSE(world.scene.globalPhotonMap->isBalanced());
    EXPECT_EQ(state.prePassDone.load(), 10001);
    // The pre-pass flag is switched off again even when the run is stopped.
    EXPECT_EQ(state.prePassChanges, (std::vector<bool>{true, false}));
}

TEST(QxPhotonPass, WorkerWhoseMemoryRunsOutStopsThePrePass) {
    PhotonPassTestWorld world;
    world.addSurface(0, photonPassTestDiffuse());
    world.addLight({0.5, 0.5, 5}, {0, 0, -1});
    world.scene.photonCount = 1000;
    world.build();
    PhotonPassTestState state;
    PhotonPassTestNoMemory noMemory;
    // The failing resource serves the workers' photon storage, so the first deposit throws. The
    // exception has to be turned into a stop request, as one that escapes a std::thread ends the
    // program.
    runPhotonPrePass(world.scene, state, 2, 1, &noMemory);
    EXPECT_TRUE(state.isStopRequested());
    // At least one, not exactly one: both workers may run out of memory before either sees the
    // other's stop.
    EXPECT_GE(state.stopRequests, 1);
    EXPECT_EQ(world.globalCount(), 0);
    EXPECT_FALSE(world.scene.globalPhotonMap->isBalanced());
    EXPECT_EQ(state.prePassChanges, (std::vector<bool>{true, false}));
}

TEST(QxPhotonPass, OneLevelDistributionRunsOnlyTheCausticPassAndOnlyWithCaustics) {
    for (const bool caustics : {false, true}) {
        SCOPED_TRACE(caustics);
        PhotonPassTestWorld world;
        world.addSurface(0, photonPassTestDiffuse());
        world.addSurface(1, photonPassTestGlass());
        world.addSurface(2, photonPassTestGlass());
        world.addLight({0.5, 0.5, 5}, {0, 0, -1});
        world.scene.photonGlobalIllumination = false;
        world.scene.oneLevelDistribution = true;
        world.scene.caustics = caustics;
        world.scene.causticMultiplier = 3;
        world.scene.photonCount = 5;
        world.build();
        PhotonPassTestState state;
        runPhotonPrePass(world.scene, state, 2, 1);
        // With neither pass to run, the driver returns without touching the state or creating a
        // map.
        if (!caustics) {
            EXPECT_TRUE(state.prePassChanges.empty());
            EXPECT_EQ(world.globalCount(), -1);
            continue;
        }
        EXPECT_EQ(world.globalCount(), 0);   // made, never filled
        EXPECT_EQ(world.causticCount(), 10); // N (E - 1) photons through the slab
        // The total is 5 * (3 - 1) = 10, with no share for the global pass, which does not run in
        // this mode.
        EXPECT_EQ(state.prePassTotal.load(), 10);
        EXPECT_TRUE(world.scene.causticPhotonMap->isBalanced());
    }
}

TEST(QxPhotonPass, SameSeedGivesTheSameMapsOnOneThread) {
    auto run = [] {
        // Each run builds its own world and state, so the seed is the only thing the two runs have
        // in common.
        PhotonPassTestWorld world;
        QxSurfaceSample grey = photonPassTestDiffuse();
        grey.diffuse[0] = grey.diffuse[1] = grey.diffuse[2] = 0.5f;
        world.addSurface(0, grey);
        world.addSurface(4, grey);
        // The light sits between the planes at 0 and 4, so a reflected photon can meet the other
        // plane and be stored again.
        world.addLight({0.5, 0.5, 2}, {0.3, 0.1, -1});
        world.scene.photonCount = 200;
        world.build();
        PhotonPassTestState state;
        // One worker keeps the order of random numbers and deposits fixed, which the exact
        // comparison at the end relies on.
        runPhotonPrePass(world.scene, state, 1, 42);
        std::vector<float> positions;
        for (std::int64_t i = 1; i <= world.scene.globalPhotonMap->getCount(); ++i) {
            const QxPhoton& p = world.scene.globalPhotonMap->getPhoton(i);
            positions.insert(positions.end(), p.position, p.position + 3);
        }
        return positions;
    };
    const std::vector<float> first = run();
    // Three floats per photon: more than 600 means more deposits than the 200 photons emitted.
    EXPECT_GT(first.size(), 3u * 200u); // diffuse bounces between the planes
    EXPECT_EQ(first, run());
}

TEST(QxIrradianceCache, BuildReservesRoomOnlyWithPhotonLighting) {
    for (const bool photons : {false, true}) {
        SCOPED_TRACE(photons);
        PhotonPassTestWorld world;
        world.addSurface(0, photonPassTestDiffuse());
        world.scene.photonGlobalIllumination = photons;
        world.scene.irradianceCacheSize = 3;
        world.build();
        const QxIrradianceCache& cache = world.scene.irradianceCache;
        // The requested size of 3 is ignored without photon lighting, yet the octree below exists
        // in both cases.
        EXPECT_EQ(cache.capacity(), photons ? 3 : 0);
        EXPECT_EQ(cache.size(), 0);
        ASSERT_NE(cache.getOctree(), nullptr);
        double b[6];
        cache.getOctree()->getBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        // Bounds list the upper corner first, then the lower. The octree is slightly wider than
        // the scene box: the upper x moves up and the lower z moves down by 5e-5.
        EXPECT_NEAR(b[0], world.scene.sceneBox[0] + 5e-5, 1e-4);
        EXPECT_NEAR(b[5], world.scene.sceneBox[5] - 5e-5, 1e-6);
    }
}

TEST(QxIrradianceCache, RecordsAreFoundByTheirBoxesUntilTheCacheIsFull) {
    const double box[6] = {10, 10, 10, -10, -10, -10};
    QxIrradianceCache cache;
    cache.reset(box, 2, true);
    QxIrradianceRecord r;
    r.radius = 1.0f;
    r.irradiance[0] = 0.5f;
    EXPECT_TRUE(cache.add(r, 0.5));
    r.position[0] = 2.0f;
    r.irradiance[0] = 0.25f;
    EXPECT_TRUE(cache.add(r, 0.5));
    // A full cache refuses the record and leaves the two stored ones as they were.
    EXPECT_FALSE(cache.add(r, 0.5)); // full
    EXPECT_EQ(cache.size(), 2);
    std::vector<int> found;
    // The point is 0.4 from the record at x = 2 and 2.4 from the one at 0. The next query at 1.2
    // is 0.8 and 1.2 away and finds neither, so a box reaches less far than the record's radius of
    // 1 when 0.5 is passed to add().
    ASSERT_EQ(cache.find({2.4, 0, 0}, found), 1);
    EXPECT_EQ(cache.getRecord(found[0]).irradiance[0], 0.25f);
    EXPECT_EQ(cache.find({1.2, 0, 0}, found), 0);
    // A second reset drops every record: nothing carries over.
    cache.reset(box, 2, true);
    EXPECT_EQ(cache.find({2.4, 0, 0}, found), 0);
    EXPECT_EQ(cache.size(), 0);
}

TEST(QxIrradianceCache, ConcurrentAddsClaimDistinctSlotsUpToTheCapacity) {
    const double box[6] = {100, 100, 100, -100, -100, -100};
    QxIrradianceCache cache;
    cache.reset(box, 500, true);
    std::vector<std::thread> workers;
    std::atomic<int> stored{0};
    // Eight threads with 100 records each make 800 attempts for 500 slots, so 300 must be refused.
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&, t] {
            // Each thread has its own result vector, as find() writes into it.
            std::vector<int> found;
            for (int i = 0; i < 100; ++i) {
                QxIrradianceRecord r;
                r.position[0] = static_cast<float>(t * 10);
                r.position[1] = static_cast<float>(i);
                r.irradiance[0] = static_cast<float>(t * 1000 + i);
                if (cache.add(r, 0.25)) {
                    stored.fetch_add(1);
                }
                // The result is not checked. The call is here so that searches run through the
                // octree while other threads are inserting.
                cache.find({static_cast<double>(t * 10), static_cast<double>(i), 0}, found);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    EXPECT_EQ(stored.load(), 500);
    EXPECT_EQ(cache.size(), 500);
    std::vector<int> all;
    cache.getOctree()->getAllValues(all);
    // std::unique only drops equal neighbours, hence the sort. If two threads had claimed the same
    // slot, fewer than 500 distinct indices would remain.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()) - all.begin(), 500);
}
