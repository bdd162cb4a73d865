// The services the program exports to plug-ins, looked up by name on the
// program's own handle as a plug-in does.

#include "geometry/QxCamera.h"
#include "geometry/QxViewVolume.h"
#include "materials/plugins/QxPluginHostState.h"
#include "render/engine/QxRenderSceneContext.h"
#include "interfaces/QxPluginRecords.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A service of the program, found as a plug-in finds it.
template <class Service> Service hostService(const char* name) {
    // A null path gives the handle of the running program itself, so the lookup goes through its
    // dynamic symbols just as a plug-in's would. A name that isn't there comes back as null, which
    // is why tests check the pointer before calling through it.
    void* program = dlopen(nullptr, RTLD_NOW);
    void* found = dlsym(program, name);
    // Drops just the reference taken above. The running program stays loaded, so the address found
    // remains valid after the close.
    dlclose(program);
    return reinterpret_cast<Service>(found);
}

TEST(HostServices, ExactlyTheSixteenNamesAreExportedAndTwinsShareOneFunction) {
    for (const char* name :
         {"kfm_colorSpline", "kfm_getBuffer", "kfm_getLight", "kfm_releaseBuffer",
          "kfm_releaseLightData", "kfm_signedCellNoise", "kfm_signedNoise", "kfm_spotSize",
          "kfm_updatePreview", "kfb_colorSpline", "kfb_getBuffer", "kfb_releaseBuffer",
          "kfb_signedCellNoise", "kfb_signedNoise", "kfb_spotAngle", "kfb_updatePreview"}) {
        EXPECT_NE(hostService<void*>(name), nullptr) << name;
    }
    // Only the listed names: the program exports nothing else (no -rdynamic).
    for (const char* name : {"main", "kfm_getVersion"}) {
        EXPECT_EQ(hostService<void*>(name), nullptr) << name;
    }
    // The two updatePreview names are left out of the twins because each reaches a different
    // target. Two missing names would compare equal as null, so this loop relies on the presence
    // check above.
    for (const char* twin :
         {"signedNoise", "signedCellNoise", "colorSpline", "getBuffer", "releaseBuffer"}) {
        EXPECT_EQ(hostService<void*>((std::string("kfm_") + twin).c_str()),
                  hostService<void*>((std::string("kfb_") + twin).c_str()))
            << twin;
    }
}

// Lattice points must give exactly zero, also for negative coordinates and for ones past 255,
// hence EXPECT_EQ rather than a tolerance.
TEST(HostServices, NoiseAtLatticePointsAndTheCellNoiseTable) {
    const auto noise = hostService<QxSignedNoiseService>("kfm_signedNoise");
    ASSERT_NE(noise, nullptr);
    for (const std::array<float, 3>& p :
         std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 2, 3}, {-5, 7, 300}, {255, -256, 12}}) {
        EXPECT_EQ(noise(p[0], p[1], p[2]), 0.0f);
    }
    const float inside = noise(0.3f, 0.6f, 0.2f);
    EXPECT_GE(inside, -1.0f);
    EXPECT_LE(inside, 1.0f);
    const auto cell = hostService<QxSignedCellNoiseService>("kfm_signedCellNoise");
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell(0, 0, 0), -0.3335074f);
}

class ColorSplineTest : public testing::Test {
protected:
    // Fills out with -7 first, so a call that writes nothing can be told from one that writes a
    // colour. The count n is passed on independently of the vector, which lets a test use the
    // first keys of a longer list, a count of zero or below, or a null list with a positive count.
    // With real keys, n must not exceed keys.size() / 3.
    std::array<float, 3> at(float t, const std::vector<float>& keys, int n) {
        std::array<float, 3> out{-7, -7, -7};
        spline(out.data(), t, keys.empty() ? nullptr : keys.data(), n);
        return out;
    }
    const QxColorSplineService spline = hostService<QxColorSplineService>("kfm_colorSpline");
    // Four RGB keys laid end to end, three floats each.
    const std::vector<float> four = {0.1f, 0.2f, 0.3f, 0.9f,  0.1f,  0.5f,
                                     0.4f, 0.4f, 0.4f, 0.25f, 0.75f, 0.125f};
    // Must match the fill value in at().
    const std::array<float, 3> untouched{-7, -7, -7};
};

TEST_F(ColorSplineTest, KeysAndClamping) {
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(at(1.7f, four, 4), at(1.0f, four, 4));
    EXPECT_EQ(at(1.0f, four, 4), (std::array<float, 3>{0.25f, 0.75f, 0.125f}));
    EXPECT_EQ(at(0.0f, four, 4), (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(at(-3.0f, four, 4), at(0.0f, four, 4));
    // Keys are evenly spaced over 0..1 and the curve passes through them: with three keys, 0.5 *
    // (3 - 1) = 1 lands exactly on the second key.
    EXPECT_EQ(at(0.5f, four, 3), (std::array<float, 3>{0.9f, 0.1f, 0.5f}));
    EXPECT_EQ(at(0.3f, four, 1), (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    // Two keys blend evenly at the middle: red (0.1 + 0.9) / 2 = 0.5, blue (0.3 + 0.5) / 2 = 0.4.
    const std::array<float, 3> half = at(0.5f, four, 2);
    EXPECT_FLOAT_EQ(half[0], 0.5f);
    EXPECT_FLOAT_EQ(half[2], 0.4f);
    // 0.37 * 3 = 1.11 falls just past the second key, where the neighbouring keys differ strongly;
    // the result must still stay within 0..1.
    for (const float value : at(0.37f, four, 4)) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST_F(ColorSplineTest, NothingToDoLeavesOutAlone) {
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(at(0.5f, four, 0), untouched);
    EXPECT_EQ(at(0.5f, four, -3), untouched);
    EXPECT_EQ(at(0.5f, {}, 4), untouched);
    spline(nullptr, 0.5f, four.data(), 4); // no out: nothing happens
}

// Two lights, one too faint to count.
class TwoLightQuery : public QxPluginLightQuery {
public:
    void computeLightsAtPoint(const Qx3DPoint& point,
                              std::vector<QxLightContribution>& out) const override {
        // The vector depends on the point asked about, so the test can tell that the point reached
        // the query: x = 2 must come back as -2.
        out.push_back({{0.5f, 0.25f, 1.0f}, {-point.x, 0, 4}, {0, 0, 1}, false});
        out.push_back({{5e-5f, 5e-5f, 0.0f}, {0, 1, 0}, {0, 1, 0}, true});
    }
};

// The counts start at -1, so a service that never writes them can't pass for one that reports zero
// lights.
struct LightAnswer {
    int n = -1;
    int count = -1;
    float* colours = nullptr;
    float* vectors = nullptr;
    float* directions = nullptr;
    char* parallel = nullptr;
};

// The number of lights arrives twice, as return value and through count. The arrays belong to the
// caller until they are handed to releaseLights.
LightAnswer askLights(const float point[3]) {
    LightAnswer a;
    a.n = hostService<QxGetLightService>("kfm_getLight")(point, &a.colours, &a.vectors,
                                                         &a.directions, &a.parallel, &a.count);
    return a;
}

// Gives back the four arrays together. The answer keeps its old pointers, so it must not be read
// or released again afterwards.
void releaseLights(const LightAnswer& a) {
    hostService<QxReleaseLightDataService>("kfm_releaseLightData")(a.colours, a.vectors,
                                                                   a.directions, a.parallel);
}

TEST(HostServices, LightsInPreviewModeFromTheQueryAndNone) {
    const float point[3] = {2, 0, 0};
    setPreviewLightMode(true);
    const LightAnswer preview = askLights(point);
    // Switched off before the first ASSERT, because a failing ASSERT returns at once and would
    // leave the mode on for later tests.
    setPreviewLightMode(false);
    ASSERT_EQ(preview.n, 1);
    EXPECT_EQ(preview.count, 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(preview.colours[c], 0.7f);
    }
    // Both vectors are the same unit vector halfway between x and z, as 0.7071068 is 1 / sqrt(2).
    for (const float* v : {preview.vectors, preview.directions}) {
        EXPECT_FLOAT_EQ(v[0], 0.7071068f);
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_FLOAT_EQ(v[2], 0.7071068f);
    }
    EXPECT_EQ(preview.parallel[0], 1);
    releaseLights(preview);

    const LightAnswer none = askLights(point);
    EXPECT_EQ(none.n, 0);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.colours, nullptr);
    EXPECT_EQ(none.vectors, nullptr);
    EXPECT_EQ(none.directions, nullptr);
    EXPECT_EQ(none.parallel, nullptr);
    releaseLights(none); // harmless

    const TwoLightQuery query;
    setPluginLightQuery(&query);
    const LightAnswer lit = askLights(point);
    // The query is a local object, so the program's pointer to it is cleared before an ASSERT can
    // leave the test.
    setPluginLightQuery(nullptr);
    ASSERT_EQ(lit.n, 1);
    EXPECT_EQ(lit.colours[2], 1.0f);
    EXPECT_EQ(lit.vectors[0], -2.0f);
    EXPECT_EQ(lit.vectors[2], 4.0f);
    EXPECT_EQ(lit.directions[2], 1.0f);
    EXPECT_EQ(lit.parallel[0], 0);
    releaseLights(lit);
}

TEST(HostServices, SpotSizeAndPixelAngleReadTheRenderContext) {
    const auto spot = hostService<QxSpotSizeService>("kfm_spotSize");
    ASSERT_NE(spot, nullptr);
    QxRenderSceneContext& context = renderSceneContext();
    // The context is shared by the whole program; this copy is put back at the end so that other
    // tests see it unchanged.
    const QxRenderSceneContext saved = context;
    const float unused[3] = {0, 0, 0};
    // The reference vector is 4 long and the spot size there is 0.5. A point 8 away along it gives
    // 8 / 4 = 2 and so 0.5 * 2 = 1.0, while nearer points keep 0.5.
    context.setSpotSizeReference({0, 0, 0}, false, 0.5, {0, 0, 4});
    const float near[3] = {0, 0, 2};    // |d| below the reference distance
    const float double_[3] = {0, 0, 8}; // e = 2
    const float side[3] = {30, 0, 1};   // far off, e below 1
    EXPECT_EQ(spot(near, unused), 0.5f);
    EXPECT_EQ(spot(double_, unused), 1.0f);
    // The distance counts along the reference vector: 1 / 4 = 0.25 is below 1, so the size stays
    // 0.5. Scaling by the straight distance of about 30 would give about 3.75.
    EXPECT_EQ(spot(side, unused), 0.5f);
    context.setSpotSizeReference({0, 0, 0}, true, 0.25, {0, 0, 4}); // fixed
    EXPECT_EQ(spot(double_, unused), 0.25f);
    context.pixelAngle = 0.125;
    EXPECT_EQ(hostService<QxSpotAngleService>("kfb_spotAngle")(), 0.125f);
    context = saved;
}

TEST(HostServices, BuffersRefuseANegativeSize) {
    const auto getBuffer = hostService<QxGetBufferService>("kfm_getBuffer");
    const auto release = hostService<QxReleaseBufferService>("kfm_releaseBuffer");
    ASSERT_NE(getBuffer, nullptr);
    EXPECT_EQ(getBuffer(-1), nullptr);
    void* block = getBuffer(16);
    ASSERT_NE(block, nullptr);
    // Writes the last byte, since the whole requested size must be usable.
    static_cast<std::uint8_t*>(block)[15] = 1;
    release(block);
    // Whatever a zero size returns, null or a block, release has to accept it.
    release(getBuffer(0));
    release(nullptr);
}

// A preview target that records what it was shown.
class RecordingPreview : public QxPluginPreviewTarget {
public:
    int getEffectCount() const override { return 2; }
    void previewWithBlock(int index, void* data, int size) override {
        // Keeps the pointer and not the bytes, so a test can check that the caller's own block was
        // passed through.
        calls.push_back({index, data, size});
    }
    struct Call {
        int index;
        void* data;
        int size;
    };
    std::vector<Call> calls;
};

TEST(HostServices, PreviewHooksReachTheOpenTargetForValidIndicesOnly) {
    const auto material = hostService<QxUpdatePreviewService>("kfm_updatePreview");
    const auto background = hostService<QxUpdatePreviewService>("kfb_updatePreview");
    std::uint8_t block[4] = {1, 2, 3, 4};
    material(block, 4, 0); // nothing open: nothing happens
    RecordingPreview editor;
    RecordingPreview page;
    setOpenMaterialEditor(&editor);
    setOpenEnvironmentPage(&page);
    // With two effects the valid indices are 0 and 1: -1 lies below, 2 is one past the end, and 1
    // is the one call that should arrive. The sizes 4 and 3 show which hook reached which target.
    for (const int index : {-1, 2, 1}) {
        material(block, 4, index);
        background(block, 3, index);
    }
    // Both targets are locals, so they are unregistered before the ASSERTs below can return.
    setOpenMaterialEditor(nullptr);
    setOpenEnvironmentPage(nullptr);
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].index, 1);
    EXPECT_EQ(editor.calls[0].data, block);
    EXPECT_EQ(editor.calls[0].size, 4);
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].size, 3);
}

TEST(ViewVolume, TopBeforeBottomAndFarBeforeNear) {
    QxCamera camera;
    camera.left = -1;
    camera.right = 2;
    camera.bottom = -3;
    camera.top = 4;
    camera.near = 5;
    camera.far = 60;
    // Six different values, so two swapped outputs can't go unnoticed. The order is left, right,
    // top, bottom, far, near.
    std::array<double, 6> o{};
    getViewVolume(camera, o[0], o[1], o[2], o[3], o[4], o[5]);
    EXPECT_EQ(o, (std::array<double, 6>{-1, 2, 4, -3, 60, 5}));
}

} // namespace
