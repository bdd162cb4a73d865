// A document saved by the program with global illumination and caustics on
// renders, after the photon pre-pass (fixed seed, one thread), the expected
// picture: a checkered floor lit by a spot and a point light, a glass pane
// that throws caustic photons, and the floor's photon-map light in the
// shadows. Held against its golden picture by the mean difference per channel.

#include "document/QxDocumentLoader.h"
#include "document/QxViewpoint.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxPhotonPrePass.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderState.h"
#include "render/primitives/QxRenderLight.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "tests/document/document_test_support.h"
#include "tests/render/golden_ppm.h"
#include "tests/support/render_fixtures/fixture_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the photon pre-pass and the ray tracer on a document that has been written to disk and
// loaded again. The source document carries the lighting settings, so the loaded settings decide
// which photon maps get built. The scene must be complete before the pre-pass, which stores its
// maps in the scene, and the trace then reads them while it fills the irradiance cache. Random
// numbers and pixel order both affect the result, so the seeds are fixed and the pixels are traced
// in one loop on the test's own thread.
constexpr int photonGoldenWidth = 64;
constexpr int photonGoldenHeight = 48;
// Used twice, for the pre-pass and for the trace; another value gives other photons and so another
// picture.
constexpr std::uint32_t photonGoldenSeed = 20261215;

std::filesystem::path photonGoldenPath() {
    return std::filesystem::path(__FILE__).parent_path() / "data" / "render_photon.ppm";
}

// Builds 18 quads, two lights, one eye position and the settings. The settings are those of the
// source views, so they are saved along with the document.
void photonGoldenFill(CMy3DViewDoc& document, QxRenderSettings& settings) {
    QxMaterial* light = addFixtureMaterial(document, u"明", 0x00c8c8c8u);
    QxMaterial* red = addFixtureMaterial(document, u"赤", 0x002020c0u);
    QxMaterial* glass = addFixtureMaterial(document, u"硝子", 0x00fff0e0u);
    glass->setOpacity(0.1f);
    glass->setRefraction(1.5);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double x0 = -3.0 + 1.5 * i, y0 = -3.0 + 1.5 * j;
            addFixtureQuad(document, {x0, y0, 0}, {x0 + 1.5, y0, 0}, {x0 + 1.5, y0 + 1.5, 0},
                           {x0, y0 + 1.5, 0}, (i + j) % 2 == 0 ? light : red);
        }
    }
    // A back wall that the floor lights indirectly, and a tilted glass pane.
    addFixtureQuad(document, {-3, 3, 0}, {3, 3, 0}, {3, 3, 3}, {-3, 3, 3}, light);
    // The pane rises from z = 0.4 to 1.6 while y goes from -0.2 to 0.6, about 56 degrees from the
    // floor, and it touches neither floor nor wall.
    addFixtureQuad(document, {-1.0, -0.2, 0.4}, {1.0, -0.2, 0.4}, {1.0, 0.6, 1.6}, {-1.0, 0.6, 1.6},
                   glass);

    auto* spot = new QxLightFigure(Qx3DPoint(0.2, -0.8, 4.0), 0x00f0f8ffu, 1.2, kLightSpot);
    QxLight& s = spot->getLight();
    // From (0.2, -0.8, 4.0) the axis meets the floor at (0.1, -0.5, 0), in front of the pane's
    // lower edge at y = -0.2, so the pane lies off the axis.
    s.direction = {-0.1, 0.3, -4.0};
    s.spotExtent = 0.6;
    spot->setShape(spot->newShapeCopy());
    auto* point = new QxLightFigure(Qx3DPoint(-2.0, -2.0, 2.5), 0x00ffc0a0u, 0.5, kLightPoint);
    document.getFigureList().push_back(spot);
    document.getFigureList().push_back(point);

    QxCamera camera;
    camera.setViewportSize(photonGoldenWidth, photonGoldenHeight);
    camera.setViewRangeBySphere({0, 0, 0.8}, 3.2, true);
    camera.setEyePointAndDirection({0.4, -6.5, 2.8}, {-0.4, 6.5, -2.3}, {0, 0, 1});
    auto eye = std::make_unique<QxViewpoint>(u"斜め");
    eye->setFromCamera(camera);
    document.getEyePositions().push_back(std::move(eye));

    settings.maxRayLevel = 3;
    settings.shadowing = true;
    settings.ambientColor = 0x00ffffffu;
    settings.ambientStrength = 0.1;
    settings.backgroundColor = 0x00403020u;
    settings.reflectionBlur = false;
    settings.transparencyBlur = false;
    settings.globalIllumination = true;
    settings.oneLevelDistribution = false;
    // The total expected after the pre-pass is tied to this number, so the two must be changed
    // together.
    settings.photonNumber = 8000;
    settings.photonBundleNumber = 30;
    settings.irradianceThreshold = 0;
    settings.irradianceCacheSize = 5000;
    settings.caustics = true;
    settings.causticsPrecision = 1;
    settings.celestialLight = true;
}

using PhotonGoldenImage = std::vector<std::uint8_t>; // rows top-down, RGB

// Values above 1 are normal near bright spots and saturate: 1.2 becomes 307.2 and is cut to 255,
// while 0.25 becomes 64.
std::uint8_t photonGoldenByte(double channel) {
    return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, channel * 256.0)));
}

// The render window as the pre-pass sees it: never stopped, never paused.
class PhotonGoldenState : public QxRenderState {
public:
    bool isStopRequested() const override { return false; }
    // ADD_FAILURE marks the test as failed but lets it run on, and isStopRequested still answers
    // false, so a stop request shows in the report without cutting the pass short.
    void requestStop() override { ADD_FAILURE() << "the pre-pass asked to stop"; }
    // Returns at once. The pre-pass is called from the test's own thread, so nobody could open a
    // gate that waited here.
    void passPauseGate() override {}
    void setPrePass(bool) override {}
    void setProgressText(const std::u16string&) override {}
};

class RenderPhotonEndToEndTest : public DocumentFixture {};

TEST_F(RenderPhotonEndToEndTest, SavedDocumentWithPhotonLightingRendersTheGoldenPicture) {
    {
        // Everything the source document needs lives in this block and is gone before the file is
        // opened, so the picture can come only from what was saved.
        WqzTestFolder sourceFolder;
        FakeViewManager sourceViews;
        CMy3DViewDoc source(sourceFolder.file("autosave"));
        source.setViewManager(&sourceViews);
        photonGoldenFill(source, sourceViews.renderSettings());
        QxWqzFileIO(true).writeDocument(root.file("photons.kme"), &sourceViews, source);
    }
    ASSERT_TRUE(openDocumentWithProgress(root.file("photons.kme"), *document, true));
    const QxRenderSettings& settings = views.renderSettings();
    // Checked before any tracing, so that a setting lost on the way through the file is reported
    // as such and not as a wrong picture.
    ASSERT_TRUE(settings.globalIllumination);
    ASSERT_TRUE(settings.caustics);
    ASSERT_EQ(settings.photonNumber, 8000);

    QxCamera camera;
    camera.setViewportSize(photonGoldenWidth, photonGoldenHeight);
    document->getEyePositions()[0]->applyToCamera(camera);
    // Repeated after the eye position has been applied, since the pixel loop below counts on
    // exactly this size.
    camera.setViewportSize(photonGoldenWidth, photonGoldenHeight);

    // The materials point into this vector, so it gets its full size first and must not be resized
    // while the scene is in use.
    std::vector<QxSurfaceSample> samples(document->getMaterialList().size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = makeSurfaceSample(*document->getMaterialList()[i]);
        document->getMaterialList()[i]->setRenderSample(&samples[i]);
    }
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> primitives;
    std::vector<std::unique_ptr<QxRenderLight>> lights;
    std::vector<QxRayPrimitive*> list;
    for (QxModelFigure* figure : document->getFigureList()) {
        if (auto* triangle = dynamic_cast<QxTriangleFigure*>(figure)) {
            primitives.push_back(std::make_unique<QxTriangleRayPrimitive>(*triangle));
            // The list and the scene hold plain pointers; the vectors of unique_ptr own the
            // objects and must live as long as the scene is traced.
            list.push_back(primitives.back().get());
        } else if (auto* light = dynamic_cast<QxLightFigure*>(figure)) {
            lights.push_back(std::make_unique<QxRenderLight>(light));
        }
    }
    ASSERT_EQ(lights.size(), 2u);

    QxRenderScene scene;
    scene.computeBounds(list);
    // Needs the box from computeBounds, and copySettings in turn needs this length, which fixes
    // the order of the three steps.
    const double extent =
        std::max({scene.sceneBox[0] - scene.sceneBox[3], scene.sceneBox[1] - scene.sceneBox[4],
                  scene.sceneBox[2] - scene.sceneBox[5]});
    scene.copySettings(settings, extent);
    for (auto& l : lights) {
        scene.lights.push_back(l.get());
    }
    scene.build(makeRenderCameraValues(camera), true);

    PhotonGoldenState state;
    // Must follow build, because the photons are traced through the finished scene. The arguments
    // ask for one thread and the fixed seed.
    runPhotonPrePass(scene, state, 1, photonGoldenSeed);
    // An ASSERT and not an EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(scene.globalPhotonMap, nullptr);
    // Nothing in this test balances the map, so the pre-pass must have done it before returning.
    EXPECT_TRUE(scene.globalPhotonMap->isBalanced());
    ASSERT_NE(scene.causticPhotonMap, nullptr); // the pane focuses photons onto the floor
    EXPECT_TRUE(scene.causticPhotonMap->isBalanced());
    // Ten times the 8000 photons of the settings. The counter lives in the base class and is
    // filled by the pre-pass.
    EXPECT_EQ(state.prePassTotal.load(), 80000); // the caustic pass: N (E - 1)

    // Puts this thread's random numbers into a known state, as worker 0, so the trace does not
    // depend on how many numbers were drawn before.
    seedRenderRandom(renderWorkerSeed(photonGoldenSeed, 0));
    PhotonGoldenImage picture(static_cast<std::size_t>(photonGoldenWidth) * photonGoldenHeight * 3);
    // Keep this order, row by row on one thread: the cache grows during the trace, so an earlier
    // pixel can change the result of a later one.
    for (int y = 0; y < photonGoldenHeight; ++y) {
        for (int x = 0; x < photonGoldenWidth; ++x) {
            double rgb[3] = {0.0, 0.0, 0.0}, alpha = 0.0, depth = 0.0;
            Qx3DPoint normal, point;
            QxMaterial* material = nullptr;
            scene.traceImageRay(x + 0.5, y + 0.5, rgb, alpha, depth, normal, point, material);
            // The last pixel (63, 47) starts at (47 * 64 + 63) * 3 = 9213 and fills the bytes up
            // to 9215, the end of the picture.
            const std::size_t at =
                (static_cast<std::size_t>(y) * photonGoldenWidth + static_cast<std::size_t>(x)) * 3;
            for (std::size_t k = 0; k < 3; ++k) {
                picture[at + k] = photonGoldenByte(rgb[k]);
            }
        }
    }
    // Shows that the trace really went through the irradiance cache; a picture made without it
    // could still come close to the stored one.
    EXPECT_GT(scene.irradianceCache.size(), 0);
    // The samples end with this function but the document does not, so no material may keep its
    // pointer.
    for (QxMaterial* m : document->getMaterialList()) {
        m->setRenderSample(nullptr);
    }

    const std::filesystem::path golden = photonGoldenPath();
    PhotonGoldenImage expected;
    ASSERT_TRUE(loadGoldenPpm(golden, photonGoldenWidth, photonGoldenHeight, picture, expected));
    // The irradiance cache's records depend on the order of the shading
    // points, so a rounding change may move a record; the picture as a whole
    // stays within a mean difference of 1.5 per channel.
    double total = 0.0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        total += std::abs(int(picture[i]) - int(expected[i]));
    }
    // With 9216 bytes the sum of differences may reach 13824. One byte that is off by 100 adds
    // only about 0.011 to the mean, so a few moved cache records pass while a general shift in
    // brightness does not.
    EXPECT_LE(total / static_cast<double>(picture.size()), 1.5);
}

} // namespace
