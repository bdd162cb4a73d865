// The view manager's pick of a 3D point through a real view: the engine's
// 5 x 5 selection pass on Mesa lists the figures drawn at the pixel, the exact
// tests choose the nearest, and pixels with nothing drawn give no point.

#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"

#include <cmath>

namespace {

class PickPointOnFigures : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(400, 300);
        view = manager->getMainView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->engine, nullptr);
        ASSERT_TRUE(view->engine->hasContext()) << "no OpenGL context";
        // The views take their orientation at the first rebuild.
        const double box[6] = {20, 20, 20, -20, -20, -20};
        manager->fitToBox(box);
        manager->rebuildDrawLists();
        settle();
        // The views look along d whatever their range: two squares across
        // the gaze, one 3 units nearer than the origin, one 3 units beyond.
        double sx = 0;
        double sy = 0;
        view->camera().worldToScreen(Qx3DPoint(0, 0, 0), sx, sy);
        gaze = view->camera().getScreenLine(sx, sy).getDirection().normalized();
        Qx3DPoint side = Qx3DPoint::cross(gaze, Qx3DPoint(0, 0, 1));
        if (side.length() < 0.1) {
            side = Qx3DPoint::cross(gaze, Qx3DPoint(1, 0, 0));
        }
        side.normalize();
        const Qx3DPoint up = Qx3DPoint::cross(side, gaze).normalized();
        auto square = [&](double depth, int half) {
            const Qx3DPoint c = gaze * depth;
            const Qx3DPoint a = c - side * 4 - up * 4;
            const Qx3DPoint b = c + side * 4 - up * 4;
            const Qx3DPoint e = c - side * 4 + up * 4;
            const Qx3DPoint f = c + side * 4 + up * 4;
            return half == 0 ? Qx3DTriangle(a, b, f) : Qx3DTriangle(a, f, e);
        };
        // The farther square is listed first.
        for (double depth : {3.0, -3.0}) {
            for (int half = 0; half < 2; ++half) {
                document->getFigureList().push_back(new QxTriangleFigure(square(depth, half), nullptr));
            }
        }
        manager->fitToBox(box);
        manager->rebuildDrawLists();
        settle();
    }

    struct Result {
        bool hit = false;
        Qx3DPoint point;
        Qx3DPoint normal;
        int figure = -9;
        int part = -9;
    };

    Result pickAt(const Qx3DPoint& world, int snapKind = 0, double dx = 0) {
        double sx = 0;
        double sy = 0;
        view->camera().worldToScreen(world, sx, sy);
        sx += dx;
        const Qx3DSegment ray = view->camera().getScreenLine(sx, sy);
        Result r;
        r.hit = manager->pickPointOnFigures(ray, r.point, r.normal, r.figure, r.part,
                                            static_cast<int>(std::lround(sx)),
                                            static_cast<int>(std::lround(sy)), *view, snapKind);
        return r;
    }

    Qx3DView* view = nullptr;
    Qx3DPoint gaze;
};

TEST_F(PickPointOnFigures, NearestDrawnFigureAtThePixelWins) {
    const Result r = pickAt(Qx3DPoint(0, 0, 0));
    ASSERT_TRUE(r.hit);
    // Figures 2 and 3 form the nearer square.
    EXPECT_TRUE(r.figure == 2 || r.figure == 3) << r.figure;
    EXPECT_EQ(r.part, 1);
    const Qx3DPoint expected = gaze * -3.0;
    EXPECT_NEAR(r.point.x, expected.x, 1e-6);
    EXPECT_NEAR(r.point.y, expected.y, 1e-6);
    EXPECT_NEAR(r.point.z, expected.z, 1e-6);
    // Facing the viewer.
    EXPECT_LE(Qx3DPoint::dot(r.normal, gaze), 0.0);
    EXPECT_GT(r.normal.length(), 0.0);
}

TEST_F(PickPointOnFigures, SnapTargetsAndEmptyPixels) {
    const Result centre = pickAt(Qx3DPoint(0, 0, 0), 2);
    ASSERT_TRUE(centre.hit);
    EXPECT_TRUE(centre.figure == 2 || centre.figure == 3) << centre.figure;

    // Far beside both squares nothing is drawn: no candidates, no point.
    const Qx3DSegment ray = view->camera().getScreenLine(2, 2);
    Result r;
    EXPECT_FALSE(manager->pickPointOnFigures(ray, r.point, r.normal, r.figure, r.part, 2, 2,
                                             *view, 0));
}

} // namespace
