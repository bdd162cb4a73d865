// A document saved by the program and read back through the loader renders,
// with its lights, mirrors and glass, the expected picture: a checkered floor
// between two facing mirrors, a pane of glass of index 1.5, a spot light with
// a soft shadow and a point light. Traced on one thread and on all threads
// the picture is the same to the byte.

#include "document/QxDocumentLoader.h"
#include "document/QxViewpoint.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxRenderScene.h"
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
#include <thread>
#include <vector>

namespace {

// Checks the saving and loading of a document together with the ray tracer, because the picture is
// traced from the reopened document and not from the one built in memory. The fill function puts
// figures, lights, one eye position and the render settings into a source document, which is
// written to disk and dropped. The test then turns the loaded materials into samples and the
// loaded figures into primitives and lights, and hands them to the scene in the order bounds,
// settings, lights, build. The finished scene is traced twice with different thread counts, and
// the first picture is then compared with the stored one.
constexpr int lightingGoldenWidth = 64;
constexpr int lightingGoldenHeight = 48;

// The path is built from the source file's own path as the compiler recorded it, so the data
// folder has to stay beside this source file.
std::filesystem::path lightingGoldenPath() {
    return std::filesystem::path(__FILE__).parent_path() / "data" / "render_lighting.ppm";
}

void lightingGoldenFill(CMy3DViewDoc& document, QxRenderSettings& settings) {
    QxMaterial* light = addFixtureMaterial(document, u"明", 0x00c8c8c8u);
    QxMaterial* dark = addFixtureMaterial(document, u"暗", 0x00604030u);
    QxMaterial* mirror = addFixtureMaterial(document, u"鏡", 0x00181818u);
    mirror->setReflection(0.85);
    mirror->setReflectionColor(0x00ffffffu);
    QxMaterial* glass = addFixtureMaterial(document, u"硝子", 0x00fff0e0u);
    glass->setOpacity(0.3f);
    glass->setRefraction(1.5);
    glass->setSpecular(0x00ffffffu);
    glass->setShininess(40.0f);

    // A 4 x 4 checkered floor over [-3, 3]^2.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Tiles are 1.5 wide, so i = 3 starts at 1.5 and ends at 3.0, the floor's edge.
            const double x0 = -3.0 + 1.5 * i, y0 = -3.0 + 1.5 * j;
            addFixtureQuad(document, {x0, y0, 0}, {x0 + 1.5, y0, 0}, {x0 + 1.5, y0 + 1.5, 0},
                           {x0, y0 + 1.5, 0}, (i + j) % 2 == 0 ? light : dark);
        }
    }
    // Two mirrors facing each other across the floor.
    addFixtureQuad(document, {-2.6, -2, 0}, {-2.6, 2, 0}, {-2.6, 2, 2.4}, {-2.6, -2, 2.4}, mirror);
    // The corners run the other way round from the first mirror, so by the right-hand rule the
    // first normal points to +x and this one to -x, both towards the middle.
    addFixtureQuad(document, {2.6, 2, 0}, {2.6, -2, 0}, {2.6, -2, 2.4}, {2.6, 2, 2.4}, mirror);
    // The glass pane standing across the middle.
    addFixtureQuad(document, {-1.2, 0.3, 0}, {1.0, 0.3, 0}, {1.0, 0.3, 1.7}, {-1.2, 0.3, 1.7},
                   glass);

    auto* spot = new QxLightFigure(Qx3DPoint(0.6, -1.2, 4.0), 0x00e0f0ffu, 1.1, kLightSpot);
    QxLight& s = spot->getLight();
    // The direction is not of unit length: added to the position (0.6, -1.2, 4.0) it gives (0.3,
    // -0.3, 0), the point where the axis meets the floor.
    s.direction = {-0.3, 0.9, -4.0};
    s.spotExtent = 0.7;
    s.shadowSoftness = 4.0;
    s.areaLightPrecision = 3;
    s.attenuationEnabled = true;
    s.attenuation[0] = 0.6;
    s.attenuation[1] = 0.05;
    s.attenuation[2] = 0.0;
    s.spotAttenuationEnabled = true;
    s.spotAttenuationStartRatio = 0.6;
    spot->setShape(spot->newShapeCopy());
    auto* point = new QxLightFigure(Qx3DPoint(-1.8, -2.2, 2.6), 0x00ffb090u, 0.55, kLightPoint);
    document.getFigureList().push_back(spot);
    document.getFigureList().push_back(point);

    QxCamera camera;
    camera.setViewportSize(lightingGoldenWidth, lightingGoldenHeight);
    camera.setViewRangeBySphere({0, 0, 0.8}, 3.2, true);
    // Eye plus direction is (0, 0, 0.5), so the view passes just above the centre of the floor.
    camera.setEyePointAndDirection({0.4, -6.5, 2.8}, {-0.4, 6.5, -2.3}, {0, 0, 1});
    auto eye = std::make_unique<QxViewpoint>(u"斜め");
    eye->setFromCamera(camera);
    // The camera travels through the file as this eye position, which the test later takes back as
    // entry 0.
    document.getEyePositions().push_back(std::move(eye));

    settings.maxRayLevel = 4;
    settings.shadowing = true;
    settings.transShadow = true;
    settings.areaLightPrecision = 2;
    settings.ambientColor = 0x00ffffffu;
    settings.ambientStrength = 0.25;
    settings.backgroundColor = 0x00403020u;
    settings.reflectionBlur = false;
    settings.transparencyBlur = false;
}

using LightingGoldenImage = std::vector<std::uint8_t>; // rows top-down, RGB

// Scales by 256 and clamps before the cast: 0.5 gives 128, 1.0 gives 256 and is cut to 255, and a
// negative value gives 0. A NaN also ends as 0, because std::max returns its first argument when
// the comparison is false.
std::uint8_t lightingGoldenByte(double channel) {
    return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, channel * 256.0)));
}

// Splits the rows among the workers by stride and returns once they have all ended. It needs at
// least one thread: with zero no worker would start and the picture would stay black.
LightingGoldenImage lightingGoldenTrace(const QxRenderScene& scene, unsigned threads) {
    LightingGoldenImage picture(static_cast<std::size_t>(lightingGoldenWidth) *
                                lightingGoldenHeight * 3);
    auto rows = [&](unsigned first) {
        // Worker t takes rows t, t + threads and so on; with 8 threads, worker 3 traces rows 3,
        // 11, 19, 27, 35 and 43. No two workers write the same byte, so the picture needs no lock.
        for (int y = static_cast<int>(first); y < lightingGoldenHeight;
             y += static_cast<int>(threads)) {
            for (int x = 0; x < lightingGoldenWidth; ++x) {
                double rgb[3] = {0.0, 0.0, 0.0}, alpha = 0.0, depth = 0.0;
                Qx3DPoint normal, point;
                QxMaterial* material = nullptr;
                // The half-pixel offset sends the ray through the middle of the pixel. Of the
                // results only rgb goes into the picture.
                scene.traceImageRay(x + 0.5, y + 0.5, rgb, alpha, depth, normal, point, material);
                const std::size_t at =
                    (static_cast<std::size_t>(y) * lightingGoldenWidth + static_cast<std::size_t>(x)) * 3;
                for (std::size_t k = 0; k < 3; ++k) {
                    picture[at + k] = lightingGoldenByte(rgb[k]);
                }
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back(rows, t);
    }
    for (std::thread& w : workers) {
        // The workers hold references to the local picture and lambda, so they must end before the
        // function returns.
        w.join();
    }
    return picture;
}

class RenderLightingEndToEndTest : public DocumentFixture {};

TEST_F(RenderLightingEndToEndTest, SavedDocumentRendersTheGoldenPicture) {
    {
        WqzTestFolder sourceFolder;
        FakeViewManager sourceViews;
        // Declared after the views it points to, so it is destroyed before them.
        CMy3DViewDoc source(sourceFolder.file("autosave"));
        source.setViewManager(&sourceViews);
        lightingGoldenFill(source, sourceViews.renderSettings());
        // Written to the fixture's folder, since the file must outlast the source folder that goes
        // away with this block.
        QxWqzFileIO(true).writeDocument(root.file("lighting.kme"), &sourceViews, source);
    }
    ASSERT_TRUE(openDocumentWithProgress(root.file("lighting.kme"), *document, true));
    ASSERT_EQ(document->getEyePositions().size(), 1u);
    // These settings belong to the fixture's views, not to the source views that the fill function
    // changed.
    const QxRenderSettings& settings = views.renderSettings();
    ASSERT_EQ(settings.maxRayLevel, 4);

    QxCamera camera;
    camera.setViewportSize(lightingGoldenWidth, lightingGoldenHeight);
    document->getEyePositions()[0]->applyToCamera(camera);
    // Sets the size again, so that the picture is 64 x 48 whatever the eye position did to the
    // viewport.
    camera.setViewportSize(lightingGoldenWidth, lightingGoldenHeight);

    // Sized once and never grown, because each material keeps a pointer to its element.
    std::vector<QxSurfaceSample> samples(document->getMaterialList().size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = makeSurfaceSample(*document->getMaterialList()[i]);
        document->getMaterialList()[i]->setRenderSample(&samples[i]);
    }
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> primitives;
    std::vector<std::unique_ptr<QxRenderLight>> lights;
    std::vector<QxRayPrimitive*> list;
    for (QxModelFigure* figure : document->getFigureList()) {
        if (!figure->isVisible()) {
            continue;
        }
        if (auto* triangle = dynamic_cast<QxTriangleFigure*>(figure)) {
            // Held by unique_ptr so that the raw pointers in the list stay valid when the vector
            // grows.
            primitives.push_back(std::make_unique<QxTriangleRayPrimitive>(*triangle));
            list.push_back(primitives.back().get());
        } else if (auto* light = dynamic_cast<QxLightFigure*>(figure)) {
            lights.push_back(std::make_unique<QxRenderLight>(light));
        }
    }
    // Two triangles for each quad: 16 floor tiles, 2 mirrors and 1 pane make 19 quads and 38
    // triangles.
    ASSERT_EQ(list.size(), 38u);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->getLight().kind, kLightSpot);
    EXPECT_EQ(lights[0]->getLight().shadowSoftness, 4.0);

    QxRenderScene scene;
    scene.computeBounds(list);
    // Entries 0 to 2 are the upper bounds and 3 to 5 the lower ones. The longest side is wanted,
    // here the floor's 6 rather than the mirrors' height of 2.4, and it can be read only after
    // computeBounds.
    const double extent = std::max({scene.sceneBox[0] - scene.sceneBox[3],
                                    scene.sceneBox[1] - scene.sceneBox[4],
                                    scene.sceneBox[2] - scene.sceneBox[5]});
    scene.copySettings(settings, extent);
    for (auto& l : lights) {
        scene.lights.push_back(l.get());
    }
    scene.build(makeRenderCameraValues(camera), true);

    const LightingGoldenImage picture = lightingGoldenTrace(scene, 1);
    // hardware_concurrency may return 0; the lower limit of 2 keeps the second trace truly
    // multithreaded.
    const unsigned all = std::max(2u, std::thread::hardware_concurrency());
    EXPECT_EQ(lightingGoldenTrace(scene, all), picture);
    // The document belongs to the fixture and outlives the local samples, so the pointers are
    // cleared before those go.
    for (QxMaterial* m : document->getMaterialList()) {
        m->setRenderSample(nullptr);
    }

    const std::filesystem::path golden = lightingGoldenPath();
    LightingGoldenImage expected;
    ASSERT_TRUE(loadGoldenPpm(golden, lightingGoldenWidth, lightingGoldenHeight, picture, expected));
    int worst = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        worst = std::max(worst, std::abs(int(picture[i]) - int(expected[i])));
    }
    // Unlike the exact comparison between thread counts, this lets each byte differ by 2: 130
    // against 128 passes, 131 does not.
    EXPECT_LE(worst, 2);
}

} // namespace
