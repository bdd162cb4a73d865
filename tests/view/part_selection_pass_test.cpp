// The part selection's pick drawers on a real engine: the selection pass
// over them names the nearest triangle, the front-only filter drops a
// back-facing nearest triangle, and a wire-frame view picks triangles on
// their outlines only.

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"
#include "view/QxPartSelectionGesture.h"
#include "view/QxViewManagerSelectionServices.h"

#include <cmath>
#include <memory>

namespace {

class PartSelectionPassTest : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(400, 300);
        view = manager->getMainView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->engine, nullptr);
        ASSERT_TRUE(view->engine->hasContext()) << "no OpenGL context";
        manager->fitToBox(box);
        manager->rebuildDrawLists();
        settle();
        double sx = 0;
        double sy = 0;
        view->camera().worldToScreen(Qx3DPoint(0, 0, 0), sx, sy);
        gaze = view->camera().getScreenLine(sx, sy).getDirection().normalized();
        side = Qx3DPoint::cross(gaze, Qx3DPoint(0, 0, 1));
        if (side.length() < 0.1)
            side = Qx3DPoint::cross(gaze, Qx3DPoint(1, 0, 0));
        side.normalize();
        up = Qx3DPoint::cross(side, gaze).normalized();
        services = makeSelectionServices(*manager);
    }
    // A square of half side 4 across the gaze at `depth` along it, as two
    // triangles facing the viewer (or away from it).
    QxTriangleMeshFigure* addSquare(double depth, bool facingViewer) {
        const Qx3DPoint c = gaze * depth;
        const std::vector<Qx3DPoint> corners{c - side * 4 - up * 4, c + side * 4 - up * 4,
                                             c + side * 4 + up * 4, c - side * 4 + up * 4};
        const std::vector<Tri> triangles = facingViewer
                                               ? std::vector<Tri>{{0, 1, 2}, {0, 2, 3}}
                                               : std::vector<Tri>{{0, 2, 1}, {0, 3, 2}};
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(makeMesh(corners, triangles));
        document->getFigureList().push_back(mesh);
        manager->rebuildDrawLists();
        settle();
        return mesh;
    }
    // The filtered hits of a click at the pixel of a world point given in
    // (side, up) units around the gaze line.
    void clickPass(double s, double u, bool frontOnly, std::vector<int>& figures,
                   std::vector<int>& parts, std::size_t* hitCount = nullptr) {
        double sx = 0;
        double sy = 0;
        view->camera().worldToScreen(side * s + up * u, sx, sy);
        const int x = static_cast<int>(std::lround(sx));
        const int y = static_cast<int>(std::lround(sy));
        QxPartSelectionGesture gesture(*services, {});
        gesture.buildPickDrawers();
        std::vector<std::int32_t> names;
        services->pickFigureParts(*view, names, 5, 5, true, x, y);
        if (hitCount)
            *hitCount = names.size();
        if (names.size() > 1)
            names.resize(1);
        const Qx3DSegment line = view->camera().getScreenLine(x, y);
        gesture.filterHits(names, false, frontOnly,
                           (line.getEnd() - line.getStart()).normalized(), figures, parts);
        gesture.clearPickDrawers();
    }

    const double box[6] = {20, 20, 20, -20, -20, -20};
    Qx3DView* view = nullptr;
    Qx3DPoint gaze;
    Qx3DPoint side;
    Qx3DPoint up;
    std::shared_ptr<QxSelectionOperationServices> services;
};

TEST_F(PartSelectionPassTest, NearestTriangleIsNamedFirst) {
    addSquare(3.0, true);
    addSquare(-3.0, true);
    std::vector<int> figures;
    std::vector<int> parts;
    // Inside the first triangle of both squares, away from their edges.
    clickPass(2.0, -1.0, false, figures, parts);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0], 1);
    EXPECT_EQ(parts[0], 0);
    clickPass(-2.0, 1.0, false, figures, parts);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0], 1);
    EXPECT_EQ(parts[0], 1);
}

// Front only: the nearest triangle faces away, so nothing is taken although
// a front-facing one lies behind it; without the filter it is taken.
TEST_F(PartSelectionPassTest, FrontOnlyDropsABackFacingNearestTriangle) {
    addSquare(3.0, true);
    addSquare(-3.0, false);
    std::vector<int> figures;
    std::vector<int> parts;
    clickPass(2.0, -1.0, true, figures, parts);
    EXPECT_TRUE(figures.empty());
    clickPass(2.0, -1.0, false, figures, parts);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0], 1);
}

TEST_F(PartSelectionPassTest, WireFrameViewsPickOutlinesOnly) {
    addSquare(0.0, true);
    manager->setWireFrameDrawing(true);
    manager->rebuildDrawLists();
    settle();
    std::vector<int> figures;
    std::vector<int> parts;
    std::size_t hits = 0;
    clickPass(2.0, -1.0, false, figures, parts, &hits);
    EXPECT_EQ(hits, 0u);
    EXPECT_TRUE(figures.empty());
    // On the square's lower edge, which only the first triangle has.
    clickPass(1.0, -4.0, false, figures, parts);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(parts[0], 0);

    manager->setWireFrameDrawing(false);
    manager->rebuildDrawLists();
    settle();
    clickPass(2.0, -1.0, false, figures, parts);
    EXPECT_EQ(figures.size(), 1u);
}

} // namespace
