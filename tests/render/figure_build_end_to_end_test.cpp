// A document of every figure kind the scene build turns into primitives,
// saved by the program and read back, is built as the render procedure will
// build it; the picture of the nearest hit per pixel (which figure, how deep)
// is the stored golden picture, and undoing the build's level changes leaves
// the subdivision surface as it was.

#include "document/QxDocumentLoader.h"
#include "document/QxViewpoint.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxRenderCameraValues.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxSurfaceSample.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/nurbs/tessellation_shapes.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "tests/render/every_kind_scene_shapes.h"
#include "tests/render/golden_ppm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int buildEndWidth = 64;
constexpr int buildEndHeight = 48;
constexpr std::size_t buildEndFigureCount = 11;

std::filesystem::path buildEndGoldenPath() {
    return std::filesystem::path(__FILE__).parent_path() / "data" / "figure_build_end_to_end.ppm";
}

void buildEndFillDocument(CMy3DViewDoc& document) {
    auto* grey = new QxMaterial(u"灰");
    grey->setDiffuse(0x00a0a0a0u);
    document.getMaterialList().push_back(grey);
    std::vector<QxModelFigure*>& figures = document.getFigureList();

    auto* point = new QxPointFigure({-2.2, 0, 1.0}, grey);
    point->setRadius(0.4f);
    figures.push_back(point);
    auto* segment = new QxLineSegmentFigure(Qx3DSegment({-2.8, 0, -1.0}, {-1.4, 0, -1.4}), grey);
    segment->setRadius(0.15f);
    figures.push_back(segment);
    auto* points = new QxPointListShape();
    points->setPoints({{-1.0, 0, 1.4}, {-0.2, 0, 1.4}, {-0.2, 0, 0.6}});
    auto* polyline = new QxPolylineFigure();
    polyline->setShape(points);
    polyline->setRadius(0.1f);
    polyline->setMaterial(grey);
    figures.push_back(polyline);
    auto* arc = new QxArcFigure(QxArc({1.0, 0, 1.0}, {0, -1, 0}, {0.6, 0, 0}, 3.0), grey);
    arc->renderRadius = 0.1f;
    figures.push_back(arc);
    auto* surface = new QxNurbsSurfaceFigure();
    surface->drawPrecision = 4;
    surface->setShape(new QxNurbsSurface(everyKindSurface()));
    surface->setMaterial(grey);
    figures.push_back(surface);
    auto sdiv = sdivfig::makeFigure({{0.4, 0.3, -1.8}, {1.3, 0.3, -1.8}, {1.3, 0.3, -0.9},
                                     {0.4, 0.3, -0.9}},
                                    {{0, 1, 2, 3}});
    sdiv->setMaterial(grey);
    figures.push_back(sdiv.release());
    auto* box = new QxTriangleMeshFigure();
    box->setShape(makeBoxMesh({-1.2, 1.0, -0.2}, {1.6, 1.4, 0.4}));
    box->setMaterial(grey);
    figures.push_back(box);

    auto* text = new QxTextFigure();
    text->setShape(everyKindTextShape());
    text->setMaterial(grey);
    figures.push_back(text);
    auto* map = new QxHeightFieldFigure();
    map->setShape(everyKindHeightField());
    map->setMaterial(grey);
    figures.push_back(map);

    auto* part = new QxPart();
    auto* ball = new QxPointFigure({0, 0, 0}, grey);
    ball->setRadius(0.3f);
    part->setFigures({ball}, true);
    document.getPartList().push_back(part);
    for (const double x : {2.0, 2.7}) {
        auto* reference = new QxPartReference(part);
        reference->setPlacement(x, 0, -1.2, 0, 0, 0, 1, 1, 1);
        figures.push_back(new QxPartFigure(reference));
    }

    QxCamera camera;
    camera.setViewportSize(buildEndWidth, buildEndHeight);
    camera.setViewRangeBySphere({0, 0, 0}, 2.4, true);
    camera.setEyePointAndDirection({0, -6, 0}, {0, 6, 0}, {0, 0, 1});
    auto eye = std::make_unique<QxViewpoint>(u"正面");
    eye->setFromCamera(camera);
    document.getEyePositions().push_back(std::move(eye));
}

using BuildEndImage = std::vector<std::uint8_t>; // rows top-down: figure, depth, 0

class FigureBuildEndToEndTest : public DocumentFixture {};

TEST_F(FigureBuildEndToEndTest, SavedDocumentBuildsTheGoldenNearestHitPicture) {
    {
        WqzTestFolder sourceFolder;
        FakeViewManager sourceViews;
        CMy3DViewDoc source(sourceFolder.file("autosave"));
        source.setViewManager(&sourceViews);
        buildEndFillDocument(source);
        QxWqzFileIO(true).writeDocument(root.file("build.kme"), &sourceViews, source);
    }
    ASSERT_TRUE(openDocumentWithProgress(root.file("build.kme"), *document, true));
    ASSERT_EQ(document->getFigureList().size(), buildEndFigureCount);
    // The lettering's mask made by hand: the font's glyph edges depend on
    // FreeType's version, the golden must not.
    for (QxModelFigure* figure : document->getFigureList()) {
        if (figure->getType() == kFigureText) {
            auto* text = static_cast<QxTextFigure*>(figure);
            text->setTextObject(std::make_unique<QxGlyphTexture>(
                8u, 2u, std::vector<std::uint8_t>{255, 255, 0, 0, 0, 255, 255, 0,  //
                                                  255, 0, 255, 0, 0, 255, 0, 255}));
            text->textureU = 1.0f;
            text->textureV = 1.0f;
        }
    }
    ASSERT_EQ(document->getEyePositions().size(), 1u);

    QxCamera camera;
    camera.setViewportSize(buildEndWidth, buildEndHeight);
    document->getEyePositions()[0]->applyToCamera(camera);
    camera.setViewportSize(buildEndWidth, buildEndHeight);
    Qx3DPoint eyePoint;
    Qx3DPoint viewDirection;
    Qx3DPoint up;
    ASSERT_TRUE(camera.getEyePointAndDirection(eyePoint, viewDirection, up));

    std::vector<QxSurfaceSample> samples(document->getMaterialList().size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = makeSurfaceSample(*document->getMaterialList()[i]);
        document->getMaterialList()[i]->setRenderSample(&samples[i]);
    }

    QxSDivSurfaceFigure* sdiv = nullptr;
    for (QxModelFigure* figure : document->getFigureList()) {
        if (figure->getType() == kFigureSDivSurface) {
            sdiv = static_cast<QxSDivSurfaceFigure*>(figure);
        }
    }
    ASSERT_NE(sdiv, nullptr);
    const int levelBefore = sdiv->level;
    // The loaded surface waits for its first reader: made as a first draw
    // makes it, so that the render's restoring shows.
    ASSERT_NE(sdiv->getDrawer(), nullptr);
    const std::int64_t trianglesBefore = sdiv->getSubdividedTriangleCount();
    ASSERT_GT(trianglesBefore, 0);

    // One pixel is a hundredth of a unit: the subdivision surface is raised.
    QxRenderSceneContext sceneContext;
    sceneContext.setSpotSizeReference(eyePoint, true, 0.01, {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &sceneContext;
    context.settings.nurbsSurfaceDirectRendering = true;
    context.settings.sDivSurfaceAutoDivisionCount = 4;

    QxFigureBuildResult result;
    std::map<const QxRayPrimitive*, int> owner;
    {
        // As the render procedure builds it, figure by figure, noting owners.
        int index = 0;
        for (QxModelFigure* figure : document->getFigureList()) {
            const std::size_t before = result.getPrimitives().size();
            buildFigurePrimitives(result, *figure, nullptr, context);
            for (std::size_t k = before; k < result.getPrimitives().size(); ++k) {
                owner[result.getPrimitives()[k]] = index;
            }
            EXPECT_GT(result.getPrimitives().size(), before) << index;
            ++index;
        }
    }
    EXPECT_EQ(result.getInstanceCount(), 1u);
    EXPECT_EQ(result.getRestorationCount(), 1u);
    EXPECT_NE(sdiv->level, levelBefore);
    {
        QxFigureBuildResult whole;
        buildDocumentPrimitives(whole, document->getFigureList(), context);
        EXPECT_EQ(whole.getPrimitives().size(), result.getPrimitives().size());
        whole.undoRestorations(nullptr);
    }

    QxRenderScene scene;
    scene.computeBounds(result.getPrimitives());
    scene.build(makeRenderCameraValues(camera), true);
    BuildEndImage picture;
    std::vector<int> seen(buildEndFigureCount, 0);
    for (int y = 0; y < buildEndHeight; ++y) {
        for (int x = 0; x < buildEndWidth; ++x) {
            Qx3DPoint origin, direction, point, shading, geometric;
            QxSurfaceSample sample;
            QxMaterial* material = nullptr;
            std::unique_ptr<QxHitContext> hitContext;
            const QxRayPrimitive* hit =
                scene.findPrimaryHit(x + 0.5, y + 0.5, origin, direction, point, shading,
                                     geometric, sample, material, hitContext);
            std::uint8_t figure = 255;
            std::uint8_t depth = 0;
            if (hit != nullptr) {
                const int index = owner.at(hit);
                ++seen[static_cast<std::size_t>(index)];
                figure = static_cast<std::uint8_t>(25 * index);
                const double distance = Qx3DPoint::dot(point - eyePoint,
                                                       Qx3DPoint(0, 1, 0));
                depth = static_cast<std::uint8_t>(std::clamp(distance * 32.0, 0.0, 255.0));
            }
            picture.push_back(figure);
            picture.push_back(depth);
            picture.push_back(0);
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], 0) << "figure " << i << " is not seen";
    }
    for (QxMaterial* m : document->getMaterialList()) {
        m->setRenderSample(nullptr);
    }

    // The render undoes the level changes, then frees the build.
    result.undoRestorations(nullptr);
    EXPECT_EQ(sdiv->level, levelBefore);
    EXPECT_NE(sdiv->subdivisionCache, nullptr);
    EXPECT_EQ(sdiv->getSubdividedTriangleCount(), trianglesBefore);

    const std::filesystem::path golden = buildEndGoldenPath();
    BuildEndImage expected;
    ASSERT_TRUE(loadGoldenPpm(golden, buildEndWidth, buildEndHeight, picture, expected));
    int figureMismatches = 0;
    int worstDepth = 0;
    for (std::size_t i = 0; i < picture.size(); i += 3) {
        if (picture[i] != expected[i]) {
            ++figureMismatches;
        } else {
            worstDepth = std::max(worstDepth, std::abs(int(picture[i + 1]) - int(expected[i + 1])));
        }
    }
    EXPECT_EQ(figureMismatches, 0);
    EXPECT_LE(worstDepth, 1);
}

} // namespace
