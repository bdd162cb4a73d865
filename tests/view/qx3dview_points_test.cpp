// Mouse positions to snapped 3D points: the cursor, clipping, the drawing
// plane and its grid, first as plain arithmetic and then through a real view.

#include "view/QxViewMapping.h"

#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "geometry/QxCamera.h"
#include "tests/view/view_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double pointsTestPi = 3.14159265358979323846;

const Qx3DTriangle xyPlane(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0), Qx3DPoint(0, 100, 0));

// A vertical ray through (x, y) from above the XY plane to below it.
Qx3DSegment downRay(double x, double y, double top = 10.0, double bottom = -10.0) {
    return {Qx3DPoint(x, y, top), Qx3DPoint(x, y, bottom)};
}

void expectPoint(const Qx3DPoint& actual, double x, double y, double z, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

TEST(ViewPointMapping, CursorSnapModesUseTheCursorsOwnZAxis) {
    const double centre[3] = {1, 2, 3};
    const double upright[3] = {0, 0, 0};
    struct Case {
        int mode;
        double z;
    };
    for (const Case c : {Case{0, 8}, Case{1, 3}, Case{2, -2}}) {
        SCOPED_TRACE(c.mode);
        Qx3DPoint point, normal;
        ASSERT_TRUE(cursorSnapPoint(centre, upright, 10.0, c.mode, point, normal));
        expectPoint(point, 1, 2, c.z);
        expectPoint(normal, 0, 0, 1);
    }
    Qx3DPoint point(7, 7, 7), normal;
    EXPECT_FALSE(cursorSnapPoint(centre, upright, 10.0, 3, point, normal));
    expectPoint(point, 7, 7, 7);

    // Turned a quarter about X, the cursor's Z axis is world -Y.
    const double turned[3] = {pointsTestPi / 2, 0, 0};
    ASSERT_TRUE(cursorSnapPoint(centre, turned, 10.0, 0, point, normal));
    expectPoint(point, 1, -3, 3);
    expectPoint(normal, 0, -1, 0);
}

TEST(ViewPointMapping, CursorPointCleansTinyCoordinates) {
    const double centre[3] = {3e-5, -4e-5, 1};
    const double angles[3] = {0, 0, 0};
    Qx3DPoint point, normal;
    ASSERT_TRUE(cursorSnapPoint(centre, angles, 2.0, 1, point, normal));
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, 0.0);
}

TEST(ViewPointMapping, GridSnapRoundsHalvesDown) {
    struct Case {
        double x;
        double snapped;
    };
    for (const Case c : {Case{2.5, 0}, Case{2.6, 5}, Case{-2.5, -5}, Case{-2.6, -5}, Case{7.4, 5},
                         Case{12.5, 10}}) {
        SCOPED_TRACE(c.x);
        Qx3DPoint point, normal;
        ASSERT_TRUE(pickPointOnPlane(downRay(c.x, c.x), xyPlane, true, 5.0, point, normal));
        expectPoint(point, c.snapped, c.snapped, 0);
    }
}

TEST(ViewPointMapping, PlanePointWithoutGridIsCleanedAndKeepsTheRawNormal) {
    Qx3DPoint point, normal;
    ASSERT_TRUE(pickPointOnPlane(downRay(3e-5, 1.25), xyPlane, false, 5.0, point, normal));
    EXPECT_EQ(point.x, 0.0);
    expectPoint(point, 0, 1.25, 0);
    // The normal is (p1 - p0) x (p2 - p0), not normalised, turned to the viewer.
    expectPoint(normal, 0, 0, 10000);

    ASSERT_TRUE(pickPointOnPlane(downRay(1, 1, -10, 10), xyPlane, false, 5.0, point, normal));
    expectPoint(normal, 0, 0, -10000);
}

TEST(ViewPointMapping, GridWithoutNodeKeepsThePlanePoint) {
    // A spacing below the tolerance has no grid nodes: the point stays on the
    // plane where the ray met it.
    Qx3DPoint point, normal;
    ASSERT_TRUE(pickPointOnPlane(downRay(2.3, -1.7), xyPlane, true, 1e-6, point, normal));
    expectPoint(point, 2.3, -1.7, 0);
}

TEST(ViewPointMapping, PlaneMissesParallelAndFarRays) {
    Qx3DPoint point(1, 1, 1), normal;
    const Qx3DSegment parallel(Qx3DPoint(0, 0, 1), Qx3DPoint(10, 0, 1));
    EXPECT_FALSE(pickPointOnPlane(parallel, xyPlane, false, 5.0, point, normal));
    // Nearly parallel: the crossing lies beyond 9999999999.
    const Qx3DSegment grazing(Qx3DPoint(0, 0, 1), Qx3DPoint(10, 0, 1 - 1e-9));
    EXPECT_FALSE(pickPointOnPlane(grazing, xyPlane, false, 5.0, point, normal));
    expectPoint(point, 1, 1, 1);
}

TEST(ViewPointMapping, ClipCutsTheHiddenPartOfTheRay) {
    struct Case {
        int mode;
        double top, bottom;
        bool visible;
        double newTop, newBottom;
    };
    const Case cases[] = {
        {0, 10, 5, true, 10, 5}, // no clipping
        {1, 10, 5, false, 0, 0}, // all above the plane: hidden in mode 1
        {1, -5, -10, true, -5, -10}, {1, 10, -10, true, 0, -10}, // the front end was hidden
        {2, -5, -10, false, 0, 0},   {2, 10, 5, true, 10, 5},
        {2, 10, -10, true, 10, 0},                            // the back end was hidden
        {2, -10, 10, true, 0, 10},   {3, 10, 5, true, 10, 5}, // unknown modes clip nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.top << " " << c.bottom);
        Qx3DSegment ray = downRay(1, 2, c.top, c.bottom);
        ASSERT_EQ(clipPickRay(ray, xyPlane, c.mode), c.visible);
        if (c.visible) {
            expectPoint(ray.getStart(), 1, 2, c.newTop);
            expectPoint(ray.getEnd(), 1, 2, c.newBottom);
        }
    }
}

TEST(ViewPointMapping, ClipCrossingNearAnEndStillRemovesTheHiddenEnd) {
    // The plane lies within 5e-5 of the ray's length from its back end, where
    // the strict crossing test finds nothing.
    Qx3DSegment ray = downRay(1, 2, 10, -1e-4);
    ASSERT_TRUE(clipPickRay(ray, xyPlane, 1));
    expectPoint(ray.getStart(), 1, 2, 0, 1e-12);
    expectPoint(ray.getEnd(), 1, 2, -1e-4);

    ray = downRay(1, 2, 1e-4, -10);
    ASSERT_TRUE(clipPickRay(ray, xyPlane, 2));
    expectPoint(ray.getStart(), 1, 2, 1e-4);
    expectPoint(ray.getEnd(), 1, 2, 0, 1e-12);
}

} // namespace

// ---- Through a shown view ----

namespace {

// A parallel camera on the host's 1000 x 1000 view showing 2 * halfSize units
// around centre, looking along the given view angles.
void aimCamera(ViewTestHost& host, double a1, double a2, double a3, double halfSize,
               const Qx3DPoint& centre = Qx3DPoint(0, 0, 0)) {
    QxCamera camera = host.view->camera();
    camera.perspective = false;
    camera.viewAngle1 = a1;
    camera.viewAngle2 = a2;
    camera.viewAngle3 = a3;
    camera.setZoomAndPan(1.0, 0.0, 0.0);
    camera.setViewRangeBySphere(centre, halfSize / 1.01, true);
    host.engine().setCamera(camera);
}

void topPixel(ViewTestHost& host, const Qx3DPoint& p, int& x, int& y) {
    double px, py;
    host.view->camera().worldToScreen(p, px, py);
    x = static_cast<int>(std::lround(px));
    y = static_cast<int>(std::lround(py));
}

class ViewPoints : public ::testing::Test {
protected:
    ViewPoints() : host(1000, 1000) {
        view.snapOnFigures = false;
        view.snapOnPlane = true;
        view.snapOn3DCursor = false;
        aimCamera(host, 0, -90, -90, 50); // top view, 0.1 units a pixel
    }
    bool pointAt(int x, int y) { return view.get3DPointByMouse(point, normal, figure, part, x, y); }

    ViewTestHost host;
    Qx3DView& view = *host.view;
    Qx3DPoint point{9, 9, 9};
    Qx3DPoint normal{9, 9, 9};
    int figure = 5;
    int part = 5;
    int pickCalls = 0;
};

TEST_F(ViewPoints, HostViewHasTheExpectedClientArea) {
    ASSERT_EQ(view.clientWidth(), 1000);
    ASSERT_EQ(view.camera().viewportWidth, 1000);
    ASSERT_EQ(view.camera().viewportHeight, 1000);
}

TEST_F(ViewPoints, CursorTargetUsesTheCursorsZSizeAndExcludesTheOthers) {
    host.views.cursorCentre[0] = 1;
    host.views.cursorCentre[1] = 2;
    host.views.cursorCentre[2] = 3;
    host.views.cursorSize[0] = 40;
    host.views.cursorSize[1] = 30;
    host.views.cursorSize[2] = 10;
    view.snapOn3DCursor = true;
    view.snapOnFigures = true;
    host.views.pickAnswer = [this](auto&&...) { return ++pickCalls > 0; };
    struct Case {
        int mode;
        double z;
    };
    for (const Case c : {Case{0, 8}, Case{1, 3}, Case{2, -2}}) {
        SCOPED_TRACE(c.mode);
        view.cursorSnapMode = c.mode;
        ASSERT_TRUE(pointAt(500, 500));
        expectPoint(point, 1, 2, c.z);
        expectPoint(normal, 0, 0, 1);
        EXPECT_EQ(figure, -1);
        EXPECT_EQ(part, 0);
    }
    view.cursorSnapMode = 3;
    EXPECT_FALSE(pointAt(500, 500));
    EXPECT_EQ(pickCalls, 0);
}

TEST_F(ViewPoints, FiguresComeBeforeThePlane) {
    view.snapOnFigures = true;
    view.figureSnapKind = 2;
    int snapKindSeen = -1;
    host.views.pickAnswer = [&](const Qx3DSegment&, Qx3DPoint& p, Qx3DPoint& n, int& f, int& k, int,
                                int, int snapKind) {
        snapKindSeen = snapKind;
        p = Qx3DPoint(1, 2, 3);
        n = Qx3DPoint(0, 1, 0);
        f = 4;
        k = 2;
        return true;
    };
    ASSERT_TRUE(pointAt(300, 400));
    expectPoint(point, 1, 2, 3);
    expectPoint(normal, 0, 1, 0);
    EXPECT_EQ(figure, 4);
    EXPECT_EQ(part, 2);
    EXPECT_EQ(snapKindSeen, 2);

    // Nothing hit: the plane point, on no figure.
    host.views.pickAnswer = [](auto&&...) { return false; };
    ASSERT_TRUE(pointAt(300, 400));
    EXPECT_NEAR(point.z, 0.0, 1e-12);
    EXPECT_EQ(figure, -1);
    EXPECT_EQ(part, 0);

    // Without the plane target a miss is no point.
    view.snapOnPlane = false;
    EXPECT_FALSE(pointAt(300, 400));
}

TEST_F(ViewPoints, FigureBehindTheClipPlaneFallsThroughToThePlane) {
    // A figure 5 units below the drawing plane, hit by any ray that reaches it.
    view.snapOnFigures = true;
    host.views.pickAnswer = [](const Qx3DSegment& ray, Qx3DPoint& p, Qx3DPoint& n, int& f, int&,
                               int, int, int) {
        if (std::min(ray.getStart().z, ray.getEnd().z) > -5.0)
            return false;
        p = Qx3DPoint(ray.getStart().x, ray.getStart().y, -5.0);
        n = Qx3DPoint(0, 0, 1);
        f = 0;
        return true;
    };
    ASSERT_TRUE(pointAt(500, 500));
    EXPECT_EQ(figure, 0);
    EXPECT_NEAR(point.z, -5.0, 1e-9);

    view.clipMode = 2; // below the plane is hidden
    ASSERT_TRUE(pointAt(500, 500));
    EXPECT_EQ(figure, -1);
    EXPECT_NEAR(point.z, 0.0, 1e-12);
}

TEST_F(ViewPoints, ViewEntirelyBeyondTheClipPlaneGivesNoPoint) {
    aimCamera(host, 0, -90, -90, 5, Qx3DPoint(0, 0, 1000));
    view.snapOnFigures = true;
    host.views.pickAnswer = [this](auto&&...) { return ++pickCalls > 0; };
    view.clipMode = 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{500, 500}, std::pair{999, 999}})
        EXPECT_FALSE(pointAt(x, y));
    EXPECT_EQ(pickCalls, 0);
    // Seen from the kept side the same view is all visible.
    view.clipMode = 2;
    EXPECT_TRUE(pointAt(500, 500));
}

TEST_F(ViewPoints, RayParallelToThePlaneGivesNoPoint) {
    aimCamera(host, 0, 0, 0, 50); // side view: the rays run along -X, inside XY's direction
    EXPECT_FALSE(pointAt(500, 500));
    EXPECT_FALSE(pointAt(100, 900));
}

TEST_F(ViewPoints, GridSnapAndPixelsOutsideTheClientArea) {
    int x, y;
    topPixel(host, Qx3DPoint(2.6, 7.4, 0), x, y);
    ASSERT_TRUE(pointAt(x, y));
    expectPoint(point, 2.6, 7.4, 0, 1e-9);
    // Seen from above, the raw plane normal faces the viewer.
    expectPoint(normal, 0, 0, 10000);

    view.gridSnap = 1;
    ASSERT_TRUE(pointAt(x, y));
    expectPoint(point, 5, 5, 0);
    host.view->gridDrawer->setSpacing(2.0);
    ASSERT_TRUE(pointAt(x, y));
    expectPoint(point, 2, 8, 0);

    // A captured mouse left of the view still maps onto the plane, 10 units
    // (100 pixels) beyond the left edge.
    view.gridSnap = 0;
    ASSERT_TRUE(pointAt(0, 500));
    const Qx3DPoint edge = point;
    ASSERT_TRUE(pointAt(-100, 500));
    EXPECT_NEAR((point - edge).length(), 10.0, 1e-9);
    EXPECT_NEAR(point.z, 0.0, 1e-12);
}

} // namespace
