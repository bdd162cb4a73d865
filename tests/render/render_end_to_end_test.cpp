// A document saved by the program and read back through the loader gives,
// through the render scene's primary rays, the expected flat-diffuse picture:
// a textured triangle with a hole cut by its alpha plane (the sky shows
// through), a triangle whose key-coloured texel keeps the material colour,
// and the sky sphere everywhere else.

#include "document/QxDocumentLoader.h"
#include "document/QxViewpoint.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRayTriangle.h"
#include "mesh/QxTriangleFigure.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRenderBackground.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "tests/document/document_test_support.h"
#include "tests/render/golden_ppm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The golden picture has this size, so changing either number requires a new golden file.
constexpr int endToEndWidth = 64;
constexpr int endToEndHeight = 48;

std::filesystem::path endToEndGoldenPath() {
    // Found beside this source file through the path given to the compiler, so the source tree
    // must be present where the test runs.
    return std::filesystem::path(__FILE__).parent_path() / "data" / "render_end_to_end.ppm";
}

// uv holds u and v in turn for the three vertices. The mapping only points at the texture, which
// must stay alive as long as the figure uses it.
std::unique_ptr<QxTriangleTexCoords> endToEndMapping(QxTexture* texture,
                                                     const std::array<float, 6>& uv) {
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    for (int k = 0; k < 3; ++k) {
        mapping->u[k] = uv[static_cast<std::size_t>(2 * k)];
        mapping->v[k] = uv[static_cast<std::size_t>(2 * k + 1)];
    }
    mapping->texture = texture;
    return mapping;
}

void endToEndFillDocument(CMy3DViewDoc& document) {
    // The materials, textures and figures below are made with plain new and never deleted here;
    // they are left to the document's lists.
    auto* grey = new QxMaterial(u"灰");
    grey->setDiffuse(0x00a0a0a0u);
    grey->setAmbient(0x00a0a0a0u);
    auto* green = new QxMaterial(u"緑");
    green->setDiffuse(0x0020c040u);
    green->setAmbient(0x0020c040u);
    document.getMaterialList().push_back(grey);
    document.getMaterialList().push_back(green);

    // 4 x 4 texels in four colours; the alpha plane cuts the middle out.
    QxImageBuffer pixels(4, 4);
    QxGrayImage alpha(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red depends on the column alone and green on the row alone, so a mirrored or swapped
            // texture axis changes the picture.
            pixels.setPixel(x, y, static_cast<std::uint8_t>(60 * x + 30),
                            static_cast<std::uint8_t>(50 * y + 40), 200);
            const bool middle = (x == 1 || x == 2) && (y == 1 || y == 2);
            alpha.pixels()[y * alpha.stride() + x] = middle ? 0 : 255;
        }
    }
    auto* holed = new QxTexture(pixels, nullptr);
    holed->setImage(alpha);
    holed->name = u"穴";
    // Two texels: blue, and the key colour (magenta), which keeps the material.
    QxImageBuffer keyed(2, 1);
    keyed.setPixel(0, 0, 30, 60, 220);
    keyed.setPixel(1, 0, 255, 0, 255);
    auto* keyTexture = new QxTexture(keyed, nullptr);
    keyTexture->name = u"キー";
    // The key must equal the second texel exactly as written above.
    keyTexture->transparentColorOn = true;
    keyTexture->transparentColor[0] = 255;
    keyTexture->transparentColor[1] = 0;
    keyTexture->transparentColor[2] = 255;
    document.getTextureList().push_back(holed);
    document.getTextureList().push_back(keyTexture);

    auto* front = new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(-1.6, 0, -1.0), Qx3DPoint(1.0, 0, -1.0), Qx3DPoint(-0.3, 0, 1.4)),
        grey);
    front->setTextureMapping(endToEndMapping(holed, {0, 0, 1, 0, 0.5f, 1}));
    auto* side =
        new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(0.9, 0.5, -1.2), Qx3DPoint(2.2, 0.5, -1.2),
                                          Qx3DPoint(1.5, 0.5, 1.0)),
                             green);
    // The picture has a single row, so v stays at 0.5. Along the base u runs from 0 to 1, which
    // puts the blue texel on the left half and the key colour on the right.
    side->setTextureMapping(endToEndMapping(keyTexture, {0, 0.5f, 1, 0.5f, 0.6f, 0.5f}));
    document.getFigureList().push_back(front);
    document.getFigureList().push_back(side);

    // An 8 x 4 sky: a colour per column, darker towards the bottom.
    document.skySphereImage = std::make_unique<QxImageBuffer>(8, 4);
    // Green never falls below 80 nor blue below 120, so no sky pixel is black. The test relies on
    // this when it checks the colour seen through the hole.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            document.skySphereImage->setPixel(x, y, static_cast<std::uint8_t>(30 * x),
                                              static_cast<std::uint8_t>(200 - 40 * y),
                                              static_cast<std::uint8_t>(120 + 10 * x));
        }
    }
    document.skySphereShown = true;

    QxCamera camera;
    camera.setViewportSize(endToEndWidth, endToEndHeight);
    camera.setViewRangeBySphere({0, 0, 0}, 1.5, true);
    camera.setEyePointAndDirection({0.3, -4.0, 1.2}, {-0.1, 4.0, -1.0}, {0, 0, 1});
    // The camera itself is local; its view reaches the test only through this viewpoint, saved
    // with the document.
    auto eye = std::make_unique<QxViewpoint>(u"正面");
    eye->setFromCamera(camera);
    document.getEyePositions().push_back(std::move(eye));
}

using EndToEndImage = std::vector<std::uint8_t>; // rows top-down, RGB

// Reverses the factor 1/256: 40/256 gives 40 again, while 1.0 would give 256 and is held at 255.
// The cast cuts off fractions.
std::uint8_t endToEndByte(double channel) {
    return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, channel * 256.0)));
}

class RenderEndToEndTest : public DocumentFixture {};

TEST_F(RenderEndToEndTest, SavedDocumentRendersTheGoldenPicture) {
    {
        // The source document lives only in this block, so what is rendered later can come only
        // from the file. The file goes into the fixture's folder, as the source's own folder
        // object ends with the block.
        WqzTestFolder sourceFolder;
        FakeViewManager sourceViews;
        CMy3DViewDoc source(sourceFolder.file("autosave"));
        source.setViewManager(&sourceViews);
        endToEndFillDocument(source);
        QxWqzFileIO(true).writeDocument(root.file("scene.kme"), &sourceViews, source);
    }
    ASSERT_TRUE(openDocumentWithProgress(root.file("scene.kme"), *document, true));
    ASSERT_EQ(document->getEyePositions().size(), 1u);
    ASSERT_NE(document->skySphereImage, nullptr);

    QxCamera camera;
    camera.setViewportSize(endToEndWidth, endToEndHeight);
    document->getEyePositions()[0]->applyToCamera(camera);
    // Set once more after the viewpoint is applied, so that the camera has the loop's picture size
    // whatever the viewpoint brought along.
    camera.setViewportSize(endToEndWidth, endToEndHeight);

    // Every material gets its render sample; every visible triangle figure a
    // primitive.
    std::vector<QxSurfaceSample> samples(document->getMaterialList().size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = makeSurfaceSample(*document->getMaterialList()[i]);
        document->getMaterialList()[i]->setRenderSample(&samples[i]);
    }
    // This vector owns the primitives and the list below borrows them; held by pointer, they keep
    // their addresses when the vector grows.
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> primitives;
    std::vector<QxRayPrimitive*> list;
    for (QxModelFigure* figure : document->getFigureList()) {
        if (auto* triangle = dynamic_cast<QxTriangleFigure*>(figure);
            triangle != nullptr && triangle->isVisible()) {
            primitives.push_back(std::make_unique<QxTriangleRayPrimitive>(*triangle));
            list.push_back(primitives.back().get());
        }
    }
    ASSERT_EQ(list.size(), 2u);

    QxRenderScene scene;
    // The build is given no list of its own; the primitives reach the scene through this call, so
    // it comes first.
    scene.computeBounds(list);
    scene.build(makeRenderCameraValues(camera), true);
    QxRenderBackground background;
    // The sky fields are copied by hand and no plug-ins are set up, so the background's colour is
    // the sky alone.
    background.skyImage = document->skySphereImage.get();
    background.skyStart = document->skySphereStart;
    background.skyCount = document->skySphereCount;
    background.interpolate = document->skySphereInterpolated;
    scene.background = &background;

    EndToEndImage picture;
    int skyPixels = 0, holePixels = 0;
    for (int y = 0; y < endToEndHeight; ++y) {
        for (int x = 0; x < endToEndWidth; ++x) {
            Qx3DPoint origin, direction, point, shading, geometric;
            QxSurfaceSample sample;
            QxMaterial* material = nullptr;
            std::unique_ptr<QxHitContext> context;
            const QxRayPrimitive* hit =
                scene.findPrimaryHit(x + 0.5, y + 0.5, origin, direction, point, shading, geometric,
                                     sample, material, context);
            double rgb[3] = {0.0, 0.0, 0.0};
            if (hit != nullptr) {
                // The textured diffuse colour is taken as it is, with no lighting, so the golden
                // picture does not depend on lamps or shading.
                std::copy(sample.diffuse, sample.diffuse + 3, rgb);
            } else {
                background.getColor(rgb[0], rgb[1], rgb[2], origin, direction, 0);
                ++skyPixels;
                // Inside the front triangle a miss is its hole: the sky shows.
                double t = 0.0, u = 0.0, v = 0.0;
                // The front figure was added first, and the list keeps the document's order, so it
                // is primitive 0.
                const Qx3DTriangle& shape = primitives[0]->getFigure().getTriangle();
                // The direction comes before the origin here. u and v are read only after a
                // reported intersection, and the three conditions keep the point inside the
                // triangle.
                if (intersectRayTriangle(shape.getVertex0(), shape.getVertex1(), shape.getVertex2(),
                                         direction, origin, t, u, v) &&
                    u >= 0 && v >= 0 && u + v <= 1) {
                    ++holePixels;
                    EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 0.0);
                }
            }
            for (const double c : rgb) {
                picture.push_back(endToEndByte(c));
            }
        }
    }
    // Too few hole pixels would mean that the alpha plane was lost on the way through the file.
    // Sky pixels include those of the hole, so the second check asks for sky outside it as well.
    EXPECT_GT(holePixels, 10);
    EXPECT_GT(skyPixels, holePixels);
    // The samples are local while the document belongs to the fixture and outlives them. The
    // pointers are cleared before the next assertion, which may leave the test early.
    for (QxMaterial* m : document->getMaterialList()) {
        m->setRenderSample(nullptr);
    }

    const std::filesystem::path golden = endToEndGoldenPath();
    EndToEndImage expected;
    // The loop below indexes the expected picture by the size of the rendered one, so a failed
    // load has to end the test here.
    ASSERT_TRUE(loadGoldenPpm(golden, endToEndWidth, endToEndHeight, picture, expected));
    int worst = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        worst = std::max(worst, std::abs(int(picture[i]) - int(expected[i])));
    }
    // Bytes are cut off, not rounded, so a tiny difference in arithmetic can move a channel by a
    // whole step; two steps are allowed.
    EXPECT_LE(worst, 2);
}

} // namespace
