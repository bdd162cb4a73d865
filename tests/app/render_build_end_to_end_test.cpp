// A saved document opened in the real main window: in the solid front view
// with input on figures, a click on the stroke of the text "AB" gives a point
// on the text plane, a click between its letters the box behind, a click on
// the height map's hill the terrain under the mouse; the scene build of the
// same document, traced along the same rays, meets the same points, and
// undoing its level changes leaves the subdivision surface as it was.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxCamera.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/primitives/QxRenderCameraValues.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxHeightFieldRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTextRayPrimitive.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "view/Qx3DView.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// Figure order in the document.
constexpr int renderEndBox = 0;
constexpr int renderEndText = 1;
constexpr int renderEndMap = 2;
constexpr int renderEndSurface = 3;

// The document, seen from the front (the views look along +y, z up): a box
// whose face is the plane y = 0.5, the text "AB" two units wide one unit in
// front of it, a height map beside them whose one hill bulges towards the
// viewer, and a one-face subdivision surface on the other side.
void writeRenderEndDocument(const std::string& path, const std::string& autosave) {
    CMy3DViewDoc writer(autosave);
    QxMaterial* grey = writer.getMaterialList().front();

    const double x0 = -2.0, x1 = 2.0, y0 = 0.5, y1 = 1.0, z0 = -1.0, z1 = 1.0;
    const std::vector<Qx3DPoint> corners = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0},
                                            {x0, y1, z0}, {x0, y0, z1}, {x1, y0, z1},
                                            {x1, y1, z1}, {x0, y1, z1}};
    // Two triangles per face, counter-clockwise seen from outside.
    auto* boxShape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    boxShape->build(accepted, corners, {0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 1, 1},
                    {2, 3, 5, 6, 1, 5, 7, 6, 4, 7, 2, 6}, {1, 2, 6, 7, 5, 4, 6, 2, 7, 3, 6, 5});
    auto* box = new QxTriangleMeshFigure();
    box->setShape(boxShape);
    box->setMaterial(grey);
    writer.addFigure(box);

    auto* textShape = new QxTextShape();
    textShape->text = u"AB";
    textShape->horizontalAlign = 1;
    textShape->verticalAlign = 1;
    textShape->angles[0] = std::numbers::pi / 2; // the text's y is world z
    textShape->origin = Qx3DPoint(0, -0.5, 0);
    textShape->updateTransform();
    textShape->setWidth(2.0);
    auto* text = new QxTextFigure();
    text->setShape(textShape);
    text->setMaterial(grey);
    writer.addFigure(text);

    QxHeightRows rows(5, std::vector<float>(5, 0.0f));
    rows[2][2] = 1.0f;
    auto* field = new QxHeightField();
    field->setData(rows);
    field->setSize(0.25f, 0.25f);
    field->angles[0] = std::numbers::pi / 2; // heights point to -y, grid y is world z
    field->origin = Qx3DPoint(2.5, 0.5, -0.5);
    field->updateTransform();
    auto* map = new QxHeightFieldFigure();
    map->setShape(field);
    map->setMaterial(grey);
    writer.addFigure(map);

    auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    ASSERT_TRUE(control->build({{-3.5, 0, -0.5}, {-2.5, 0, -0.5}, {-2.5, 0, 0.5}, {-3.5, 0, 0.5}},
                               {{0, 1, 2, 3}}, {4}, {}, {}));
    control->rebuildArrays();
    auto* surface = new QxSDivSurfaceFigure();
    surface->setShape(control.release());
    surface->setMaterial(grey);
    writer.addFigure(surface);

    writer.writeWholeDocument(path);
}

struct RenderEndClick {
    bool hit = false;
    Qx3DPoint point;
    Qx3DPoint normal;
    int figure = -1;
    int part = 0;
};

class RenderBuildEndToEndTest : public MainFrameFixture {
protected:
    RenderEndClick click(int x, int y) {
        RenderEndClick c;
        c.hit = view->get3DPointByMouse(c.point, c.normal, c.figure, c.part, x, y);
        return c;
    }
    Qx3DSegment rayAt(int x, int y) const { return view->camera().getScreenLine(x, y); }

    Qx3DView* view = nullptr;
};

// Whether the text's own primitive meets the ray through pixel (x, y), and
// where on its rectangle (s along the width, w along the height).
struct RenderEndTextProbe {
    bool inRectangle = false;
    bool onLetter = false;
    double s = 0.0;
    double w = 0.0;
};

TEST_F(RenderBuildEndToEndTest, ClicksLandOnTheLetteringAndTheTerrainAndTheRenderAgrees) {
    const std::string path = root.file("scene.kme");
    writeRenderEndDocument(path, root.file("writer-autosave"));
    createFrame();
    bool loaded = false;
    ASSERT_TRUE(document->openDocument(path, &loaded));
    ASSERT_TRUE(loaded);
    std::vector<QxModelFigure*>& figures = document->getFigureList();
    ASSERT_EQ(figures.size(), 4u);
    auto& text = static_cast<QxTextFigure&>(*figures[renderEndText]);
    auto& map = static_cast<QxHeightFieldFigure&>(*figures[renderEndMap]);
    auto& surface = static_cast<QxSDivSurfaceFigure&>(*figures[renderEndSurface]);
    ASSERT_EQ(text.getType(), kFigureText);
    ASSERT_NE(text.getTextObject(), nullptr) << "the text was not rendered into its mask";

    Qx3DViewManager& manager = frame->viewManager();
    view = manager.getMainView();
    ASSERT_NE(view, nullptr);
    QAction* front = frame->action(33090);
    ASSERT_NE(front, nullptr);
    front->trigger();
    const double box[6] = {4, 1.5, 1.5, -4, -1.5, -1.5};
    manager.fitToBox(box);
    manager.setWireFrameDrawing(false);
    view->snapOnFigures = true;
    view->figureSnapKind = 0;
    manager.rebuildDrawLists();
    endToEnd::captureView(*view, *document);

    const QxCamera& camera = view->camera();
    double cx = 0.0, cy = 0.0;
    camera.worldToScreen(Qx3DPoint(0, 0, 0), cx, cy);
    const Qx3DPoint gaze = camera.getScreenLine(cx, cy).getDirection().normalized();
    ASSERT_NEAR(gaze.y, 1.0, 1e-9) << "the front view looks along +y";

    // The text's pixels, from its own primitive: a pixel on the first
    // letter's stroke and one between the letters, each with its eight
    // neighbours alike, so the click does not sit on a letter's edge.
    const QxTextRayPrimitive lettering(text);
    auto probe = [&](int x, int y) {
        RenderEndTextProbe p;
        const Qx3DSegment ray = rayAt(x, y);
        double t = 0.0;
        p.inRectangle = lettering.intersectPlane(ray.getStart(), ray.getDirection(), t, p.s, p.w) &&
                        p.s >= 0.0 && p.s <= 1.0 && p.w >= 0.0 && p.w <= 1.0;
        p.onLetter = p.inRectangle && lettering.hitBox(p.s, p.w);
        return p;
    };
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    camera.worldToScreen(lettering.getCorner() + lettering.getEdgeV(), ax, ay);
    camera.worldToScreen(lettering.getCorner() + lettering.getEdgeU(), bx, by);
    const double left = std::min(ax, bx), right = std::max(ax, bx);
    const double top = std::min(ay, by), bottom = std::max(ay, by);
    std::optional<std::pair<int, int>> stroke;
    std::optional<std::pair<int, int>> gap;
    double gapDistance = std::numeric_limits<double>::infinity();
    for (int y = static_cast<int>(top) + 2; y < static_cast<int>(bottom) - 2; ++y) {
        for (int x = static_cast<int>(left) + 2; x < static_cast<int>(right) - 2; ++x) {
            const RenderEndTextProbe centre = probe(x, y);
            if (!centre.inRectangle) {
                continue;
            }
            bool allOn = true;
            bool allOff = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const RenderEndTextProbe p = probe(x + dx, y + dy);
                    allOn = allOn && p.onLetter;
                    allOff = allOff && p.inRectangle && !p.onLetter;
                }
            }
            if (allOn && centre.s < 0.4 && !stroke) {
                stroke = std::make_pair(x, y);
            }
            // Between the letters: the widest gap's middle near the middle of the text.
            const double distance = std::fabs(centre.s - 0.5) + std::fabs(centre.w - 0.5);
            if (allOff && centre.s > 0.35 && centre.s < 0.65 && distance < gapDistance) {
                gap = std::make_pair(x, y);
                gapDistance = distance;
            }
        }
    }
    ASSERT_TRUE(stroke.has_value()) << "no pixel on the stroke of A";
    ASSERT_TRUE(gap.has_value()) << "no pixel between the letters";

    const RenderEndClick onLetter = click(stroke->first, stroke->second);
    ASSERT_TRUE(onLetter.hit);
    EXPECT_EQ(onLetter.figure, renderEndText);
    EXPECT_NEAR(onLetter.point.y, -0.5, 1e-6); // the text plane

    const RenderEndClick between = click(gap->first, gap->second);
    ASSERT_TRUE(between.hit);
    EXPECT_EQ(between.figure, renderEndBox);
    EXPECT_NEAR(between.point.y, 0.5, 1e-6); // the box face behind

    // The hill's top, and the terrain along the ray through its pixel.
    const QxHeightField& field = *map.getHeightField();
    double hx = 0.0, hy = 0.0;
    camera.worldToScreen(field.place(2, 2, 1.0), hx, hy);
    const int mapX = static_cast<int>(std::lround(hx));
    const int mapY = static_cast<int>(std::lround(hy));
    const QxHeightFieldRayPrimitive terrain(map);
    const Qx3DSegment mapRay = rayAt(mapX, mapY);
    double t = 0.0, u = 0.0, v = 0.0;
    Qx3DPoint shading, geometric;
    ASSERT_TRUE(terrain.hitTest(mapRay.getDirection(), mapRay.getStart(), t, u, v, shading,
                                geometric));
    const Qx3DPoint onTerrain = mapRay.getStart() + mapRay.getDirection() * t;
    EXPECT_LT(onTerrain.y, 0.0); // on the hill, in front of the map's base
    const RenderEndClick onHill = click(mapX, mapY);
    ASSERT_TRUE(onHill.hit);
    EXPECT_EQ(onHill.figure, renderEndMap);
    EXPECT_EQ(onHill.part, 1);
    EXPECT_NEAR(onHill.point.x, onTerrain.x, 1e-6);
    EXPECT_NEAR(onHill.point.y, onTerrain.y, 1e-6);
    EXPECT_NEAR(onHill.point.z, onTerrain.z, 1e-6);
    EXPECT_LT(Qx3DPoint::cross(onHill.normal.normalized(), geometric).length(), 1e-6);
    EXPECT_LT(Qx3DPoint::dot(onHill.normal, gaze), 0.0); // facing the viewer

    // The render's build of the same document, traced along the same rays.
    const int levelBefore = surface.level;
    const std::int64_t trianglesBefore = surface.getSubdividedTriangleCount();
    QxRenderSceneContext spots;
    spots.setSpotSizeReference(camera.getScreenLine(cx, cy).getStart(), true, 0.002, {0, 0, 0});
    QxFigureBuildContext context;
    context.scene = &spots;
    context.views = &manager;
    context.settings.sDivSurfaceAutoDivisionCount = 4;
    std::vector<QxSurfaceSample> samples(document->getMaterialList().size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = makeSurfaceSample(*document->getMaterialList()[i]);
        document->getMaterialList()[i]->setRenderSample(&samples[i]);
    }
    {
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, figures, context);
        EXPECT_EQ(result.getRestorationCount(), 1u);
        EXPECT_NE(surface.level, levelBefore);
        QxRenderScene scene;
        scene.computeBounds(result.getPrimitives());
        scene.build(makeRenderCameraValues(camera), false);
        const struct {
            const char* name;
            Qx3DSegment ray;
            Qx3DPoint expected;
        } traced[] = {{"letter", rayAt(stroke->first, stroke->second), onLetter.point},
                      {"between", rayAt(gap->first, gap->second), between.point},
                      {"hill", mapRay, onHill.point}};
        for (const auto& c : traced) {
            SCOPED_TRACE(c.name);
            Qx3DPoint point, shadingNormal, geometricNormal;
            QxSurfaceSample sample;
            QxMaterial* material = nullptr;
            std::unique_ptr<QxHitContext> hitContext;
            ASSERT_NE(scene.findNearestHit(c.ray.getStart(), c.ray.getDirection().normalized(), 0,
                                           point, shadingNormal, geometricNormal, sample,
                                           material, hitContext),
                      nullptr);
            EXPECT_NEAR(point.x, c.expected.x, 1e-6);
            EXPECT_NEAR(point.y, c.expected.y, 1e-6);
            EXPECT_NEAR(point.z, c.expected.z, 1e-6);
        }
        // As the render ends: the level changes undone, then the build freed.
        result.undoRestorations(&manager);
    }
    for (QxMaterial* m : document->getMaterialList()) {
        m->setRenderSample(nullptr);
    }
    EXPECT_EQ(surface.level, levelBefore);
    EXPECT_NE(surface.subdivisionCache, nullptr);
    EXPECT_EQ(surface.getSubdividedTriangleCount(), trianglesBefore);
    EXPECT_EQ(manager.drawingLockCount(), 0);
}

} // namespace
